#include "scripting/resources/KRVResourceScripting.h"

#include "app/KRVDocument.h"
#include "platform/UndoManager.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLineWidthManager.h"
#include "scripting/KRVScriptCodes.h"
#include "scripting/KRVScriptCommand.h"
#include "shapes/KRVScriptingObject.h"

namespace {

constexpr qint32 resourcePropertiesInsufficient = -10008;

} // namespace

KRVScriptReference KRVDocumentResourceSpecifier(const KRVScriptingObject& item,
                                                const std::shared_ptr<KRVGeneralManager>& general,
                                                const QString& key)
{
    KRVScriptReference specifier;
    if (const auto owner = general ? general->document() : nullptr) {
        specifier.containerClassName = QStringLiteral("KRVDocument");
        specifier.containerSpecifier =
            std::make_shared<const KRVScriptReference>(owner->objectSpecifier());
    }
    specifier.key = key;
    specifier.uniqueID = item.uniqueID();
    return specifier;
}

void KRVResourceScriptingDidChange(const std::shared_ptr<KRVGeneralManager>& general)
{
    if (const auto owner = general ? general->document() : nullptr)
        owner->updateChangeCount(pf::UndoManager::Change::Done);
}

long KRVScriptingSxfCodeOfDash(const std::shared_ptr<KRVGeneralManager>& general,
                               const KRVDashItem* dash)
{
    if (!dash || !general || !general->dashManager())
        return 0;
    return general->dashManager()->sxfCodeOfDashItem(dash);
}

long KRVScriptingSxfCodeOfLineWidth(const std::shared_ptr<KRVGeneralManager>& general,
                                    const KRVLineWidthItem* lineWidth)
{
    if (!lineWidth || !general || !general->lineWidthManager())
        return 0;
    return general->lineWidthManager()->sxfCodeOfLineWidthItem(lineWidth);
}

std::shared_ptr<KRVDashItem>
KRVScriptingDashOfSxfCode(const std::shared_ptr<KRVGeneralManager>& general, long code)
{
    if (!general || !general->dashManager())
        return nullptr;
    return general->dashManager()->dashItemFromSxfCode(code);
}

std::shared_ptr<KRVLineWidthItem>
KRVScriptingLineWidthOfSxfCode(const std::shared_ptr<KRVGeneralManager>& general, long code)
{
    if (!general || !general->lineWidthManager())
        return nullptr;
    return general->lineWidthManager()->lineWidthItemFromSxfCode(code);
}

void KRVSetScriptPropertiesInsufficient()
{
    KRVSetScriptError(resourcePropertiesInsufficient,
                      QStringLiteral("your properties is insufficiency"));
}

void KRVSetScriptCodeOutOfRange(const QString& property, const QString& accepted, double given)
{
    KRVSetScriptOutOfRange(QStringLiteral("code is out of range"), property, accepted, given);
}

void KRVSetScriptIndexOutOfList(long index, const QString& key)
{
    if (KRVScriptCommand* command = KRVScriptCommand::currentCommand())
        command->setScriptError(KRVScriptCommand::errorInvalidIndex,
                                QStringLiteral("Can't reach item %1 of %2: the index is outside "
                                               "the list.")
                                    .arg(index + 1)
                                    .arg(key));
}
