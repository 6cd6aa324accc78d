/*
 * Converts between blend modes, compositing operations and QPainter's modes, and blends
 * premultiplied images pixel by pixel. painterCompositionMode() also steers the blending: where it
 * has no answer, blendImages() computes the pixel with blendPixel(), and for the other modes it
 * uses plain source-over. The colour helpers work on unpremultiplied channels from 0 to 1, so
 * blendPixel() divides by alpha before calling them and weights the result by alpha afterwards.
 */
#include "platform/BlendMode.h"

#include <algorithm>
#include <array>

namespace pf {

std::optional<BlendMode> blendModeFromValue(long value)
{
    // The range check relies on PlusLighter having the highest value; a mode placed after it would
    // be refused until the bound is moved.
    if (value < 0 || value > static_cast<long>(BlendMode::PlusLighter))
        return std::nullopt;
    return static_cast<BlendMode>(value);
}

std::optional<CompositingOperation> compositingOperationFromValue(long value)
{
    // Luminosity is likewise taken as the highest value, and it is also the last entry of
    // modeOfOperation below.
    if (value < 0 || value > static_cast<long>(CompositingOperation::Luminosity))
        return std::nullopt;
    return static_cast<CompositingOperation>(value);
}

namespace {

// Indexed by CompositingOperation.
constexpr std::array<BlendMode, 29> modeOfOperation = {
    BlendMode::Clear,
    BlendMode::Copy,
    BlendMode::Normal,
    BlendMode::SourceIn,
    BlendMode::SourceOut,
    BlendMode::SourceAtop,
    BlendMode::DestinationOver,
    BlendMode::DestinationIn,
    BlendMode::DestinationOut,
    BlendMode::DestinationAtop,
    BlendMode::Xor,
    BlendMode::PlusDarker,
    BlendMode::Normal, // highlight
    BlendMode::PlusLighter,
    BlendMode::Multiply,
    BlendMode::Screen,
    BlendMode::Overlay,
    BlendMode::Darken,
    BlendMode::Lighten,
    BlendMode::ColorDodge,
    BlendMode::ColorBurn,
    BlendMode::SoftLight,
    BlendMode::HardLight,
    BlendMode::Difference,
    BlendMode::Exclusion,
    BlendMode::Hue,
    BlendMode::Saturation,
    BlendMode::Color,
    BlendMode::Luminosity,
};

} // namespace

BlendMode blendModeForOperation(CompositingOperation op)
{
    // A negative value turns into a huge index here, so the single comparison catches it too and
    // gives Normal.
    const auto index = static_cast<std::size_t>(op);
    return index < modeOfOperation.size() ? modeOfOperation[index] : BlendMode::Normal;
}

CompositingOperation operationForBlendMode(BlendMode mode)
{
    // Normal stands in the table twice, at 2 and at 12 for highlight. Answering it first keeps the
    // result independent of their order.
    if (mode == BlendMode::Normal)
        return CompositingOperation::SourceOver;
    for (std::size_t i = 0; i < modeOfOperation.size(); ++i) {
        if (modeOfOperation[i] == mode)
            return static_cast<CompositingOperation>(i);
    }
    return CompositingOperation::SourceOver;
}

// An empty result means that QPainter has no such mode and the pixels have to be computed by
// blendPixel().
std::optional<QPainter::CompositionMode> painterCompositionMode(BlendMode mode)
{
    using M = QPainter::CompositionMode;
    switch (mode) {
    case BlendMode::Normal:
        return M::CompositionMode_SourceOver;
    case BlendMode::Multiply:
        return M::CompositionMode_Multiply;
    case BlendMode::Screen:
        return M::CompositionMode_Screen;
    case BlendMode::Overlay:
        return M::CompositionMode_Overlay;
    case BlendMode::Darken:
        return M::CompositionMode_Darken;
    case BlendMode::Lighten:
        return M::CompositionMode_Lighten;
    case BlendMode::ColorDodge:
        return M::CompositionMode_ColorDodge;
    case BlendMode::ColorBurn:
        return M::CompositionMode_ColorBurn;
    case BlendMode::SoftLight:
        return M::CompositionMode_SoftLight;
    case BlendMode::HardLight:
        return M::CompositionMode_HardLight;
    case BlendMode::Difference:
        return M::CompositionMode_Difference;
    case BlendMode::Exclusion:
        return M::CompositionMode_Exclusion;
    case BlendMode::Clear:
        return M::CompositionMode_Clear;
    case BlendMode::Copy:
        // Qt calls replacing the destination "Source".
        return M::CompositionMode_Source;
    case BlendMode::SourceIn:
        return M::CompositionMode_SourceIn;
    case BlendMode::SourceOut:
        return M::CompositionMode_SourceOut;
    case BlendMode::SourceAtop:
        return M::CompositionMode_SourceAtop;
    case BlendMode::DestinationOver:
        return M::CompositionMode_DestinationOver;
    case BlendMode::DestinationIn:
        return M::CompositionMode_DestinationIn;
    case BlendMode::DestinationOut:
        return M::CompositionMode_DestinationOut;
    case BlendMode::DestinationAtop:
        return M::CompositionMode_DestinationAtop;
    case BlendMode::Xor:
        return M::CompositionMode_Xor;
    case BlendMode::PlusLighter:
        return M::CompositionMode_Plus;
    // The four modes that mix hue, saturation and luminosity, and the darkening sum, have no
    // QPainter counterpart.
    case BlendMode::Hue:
    case BlendMode::Saturation:
    case BlendMode::Color:
    case BlendMode::Luminosity:
    case BlendMode::PlusDarker:
        break;
    }
    return std::nullopt;
}

namespace {

struct Rgb {
    double r, g, b;
};

double lum(Rgb c)
{
    // The weights add up to 1, so adding the same amount to all three channels changes the result
    // by exactly that amount. setLum depends on this.
    return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
}

// Pulls the channels towards the luminosity until they fit 0 to 1, which leaves the luminosity
// itself unchanged. For (1.2, 0.5, 0.5) it is 0.71 and f is 0.29 / 0.49, giving about (1, 0.586,
// 0.586).
Rgb clipColor(Rgb c)
{
    const double l = lum(c);
    const double n = std::min({c.r, c.g, c.b});
    const double x = std::max({c.r, c.g, c.b});
    // The second condition avoids dividing by zero when all channels are equal.
    if (n < 0.0 && l - n > 0.0) {
        const double f = l / (l - n);
        c = {l + (c.r - l) * f, l + (c.g - l) * f, l + (c.b - l) * f};
    }
    if (x > 1.0 && x - l > 0.0) {
        const double f = (1.0 - l) / (x - l);
        c = {l + (c.r - l) * f, l + (c.g - l) * f, l + (c.b - l) * f};
    }
    return c;
}

Rgb setLum(Rgb c, double l)
{
    // The shift can push channels outside 0 to 1, which clipColor then brings back.
    const double d = l - lum(c);
    return clipColor({c.r + d, c.g + d, c.b + d});
}

double sat(Rgb c)
{
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

Rgb setSat(Rgb c, double s)
{
    // Pointers are sorted rather than values, so the writes below land in the right channels of c.
    double* ch[3] = {&c.r, &c.g, &c.b};
    std::sort(std::begin(ch), std::end(ch), [](double* a, double* b) { return *a < *b; });
    double& mn = *ch[0];
    double& mid = *ch[1];
    double& mx = *ch[2];
    if (mx > mn) {
        // mid has to be computed before mx and mn are overwritten. With (0.2, 0.6, 1.0) and s =
        // 0.4 the result is (0, 0.2, 0.4).
        mid = (mid - mn) * s / (mx - mn);
        mx = s;
    } else {
        // A grey has no hue to stretch, so it becomes black; setLum then gives it its brightness.
        mid = 0.0;
        mx = 0.0;
    }
    mn = 0.0;
    return c;
}

// backdrop b, source s, both unpremultiplied
Rgb blendNonSeparable(BlendMode mode, Rgb b, Rgb s)
{
    switch (mode) {
    case BlendMode::Hue:
        return setLum(setSat(s, sat(b)), lum(b));
    case BlendMode::Saturation:
        return setLum(setSat(b, sat(s)), lum(b));
    case BlendMode::Color:
        return setLum(s, lum(b));
    case BlendMode::Luminosity:
        return setLum(b, lum(s));
    // Using the source colour itself makes the formula in blendPixel come out as ordinary
    // source-over.
    default:
        return s;
    }
}

int toByte(double v)
{
    // Rounds to the nearest step, so 0.5 becomes 128, and the clamp absorbs small arithmetic
    // overshoot.
    return std::clamp(static_cast<int>(v * 255.0 + 0.5), 0, 255);
}

// A premultiplied pixel never has a channel above its alpha.
QRgb premultipliedPixel(double r, double g, double b, double a)
{
    // Colour and alpha are rounded separately, so a colour could otherwise end up above its alpha.
    const int alpha = toByte(a);
    return qRgba(std::min(toByte(r), alpha), std::min(toByte(g), alpha), std::min(toByte(b), alpha),
                 alpha);
}

QRgb blendPixel(QRgb dst, QRgb src, BlendMode mode)
{
    const int sa = qAlpha(src);
    // Besides saving work, this keeps the division by as further down from dividing by zero.
    if (sa == 0)
        return dst;
    const double as = sa / 255.0;
    const double ab = qAlpha(dst) / 255.0;
    const Rgb cs{qRed(src) / 255.0, qGreen(src) / 255.0, qBlue(src) / 255.0}; // premultiplied
    const Rgb cb{qRed(dst) / 255.0, qGreen(dst) / 255.0, qBlue(dst) / 255.0}; // premultiplied

    if (mode == BlendMode::PlusDarker) {
        // Darkening sum, bounded so that a transparent source leaves the
        // backdrop unchanged; for opaque pixels it is max(0, S + D - 1).
        const double ao = std::min(1.0, as + ab);
        // Subtracts from the joint alpha what each layer lacks to its own full alpha. Opaque 0.7
        // and 0.6 give 1 - 0.3 - 0.4 = 0.3.
        auto channel = [&](double s, double b) { return std::max(0.0, ao - (as - s) - (ab - b)); };
        return premultipliedPixel(channel(cs.r, cb.r), channel(cs.g, cb.g), channel(cs.b, cb.b),
                                  ao);
    }

    const double ao = as + ab - as * ab;
    Rgb mixed{0, 0, 0};
    // With a transparent backdrop the mixed colour has weight zero, so it can stay black and the
    // division by ab is avoided.
    if (ab > 0.0) {
        const Rgb s{cs.r / as, cs.g / as, cs.b / as};
        const Rgb b{cb.r / ab, cb.g / ab, cb.b / ab};
        mixed = blendNonSeparable(mode, b, s);
    }
    // co = cs (1 - ab) + cb (1 - as) + as ab B(Cb, Cs)
    const double k = as * ab;
    auto channel = [&](double s, double b, double m) {
        return s * (1.0 - ab) + b * (1.0 - as) + k * m;
    };
    return premultipliedPixel(channel(cs.r, cb.r, mixed.r), channel(cs.g, cb.g, mixed.g),
                              channel(cs.b, cb.b, mixed.b), ao);
}

QRgb sourceOverPixel(QRgb dst, QRgb src)
{
    // Adding 127 before dividing by 255 rounds to the nearest. Source red 128 at alpha 128 over
    // red 255 gives 128 + 127 = 255. Alpha takes the same formula, so colours that start within
    // their alpha stay within it.
    const int inv = 255 - qAlpha(src);
    auto channel = [inv](int s, int d) { return s + (d * inv + 127) / 255; };
    return qRgba(channel(qRed(src), qRed(dst)), channel(qGreen(src), qGreen(dst)),
                 channel(qBlue(src), qBlue(dst)), channel(qAlpha(src), qAlpha(dst)));
}

} // namespace

void blendImages(QImage& destination, const QImage& source, BlendMode mode)
{
    Q_ASSERT(destination.format() == QImage::Format_ARGB32_Premultiplied);
    Q_ASSERT(source.format() == QImage::Format_ARGB32_Premultiplied);
    Q_ASSERT(destination.size() == source.size());
    const bool own = !painterCompositionMode(mode).has_value();
    // The assertions vanish in release builds; there, images of different sizes are blended only
    // where they overlap.
    const int width = std::min(destination.width(), source.width());
    const int height = std::min(destination.height(), source.height());
    for (int y = 0; y < height; ++y) {
        // scanLine() detaches the destination from other copies of the image, so those keep their
        // pixels.
        auto* d = reinterpret_cast<QRgb*>(destination.scanLine(y));
        const auto* s = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            // A fully transparent source pixel would leave the destination unchanged on either
            // path.
            if (qAlpha(s[x]) == 0)
                continue;
            d[x] = own ? blendPixel(d[x], s[x], mode) : sourceOverPixel(d[x], s[x]);
        }
    }
}

} // namespace pf
