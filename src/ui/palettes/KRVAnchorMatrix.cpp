#include "ui/palettes/KRVAnchorMatrix.h"

#include "ui/controls/KRVPositionIndicatorCell.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTransform>

#include <utility>

namespace {
constexpr double anchorSpacing = 22;
// Half the side of a point's position indicator.
constexpr double anchorRadius = 6;
} // namespace

KRVAnchorMatrix::KRVAnchorMatrix(std::vector<std::vector<long>> tags, QWidget* parent)
    : QWidget(parent), m_tags(std::move(tags))
{
    setFocusPolicy(Qt::StrongFocus);
    setObjectName(QStringLiteral("anchor"));
}

QSize KRVAnchorMatrix::sizeHint() const
{
    // Room for the grid turned any way.
    const double side = anchorSpacing * 3 + 2 * anchorRadius + 4;
    return {int(side), int(side)};
}

long KRVAnchorMatrix::selectedTag() const
{
    return m_tags.empty() ? 0 : m_tags[m_row][m_column];
}

void KRVAnchorMatrix::selectCellWithTag(long tag)
{
    for (size_t row = 0; row < m_tags.size(); ++row)
        for (size_t column = 0; column < m_tags[row].size(); ++column)
            if (m_tags[row][column] == tag) {
                m_row = row;
                m_column = column;
                update();
                return;
            }
}

QRectF KRVAnchorMatrix::cellFrameWithTag(long tag) const
{
    for (size_t row = 0; row < m_tags.size(); ++row)
        for (size_t column = 0; column < m_tags[row].size(); ++column)
            if (m_tags[row][column] == tag)
                return cellFrame(row, column);
    return {};
}

QRectF KRVAnchorMatrix::cellFrame(size_t row, size_t column) const
{
    const QPointF centre = cellCentre(row, column);
    return {centre.x() - anchorRadius, centre.y() - anchorRadius, 2 * anchorRadius,
            2 * anchorRadius};
}

void KRVAnchorMatrix::setFrameCenterRotation(double degrees)
{
    m_rotation = degrees;
    update();
}

QPointF KRVAnchorMatrix::cellCentre(size_t row, size_t column) const
{
    const double rows = double(m_tags.size());
    const double columns = m_tags.empty() ? 0 : double(m_tags[row].size());
    const QPointF local((double(column) - (columns - 1) / 2) * anchorSpacing,
                        (double(row) - (rows - 1) / 2) * anchorSpacing);
    // Widget y runs down: a counter-clockwise turn is a negative one here.
    QTransform turn;
    turn.translate(width() / 2.0, height() / 2.0);
    turn.rotate(-m_rotation);
    return turn.map(local);
}

void KRVAnchorMatrix::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_tags.empty())
        return;
    const size_t last = m_tags.size() - 1;
    QPolygonF outline;
    if (m_tags.size() == 1)
        outline << cellCentre(0, 0) << cellCentre(0, m_tags[0].size() - 1);
    else
        outline << cellCentre(0, 0) << cellCentre(0, m_tags[0].size() - 1)
                << cellCentre(last, m_tags[last].size() - 1) << cellCentre(last, 0)
                << cellCentre(0, 0);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.drawPolyline(outline);
    const KRVPositionIndicatorCell indicator;
    for (size_t row = 0; row < m_tags.size(); ++row)
        for (size_t column = 0; column < m_tags[row].size(); ++column) {
            const QRectF frame = cellFrame(row, column);
            // The outline does not run through the rings.
            painter.save();
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette().color(QPalette::Window));
            painter.drawEllipse(frame);
            painter.restore();
            indicator.drawWithFrame(painter, frame, {.on = row == m_row && column == m_column});
        }
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void KRVAnchorMatrix::mousePressEvent(QMouseEvent* event)
{
    double best = -1;
    for (size_t row = 0; row < m_tags.size(); ++row)
        for (size_t column = 0; column < m_tags[row].size(); ++column) {
            const QPointF d = cellCentre(row, column) - event->position();
            const double distance = QPointF::dotProduct(d, d);
            if (best < 0 || distance < best) {
                best = distance;
                m_row = row;
                m_column = column;
            }
        }
    update();
}

void KRVAnchorMatrix::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        selectCellWithTag(key - Qt::Key_0);
        return;
    }
    if (m_tags.empty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (key) {
    case Qt::Key_Left:
        m_column = m_column > 0 ? m_column - 1 : m_column;
        break;
    case Qt::Key_Right:
        m_column = std::min(m_column + 1, m_tags[m_row].size() - 1);
        break;
    case Qt::Key_Up:
        m_row = m_row > 0 ? m_row - 1 : m_row;
        break;
    case Qt::Key_Down:
        m_row = std::min(m_row + 1, m_tags.size() - 1);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    m_column = std::min(m_column, m_tags[m_row].size() - 1);
    update();
}
