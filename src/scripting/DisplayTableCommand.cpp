/*
 * Turns a record of table items into panel rows, shows them in the shared panel and answers with
 * the edited values once it closes. The direct parameter becomes a dictionary, whose numbered
 * entries are sorted and built into one title-to-data map a row. The panel is one shared object,
 * so a command arriving while it is visible fails before touching it. The record is also converted
 * before any panel text or title changes, so a bad record leaves the panel as it was.
 */
#include "scripting/DisplayTableCommand.h"

#include "scripting/KRVScriptConversions.h"
#include "scripting/KRVScriptSuspension.h"
#include "scripting/KRVTableForScriptController.h"

#include <map>

namespace {

// The table entries of a record dictionary, by their position in the record. Other items of
// the record (document values, text attributes) have keys that are no position.
std::map<long, QVariantMap> tableEntries(const QVariantMap& entries)
{
    // The numeric key puts "2" before "10", where the dictionary's own text order would put "10"
    // first. When two keys read as the same number, such as "01" and "1", emplace keeps the one
    // met first.
    std::map<long, QVariantMap> positions;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        bool ok = false;
        const long position = it.key().toLong(&ok);
        if (ok && it.value().typeId() == QMetaType::QVariantMap)
            positions.emplace(position, it.value().toMap());
    }
    return positions;
}

} // namespace

QVariantList DisplayTableCommand::tableDatasOf(const QVariantMap& entries,
                                               const QStringList& titles)
{
    const std::map<long, QVariantMap> positions = tableEntries(entries);
    // Titles count only when there is exactly one for each entry: two titles for three entries
    // leave all three rows with their keywords' titles.
    const bool titled = titles.size() == qsizetype(positions.size());
    QVariantList rows;
    for (const auto& [position, entry] : positions) {
        const QVariant keyword = entry.value(QStringLiteral("key"));
        const QVariant value = entry.value(QStringLiteral("value"));
        QVariantList values{value, value};
        if (KRVTableForScriptController::typeOfAEKeyword(KRVFourCharCode(keyword.toLongLong())) ==
            KRVTableForScriptController::ListFamily) {
            // A list row holds its choices and the chosen number instead of the value twice. A
            // value of two items whose first is itself a list, as in (("a", "b"), 2), gives ("a",
            // "b") as the choices; other lists are taken whole. Without a number the choice is an
            // invalid QVariant.
            const QVariantList list = value.toList();
            const std::optional<long> index = KRVTableForScriptController::numberFromList(list);
            const QVariant chosen = index ? QVariant(qlonglong(*index)) : QVariant();
            const bool choicesAndPosition =
                list.size() == 2 && (list.first().typeId() == QMetaType::QVariantList ||
                                     list.first().typeId() == QMetaType::QStringList);
            values = {choicesAndPosition ? list.first() : value, chosen};
        }
        // The size of rows is the index of the row being built, so gaps in the numbering do no
        // harm: entries "1" and "5" take the first and second title.
        const QString title = titled ? titles.at(rows.size())
                                     : KRVTableForScriptController::keywordOfAEKeyword(
                                           KRVFourCharCode(keyword.toLongLong()));
        rows << QVariantMap{{title, QVariantMap{{QStringLiteral("key"), keyword},
                                                {QStringLiteral("value"), values}}}};
    }
    return rows;
}

KRVScriptDescriptor DisplayTableCommand::performDefaultImplementation(KRVScriptCommand& command,
                                                                      pf::KeyValueCoding&)
{
    KRVTableForScriptController& panel =
        KRVTableForScriptController::sharedTableForScriptController();
    if (panel.isVisible()) {
        command.setScriptError(KRVScriptCommand::errorEventFailed,
                               QStringLiteral("The table panel is open already."));
        return {};
    }
    const std::optional<QVariantMap> entries =
        KRVScriptingRecordWithDescriptor(command.directParameter());
    if (!entries) {
        command.setScriptError(KRVScriptCommand::errorCoercionFailed,
                               QStringLiteral("displayTable needs a record of table values."));
        return {};
    }
    QStringList titles;
    if (command.hasArgument(QStringLiteral("titles"))) {
        // An argument that is no list gives no titles, and the rows then fall back to their
        // keywords.
        const auto list =
            KRVScriptingListWithDescriptor(command.argument(QStringLiteral("titles")));
        for (const QVariant& title : list.value_or(QVariantList()))
            titles << title.toString();
    }
    if (command.hasArgument(QStringLiteral("explanation")))
        panel.setText(
            command.argument(QStringLiteral("explanation")).stringValue().value_or(QString()));
    if (command.hasArgument(QStringLiteral("windowTitle")))
        panel.setWindowTitle(
            command.argument(QStringLiteral("windowTitle")).stringValue().value_or(QString()));
    panel.setTableDatas(tableDatasOf(*entries, titles));

    const std::shared_ptr<KRVScriptSuspension> suspension = command.suspendExecution();
    // Connected before the panel opens, so that no closing is missed. The lambda's shared pointer
    // keeps the suspension alive until then, and the single shot stops a later command's closing
    // from resuming this one again. QDialog emits finished for accepting and rejecting alike, so
    // either way the script gets its answer.
    QObject::connect(
        &panel, &QDialog::finished, &panel,
        [suspension, &panel] {
            KRVScriptSuspension::Answer answer;
            answer.result = KRVScriptingRecordDescriptor(panel.resultDictionary());
            suspension->resume(answer);
        },
        Qt::SingleShotConnection);
    // Unlike exec, open returns at once, so the empty descriptor below is returned while the user
    // is still editing.
    panel.open();
    panel.raise();
    panel.activateWindow();
    return {};
}
