#include "ui/controls/KRVPresetValueTables.h"

#include <QTableWidget>

#include <algorithm>

bool KRVIsNumericPresetList(const QString& key)
{
    return key == QLatin1String("moveValue") || key == QLatin1String("createRect");
}

std::vector<int> KRVSelectedRows(const QTableWidget& table)
{
    std::vector<int> rows;
    for (const QModelIndex& index : table.selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void KRVRemoveRows(QTableWidget& table, const std::vector<int>& rows)
{
    // From the bottom up, so that the rows still to go keep their numbers.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        table.removeRow(*row);
}
