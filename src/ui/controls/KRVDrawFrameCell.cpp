#include "ui/controls/KRVDrawFrameCell.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double frameCellCornerRadius = 4;

QColor frameCellWhite(double level)
{
    return pf::Color::fromWhite(level).toQColor();
}

QPainterPath frameCellRoundedRect(const QRectF& rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, frameCellCornerRadius, frameCellCornerRadius);
    return path;
}

} // namespace

KRVDrawFrameCell::Colors KRVDrawFrameCell::normalColors()
{
    return {
        pf::Color::fromWhite(0.82),
        pf::Color::fromWhite(0.46),
        {{0.0, frameCellWhite(0.95)}, {0.75, frameCellWhite(0.73)}, {1.0, frameCellWhite(0.76)}}};
}

KRVDrawFrameCell::Colors KRVDrawFrameCell::paleColors()
{
    return {pf::Color::fromWhite(0.75),
            pf::Color::fromWhite(0.65),
            {{0.0, frameCellWhite(0.85)}, {1.0, frameCellWhite(0.75)}}};
}

void KRVDrawFrameCell::drawWithFrame(QPainter& painter, const QRectF& frame, bool enabled) const
{
    const Colors colors = enabled ? normalColors() : paleColors();
    // The whole frame in the base colour shows as a line below the frame colour, which
    // stops one pixel short of the bottom.
    const QRectF upper(frame.x(), frame.y(), frame.width(), frame.height() - 1);
    const QRectF inner = upper.adjusted(1, 1, -1, -1);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(frameCellRoundedRect(frame), colors.base.toQColor());
    painter.fillPath(frameCellRoundedRect(upper), colors.frame.toQColor());
    QLinearGradient gradient(inner.topLeft(), inner.bottomLeft());
    gradient.setStops(colors.gradient);
    painter.fillPath(frameCellRoundedRect(inner), gradient);
    painter.restore();
}
