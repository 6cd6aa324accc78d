/*
 * Sizes a column of text cells to its widest and tallest title, fixes the widget to that extent
 * and paints the cells. The constructor settles the geometry once, and both row frames and
 * painting rely on that single cell size. A change of selection only asks for a repaint.
 */
#include "ui/controls/KRVValuesMatrix.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

KRVValuesMatrix::KRVValuesMatrix(const QStringList& titles, const QFont& font, QWidget* parent)
    : QWidget(parent)
{
    QSizeF fitted;
    for (const QString& title : titles) {
        KRVCell cell;
        cell.setFont(font);
        cell.setAlignment(Qt::AlignHCenter);
        cell.setTitle(title);
        fitted = fitted.expandedTo(cell.titleSize());
        m_cells.push_back(std::move(cell));
    }
    m_cellSize = {fitted.width() + widthMargin, fitted.height()};
    // Spacing lies only between rows: three rows 18 high need 3 * 18 + 2 * 3 = 60. With no rows
    // the formula would give -3.
    const double height = m_cells.empty() ? 0
                                          : numberOfRows() * m_cellSize.height() +
                                                (numberOfRows() - 1) * intercellSpacing;
    setFixedSize(static_cast<int>(std::ceil(m_cellSize.width())),
                 static_cast<int>(std::ceil(height)));
}

QRectF KRVValuesMatrix::cellFrameAtRow(long row) const
{
    return {0, row * (m_cellSize.height() + intercellSpacing), m_cellSize.width(),
            m_cellSize.height()};
}

void KRVValuesMatrix::selectRow(long row)
{
    if (row == m_selectedRow)
        return;
    // The row is stored as given, so callers keep it in range; -1 clears the highlight.
    m_selectedRow = row;
    update();
}

void KRVValuesMatrix::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    for (long row = 0; row < numberOfRows(); ++row)
        m_cells[row].drawInteriorWithFrame(painter, cellFrameAtRow(row), row == m_selectedRow);
}
