#include "commands/modify/KRVCreateSectionItemCommand.h"

#include "app/KRVDocument.h"
#include "platform/StringTable.h"
#include "platform/UndoManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"

#include <algorithm>

namespace {

bool nameIsTaken(const KRVSectionManager& sections, const QString& name)
{
    return std::any_of(sections.items().begin(), sections.items().end(),
                       [&name](const auto& section) { return section->sectionName() == name; });
}

} // namespace

QString KRVCreateSectionItemCommand::newSectionName(const KRVSectionManager& sections)
{
    const QString table = QStringLiteral("Localizable");
    const QString untitled = pf::StringTable::localizedString(QStringLiteral("untitled"), table);
    if (!nameIsTaken(sections, untitled))
        return untitled;
    // The number goes in by text: a translation is no format to hand to printf, and one
    // without a place for it would give the same name for every number.
    QString form = pf::StringTable::localizedString(QStringLiteral("untitled-%d"), table);
    if (!form.contains(QStringLiteral("%d")))
        form = untitled + QStringLiteral("-%d");
    for (long number = 1;; ++number) {
        QString name = form;
        name.replace(QStringLiteral("%d"), QString::number(number));
        if (!nameIsTaken(sections, name))
            return name;
    }
}

void KRVCreateSectionItemCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                       KRVDrawingView*)
{
    const std::shared_ptr<KRVDocument> owner = document();
    const std::shared_ptr<KRVGeneralManager> general = owner ? owner->generalManager() : nullptr;
    const std::shared_ptr<KRVSectionManager> sections =
        general ? general->sectionManager() : nullptr;
    if (!sections)
        return;
    // Named before it belongs to the document, as a reader does: the adding below is the
    // one change to undo.
    const std::shared_ptr<KRVSectionItem> section = KRVSectionItem::make();
    section->setSectionName(newSectionName(*sections));
    section->setManager(sections);
    const pf::UndoGroup step(sections->undoManager(),
                             pf::StringTable::localizedString(QStringLiteral("Add Section"),
                                                              QStringLiteral("UndoStrings")));
    sections->addSectionItemWithTab(section);
}
