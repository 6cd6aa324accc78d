/*
 * Converts colours to and from QColor and text, compares them with a tolerance, and hands them to
 * the current graphics context. The double channels remain the reference, and QColor is made from
 * them only when something is to be painted.
 */
#include "platform/Color.h"

#include "platform/GraphicsContext.h"

#include "platform/NumberText.h"

#include <QColor>

#include <cfloat>
#include <cmath>

namespace pf {

QColor Color::toQColor() const
{
    return QColor::fromRgbF(float(m_red), float(m_green), float(m_blue), float(m_alpha));
}

Color Color::fromQColor(const QColor& color)
{
    if (!color.isValid())
        return clearColor();
    float red = 0, green = 0, blue = 0, alpha = 0;
    // toRgb() comes first so that a colour held in another model, such as HSV, is read as red,
    // green and blue.
    color.toRgb().getRgbF(&red, &green, &blue, &alpha);
    return Color(red, green, blue, alpha);
}

QString Color::colorString() const
{
    return QLatin1String("( ") + formatFixed(m_red, 2) + QLatin1String(", ") +
           formatFixed(m_green, 2) + QLatin1String(", ") + formatFixed(m_blue, 2) +
           QLatin1String(", ") + formatFixed(m_alpha, 2) + QLatin1String(" )");
}

Color Color::colorFromString(QStringView text)
{
    const QList<double> n = scanDoubles(text, u"(){}, ", 4);
    // Fills in what the text lacks: "(1, 0)" yields two numbers, so blue becomes 0 and alpha 1,
    // which is opaque red.
    const auto at = [&n](qsizetype i, double missing) { return i < n.size() ? n[i] : missing; };
    return Color(at(0, 0.0), at(1, 0.0), at(2, 0.0), at(3, 1.0));
}

bool Color::isEqualToColor(const Color& other) const noexcept
{
    const auto equalFloats = [](double a, double b) {
        // Rounding to float first absorbs arithmetic noise: 0.1 + 0.2 and 0.3 differ as doubles
        // but match here.
        return std::fabs(float(a) - float(b)) < FLT_EPSILON;
    };
    return equalFloats(m_red, other.m_red) && equalFloats(m_green, other.m_green) &&
           equalFloats(m_blue, other.m_blue) && equalFloats(m_alpha, other.m_alpha);
}

void Color::set() const
{
    if (GraphicsContext* context = GraphicsContext::current())
        context->setColor(toQColor());
}

void Color::setFill() const
{
    if (GraphicsContext* context = GraphicsContext::current())
        context->setFillColor(toQColor());
}

void Color::setStroke() const
{
    if (GraphicsContext* context = GraphicsContext::current())
        context->setStrokeColor(toQColor());
}

} // namespace pf
