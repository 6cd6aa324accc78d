/*
 * Draws the star preview from two panel settings. A change of either key only schedules a repaint,
 * and painting computes the outline afresh from the controller, so no geometry is kept here.
 */
#include "commands/create/KRVShapeOfStarView.h"

#include "commands/core/KRVCommandViewController.h"

#include <QPainter>

#include <cmath>
#include <numbers>

KRVShapeOfStarView::KRVShapeOfStarView(KRVCommandViewController* controller, QWidget* parent)
    : QWidget(parent), m_controller(controller)
{
    setFixedSize(sizeHint());
    connect(controller, &KRVCommandViewController::valueChanged, this, [this](const QString& key) {
        if (key == QLatin1String("numberOfPoints") || key == QLatin1String("ratioOfLength"))
            update();
    });
}

QPainterPath KRVShapeOfStarView::previewPath() const
{
    const long points = m_controller->integerForKey(QStringLiteral("numberOfPoints"));
    const double ratio = m_controller->doubleForKey(QStringLiteral("ratioOfLength"));
    const QPointF center = QRectF(rect()).center();
    const double radius = height() * 0.5 - 1;
    // Angles are counter-clockwise with y up; the view's y runs down.
    auto pointAt = [&](double distance, double degrees) {
        const double radians = degrees * std::numbers::pi / 180.0;
        return QPointF(center.x() + distance * std::cos(radians),
                       center.y() - distance * std::sin(radians));
    };
    QPainterPath path;
    path.moveTo(pointAt(radius, 90));
    // A negative or absurd count draws the bare start point; the settings are typed.
    const long corners = points > 0 && points <= 1000 ? 2 * points : 0;
    // Corner 0 is already placed by the moveTo. Even corners lie on the outer radius and odd ones
    // on the inner: 5 points give 10 corners, 36 degrees apart, with corner 1 at 126 degrees.
    for (long i = 1; i < corners; ++i)
        path.lineTo(pointAt(i % 2 == 0 ? radius : radius * ratio, i * 360.0 / corners + 90));
    path.closeSubpath();
    return path;
}

void KRVShapeOfStarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(previewPath(), QColor::fromRgbF(0.5, 0.5, 0.5));
}
