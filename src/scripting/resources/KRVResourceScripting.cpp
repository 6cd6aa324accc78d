#include "scripting/resources/KRVResourceScripting.h"

#include "app/KRVDocument.h"
#include "platform/UndoManager.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "scripting/KRVScriptCodes.h"
#include "scripting/KRVScriptCommand.h"
#include "scripting/KRVScriptErrorTexts.h"
#include "shapes/KRVScriptingObject.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// "the codes 1 to 9 and 11 to 16", "the codes 1 to 15, 17 and 18": the runs of the codes, in
// order.
QString codesInWords(std::vector<long> codes)
{
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    QStringList runs;
    for (std::size_t first = 0; first < codes.size();) {
        std::size_t last = first;
        while (last + 1 < codes.size() && codes[last + 1] == codes[last] + 1)
            ++last;
        if (last > first + 1)
            runs << QStringLiteral("%1 to %2").arg(codes[first]).arg(codes[last]);
        else
            for (std::size_t i = first; i <= last; ++i)
                runs << QString::number(codes[i]);
        first = last + 1;
    }
    if (runs.isEmpty())
        return QStringLiteral("no code: the document has none");
    return (codes.size() == 1 ? QStringLiteral("the code ") : QStringLiteral("the codes ")) +
           KRVScriptListInWords(runs);
}

// The item of the list carrying the code, by the code each item answers.
template <class Item, class CodeOf>
std::shared_ptr<Item> itemOfCode(const std::vector<std::shared_ptr<Item>>& items, double code,
                                 const QString& property, CodeOf codeOf)
{
    std::vector<long> codes;
    for (const auto& item : items) {
        const long carried = codeOf(*item);
        if (double(carried) == code)
            return item;
        codes.push_back(carried);
    }
    KRVSetScriptCodeOutOfRange(property, codesInWords(std::move(codes)), code);
    return nullptr;
}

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

std::shared_ptr<KRVDashItem>
KRVScriptingDashToSet(const std::shared_ptr<KRVGeneralManager>& general, double code,
                      const QString& property)
{
    const auto dashes = general ? general->dashManager() : nullptr;
    if (!dashes)
        return nullptr;
    return itemOfCode(dashes->items(), code, property,
                      [&](const KRVDashItem& dash) { return dashes->sxfCodeOfDashItem(&dash); });
}

std::shared_ptr<KRVLineWidthItem>
KRVScriptingLineWidthToSet(const std::shared_ptr<KRVGeneralManager>& general, double code,
                           const QString& property)
{
    const auto widths = general ? general->lineWidthManager() : nullptr;
    if (!widths)
        return nullptr;
    return itemOfCode(widths->items(), code, property,
                      [](const KRVLineWidthItem& width) { return width.lineWidthCode(); });
}

std::optional<double> KRVScriptCodeOfValue(const KRVScriptDescriptor& value,
                                           const QString& property)
{
    const std::optional<double> code = value.doubleValue();
    if (code && *code == std::trunc(*code))
        return code;
    if (KRVScriptCommand* command = KRVScriptCommand::currentCommand())
        command->setScriptError(KRVScriptCommand::errorCoercionFailed,
                                QStringLiteral("%1 takes a whole number, not %2.")
                                    .arg(property, KRVScriptValueInWords(value)));
    return std::nullopt;
}

std::shared_ptr<KRVDashItem>
KRVScriptingDashOfValue(const std::shared_ptr<KRVGeneralManager>& general,
                        const KRVScriptDescriptor& value, const QString& property)
{
    const std::optional<double> code = KRVScriptCodeOfValue(value, property);
    return code ? KRVScriptingDashToSet(general, *code, property) : nullptr;
}

std::shared_ptr<KRVLineWidthItem>
KRVScriptingLineWidthOfValue(const std::shared_ptr<KRVGeneralManager>& general,
                             const KRVScriptDescriptor& value, const QString& property)
{
    const std::optional<double> code = KRVScriptCodeOfValue(value, property);
    return code ? KRVScriptingLineWidthToSet(general, *code, property) : nullptr;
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
