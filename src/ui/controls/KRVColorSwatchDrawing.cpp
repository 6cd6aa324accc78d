#include "ui/controls/KRVColorSwatchDrawing.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

QColor grey(double white)
{
    return pf::Color::fromWhite(white).toQColor();
}

} // namespace

void KRVDrawColorBevel(QPainter& painter, const QRectF& frame, double bottom, double top)
{
    painter.fillRect(frame, grey(0.5));
    const QRectF inner = frame.adjusted(1, 1, -1, -1);
    QLinearGradient gradient(inner.bottomLeft(), inner.topLeft());
    gradient.setColorAt(0, grey(bottom));
    gradient.setColorAt(1, grey(top));
    painter.fillRect(inner, gradient);
}

void KRVDrawColorSwatch(QPainter& painter, const QRectF& swatch,
                        const std::optional<pf::Color>& color, bool enabled)
{
    painter.save();
    if (color) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.fillRect(swatch, color->toQColor());
    } else {
        painter.fillRect(swatch, enabled ? QColor(Qt::white) : grey(0.85));
        painter.setClipRect(swatch);
        const QColor red =
            enabled ? pf::Color(0.8, 0, 0).toQColor() : pf::Color(0.6, 0.3, 0.3).toQColor();
        painter.setPen(QPen(red, 2));
        painter.drawLine(swatch.bottomLeft(), swatch.topRight());
        painter.setClipping(false);
    }
    painter.setPen(QPen(grey(0.65), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(swatch);
    painter.restore();
}
