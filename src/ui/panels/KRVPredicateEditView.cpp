/*
 * Shows the controller's matching shapes through a pan and zoom of its own. The view state is the
 * display point at the bottom-left corner and the zoom: painting and the point conversions read
 * both, while the wheel, the middle button, the pinch and the fit methods change them. The section
 * and the shapes are asked of the controller at each paint, so none are stored here. Display y
 * runs up and widget y down, which decides the signs throughout.
 */
#include "ui/panels/KRVPredicateEditView.h"

#include "geometry/KRVRectGeometry.h"
#include "platform/GraphicsContext.h"
#include "platform/StringTable.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVShape.h"
#include "ui/panels/KRVPredicatePaletteController.h"
#include "view/KRVTabViewItem.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// 1.25 times 0.8 is 1, so a step in and a step out bring back the same zoom, as long as no limit
// is met between them.
constexpr double wheelZoomIn = 1.25;
constexpr double wheelZoomOut = 0.8;
// 1.111 times 0.9 is 0.9999, so a step each way comes back almost exactly.
constexpr double pinchZoomIn = 1.111;
constexpr double pinchZoomOut = 0.9;
// Points a scroll step pans, on screen whatever the zoom.
constexpr double panStep = 48;

} // namespace

KRVPredicateEditView::KRVPredicateEditView(KRVPredicatePaletteController* controller,
                                           QWidget* parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("predicateEditView"));
    setMinimumSize(360, 220);
    setAttribute(Qt::WA_AcceptTouchEvents, false);
}

KRVPredicateEditView::~KRVPredicateEditView() = default;

std::shared_ptr<KRVSectionItem> KRVPredicateEditView::sectionItem() const
{
    return m_controller ? m_controller->editSectionItem() : nullptr;
}

void KRVPredicateEditView::setZoomFactor(double factor)
{
    // The zoom is a divisor throughout the class, so it must stay positive and finite; std::clamp
    // would let a NaN through.
    if (!std::isfinite(factor) || factor <= 0)
        return;
    m_zoomFactor = std::clamp(m_zoomFactor * factor, KRVTabViewItem::minimumZoomFactor,
                              KRVTabViewItem::maximumZoomFactor);
    update();
}

void KRVPredicateEditView::setVisibleOrigin(NSPoint origin)
{
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y))
        return;
    m_origin = origin;
    update();
}

// At zoom 2 a widget of 360 by 220 shows 180 by 110 display units.
NSRect KRVPredicateEditView::visibleRect() const
{
    return {m_origin, {width() / m_zoomFactor, height() / m_zoomFactor}};
}

// With the origin at (10, 20), zoom 2 and a height of 220, widget point (40, 200) gives x = 10 +
// 40 / 2 = 30 and y = 20 + 20 / 2 = 30.
NSPoint KRVPredicateEditView::displayPointFromWidget(QPointF point) const
{
    // Display coordinates run up, the widget's down.
    return {m_origin.x + point.x() / m_zoomFactor,
            m_origin.y + (height() - point.y()) / m_zoomFactor};
}

// The inverse of displayPointFromWidget; the two and the painter's transform in paintEvent must
// change together.
QPointF KRVPredicateEditView::widgetPointFromDisplay(NSPoint point) const
{
    return {(point.x - m_origin.x) * m_zoomFactor,
            height() - (point.y - m_origin.y) * m_zoomFactor};
}

void KRVPredicateEditView::zoomAbout(QPointF widgetPoint, double factor)
{
    // Must be taken before the zoom changes.
    const NSPoint fixed = displayPointFromWidget(widgetPoint);
    setZoomFactor(factor);
    // Solves displayPointFromWidget for the origin. It divides by the member, not by the old zoom
    // times the factor, because setZoomFactor may have clamped it; at a limit the origin then
    // stays where it was.
    m_origin = {fixed.x - widgetPoint.x() / m_zoomFactor,
                fixed.y - (height() - widgetPoint.y()) / m_zoomFactor};
    update();
}

void KRVPredicateEditView::vsibleRectFitToRect(NSRect rect)
{
    const double values[] = {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height};
    if (std::any_of(std::begin(values), std::end(values),
                    [](double v) { return !std::isfinite(v); }) ||
        rect.size.width <= 0 || rect.size.height <= 0 || width() <= 0 || height() <= 0)
        return;
    const NSRect visible = visibleRect();
    // The smaller ratio lets both sides fit. From a visible 360 by 220, a rect of 720 by 220 gives
    // min(0.5, 1) = 0.5, which suits setZoomFactor because that takes a relative factor.
    const double scale = std::min(double(float(visible.size.width / rect.size.width)),
                                  double(float(visible.size.height / rect.size.height)));
    setZoomFactor(scale);
    // Read again, since the zoom has changed and may have been clamped. In the example 720 by 440
    // is now shown, so the origin goes 110 below the rect.
    const NSRect shown = visibleRect();
    setVisibleOrigin({rect.origin.x - (shown.size.width - rect.size.width) * 0.5,
                      rect.origin.y - (shown.size.height - rect.size.height) * 0.5});
}

KRVRect KRVPredicateEditView::convertRectToInnerFromDisplay(NSRect rect) const
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    if (!section)
        return KRVRect();
    return section->convertRectToInnerFromDisplay(
        {{rect.origin.x, rect.origin.y, 0}, {rect.size.width, rect.size.height}});
}

QMenu& KRVPredicateEditView::contextMenu()
{
    // Made on the first call and kept as a child of the view, so each action is connected once.
    if (!m_contextMenu) {
        m_contextMenu = new QMenu(this);
        m_contextMenu->setTitle(QStringLiteral("predicateEditViewMenu"));
        const QString table = QStringLiteral("LocalizableCommandName");
        QAction* paper = m_contextMenu->addAction(
            pf::StringTable::localizedString(QStringLiteral("viewFitToPaperRect"), table));
        QAction* shapes = m_contextMenu->addAction(
            pf::StringTable::localizedString(QStringLiteral("viewFitToExpressedShapes"), table));
        connect(paper, &QAction::triggered, this, [this] {
            if (m_controller)
                m_controller->fitVisibleRectForController();
        });
        connect(shapes, &QAction::triggered, this, [this] {
            if (m_controller)
                m_controller->fitVisibleRectToSelectedShapes();
        });
    }
    return *m_contextMenu;
}

void KRVPredicateEditView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(event->rect(), KRVSheetBackgroundColor().toQColor());
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    if (!section || !m_controller)
        return;
    // As a QRectF, because the right and bottom of a QRect lie one pixel inside its real edge. The
    // bottom-left corner has the smallest display coordinates, so the size taken from low and high
    // is positive.
    const QRectF dirty = event->rect();
    const NSPoint low = displayPointFromWidget(dirty.bottomLeft());
    const NSPoint high = displayPointFromWidget(dirty.topRight());
    const KRVRect inner = convertRectToInnerFromDisplay({low, {high.x - low.x, high.y - low.y}});

    // These act on a point in reverse order: the origin is subtracted, the result is scaled with y
    // flipped, then moved down by the height, as in widgetPointFromDisplay.
    painter.translate(0, height());
    painter.scale(m_zoomFactor, -m_zoomFactor);
    painter.translate(-m_origin.x, -m_origin.y);
    pf::GraphicsContext::Scope scope(painter, true);
    pf::GraphicsContext& context = scope.context();
    // Held for the whole paint, as the options are made from its raw pointer.
    const std::shared_ptr<KRVGeneralManager> general = section->generalManager();
    const KRVDrawingOptions options = KRVDrawingOptions::make(general.get(), this);
    const QTransform toDisplay = section->toDisplayTransform().toQTransform();
    for (const std::shared_ptr<KRVShape>& shape : m_controller->arrangedObjectsOfTarget()) {
        // Bounds and dirty rect are compared in section coordinates, before the display transform
        // is applied.
        if (!shape || !KRVRectsOverlapOrTouch(shape->realDrawingBounds(), inner))
            continue;
        // Saved for each shape: the transform is concatenated, so without the restore it would
        // pile up from one shape to the next.
        context.saveGraphicsState();
        context.concat(toDisplay);
        shape->drawInView(options, 1.0f);
        context.restoreGraphicsState();
    }
}

void KRVPredicateEditView::wheelEvent(QWheelEvent* event)
{
    // Accepted first, so that scrolling ignored below does not go on to the parent widget.
    event->accept();
    if (m_beginGesture || event->phase() == Qt::ScrollMomentum)
        return;
    const double zoom = m_zoomFactor;
    const QPoint pixels = event->pixelDelta();
    const QPoint angles = event->angleDelta();
    // The pixel delta is preferred when the event has one; whether it has also decides if vertical
    // scrolling pans or zooms.
    const int vertical = pixels.isNull() ? angles.y() : pixels.y();
    const int horizontal = pixels.isNull() ? angles.x() : pixels.x();
    if (vertical != 0) {
        if (!pixels.isNull()) {
            // A trackpad: its scrolling pans.
            m_origin.y += vertical > 0 ? -panStep / zoom : panStep / zoom;
        } else {
            zoomAbout(event->position(), vertical > 0 ? wheelZoomIn : wheelZoomOut);
        }
    }
    // Only the sign of the delta counts. A step of 48 points is 24 display units at zoom 2.
    if (horizontal != 0)
        m_origin.x += horizontal > 0 ? panStep / zoom : -panStep / zoom;
    update();
}

void KRVPredicateEditView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::MiddleButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_panning = true;
    m_panFrom = event->position();
    event->accept();
}

void KRVPredicateEditView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_panning) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // The drawing follows the pointer.
    const QPointF moved = event->position() - m_panFrom;
    // Moved on with each event, so the next difference holds only the new movement.
    m_panFrom = event->position();
    // A drag of 10 pixels to the right at zoom 2 lowers the origin by 5, which moves the drawing
    // right; y takes the opposite sign because display y runs up.
    m_origin.x -= moved.x() / m_zoomFactor;
    m_origin.y += moved.y() / m_zoomFactor;
    update();
}

void KRVPredicateEditView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_panning && event->button() == Qt::MiddleButton) {
        m_panning = false;
        update();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void KRVPredicateEditView::contextMenuEvent(QContextMenuEvent* event)
{
    // popup returns at once, so the menu has to outlive this call.
    contextMenu().popup(event->globalPos());
    event->accept();
}

// Native gestures have no handler of their own in QWidget, so they are picked out here; other
// events go on to be dispatched to the handlers above.
bool KRVPredicateEditView::event(QEvent* event)
{
    if (event->type() != QEvent::NativeGesture)
        return QWidget::event(event);
    auto* gesture = static_cast<QNativeGestureEvent*>(event);
    switch (gesture->gestureType()) {
    case Qt::BeginNativeGesture:
        // Holds off wheelEvent until the gesture ends.
        m_beginGesture = true;
        break;
    case Qt::EndNativeGesture:
        m_beginGesture = false;
        break;
    case Qt::ZoomNativeGesture:
        // Only the sign of the value is used: each event is one fixed step, and a value of 0 does
        // not zoom.
        if (gesture->value() > 0)
            zoomAbout(gesture->position(), pinchZoomIn);
        else if (gesture->value() < 0)
            zoomAbout(gesture->position(), pinchZoomOut);
        update();
        break;
    default:
        break;
    }
    event->accept();
    return true;
}
