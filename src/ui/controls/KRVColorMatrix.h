#pragma once

#include "platform/Color.h"

#include <QPointF>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

// The 10 × 10 grid of colour swatches the colour buttons and wells pop up. Cell (0, 0) is the
// transparent square (the clear colour, drawn crossed by a red diagonal); cell (r, c) else
// shows colour 10 r + c of the bundle's list "colorButton" (so colour 0 is never shown). One
// cell at a time carries a border, the highlight, which survives between pop-ups.
class KRVColorMatrix : public QWidget {
    Q_OBJECT
public:
    static constexpr int rows = 10;
    static constexpr int columns = 10;
    // A 12-point swatch with a point of border room on each side.
    static constexpr int cellSize = 14;

    explicit KRVColorMatrix(QWidget* parent = nullptr);

    // The colours of the bundle's list, in its order; read anew on each call. An entry that is
    // no text reads as opaque black.
    static std::vector<pf::Color> colorList();

    long oldRow() const { return m_oldRow; }
    long oldCol() const { return m_oldCol; }
    // The colour the cell stands for.
    pf::Color cellColor(int row, int column) const;
    // Sets or clears the cell's border and redraws the cell.
    void highlightFrameCell(bool on, long row, long column);
    // Moves the highlight to the cell under the point (the grid's own coordinates, y down
    // from its top edge); a point outside takes the nearest cell. The point (0, 0) exactly
    // clears the highlight.
    void selectedColorByPoint(QPointF point);
    // The highlighted cell's colour; none while no cell is highlighted.
    std::optional<pf::Color> selectedColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect cellRect(long row, long column) const;

    std::array<pf::Color, rows * columns> m_colors{};
    std::array<bool, rows * columns> m_bordered{};
    long m_oldRow = -1;
    long m_oldCol = -1;
};
