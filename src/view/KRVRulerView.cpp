#include "view/KRVRulerView.h"

#include "view/KRVClipView.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr double pointsPerMillimetre = 72.0 / 25.4;
constexpr double minimumLabelSpacing = 50.0;

} // namespace

KRVRulerView::KRVRulerView(Orientation orientation, const KRVClipView& clip, QWidget* parent)
    : QWidget(parent), m_orientation(orientation), m_clip(clip)
{
    if (orientation == Orientation::Horizontal)
        setFixedHeight(thickness);
    else
        setFixedWidth(thickness);
    setAutoFillBackground(true);
}

double KRVRulerView::labelStep(double zoom)
{
    if (!(zoom > 0) || !std::isfinite(zoom))
        return 1;
    const double millimetrePixels = pointsPerMillimetre * zoom;
    for (double decade = 1;; decade *= 10) {
        for (double factor : {1.0, 2.0, 5.0}) {
            const double step = decade * factor;
            // The sheet is 32768 points across, so no step ever needs to be wider than it.
            if (step * millimetrePixels >= minimumLabelSpacing || step >= 1e5)
                return step;
        }
    }
}

void KRVRulerView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
    const bool horizontal = m_orientation == Orientation::Horizontal;
    painter.setPen(palette().windowText().color());
    if (horizontal)
        painter.drawLine(0, height() - 1, width(), height() - 1);
    else
        painter.drawLine(width() - 1, 0, width() - 1, height());

    const double zoom = m_clip.zoom();
    const double step = labelStep(zoom);
    const double minor = step / 10;
    const double minorPixels = minor * pointsPerMillimetre * zoom;
    const bool drawMinor = minorPixels >= 4;
    const double tickStep = drawMinor ? minor : step / 2;
    const int length = horizontal ? width() : height();

    // View points at both ends of the ruler, then the marks between them, whole multiples of
    // the tick step counted from the origin so that they do not drift as the view scrolls.
    const NSPoint first = m_clip.viewPointFromViewport(QPointF(0, horizontal ? 0 : length));
    const NSPoint last = m_clip.viewPointFromViewport(QPointF(horizontal ? length : 0, 0));
    const double from = (horizontal ? first.x : first.y) / pointsPerMillimetre;
    const double to = (horizontal ? last.x : last.y) / pointsPerMillimetre;
    QFont font = painter.font();
    font.setPointSizeF(8);
    painter.setFont(font);
    const long firstTick = static_cast<long>(std::floor(from / tickStep));
    const long lastTick = static_cast<long>(std::ceil(to / tickStep));
    const long ticksPerLabel = std::lround(step / tickStep);
    for (long tick = firstTick; tick <= lastTick; ++tick) {
        const double millimetres = tick * tickStep;
        const NSPoint viewPoint = horizontal ? NSPoint{millimetres * pointsPerMillimetre, 0}
                                             : NSPoint{0, millimetres * pointsPerMillimetre};
        const QPointF pixel = m_clip.viewportPointFromView(viewPoint);
        const double at = horizontal ? pixel.x() : pixel.y();
        const bool labelled = tick % ticksPerLabel == 0;
        const bool half = !labelled && drawMinor && (tick * 2) % ticksPerLabel == 0;
        const int markLength = labelled ? thickness / 2 : half ? thickness / 3 : thickness / 5;
        if (horizontal) {
            const int x = static_cast<int>(std::lround(at));
            painter.drawLine(x, height() - markLength, x, height() - 1);
            if (labelled)
                painter.drawText(x + 2, height() - markLength - 1,
                                 QString::number(millimetres, 'g', 10));
        } else {
            const int y = static_cast<int>(std::lround(at));
            painter.drawLine(width() - markLength, y, width() - 1, y);
            if (labelled) {
                painter.save();
                painter.translate(width() - markLength - 2, y - 2);
                painter.rotate(-90);
                painter.drawText(0, 0, QString::number(millimetres, 'g', 10));
                painter.restore();
            }
        }
    }
}
