#pragma once

#include "platform/Color.h"

#include <QRectF>

#include <optional>

class QPainter;

// The look the colour buttons and wells share: a grey bevel with a vertical gradient, a
// swatch inside it, and for no colour a white swatch crossed by a red diagonal.

// The bevel: the frame filled mid grey, then inset by one a gradient from `bottom` (grey
// level of the lower edge) to `top`.
void KRVDrawColorBevel(QPainter& painter, const QRectF& frame, double bottom, double top);
// The swatch: the colour over what is drawn (a translucent colour lets the bevel show
// through), or white (grey 0.85 when disabled) crossed from the lower left to the upper right
// by a red line 2 wide; then framed in light grey.
void KRVDrawColorSwatch(QPainter& painter, const QRectF& swatch,
                        const std::optional<pf::Color>& color, bool enabled);
