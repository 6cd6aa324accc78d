#include "ui/controls/KRVTableWidth.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <algorithm>

namespace {

// The width the column's widest entry asks of its delegate, every row counted (the view's own
// measure looks at the rows in sight only).
int entriesWidth(const QTableView& table, int column)
{
    QStyleOptionViewItem option;
    option.initFrom(&table);
    option.font = table.font();
    const int iconSize = table.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &table);
    option.decorationSize =
        table.iconSize().isValid() ? table.iconSize() : QSize(iconSize, iconSize);
    const QAbstractItemModel& model = *table.model();
    int width = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, column);
        if (QAbstractItemDelegate* delegate = table.itemDelegateForIndex(index))
            width = std::max(width, delegate->sizeHint(option, index).width());
    }
    // The grid line beside each cell.
    return width + (table.showGrid() ? 1 : 0);
}

} // namespace

void KRVWidenTableToContents(QTableView& table)
{
    if (!table.model())
        return;
    QHeaderView& columns = *table.horizontalHeader();
    int width = 2 * table.frameWidth() + table.verticalScrollBar()->sizeHint().width();
    if (!table.verticalHeader()->isHidden())
        width += table.verticalHeader()->sizeHint().width();
    const int last = table.model()->columnCount() - 1;
    for (int column = 0; column <= last; ++column) {
        if (table.isColumnHidden(column))
            continue;
        const int needed = std::max(entriesWidth(table, column), columns.sectionSizeHint(column));
        const bool stretches = columns.sectionResizeMode(column) == QHeaderView::Stretch ||
                               (column == last && columns.stretchLastSection());
        if (!stretches)
            table.setColumnWidth(column, needed);
        width += needed;
    }
    table.setMinimumWidth(width);
}
