#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>

class QColor;

namespace pf {

// A calibrated RGBA colour with double channels, each in [0, 1].
//
// The model keeps colours as these values and converts to QColor only to
// paint: QColor keeps 16 bits a channel, which would break the text form and
// the single-precision equality below.
class Color {
public:
    // The clear colour: every channel 0.
    constexpr Color() noexcept = default;
    // Channels outside [0, 1] are clamped, NaN becomes 0, so no outside text or
    // arithmetic can make a colour that paints or compares oddly.
    constexpr Color(double red, double green, double blue, double alpha = 1.0) noexcept
        : m_red(clamped(red)), m_green(clamped(green)), m_blue(clamped(blue)),
          m_alpha(clamped(alpha))
    {
    }
    // A calibrated grey: red = green = blue = white.
    static constexpr Color fromWhite(double white, double alpha = 1.0) noexcept
    {
        return Color(white, white, white, alpha);
    }

    constexpr double redComponent() const noexcept { return m_red; }
    constexpr double greenComponent() const noexcept { return m_green; }
    constexpr double blueComponent() const noexcept { return m_blue; }
    constexpr double alphaComponent() const noexcept { return m_alpha; }
    // The colour's grey level once converted into a calibrated grey space (luma weights).
    constexpr double whiteComponent() const noexcept
    {
        return 0.299 * m_red + 0.587 * m_green + 0.114 * m_blue;
    }

    // For painting only. An invalid QColor gives the clear colour.
    QColor toQColor() const;
    static Color fromQColor(const QColor& color);

    // Make this the current graphics context's fill and stroke colour (set),
    // or only one of them; nothing happens when no context is current.
    void set() const;
    void setFill() const;
    void setStroke() const;

    // The text form "( r, g, b, a )", each channel with two decimals and a dot
    // whatever the locale: "( 1.00, 0.00, 0.00, 1.00 )" for opaque red.
    QString colorString() const;
    // Reads the first four numbers of the text, tokens separated by runs of
    // "(){}, ", a token that is no number giving 0; "{1,0,0,1}" reads as the
    // form above. With fewer than four numbers the missing colour channels are
    // 0 and a missing alpha is 1 (so "" is opaque black, "(1, 0, 0)" opaque red).
    static Color colorFromString(QStringView text);

    // Equality as colours are matched against palettes and predefined colours:
    // each channel rounded to single precision, the pairs differing by less
    // than FLT_EPSILON. operator== is exact.
    bool isEqualToColor(const Color& other) const noexcept;
    friend constexpr bool operator==(const Color&, const Color&) noexcept = default;

    // (1 - red, 1 - green, 1 - blue), alpha kept.
    [[nodiscard]] constexpr Color oppositeColor() const noexcept
    {
        return Color(1.0 - m_red, 1.0 - m_green, 1.0 - m_blue, m_alpha);
    }
    [[nodiscard]] constexpr Color withAlphaComponent(double alpha) const noexcept
    {
        return Color(m_red, m_green, m_blue, alpha);
    }

    static constexpr Color blackColor() noexcept { return fromWhite(0.0); }
    static constexpr Color whiteColor() noexcept { return fromWhite(1.0); }
    static constexpr Color grayColor() noexcept { return fromWhite(0.5); }
    static constexpr Color lightGrayColor() noexcept { return fromWhite(2.0 / 3.0); }
    static constexpr Color darkGrayColor() noexcept { return fromWhite(1.0 / 3.0); }
    static constexpr Color redColor() noexcept { return Color(1.0, 0.0, 0.0); }
    static constexpr Color greenColor() noexcept { return Color(0.0, 1.0, 0.0); }
    static constexpr Color blueColor() noexcept { return Color(0.0, 0.0, 1.0); }
    static constexpr Color cyanColor() noexcept { return Color(0.0, 1.0, 1.0); }
    static constexpr Color yellowColor() noexcept { return Color(1.0, 1.0, 0.0); }
    static constexpr Color magentaColor() noexcept { return Color(1.0, 0.0, 1.0); }
    static constexpr Color orangeColor() noexcept { return Color(1.0, 0.5, 0.0); }
    static constexpr Color brownColor() noexcept { return Color(0.6, 0.4, 0.2); }
    static constexpr Color clearColor() noexcept { return fromWhite(0.0, 0.0); }

private:
    static constexpr double clamped(double v) noexcept
    {
        return !(v > 0.0) ? 0.0 : v > 1.0 ? 1.0 : v;
    }

    double m_red = 0.0;
    double m_green = 0.0;
    double m_blue = 0.0;
    double m_alpha = 0.0;
};

} // namespace pf

Q_DECLARE_METATYPE(pf::Color)
