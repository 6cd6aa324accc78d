#pragma once

#include "ui/controls/KRVCell.h"

#include <QStringList>
#include <QWidget>

#include <vector>

// The one-column list of the preset-values window: a KRVCell per title, 3 pixels apart, on
// white, as wide as the widest title plus 20. One row at most is selected.
class KRVValuesMatrix : public QWidget {
    Q_OBJECT
public:
    static constexpr double intercellSpacing = 3;
    static constexpr double widthMargin = 20;

    KRVValuesMatrix(const QStringList& titles, const QFont& font, QWidget* parent = nullptr);

    long numberOfRows() const { return static_cast<long>(m_cells.size()); }
    const KRVCell& cellAtRow(long row) const { return m_cells.at(row); }
    QSizeF cellSize() const { return m_cellSize; }
    // The row's frame, y running down from the top.
    QRectF cellFrameAtRow(long row) const;

    // -1 when none.
    long selectedRow() const { return m_selectedRow; }
    void selectRow(long row);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<KRVCell> m_cells;
    QSizeF m_cellSize;
    long m_selectedRow = -1;
};
