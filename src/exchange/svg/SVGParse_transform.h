#pragma once

#include "platform/AffineTransform.h"

#include <QString>
#include <QStringView>

#include <optional>

// Transform lists of "transform" attributes, read and written.
class SVGParse_transform {
public:
    // The whole list composed as SVG does, the rightmost transform applying first:
    // translate(10,0) scale(2) maps (1, 0) to (12, 0). Understood are matrix (6 numbers),
    // translate (1 or 2), scale (1 or 2), rotate (1, or 3 with the centre), skewX and skewY
    // (1), separated by white space or a comma; the angles in degrees. A text with no
    // transform, an unknown keyword, a wrong count of numbers, a number refused as outside
    // input, or a result that is not finite gives no transform at all.
    std::optional<pf::AffineTransform> svgTransformFromString(QStringView text) const;
    // The transform as one "matrix(%g, %g, %g, %g, %g, %g)" of m11, m12, m21, m22, tX, tY, the
    // order the reader takes; six zeros for no transform.
    QString svgStringFromTransform(const std::optional<pf::AffineTransform>& transform) const;
};
