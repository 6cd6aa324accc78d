#pragma once

#include "platform/Color.h"
#include "platform/FontMetrics.h"

#include <QTransform>

#include <cmath>
#include <memory>
#include <optional>

// What a text-bearing shape sets its text with, worked out from its settings once and kept
// until a setting changes (KRVShapeWithString::stringAttributes). Lengths are in the units of
// the font's size: section millimetres for the shapes.
struct KRVStringAttributes {
    // Painted behind the text: the shape's fill when that is a plain colour.
    std::optional<pf::Color> backgroundColor;
    // None without a font name: the text then has no glyphs and no size.
    std::shared_ptr<const pf::FontMetrics> font;
    // Letter spacing added after every character.
    float kern = 0;
    // The glyphs are drawn e^expansion times as wide; 0 leaves them as they are.
    float expansion = 0;
    // Shear of the glyphs: a point at height y above the baseline moves obliqueness × y to
    // the right.
    float obliqueness = 0;
    // Set vertically: full-width characters stand upright and punctuation takes its vertical
    // forms.
    bool verticalForms = false;
    // The text colour, put in just before drawing; black when none.
    std::optional<pf::Color> foregroundColor;
};

// The shear of slanted glyphs in a frame whose y grows downwards from the baseline at y = 0: a
// point h above the baseline moves obliqueness × h to the right. An obliqueness that is no
// finite number leans nothing.
inline QTransform KRVSlantTransform(double obliqueness)
{
    return QTransform(1, 0, std::isfinite(obliqueness) ? -obliqueness : 0.0, 1, 0, 0);
}
