/*
 * Draws and edits the stops of a gradient that the bound panel holds. Painting reads locations,
 * ratios and colours from the panel and turns them into paths. A press hit-tests those shapes and
 * sets the panel's current index, moves change only a drag offset used in painting, and the
 * release writes one location or ratio, or removes the stop. The code works with y upwards, so
 * mouse points go through ownPoint and the painter is flipped. Unbound, reads give 0 or
 * KRVNotFound and writes do nothing.
 */
#include "ui/panels/KRVgSlider.h"

#include "app/KRVAppDelegate.h"
#include "geometry/KRVTolerances.h"
#include "resources/KRVGradient.h"
#include "resources/KRVGradientValue.h"
#include "ui/panels/KRVGradientPanelController.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLinearGradient>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

const QString locationKey = QStringLiteral("location");
const QString ratioKey = QStringLiteral("ratio");
const QString colorKey = QStringLiteral("gColor");

// A colour the user drags (from a swatch, a well or another program).
bool gSliderOffersColor(const QMimeData* data)
{
    return data && data->hasColor();
}

// Each move is relative to the point before it, not to the start. closeSubpath draws the last
// side, so callers leave it out.
QPainterPath gSliderClosedPath(QPointF start, std::initializer_list<QPointF> moves)
{
    QPainterPath path(start);
    QPointF at = start;
    for (QPointF move : moves) {
        at += move;
        path.lineTo(at);
    }
    path.closeSubpath();
    return path;
}

} // namespace

KRVgSlider::KRVgSlider(QWidget* parent) : QWidget(parent)
{
    setAcceptDrops(true);
    setObjectName(QStringLiteral("gSlider"));
    // The ticks reach y = 41, so the height of 44 holds them; a width of 16 would leave a rail of
    // no length, by which locationFromPosition would divide.
    setMinimumSize(sizeHint());
}

void KRVgSlider::bind(KRVGradientPanelController* controller)
{
    // Kept as a plain pointer and not owned, so the panel must outlive the binding.
    m_controller = controller;
    update();
}

long KRVgSlider::currentIndex() const
{
    return m_controller ? m_controller->currentGValueIndex() : KRVNotFound;
}

void KRVgSlider::setCurrentIndex(long index)
{
    if (m_controller)
        m_controller->setCurrentGValueIndex(index);
}

long KRVgSlider::countOfIndicators() const
{
    return m_controller ? m_controller->countOfEditGradientValues() : 0;
}

double KRVgSlider::locationAtIndex(long index) const
{
    if (!m_controller)
        return 0;
    // Locations and ratios pass to and from the panel as float, so a double written here can come
    // back slightly rounded.
    return m_controller->objectEditGradientInValuesAtIndex(index, locationKey).toFloat();
}

void KRVgSlider::setLocationAtIndex(double location, long index)
{
    if (m_controller)
        m_controller->setEditGradientInValues(float(location), index, locationKey);
}

// The ratio belongs to the gap between this stop and the next, so the last stop's ratio has no
// diamond.
void KRVgSlider::setRatioAtIndex(double ratio, long index)
{
    if (m_controller)
        m_controller->setEditGradientInValues(float(ratio), index, ratioKey);
}

void KRVgSlider::addIndicatorWithColor(const pf::Color& color, double location)
{
    if (m_controller)
        m_controller->insertObjectEditGradientInValuesAtIndex(
            KRVGradientValue::gradientWithColor(color, location), countOfIndicators());
}

void KRVgSlider::removeIndicatorAtIndex(long index, QPointF point)
{
    if (!m_controller)
        return;
    m_controller->removeObjectFromEditGradientInValuesAtIndex(index);
    m_lastDisappearPoint = disapperPoint(point);
    showRemovalPuff(m_lastDisappearPoint);
}

// Only the point's x is used: y becomes the widget's height, which is the bottom edge in Qt's
// downward coordinates. x is the same in both systems and needs no flip.
QPoint KRVgSlider::disapperPoint(QPointF point) const
{
    return mapToGlobal(QPoint(qRound(point.x()), height()));
}

void KRVgSlider::showRemovalPuff(QPoint globalPoint)
{
    KRVAppDelegate::sharedAppDelegate().startDisappearAnimetionWithPoint(globalPoint);
}

// Linear along the rail: at width 216 the rail runs from 8 to 208, so location 0.25 lies at 0.25 *
// 200 + 8 = 58.
double KRVgSlider::positionFromLocation(double location) const
{
    return (endOPoint().x() - startOPoint().x()) * location + startOPoint().x();
}

// The inverse of positionFromLocation, without clamping: at width 216, x = 58 gives 50 / 200 =
// 0.25, and x = 0 gives -0.04.
double KRVgSlider::locationFromPosition(double x) const
{
    return (x - startOPoint().x()) / (endOPoint().x() - startOPoint().x());
}

QPainterPath KRVgSlider::slideRail() const
{
    QPainterPath path;
    path.addRect(QRectF(8, 18, width() - 16.0, 12));
    return path;
}

QPainterPath KRVgSlider::tickMarks() const
{
    QPainterPath path;
    // Eleven ticks cut the rail into tenths, 20 apart at width 216; those at 0, 5 and 10 are 8
    // high, the others 4.
    for (int i = 0; i <= 10; ++i) {
        const double x = 8 + i * (width() - 16.0) / 10;
        path.moveTo(x, 33);
        path.lineTo(x, i % 5 == 0 ? 41 : 37);
    }
    return path;
}

QPainterPath KRVgSlider::triangleByX(double x)
{
    // The tip points down at y = 33 and the base lies at y = 39, from x - 3 to x + 3.
    return gSliderClosedPath({x, 33}, {{-3, 6}, {6, 0}});
}

QPainterPath KRVgSlider::drawIndicatorPathFromLocation(double location, QPointF offset) const
{
    // The tip touches the rail's lower edge. For x = 58 and no offset the corners are (58, 18),
    // (62, 14), (62, 8), (54, 8) and (54, 14).
    return gSliderClosedPath({positionFromLocation(location) + offset.x(), 18 + offset.y()},
                             {{4, -4}, {0, -6}, {-8, 0}, {0, 6}});
}

QPainterPath KRVgSlider::drawRatioIndicatorPathFromLocation(double location, QPointF offset) const
{
    // 8 wide and 8 high, with the top corner one below the rail: it spans y = 9 to 17.
    return gSliderClosedPath({positionFromLocation(location) + offset.x(), 17 + offset.y()},
                             {{4, -4}, {-4, -4}, {-4, 4}});
}

long KRVgSlider::indexOfHitIndicator(QPointF point, long& type) const
{
    type = -1;
    if (!m_controller || !m_controller->editGradient())
        return KRVNotFound;
    const auto hit = [&point](const QList<QPainterPath>& paths) {
        // The first path that contains the point wins, so of overlapping indicators of one type
        // the lowest index is picked.
        const auto found =
            std::find_if(paths.begin(), paths.end(),
                         [&point](const QPainterPath& p) { return p.contains(point); });
        return found == paths.end() ? KRVNotFound : long(found - paths.begin());
    };
    // The paths of the indicators as they stand still: a press starts every drag.
    m_indicators.clear();
    // Entry i belongs to the gap between stops i and i + 1, so this list is one shorter than the
    // stops' list, and a hit on a diamond gives the index of the stop before it.
    m_ratioIndicators.clear();
    const long count = countOfIndicators();
    for (long i = 0; i < count; ++i) {
        m_indicators.append(drawIndicatorPathFromLocation(locationAtIndex(i), {}));
        if (i + 1 < count) {
            const double a = locationAtIndex(i);
            const double b = locationAtIndex(i + 1);
            const double r = m_controller->objectEditGradientInValuesAtIndex(i, ratioKey).toFloat();
            // The ratio is a share of the gap: stops at 0.2 and 0.6 with ratio 0.25 put the
            // diamond at 0.2 + 0.25 * 0.4 = 0.3.
            m_ratioIndicators.append(drawRatioIndicatorPathFromLocation(a + r * (b - a), {}));
        }
    }
    if (const long index = hit(m_indicators); index != KRVNotFound) {
        type = 0;
        return index;
    }
    if (const long index = hit(m_ratioIndicators); index != KRVNotFound) {
        type = 1;
        return index;
    }
    return KRVNotFound;
}

void KRVgSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The geometry is y-up.
    painter.translate(0, height());
    // With the shift above, this sends y to height - y, the same flip as widgetPoint: at height
    // 44, y = 18 is painted at 26.
    painter.scale(1, -1);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const std::shared_ptr<KRVGradient> gradient =
        m_controller ? m_controller->editGradient() : nullptr;
    if (gradient) {
        // The stops from left to right, whatever the gradient's type and angle.
        QLinearGradient fill(startOPoint(), endOPoint());
        fill.setSpread(QGradient::PadSpread);
        QGradientStops stops;
        for (const KRVGradient::ColorStop& stop : gradient->cgGradientRef())
            stops.append({std::clamp(stop.location, 0.0, 1.0), stop.color.toQColor()});
        // QGradient wants its stops in ascending order within 0 to 1. The stable sort keeps stops
        // at one place in the gradient's own order, which decides the colour on each side of a
        // hard edge.
        std::stable_sort(stops.begin(), stops.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        fill.setStops(stops);
        // The matching restore takes the clip off again, or it would cut the rail's outline and
        // hide the ticks.
        painter.save();
        painter.setClipPath(slideRail());
        painter.fillRect(rect(), fill);
        painter.restore();
        painter.setPen(QPen(Qt::black, 1));
        painter.drawPath(slideRail());
    }
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.drawPath(tickMarks());
    painter.setRenderHint(QPainter::Antialiasing, true);
    drawIndicators(painter);
}

// Rebuilds both path lists with the drag offset applied to the indicator being moved. The panel
// holds the old values until the release, so the offset alone makes the indicator follow the
// mouse.
void KRVgSlider::drawIndicators(QPainter& painter)
{
    if (!m_controller || !m_controller->editGradient())
        return;
    m_indicators.clear();
    m_ratioIndicators.clear();
    const long count = countOfIndicators();
    const long current = currentIndex();
    for (long i = 0; i < count; ++i) {
        // A dragged diamond also has its stop as the current index, so the type must match too, or
        // the stop would move along with it.
        const QPointF stopOffset = i == current && m_activeIType == 0 ? m_offset : QPointF();
        const QPainterPath stop = drawIndicatorPathFromLocation(locationAtIndex(i), stopOffset);
        m_indicators.append(stop);
        const QVariant color = m_controller->objectEditGradientInValuesAtIndex(i, colorKey);
        painter.fillPath(stop, color.value<pf::Color>().toQColor());
        if (i == current) {
            painter.fillPath(triangleByX(stop.boundingRect().center().x()), Qt::black);
            painter.setPen(QPen(Qt::red, 1));
        } else {
            painter.setPen(QPen(Qt::darkGray, 1));
        }
        painter.drawPath(stop);

        if (i + 1 >= count)
            continue;
        const QPointF ratioOffset = i == current && m_activeIType == 1 ? m_offset : QPointF();
        const double a = locationAtIndex(i);
        const double b = locationAtIndex(i + 1);
        const double r = m_controller->objectEditGradientInValuesAtIndex(i, ratioKey).toFloat();
        const double m = a + r * (b - a);
        // The pixel offset becomes a location so that the limits can be shares of the gap: between
        // stops at 0.2 and 0.6 the margin is 0.04 and the diamond is held within 0.24 to 0.56,
        // matching the 0.1 to 0.9 allowed on release.
        const double d = locationFromPosition(positionFromLocation(m) + ratioOffset.x());
        const double margin = 0.1 * (b - a);
        QPainterPath ratio;
        if (d < a + margin)
            ratio = drawRatioIndicatorPathFromLocation(a + margin, {0, ratioOffset.y()});
        else if (d > b - margin)
            ratio = drawRatioIndicatorPathFromLocation(b - margin, {0, ratioOffset.y()});
        else
            ratio = drawRatioIndicatorPathFromLocation(m, ratioOffset);
        m_ratioIndicators.append(ratio);
        painter.fillPath(ratio, QColor::fromRgbF(0.15f, 0.15f, 0.15f));
    }
}

void KRVgSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_offset = {};
    m_pressPoint = ownPoint(event->position());
    long type = -1;
    const long index = indexOfHitIndicator(m_pressPoint, type);
    m_activeIType = type;
    // A miss hands over KRVNotFound, so a press beside the indicators clears the selection;
    // tracking then stays off and later moves go to the base class.
    setCurrentIndex(index);
    m_tracking = index != KRVNotFound;
    update();
}

void KRVgSlider::trackOffset(QPointF widgetPoint)
{
    // The offset is measured from the press point, not from the indicator's tip, so an indicator
    // grabbed off centre does not jump.
    const QPointF at = ownPoint(widgetPoint);
    // Sideways and downwards only: an indicator never rises above its place.
    m_offset = {at.x() - m_pressPoint.x(), std::min(0.0, at.y() - m_pressPoint.y())};
}

void KRVgSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_tracking)
        return QWidget::mouseMoveEvent(event);
    trackOffset(event->position());
    update();
}

void KRVgSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_tracking || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    m_tracking = false;
    endTracking(event->position());
    // Cleared only after endTracking, which places the stop by it; left set, it would shift the
    // current indicator in the next painting.
    m_offset = {};
    update();
}

void KRVgSlider::endTracking(QPointF widgetPoint)
{
    // Measured anew, since the release may lie elsewhere than the last reported move.
    trackOffset(widgetPoint);
    const QPointF up = ownPoint(widgetPoint);
    const long index = currentIndex();
    if (index == KRVNotFound)
        return;
    if (m_activeIType == 1) {
        // The last stop has no gap after it, so there is no second location to read.
        if (index + 1 >= countOfIndicators())
            return;
        const double p0 = positionFromLocation(locationAtIndex(index));
        const double p1 = positionFromLocation(locationAtIndex(index + 1));
        // Two stops at one place have no gap to divide: the midpoint stays.
        if (p1 == p0)
            return;
        // With p0 = 48 and p1 = 128, a release at x = 68 gives 20 / 80 = 0.25; one at x = 140
        // gives 1.15 and is held at 0.9.
        setRatioAtIndex(std::clamp((up.x() - p0) / (p1 - p0), 0.1, 0.9), index);
    } else if (m_activeIType == 0) {
        const double location = locationAtIndex(index);
        const QPainterPath moved = drawIndicatorPathFromLocation(location, m_offset);
        const QRectF bounds = moved.boundingRect();
        const QRectF frame(0, 0, width(), height());
        // QRectF calls the smaller y the top, so with y upwards bounds.bottom() is the pentagon's
        // tip, at 18 when still. Pulled down by 18 or more, the stop no longer meets the frame.
        if (bounds.bottom() > frame.top() && bounds.top() < frame.bottom() &&
            bounds.right() > frame.left() && bounds.left() < frame.right()) {
            // Adding the displacement keeps the grab point: at width 216, a stop at 0.25 dragged
            // 30 to the right goes to 0.25 + 30 / 200 = 0.4. A release beyond a rail end gives
            // exactly 0 or 1, and one at the x of the press keeps the location as read.
            double newLocation = location + m_offset.x() / (endOPoint().x() - startOPoint().x());
            if (up.x() < startOPoint().x())
                newLocation = 0;
            else if (up.x() > endOPoint().x())
                newLocation = 1;
            else if (std::fabs(float(up.x()) - float(m_pressPoint.x())) <=
                     std::fabs(float(m_pressPoint.x())) * FLT_EPSILON)
                newLocation = location;
            setLocationAtIndex(newLocation, index);
        } else if (countOfIndicators() >= 3) {
            // At least two stops remain after this. With fewer than three to start with, nothing
            // is written and the stop returns to its place once the offset is cleared.
            removeIndicatorAtIndex(index, {bounds.center().x(), bounds.top()});
        }
    }
}

void KRVgSlider::dragEnterEvent(QDragEnterEvent* event)
{
    if (gSliderOffersColor(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void KRVgSlider::dragMoveEvent(QDragMoveEvent* event)
{
    if (gSliderOffersColor(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void KRVgSlider::dropEvent(QDropEvent* event)
{
    if (!gSliderOffersColor(event->mimeData()))
        return event->ignore();
    event->acceptProposedAction();
    // The event's x serves as it is, since only y differs between the two coordinate systems. The
    // height of the drop does not matter, and a drop at or beyond a rail end adds nothing although
    // it was accepted.
    const double x = event->position().x();
    if (x <= startOPoint().x() || x >= endOPoint().x())
        return;
    const QColor dropped = qvariant_cast<QColor>(event->mimeData()->colorData());
    if (!dropped.isValid())
        return;
    // The stop is made opaque, whatever alpha the dropped colour carries.
    addIndicatorWithColor(pf::Color::fromQColor(dropped).withAlphaComponent(1),
                          locationFromPosition(x));
}
