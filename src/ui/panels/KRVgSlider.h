#pragma once

#include "platform/Color.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QWidget>

class KRVGradientPanelController;

// The stop slider of the gradient panel: the edit gradient's stops as pentagons under a rail
// painted with the gradient, a diamond between each two stops for the midpoint. A stop is
// picked with a click, moved sideways, removed by dragging it down off the control (while
// three or more remain), and added by dropping a colour on the rail; a diamond moves the
// midpoint between 10 % and 90 % of the gap. It keeps no stops of its own: every read and
// write goes through the bound panel.
//
// Its geometry is in its own coordinates with y growing upwards: the rail runs from x = 8 to
// width − 8 at y = 18 to 30, the ticks stand above it, the indicators hang below it.
class KRVgSlider : public QWidget {
public:
    explicit KRVgSlider(QWidget* parent = nullptr);

    // The panel it reads and writes through; none: it shows only its ticks.
    KRVGradientPanelController* controller() const { return m_controller; }
    void bind(KRVGradientPanelController* controller);
    void unbind() { bind(nullptr); }

    long currentIndex() const;
    void setCurrentIndex(long index);
    long countOfIndicators() const;
    double locationAtIndex(long index) const;
    void setLocationAtIndex(double location, long index);
    void setRatioAtIndex(double ratio, long index);
    void addIndicatorWithColor(const pf::Color& color, double location);
    // Removes the stop and shows the puff under the point (in the slider's coordinates).
    void removeIndicatorAtIndex(long index, QPointF point);
    // The screen point at the control's bottom edge under the point's x.
    QPoint disapperPoint(QPointF point) const;
    // Where the last removed stop's puff was shown, in screen coordinates.
    QPoint lastDisappearPoint() const { return m_lastDisappearPoint; }

    // Hit testing, in the slider's own coordinates: stop indicators first, then ratios; the
    // type is 0 for a stop, 1 for a ratio, −1 (and KRVNotFound) for nothing.
    long indexOfHitIndicator(QPointF point, long& type) const;

    QPointF startOPoint() const { return {8, 18}; }
    QPointF endOPoint() const { return {width() - 8.0, 18}; }
    double positionFromLocation(double location) const;
    double locationFromPosition(double x) const;
    QPainterPath slideRail() const;
    QPainterPath tickMarks() const;
    static QPainterPath triangleByX(double x);
    QPainterPath drawIndicatorPathFromLocation(double location, QPointF offset) const;
    QPainterPath drawRatioIndicatorPathFromLocation(double location, QPointF offset) const;

    // The drag state: the moved indicator's displacement and its type.
    QPointF offset() const { return m_offset; }
    long activeIType() const { return m_activeIType; }

    // A point of the slider's own coordinates in the widget's, and back.
    QPointF widgetPoint(QPointF point) const { return {point.x(), height() - point.y()}; }
    QPointF ownPoint(QPointF widgetPoint) const
    {
        return {widgetPoint.x(), height() - widgetPoint.y()};
    }

    QSize sizeHint() const override { return {216, 44}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void drawIndicators(QPainter& painter);
    void trackOffset(QPointF widgetPoint);
    void endTracking(QPointF widgetPoint);
    void showRemovalPuff(QPoint globalPoint);

    KRVGradientPanelController* m_controller = nullptr;
    mutable QList<QPainterPath> m_indicators;
    mutable QList<QPainterPath> m_ratioIndicators;
    QPointF m_offset;
    long m_activeIType = -1;
    bool m_tracking = false;
    QPointF m_pressPoint;
    QPoint m_lastDisappearPoint;
};
