/*
 * Computes and paints the marks of a ruler that follows a scroll view's clip model. marks() reads
 * the zoom, the visible range and the ruler scale afresh on each call and keeps nothing, so a
 * repaint is enough to bring the ruler up to date. labelStep picks the distance between numbers,
 * marks() places the ticks as whole multiples of a fraction of it, and paintEvent turns each kind
 * of mark into a line length and a label.
 */
#include "view/KRVRulerView.h"

#include "view/KRVClipView.h"
#include "view/KRVScrollView.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr double minimumLabelSpacing = 50.0;
constexpr double minimumTickSpacing = 4.0;
// More marks than any screen is wide means a scale gone wrong: nothing is drawn then.
constexpr long mostMarks = 100000;

} // namespace

KRVRulerView::KRVRulerView(Orientation orientation, KRVScrollView& scroll)
    : QWidget(&scroll), m_orientation(orientation), m_scroll(scroll)
{
    // Only the thickness is fixed; the length is left to whoever lays the ruler out, and marks()
    // reads it from the widget.
    if (orientation == Orientation::Horizontal)
        setFixedHeight(thickness);
    else
        setFixedWidth(thickness);
    setAutoFillBackground(true);
}

double KRVRulerView::labelStep(double pixelsPerUnit)
{
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit))
        return 1;
    // At 2.83 pixels a unit the labels need 50 / 2.83, about 17.6 units. The decade is then 10, 10
    // is too small, and 20 is the step.
    const double least = minimumLabelSpacing / pixelsPerUnit;
    if (!std::isfinite(least))
        return 1;
    double decade = std::pow(10.0, std::floor(std::log10(least)));
    // The logarithm may come out a hair low: the next decade up always answers.
    for (int round = 0; round < 2; ++round, decade *= 10) {
        for (double factor : {1.0, 2.0, 5.0}) {
            if (decade * factor >= least)
                return decade * factor;
        }
    }
    return decade;
}

std::vector<KRVRulerView::Mark> KRVRulerView::marks() const
{
    const KRVClipView& clip = m_scroll.clipView();
    const KRVRulerScale scale = m_scroll.rulerScale(m_orientation);
    const bool horizontal = m_orientation == Orientation::Horizontal;
    const double pixelsPerUnit = clip.zoom() / scale.unitsPerPoint;
    // This also catches a ruler scale of zero units a point, which would otherwise be a divisor
    // further down.
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit))
        return {};
    const double step = labelStep(pixelsPerUnit);
    const double minor = step / 10;
    const bool drawMinor = minor * pixelsPerUnit >= minimumTickSpacing;
    const double tickStep = drawMinor ? minor : step / 2;
    const long ticksPerLabel = drawMinor ? 10 : 2;

    // The units at both ends of the ruler, then the marks between them: whole multiples of
    // the tick step counted from the zero, so that they do not drift as the view scrolls.
    const int length = horizontal ? width() : height();
    // A vertical ruler starts at its bottom end. The minimum and maximum below make the range
    // right whichever end has the larger units.
    const NSPoint first = clip.viewPointFromViewport(QPointF(0, horizontal ? 0 : length));
    const NSPoint last = clip.viewPointFromViewport(QPointF(horizontal ? length : 0, 0));
    const auto unitsAt = [&](NSPoint point) {
        return ((horizontal ? point.x : point.y) - scale.zeroAt) * scale.unitsPerPoint;
    };
    // Rounding outwards takes in the mark at or just past each end, so a label whose tick has
    // scrolled off can still show in part.
    const double from = std::floor(std::min(unitsAt(first), unitsAt(last)) / tickStep);
    const double to = std::ceil(std::max(unitsAt(first), unitsAt(last)) / tickStep);
    if (!std::isfinite(from) || !std::isfinite(to) || to - from > mostMarks)
        return {};

    std::vector<Mark> marks;
    for (long tick = long(from); tick <= long(to); ++tick) {
        Mark mark;
        // Multiplied from the whole tick number rather than summed, so that rounding errors do not
        // build up along the ruler.
        mark.units = double(tick) * tickStep;
        const double at = scale.zeroAt + mark.units / scale.unitsPerPoint;
        const QPointF pixel =
            clip.viewportPointFromView(horizontal ? NSPoint{at, 0} : NSPoint{0, at});
        mark.pixel = horizontal ? pixel.x() : pixel.y();
        // The remainder is 0 for negative multiples as well, so marks before the zero are labelled
        // alike. With ten ticks a label, every fifth is a half mark.
        if (tick % ticksPerLabel == 0)
            mark.kind = Mark::Kind::Labelled;
        else if (drawMinor && tick % (ticksPerLabel / 2) == 0)
            mark.kind = Mark::Kind::Half;
        marks.push_back(mark);
    }
    return marks;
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

    QFont font = painter.font();
    font.setPointSizeF(8);
    painter.setFont(font);
    for (const Mark& mark : marks()) {
        const bool labelled = mark.kind == Mark::Kind::Labelled;
        // With a thickness of 28 the lines are 14, 9 and 5 pixels long, measured from the bottom
        // or right edge.
        const int markLength = labelled                        ? thickness / 2
                               : mark.kind == Mark::Kind::Half ? thickness / 3
                                                               : thickness / 5;
        const int at = static_cast<int>(std::lround(mark.pixel));
        // Whole numbers stay whole; a step of a tenth reads 0.3, not 0.30000000000000004.
        const QString label = labelled ? QString::number(mark.units, 'g', 10) : QString();
        if (horizontal) {
            painter.drawLine(at, height() - markLength, at, height() - 1);
            if (labelled)
                painter.drawText(at + 2, height() - markLength - 1, label);
        } else {
            painter.drawLine(width() - markLength, at, width() - 1, at);
            if (labelled) {
                // The painter is moved to the mark and turned so that the label reads upwards
                // along the ruler; restoring it keeps the next mark in widget coordinates.
                painter.save();
                painter.translate(width() - markLength - 2, at - 2);
                painter.rotate(-90);
                painter.drawText(0, 0, label);
                painter.restore();
            }
        }
    }
}
