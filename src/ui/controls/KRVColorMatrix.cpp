#include "ui/controls/KRVColorMatrix.h"

#include "platform/Bundle.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

KRVColorMatrix::KRVColorMatrix(QWidget* parent) : QWidget(parent)
{
    const std::vector<pf::Color> list = colorList();
    // A short list leaves its missing cells white rather than reading past it.
    for (std::size_t index = 1; index < m_colors.size(); ++index)
        m_colors[index] = index < list.size() ? list[index] : pf::Color::whiteColor();
    m_colors[0] = pf::Color::clearColor();
    setFixedSize(columns * cellSize, rows * cellSize);
    highlightFrameCell(true, 0, 0);
    m_oldRow = 0;
    m_oldCol = 0;
}

std::vector<pf::Color> KRVColorMatrix::colorList()
{
    QString error;
    const QVariantList texts =
        pf::Bundle::propertyList(QStringLiteral("colorButton"), error).toList();
    std::vector<pf::Color> colors;
    colors.reserve(std::size_t(texts.size()));
    for (const QVariant& text : texts)
        colors.push_back(pf::Color::colorFromString(text.toString()));
    return colors;
}

pf::Color KRVColorMatrix::cellColor(int row, int column) const
{
    return m_colors[std::size_t(row * columns + column)];
}

QRect KRVColorMatrix::cellRect(long row, long column) const
{
    return QRect(int(column) * cellSize, int(row) * cellSize, cellSize, cellSize);
}

void KRVColorMatrix::highlightFrameCell(bool on, long row, long column)
{
    if (row < 0 || row >= rows || column < 0 || column >= columns)
        return;
    m_bordered[std::size_t(row * columns + column)] = on;
    update(cellRect(row, column));
}

void KRVColorMatrix::selectedColorByPoint(QPointF point)
{
    if (point == QPointF(0, 0)) {
        highlightFrameCell(false, m_oldRow, m_oldCol);
        m_oldRow = -1;
        m_oldCol = -1;
        return;
    }
    const long row = std::clamp(long(std::floor(point.y() / cellSize)), 0L, long(rows - 1));
    const long column = std::clamp(long(std::floor(point.x() / cellSize)), 0L, long(columns - 1));
    if (row == m_oldRow && column == m_oldCol)
        return;
    highlightFrameCell(false, m_oldRow, m_oldCol);
    highlightFrameCell(true, row, column);
    m_oldRow = row;
    m_oldCol = column;
}

std::optional<pf::Color> KRVColorMatrix::selectedColor() const
{
    if (m_oldRow < 0 || m_oldCol < 0)
        return std::nullopt;
    return cellColor(int(m_oldRow), int(m_oldCol));
}

void KRVColorMatrix::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QRect cell = cellRect(row, column);
            const QRectF swatch = QRectF(cell).adjusted(1, 1, -1, -1);
            if (row == 0 && column == 0) {
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.setPen(QPen(Qt::red, 2));
                painter.drawLine(swatch.bottomLeft(), swatch.topRight());
                painter.setRenderHint(QPainter::Antialiasing, false);
                painter.setPen(QPen(Qt::black, 1));
                painter.drawRect(swatch.adjusted(0, 0, -1, -1));
            } else {
                painter.fillRect(swatch, cellColor(row, column).toQColor());
            }
            if (m_bordered[std::size_t(row * columns + column)]) {
                painter.setPen(QPen(Qt::black, 1));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(QRectF(cell).adjusted(0, 0, -1, -1));
            }
        }
    }
}
