#include "ui/controls/KRVDirectionIndicatorCell.h"

#include "platform/Color.h"

#include <QPainter>

namespace {

// The arrow's half head width along each axis and its shaft's end from the tip.
constexpr double arrowHeadInset = 3.5355;
constexpr double arrowShaftEnd = 9.571;

// The arrow to +x in the frame, or its mirror image to -x.
QPainterPath arrowPath(const QRectF& f, bool toPlusX)
{
    const double x = f.x(), y = f.y(), w = f.width(), h = f.height();
    const double mx = x + w / 2, my = y + h / 2, k = arrowHeadInset, s = arrowShaftEnd;
    auto at = [&](double px, double py) { return QPointF(toPlusX ? px : 2 * mx - px, py); };
    QPainterPath path;
    path.addPolygon(
        QPolygonF({at(x + w - 1, my), at(mx, y + 1), at(mx - k, y + 1 + k), at(x + w - s, my - 1.5),
                   at(x + 1, my - 1.5), at(x + 1, my + 1.5), at(x + w - s, my + 1.5),
                   at(mx - k, y + h - 1 - k), at(mx, y + h - 1)}));
    path.closeSubpath();
    return path;
}

} // namespace

const QPainterPath& KRVDirectionIndicatorCell::arrow1PathWithCellFrame(const QRectF& frame)
{
    if (!m_arrow1Path)
        m_arrow1Path = arrowPath(frame, true);
    return *m_arrow1Path;
}

const QPainterPath& KRVDirectionIndicatorCell::arrow2PathWithCellFrame(const QRectF& frame)
{
    if (!m_arrow2Path)
        m_arrow2Path = arrowPath(frame, false);
    return *m_arrow2Path;
}

void KRVDirectionIndicatorCell::drawWithFrame(QPainter& painter, const QRectF& frame,
                                              const KRVCellState& state)
{
    const QPainterPath& arrow =
        state.tag != 0 ? arrow2PathWithCellFrame(frame) : arrow1PathWithCellFrame(frame);
    QPainterPath circle;
    circle.addEllipse(frame.adjusted(0.5, 0.5, -0.5, -0.5));
    const QColor darkGray = pf::Color::darkGrayColor().toQColor();
    painter.save();
    if (state.highlighted) {
        painter.fillPath(circle, darkGray);
        painter.fillPath(arrow, pf::Color::lightGrayColor().toQColor());
    } else {
        painter.fillPath(arrow, darkGray);
    }
    painter.strokePath(circle, QPen(pf::Color::grayColor().toQColor(), 1));
    painter.restore();
}
