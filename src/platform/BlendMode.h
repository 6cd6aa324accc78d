#pragma once

#include <QImage>
#include <QPainter>

#include <optional>

namespace pf {

// How a drawing is combined with what lies under it. The numbers are the ones
// stored in drawing files; keep them.
enum class BlendMode : int {
    Normal = 0,
    Multiply = 1,
    Screen = 2,
    Overlay = 3,
    Darken = 4,
    Lighten = 5,
    ColorDodge = 6,
    ColorBurn = 7,
    SoftLight = 8,
    HardLight = 9,
    Difference = 10,
    Exclusion = 11,
    Hue = 12,
    Saturation = 13,
    Color = 14,
    Luminosity = 15,
    Clear = 16,
    Copy = 17,
    SourceIn = 18,
    SourceOut = 19,
    SourceAtop = 20,
    DestinationOver = 21,
    DestinationIn = 22,
    DestinationOut = 23,
    DestinationAtop = 24,
    Xor = 25,
    PlusDarker = 26,
    PlusLighter = 27,
};

// The compositing operations of image and rectangle drawing, numbered as
// callers pass them ("operation 2" is source over).
enum class CompositingOperation : int {
    Clear = 0,
    Copy = 1,
    SourceOver = 2,
    SourceIn = 3,
    SourceOut = 4,
    SourceAtop = 5,
    DestinationOver = 6,
    DestinationIn = 7,
    DestinationOut = 8,
    DestinationAtop = 9,
    Xor = 10,
    PlusDarker = 11,
    Highlight = 12,
    PlusLighter = 13,
    Multiply = 14,
    Screen = 15,
    Overlay = 16,
    Darken = 17,
    Lighten = 18,
    ColorDodge = 19,
    ColorBurn = 20,
    SoftLight = 21,
    HardLight = 22,
    Difference = 23,
    Exclusion = 24,
    Hue = 25,
    Saturation = 26,
    Color = 27,
    Luminosity = 28,
};

// nullopt for a number outside the table (a damaged file or script value).
std::optional<BlendMode> blendModeFromValue(long value);
std::optional<CompositingOperation> compositingOperationFromValue(long value);

// Every operation is one of the blend modes; Highlight draws as source over.
BlendMode blendModeForOperation(CompositingOperation op);
// The operation that draws as the mode (source over for Normal).
CompositingOperation operationForBlendMode(BlendMode mode);

// The painter's own mode for a blend mode, or nullopt for the modes QPainter
// lacks (hue, saturation, color, luminosity, plus darker), which
// blendImages() computes.
std::optional<QPainter::CompositionMode> painterCompositionMode(BlendMode mode);

// Combines `source` onto `destination` pixel by pixel in one of the modes
// painterCompositionMode() has no answer for; both images are
// Format_ARGB32_Premultiplied and of the same size. Other modes are composited
// source over. The non-separable modes follow the usual definitions (Lum,
// ClipColor, SetLum, Sat, SetSat) with source-over compositing of the result.
void blendImages(QImage& destination, const QImage& source, BlendMode mode);

} // namespace pf
