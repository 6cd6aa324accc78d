#include "ui/panels/KRVValuesInAdvanceEditPaletteController.h"

#include "resources/KRVValuesInAdvanceManager.h"
#include "ui/controls/KRVNumberCellDelegate.h"
#include "ui/controls/KRVPresetValueTables.h"
#include "ui/controls/KRVTableWidth.h"

#include <QDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

namespace {

const QString userSuffix = QStringLiteral("_user");

const QMap<QString, QString>& listTitles()
{
    static const QMap<QString, QString> titles{
        {QStringLiteral("letterStr"), QStringLiteral("Letters")},
        {QStringLiteral("balloonStr"), QStringLiteral("Balloons")},
        {QStringLiteral("leaderNoteStr"), QStringLiteral("Leader notes")},
        {QStringLiteral("createRect"), QStringLiteral("Rectangle sizes")},
        {QStringLiteral("moveValue"), QStringLiteral("Move distances")},
    };
    return titles;
}

bool holdsRow(const QVariantList& values, const QVariant& value)
{
    return std::any_of(values.cbegin(), values.cend(), [&](const QVariant& held) {
        return KRVValuesInAdvanceManager::isSameValue(held, value);
    });
}

} // namespace

KRVValuesInAdvanceEditPaletteController&
KRVValuesInAdvanceEditPaletteController::sharedValuesInAdvanceEditPaletteController()
{
    static KRVValuesInAdvanceEditPaletteController editor;
    return editor;
}

KRVValuesInAdvanceEditPaletteController::KRVValuesInAdvanceEditPaletteController()
    : KRVEditSheetController<KRVValuesInAdvanceManager>(QStringLiteral("Preset Values"))
{
}

KRVEditManager KRVValuesInAdvanceEditPaletteController::paletteEditManager() const
{
    return std::shared_ptr<KRVManager>(editManager());
}

const QStringList& KRVValuesInAdvanceEditPaletteController::listKeys()
{
    static const QStringList keys{QStringLiteral("letterStr"), QStringLiteral("balloonStr"),
                                  QStringLiteral("leaderNoteStr"), QStringLiteral("createRect"),
                                  QStringLiteral("moveValue")};
    return keys;
}

void KRVValuesInAdvanceEditPaletteController::buildControls()
{
    if (!m_tables.isEmpty())
        return;
    QWidget& area = contentArea();
    setFrameAutosaveName(QStringLiteral("KRVValuesInAdvanceEditPalette"));
    auto* layout = new QGridLayout(&area);
    int column = 0;
    for (const QString& key : listKeys()) {
        auto* table = new QTableWidget(0, 2, &area);
        table->setObjectName(key);
        table->setHorizontalHeaderLabels({QStringLiteral("Value"), QStringLiteral("Keep")});
        table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::ExtendedSelection);
        if (KRVIsNumericPresetList(key))
            table->setItemDelegateForColumn(0, new KRVNumberCellDelegate(table));
        m_tables.insert(key, table);
        auto* remove = new QPushButton(QStringLiteral("Delete"), &area);
        remove->setObjectName(QStringLiteral("delete_%1").arg(key));
        remove->setAutoDefault(false);
        layout->addWidget(new QLabel(listTitles().value(key), &area), 0, column);
        layout->addWidget(table, 1, column);
        layout->addWidget(remove, 2, column);
        ++column;
        QObject::connect(remove, &QPushButton::clicked, table,
                         [this, key] { deleteSelectedEntries(key); });
        // Edits count as edits of the document as they happen, as in the other list editors.
        QObject::connect(table, &QTableWidget::itemChanged, table, [this] {
            if (!m_filling)
                markDocumentChanged();
        });
    }
}

void KRVValuesInAdvanceEditPaletteController::setContentObject(
    std::shared_ptr<KRVValuesInAdvanceManager> manager)
{
    buildControls();
    KRVEditSheetController<KRVValuesInAdvanceManager>::setContentObject(manager);
    fillTables(manager ? createTemporaryDictionaryFromManager(*manager) : Lists());
}

void KRVValuesInAdvanceEditPaletteController::fillTables(const Lists& lists)
{
    m_filling = true;
    for (const QString& key : listKeys()) {
        QTableWidget& list = *m_tables.value(key);
        const std::vector<Entry> entries = lists.value(key);
        list.clearContents();
        list.setRowCount(int(entries.size()));
        for (std::size_t row = 0; row < entries.size(); ++row) {
            auto* value = new QTableWidgetItem;
            value->setData(Qt::EditRole, entries[row].strings);
            auto* enable = new QTableWidgetItem;
            enable->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            enable->setCheckState(entries[row].enable ? Qt::Checked : Qt::Unchecked);
            list.setItem(int(row), 0, value);
            list.setItem(int(row), 1, enable);
        }
        KRVWidenTableToContents(list);
    }
    m_filling = false;
}

KRVValuesInAdvanceEditPaletteController::Lists
KRVValuesInAdvanceEditPaletteController::createTemporaryDictionaryFromManager(
    const KRVValuesInAdvanceManager& manager)
{
    Lists lists;
    for (const QString& key : listKeys()) {
        const QVariantList kept = manager.storageDic().value(key + userSuffix);
        std::vector<Entry> entries;
        // A value the document keeps is one kept row, even when the application list holds
        // it too: the user ticked Keep on an application row, and OK stored it in the
        // document. Showing it twice would, on the next OK, store it twice.
        for (const QVariant& value : manager.storageDic().value(key))
            if (!holdsRow(kept, value))
                entries.push_back({value, false});
        QVariantList shown;
        for (const QVariant& value : kept) {
            if (holdsRow(shown, value))
                continue;
            shown.push_back(value);
            entries.push_back({value, true});
        }
        if (KRVIsNumericPresetList(key))
            std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
                return a.strings.toDouble() > b.strings.toDouble();
            });
        lists.insert(key, entries);
    }
    return lists;
}

QVariantList KRVValuesInAdvanceEditPaletteController::arrayFromTemporaryDict(const Lists& lists,
                                                                             const QString& key)
{
    QVariantList kept;
    for (const Entry& entry : lists.value(key)) {
        if (!entry.enable)
            continue;
        const QVariant value =
            KRVIsNumericPresetList(key) ? QVariant(entry.strings.toDouble()) : entry.strings;
        // A value ticked in two rows is kept once.
        if (!holdsRow(kept, value))
            kept.push_back(value);
    }
    return kept;
}

KRVValuesInAdvanceEditPaletteController::Lists
KRVValuesInAdvanceEditPaletteController::temporaryDict() const
{
    Lists lists;
    for (auto it = m_tables.cbegin(); it != m_tables.cend(); ++it) {
        const QTableWidget& list = **it;
        std::vector<Entry> entries;
        for (int row = 0; row < list.rowCount(); ++row) {
            const QTableWidgetItem* value = list.item(row, 0);
            const QTableWidgetItem* enable = list.item(row, 1);
            entries.push_back({value ? value->data(Qt::EditRole) : QVariant(),
                               enable && enable->checkState() == Qt::Checked});
        }
        lists.insert(it.key(), entries);
    }
    return lists;
}

QTableWidget& KRVValuesInAdvanceEditPaletteController::table(const QString& key) const
{
    return *m_tables.value(key);
}

void KRVValuesInAdvanceEditPaletteController::deleteSelectedEntries(const QString& key)
{
    QTableWidget* list = m_tables.value(key);
    if (!list)
        return;
    const std::vector<int> rows = KRVSelectedRows(*list);
    if (rows.empty())
        return;
    const QTableWidgetItem* first = list->item(rows.front(), 1);
    if (!first || first->checkState() != Qt::Checked)
        return;
    KRVRemoveRows(*list, rows);
    markDocumentChanged();
}

void KRVValuesInAdvanceEditPaletteController::applyEditProperties()
{
    const std::shared_ptr<KRVValuesInAdvanceManager>& manager = editManager();
    if (!manager)
        return;
    const Lists lists = temporaryDict();
    KRVValuesInAdvanceManager::Storage storage = manager->storageDic();
    for (const QString& key : listKeys())
        storage.insert(key + userSuffix, arrayFromTemporaryDict(lists, key));
    manager->setStrageDic(storage);
}
