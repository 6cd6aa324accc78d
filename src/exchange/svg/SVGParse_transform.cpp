/*
 * Scans a transform list from left to right and folds it into one matrix, or writes one matrix
 * back as text. For each entry the reader takes a keyword, gathers up to six numbers between the
 * brackets and hands both to transformOf, which decides whether they fit together. The first
 * failure drops the whole list, so a caller never gets a partly applied result.
 */
#include "exchange/svg/SVGParse_transform.h"

#include "exchange/svg/SVGText.h"
#include "geometry/KRVAngles.h"
#include "platform/NumberText.h"

#include <array>
#include <cmath>

namespace {

bool isKeywordLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The transform of one keyword and its numbers; nothing for an unknown keyword or a count
// the keyword does not take.
std::optional<pf::AffineTransform> transformOf(QStringView keyword, const double* v, int count)
{
    // Branches that set only some of the fields rely on the default struct being the identity.
    pf::AffineTransformStruct m;
    if (keyword == u"matrix" && count == 6) {
        m = {v[0], v[1], v[2], v[3], v[4], v[5]};
    } else if (keyword == u"translate" && (count == 1 || count == 2)) {
        m.tX = v[0];
        m.tY = count == 2 ? v[1] : 0;
    } else if (keyword == u"scale" && (count == 1 || count == 2)) {
        m.m11 = v[0];
        m.m22 = count == 2 ? v[1] : v[0];
    } else if (keyword == u"rotate" && (count == 1 || count == 3)) {
        // fmod drops whole turns first, so 720 turns by 0 and 450 by 90 degrees.
        const double a = KRVRadiansFromDegrees(std::fmod(v[0], 360.0));
        const double c = std::cos(a), s = std::sin(a);
        m = {c, s, -s, c, 0, 0};
        if (count == 3) {
            // About (cx, cy): move the centre to the origin, turn, move it back.
            const double cx = v[1], cy = v[2];
            // With rotate(90, 10, 0), c is 0 and s is 1, so tX is 10 and tY is -10, and the centre
            // (10, 0) maps to itself.
            m.tX = cx - (c * cx - s * cy);
            m.tY = cy - (s * cx + c * cy);
        }
    } else if (keyword == u"skewX" && count == 1) {
        m.m21 = std::tan(KRVRadiansFromDegrees(std::fmod(v[0], 360.0)));
    } else if (keyword == u"skewY" && count == 1) {
        m.m12 = std::tan(KRVRadiansFromDegrees(std::fmod(v[0], 360.0)));
    } else {
        return std::nullopt;
    }
    return pf::AffineTransform(m);
}

bool isFiniteTransform(const pf::AffineTransformStruct& m)
{
    for (double v : {m.m11, m.m12, m.m21, m.m22, m.tX, m.tY})
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace

std::optional<pf::AffineTransform>
SVGParse_transform::svgTransformFromString(QStringView text) const
{
    pf::AffineTransform result;
    bool any = false;
    qsizetype pos = skipSVGSpace(text, 0);
    while (pos < text.size()) {
        const qsizetype start = pos;
        while (pos < text.size() && isKeywordLetter(text[pos]))
            ++pos;
        const QStringView keyword = text.sliced(start, pos - start);
        pos = skipSVGSpace(text, pos);
        // The end test comes before text[pos] is read; an empty keyword means a stray character
        // where a name was due.
        if (keyword.isEmpty() || pos == text.size() || text[pos] != u'(')
            return std::nullopt;
        pos = skipSVGSpace(text, pos + 1);
        std::array<double, 6> values{};
        int count = 0;
        while (pos < text.size() && text[pos] != u')') {
            const std::optional<double> v = svgScanNumber(text, pos);
            // The count is tested before the write, so a seventh number refuses the list instead
            // of running past the array.
            if (!v || count == int(values.size()))
                return std::nullopt;
            values[count++] = *v;
            pos = skipSVGCommaSpace(text, pos);
        }
        if (pos == text.size())
            return std::nullopt;
        const std::optional<pf::AffineTransform> t = transformOf(keyword, values.data(), count);
        if (!t)
            return std::nullopt;
        // The later transform applies to points first.
        result.prependTransform(*t);
        any = true;
        pos = skipSVGCommaSpace(text, pos + 1);
    }
    // Numbers that are finite one by one can still overflow when multiplied together, so the
    // composed matrix is tested as well.
    if (!any || !isFiniteTransform(result.transformStruct()))
        return std::nullopt;
    return result;
}

QString SVGParse_transform::svgStringFromTransform(
    const std::optional<pf::AffineTransform>& transform) const
{
    const pf::AffineTransformStruct m =
        transform ? transform->transformStruct() : pf::AffineTransformStruct{0, 0, 0, 0, 0, 0};
    QString out = QStringLiteral("matrix(");
    for (double v : {m.m11, m.m12, m.m21, m.m22, m.tX, m.tY}) {
        // "matrix(" is 7 characters long, so only the first number goes without a separator.
        if (out.size() > 7)
            out += QStringLiteral(", ");
        out += pf::formatGeneral(v);
    }
    return out + u')';
}
