/*
 * Asks the user to confirm by name, then removes the section shown in the window's current tab.
 * The command walks from the view to its window, tab and section, and a missing link or a layout
 * sheet ends it before the question is put. After the confirmation, the section's own manager does
 * the removing inside one undo group.
 */
#include "commands/modify/KRVRemoveSectionItemCommand.h"

#include "app/KRVDocument.h"
#include "platform/Alert.h"
#include "platform/StringTable.h"
#include "platform/UndoManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayoutSectionItem.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVDrawingView.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVTabViewItem.h"

namespace {

QString alertMessage(const QString& key)
{
    return pf::StringTable::localizedString(key, QStringLiteral("LocalizableAlertMessage"));
}

} // namespace

void KRVRemoveSectionItemCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                       KRVDrawingView* view)
{
    // Each link is tested before the next is followed, so a null view, window or tab falls through
    // to the single test of section below.
    KRVDrawWindowController* window = view ? view->windowController() : nullptr;
    const std::shared_ptr<KRVTabViewItem> tab = window ? window->currentTabViewItem() : nullptr;
    const std::shared_ptr<KRVSectionItem> section = tab ? tab->sectionItem() : nullptr;
    if (!section) {
        pf::beep();
        return;
    }
    if (dynamic_cast<const KRVLayoutSectionItem*>(section.get())) {
        pf::Alert refusal;
        refusal.messageText = alertMessage(QStringLiteral("you can't remove layout"));
        refusal.buttons = {QStringLiteral("OK")};
        refusal.runModal();
        return;
    }
    pf::Alert question;
    // The name goes in by text, whatever it holds.
    question.messageText = alertMessage(QStringLiteral("will you really remove %@ section ?"));
    question.messageText.replace(QStringLiteral("%@"), section->sectionName());
    question.buttons = {QStringLiteral("OK"), QStringLiteral("CANCEL")};
    // Whatever ends the dialog other than the first button, OK, leaves the section alone.
    if (question.runModal() != pf::Alert::FirstButtonReturn)
        return;
    const std::shared_ptr<KRVSectionManager> sections = section->manager();
    if (!sections)
        return;
    // The group stays open until the method returns, so it must be a variable declared before the
    // removal for the removal to fall inside it.
    const pf::UndoGroup step(sections->undoManager(),
                             pf::StringTable::localizedString(QStringLiteral("Remove Section"),
                                                              QStringLiteral("UndoStrings")));
    sections->removeSectionItemWithTab(section);
}
