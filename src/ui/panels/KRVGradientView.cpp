/*
 * Paints the edit gradient and lets the user drag a radial gradient's centre by its cross handle.
 * A press picks one of two modes: on the handle it stores the point in m_handlePress, elsewhere it
 * gives the point to the base class, which then handles the moves. While the handle is held, moves
 * change m_offset alone, which handleCentre adds to the stored position. The gradient is written
 * at the release, through the panel controller's key paths.
 */
#include "ui/panels/KRVGradientView.h"

#include "resources/KRVGradient.h"
#include "ui/panels/KRVGradientPanelController.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// A cross about (0, 0) whose arms are `half` wide on each side and reach `reach`.
QPainterPath gradientViewCross(double half, double reach)
{
    // The twelve corners run round the outline from the inner corner at (half, half), so that
    // consecutive points always join along one edge of the cross.
    const QPointF corners[] = {{half, half},   {reach, half},   {reach, -half}, {half, -half},
                               {half, -reach}, {-half, -reach}, {-half, -half}, {-reach, -half},
                               {-reach, half}, {-half, half},   {-half, reach}, {half, reach}};
    QPainterPath path(corners[0]);
    for (const QPointF& corner : corners)
        path.lineTo(corner);
    path.closeSubpath();
    return path;
}

} // namespace

// The edge cross reaches half a unit further than the base on every side, which leaves a white rim
// round the dark cross.
KRVGradientView::KRVGradientView(QWidget* parent)
    : KRVGradientDragView(parent), m_base(gradientViewCross(0.5, 5.5)),
      m_edge(gradientViewCross(1, 6))
{
    setObjectName(QStringLiteral("gView"));
    setMinimumSize(sizeHint());
}

QPointF KRVGradientView::handleCentre() const
{
    const std::shared_ptr<KRVGradient> gradient = editGradient();
    const NSPoint position = gradient ? gradient->rPosition() : NSPoint{};
    const double halfWidth = width() / 2.0;
    const double halfHeight = height() / 2.0;
    // Maps −1…1 to the side's length: in a view 100 wide, position 0.5 with offset 0 gives 0.5 ×
    // 50 + 50 = 75.
    return {(position.x + m_offset.x()) * halfWidth + halfWidth,
            (position.y + m_offset.y()) * halfHeight + halfHeight};
}

bool KRVGradientView::hitTestRelativeCursorAtPoint(QPointF point) const
{
    const std::shared_ptr<KRVGradient> gradient = editGradient();
    if (!gradient || gradient->gradientType() == KRVGradient::Linear)
        return false;
    const QPointF centre = handleCentre();
    return QRectF(centre.x() - 6, centre.y() - 6, 12, 12).contains(point);
}

void KRVGradientView::applyGradient()
{
    if (controller())
        controller()->applyEditGradientToSelectedShapes();
}

void KRVGradientView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const std::shared_ptr<KRVGradient> gradient = editGradient();
    if (!gradient)
        return frameView(painter);
    fillView(painter, *gradient, true);
    if (gradient->gradientType() == KRVGradient::Radial) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(handleCentre());
        painter.fillPath(m_edge, Qt::white);
        painter.fillPath(m_base, Qt::darkGray);
    }
}

void KRVGradientView::mousePressEvent(QMouseEvent* event)
{
    if (!editGradient() || event->button() != Qt::LeftButton)
        return;
    // The second press of a double click fills the selection, then goes on as any press.
    if (event->type() == QEvent::MouseButtonDblClick)
        applyGradient();
    // Cleared before the hit test, because handleCentre counts the offset.
    m_offset = {};
    const QPointF p0 = ownPoint(event->position());
    if (hitTestRelativeCursorAtPoint(p0)) {
        m_handlePress = p0;
        setMouseDownPoint(std::nullopt);
    } else {
        m_handlePress.reset();
        setMouseDownPoint(event->position());
    }
}

void KRVGradientView::trackHandle(QPointF widgetPoint)
{
    const QPointF at = ownPoint(widgetPoint);
    // Divided by half the side to match rPosition's units: 25 pixels to the right in a view 100
    // wide is an offset of 0.5.
    m_offset = {(at.x() - m_handlePress->x()) / (width() / 2.0),
                (at.y() - m_handlePress->y()) / (height() / 2.0)};
}

void KRVGradientView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_handlePress)
        return KRVGradientDragView::mouseMoveEvent(event);
    trackHandle(event->position());
    update();
}

void KRVGradientView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_handlePress || event->button() != Qt::LeftButton)
        return;
    trackHandle(event->position());
    m_handlePress.reset();
    // The offset is copied and zeroed before the writes; a redraw they cause would otherwise add
    // the displacement to a position that already holds it.
    const QPointF moved = m_offset;
    m_offset = {};
    if (const std::shared_ptr<KRVGradient> gradient = editGradient(); gradient && controller()) {
        controller()->editGradientController().setValueForKeyPath(
            gradient->rPositionX() + moved.x(), QStringLiteral("selection.rPositionX"));
        controller()->editGradientController().setValueForKeyPath(
            gradient->rPositionY() + moved.y(), QStringLiteral("selection.rPositionY"));
    }
    update();
}
