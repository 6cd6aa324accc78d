/*
 * Turns path data into a Bezier path in one pass and writes such a path back as absolute commands.
 * PathDataReader::read picks each command, explicit or repeated, and draw reads all its numbers
 * before it touches the path, which is why a broken command leaves only whole ones behind. The
 * reader carries the current point, the subpath's start, the last control point and the previous
 * command from one draw to the next, and the relative and smooth commands depend on them.
 * Quadratics and arcs are converted to cubics on the way, and a transform is applied only once the
 * path is complete.
 */
#include "exchange/svg/SVGPathData.h"

#include "exchange/svg/SVGText.h"
#include "geometry/KRVAngles.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// Letters outside this list end the path in read. "e" is not among them, so the exponent in 1e5 is
// not counted as a command when room is reserved.
bool isCommandLetter(char16_t c)
{
    switch (c) {
    case u'M':
    case u'm':
    case u'Z':
    case u'z':
    case u'L':
    case u'l':
    case u'H':
    case u'h':
    case u'V':
    case u'v':
    case u'C':
    case u'c':
    case u'S':
    case u's':
    case u'Q':
    case u'q':
    case u'T':
    case u't':
    case u'A':
    case u'a':
        return true;
    default:
        return false;
    }
}

// Tells read whether the previous command repeats. The comma belongs here because it may stand
// between two sets of numbers, as in "L1 1,2 2"; number() then skips it.
bool startsArguments(char16_t c)
{
    return (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u',';
}

// Changes only a to z, so the 0 that stands for "no command yet" stays 0.
char16_t upperCommand(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}

bool isFinitePoint(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// An elliptical arc from p0 to p1 as cubic pieces of at most a quarter turn each, by the
// centre form of SVG's implementation notes, worked in the unit circle the ellipse maps to.
void appendArc(pf::BezierPath& path, QPointF p0, double rx, double ry, double rotationDeg,
               bool large, bool sweep, QPointF p1)
{
    // QPointF compares approximately, so an end within rounding of the start draws nothing either;
    // draw still moves the current point to it.
    if (p0 == p1)
        return;
    rx = std::abs(rx);
    ry = std::abs(ry);
    // Has to come before the divisions by rx and ry below.
    if (rx == 0 || ry == 0) {
        path.lineToPoint(p1);
        return;
    }
    const double phi = KRVRadiansFromDegrees(std::fmod(rotationDeg, 360.0));
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    const QPointF mid = (p0 + p1) / 2;
    const double hx = (p0.x() - p1.x()) / 2, hy = (p0.y() - p1.y()) / 2;
    // The start seen from the chord's midpoint, on the ellipse's axes, then in the unit
    // circle.
    double ux = (cosPhi * hx + sinPhi * hy) / rx;
    double uy = (-sinPhi * hx + cosPhi * hy) / ry;
    const double lambda = ux * ux + uy * uy;
    // Written as a negated comparison so that NaN takes this branch too; the division by lambda
    // below needs a positive finite value.
    if (!(lambda > 0) || !std::isfinite(lambda)) {
        // One radius is vanishingly small beside the chord: the arc is the chord.
        path.lineToPoint(p1);
        return;
    }
    // Stays 0 when the radii are scaled up, which puts the centre on the chord's midpoint.
    double centreFactor = 0;
    if (lambda > 1) {
        // Radii too small to reach: scaled up until the chord is a diameter.
        const double k = std::sqrt(lambda);
        // A chord of 20 with both radii 5 gives lambda 4 and k 2: the radii become 10, and (ux,
        // uy) shrinks to length 1, so that the start lies on the unit circle.
        rx *= k;
        ry *= k;
        ux /= k;
        uy /= k;
    } else {
        // lambda is the squared length of (ux, uy), so the centre ends up sqrt(1 - lambda) from
        // the midpoint, at a right angle to the chord; the sign picks one of the two possible
        // centres.
        centreFactor = std::sqrt((1 - lambda) / lambda) * (large != sweep ? 1 : -1);
    }
    const double cx = centreFactor * uy, cy = -centreFactor * ux;
    // The start is at (ux, uy) and the end at (-ux, -uy). From (10, 0) to (0, 10) with radii 10,
    // sweep set and large clear, u is (0.5, -0.5), lambda 0.5 and the centre (-0.5, -0.5), so
    // theta1 is 0 and delta a quarter turn.
    const double theta1 = std::atan2(uy - cy, ux - cx);
    double delta = std::atan2(-uy - cy, -ux - cx) - theta1;
    constexpr double pi = std::numbers::pi;
    // The difference of two atan2 results may run the wrong way round; a full turn is added or
    // taken off so that sweep goes with growing angles and its absence with falling ones.
    if (sweep && delta < 0)
        delta += 2 * pi;
    else if (!sweep && delta > 0)
        delta -= 2 * pi;

    // Takes a point relative to the centre of the unit circle back to the path's coordinates:
    // shift by the centre, stretch by the radii, rotate, then move to the chord's midpoint.
    const auto toUser = [&](double u, double v) {
        const double x = rx * (cx + u), y = ry * (cy + v);
        return QPointF(mid.x() + cosPhi * x - sinPhi * y, mid.y() + sinPhi * x + cosPhi * y);
    };
    // The 1e-9 keeps a quarter turn that rounding made slightly too long from being split in two.
    // delta is at most a full turn, so the four slots of curves are enough.
    const int pieces = std::max(1, int(std::ceil(std::abs(delta) / (pi / 2) - 1e-9)));
    const double step = delta / pieces;
    // Handle length for a cubic that follows a circular arc, about 0.5523 for a quarter turn. It
    // is negative when step is, which points the handles along a falling angle.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    // All pieces are computed before the first is appended, so that falling back to a line never
    // leaves half an arc in the path.
    std::array<std::array<QPointF, 3>, 4> curves;
    for (int i = 0; i < pieces; ++i) {
        const double a = theta1 + step * i, b = i + 1 == pieces ? theta1 + delta : a + step;
        const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        // The last piece ends at p1 itself rather than at a computed point, so the next command
        // starts without a rounding gap.
        curves[i] = {toUser(ca - k * sa, sa + k * ca), toUser(cb + k * sb, sb - k * cb),
                     i + 1 == pieces ? p1 : toUser(cb, sb)};
        for (QPointF p : curves[i])
            if (!isFinitePoint(p)) {
                path.lineToPoint(p1);
                return;
            }
    }
    for (int i = 0; i < pieces; ++i)
        path.curveToPoint(curves[i][2], curves[i][0], curves[i][1]);
}

class PathDataReader {
public:
    explicit PathDataReader(QStringView text) : m_text(text) {}

    SVGPathData read()
    {
        // Room for every element up front: growing a long path as it fills costs more than
        // reading it. A command letter gives one element, an arc up to four, a close may be
        // followed by a move; numbers that repeat a command are rare in long texts.
        long elements = 0;
        for (QChar c : m_text) {
            const char16_t u = c.unicode();
            // Letters of units such as "cm" are counted too, which only makes the estimate larger.
            if (isCommandLetter(u))
                elements += u == u'A' || u == u'a' ? 4 : u == u'Z' || u == u'z' ? 2 : 1;
        }
        // No text of broken commands ("aaaa…") reserves more than one element a character,
        // about the most that valid path data draws.
        m_path.reserve(std::min(elements, long(m_text.size())));
        // With no move in the text this runs to the end, and the loop below stops at once with an
        // empty path.
        m_pos = 0;
        while (m_pos < m_text.size() && m_text[m_pos] != u'M' && m_text[m_pos] != u'm')
            ++m_pos;
        char16_t command = 0;
        for (;;) {
            m_pos = skipSVGSpace(m_text, m_pos);
            if (m_pos == m_text.size())
                break;
            const char16_t c = m_text[m_pos].unicode();
            char16_t drawn;
            if (isCommandLetter(c)) {
                ++m_pos;
                drawn = c;
            } else if (command && startsArguments(c)) {
                // More numbers repeat the command; after a move they are lines, after a
                // close they take up the last drawing command from the subpath's start.
                drawn = upperCommand(command) == u'Z' ? m_lastDrawing : command;
                if (drawn == u'M' || drawn == u'm')
                    drawn = drawn == u'M' ? u'L' : u'l';
            } else {
                break;
            }
            // draw fails before it appends anything, so stopping here keeps the commands drawn so
            // far. m_lastDrawing is still 0 until a drawing command has succeeded.
            if (!drawn || !draw(drawn))
                break;
            command = drawn;
            if (upperCommand(drawn) != u'Z')
                m_lastDrawing = drawn;
        }
        // Moves the path out, so a reader is good for one read only.
        return {std::move(m_path), m_curve};
    }

private:
    bool number(double& value)
    {
        m_pos = skipSVGCommaSpace(m_text, m_pos);
        const std::optional<double> v = svgScanNumber(m_text, m_pos);
        if (!v)
            return false;
        // The unit never scales the number: "10in" reads as 10. Left in place, the "p" of "10px"
        // would end the path, and the "c" of "10cm" would be taken for a curve command.
        value = *v;
        // A unit written after a number, though path data has none, is passed over.
        if (m_pos + 2 <= m_text.size()) {
            const QStringView unit = m_text.sliced(m_pos, 2);
            for (const char16_t* u : {u"px", u"pt", u"pc", u"cm", u"in", u"mm"})
                if (unit == QStringView(u))
                    m_pos += 2;
        }
        return true;
    }

    bool flag(double& value)
    {
        // Takes exactly one character, because flags may be written with no separator before the
        // next number.
        m_pos = skipSVGCommaSpace(m_text, m_pos);
        if (m_pos == m_text.size() || (m_text[m_pos] != u'0' && m_text[m_pos] != u'1'))
            return false;
        value = m_text[m_pos++] == u'1' ? 1 : 0;
        return true;
    }

    // All numbers of one command, or false when the command is broken.
    template <std::size_t N> bool arguments(std::array<double, N>& values, bool arc = false)
    {
        // An arc's numbers are rx, ry, rotation, large, sweep, x and y, so positions 3 and 4 are
        // the flags. On failure the array is only partly filled, and callers return without using
        // it.
        for (std::size_t i = 0; i < N; ++i)
            if (!(arc && (i == 3 || i == 4) ? flag(values[i]) : number(values[i])))
                return false;
        return true;
    }

    bool draw(char16_t command)
    {
        const bool relative = command >= u'a';
        // Absolute commands add to the origin. The current point starts at the origin as well, so
        // a leading "m" acts like "M".
        const QPointF base = relative ? m_current : QPointF();
        const auto point = [&](double x, double y) { return base + QPointF(x, y); };
        const char16_t previous = upperCommand(m_previous);
        // Stored at once, with the old value kept in previous for the smooth commands. A close is
        // stored too, so an S or T right after it reflects nothing.
        m_previous = command;
        switch (upperCommand(command)) {
        case u'Z':
            m_path.closePath();
            m_current = m_subpathStart;
            return true;
        case u'M': {
            std::array<double, 2> v;
            if (!arguments(v))
                return false;
            m_current = m_subpathStart = point(v[0], v[1]);
            m_path.moveToPoint(m_current);
            return true;
        }
        case u'L': {
            std::array<double, 2> v;
            if (!arguments(v))
                return false;
            lineTo(point(v[0], v[1]));
            return true;
        }
        case u'H': {
            std::array<double, 1> v;
            if (!arguments(v))
                return false;
            // The y comes from m_current, not base, because base is the origin for "H": from (5,
            // 5), "h10" goes to (15, 5) and "H10" to (10, 5).
            lineTo({base.x() + v[0], m_current.y()});
            return true;
        }
        case u'V': {
            std::array<double, 1> v;
            if (!arguments(v))
                return false;
            lineTo({m_current.x(), base.y() + v[0]});
            return true;
        }
        case u'C':
        case u'S': {
            // Mirrors the last control point in the current point: at (10, 0) with the control at
            // (8, -4) this gives (12, 4). After anything but a cubic, the first control is the
            // current point itself. "C" overwrites the value with its own.
            QPointF c1 =
                previous == u'C' || previous == u'S' ? 2 * m_current - m_lastControl : m_current;
            QPointF c2, end;
            if (upperCommand(command) == u'C') {
                std::array<double, 6> v;
                if (!arguments(v))
                    return false;
                c1 = point(v[0], v[1]);
                c2 = point(v[2], v[3]);
                end = point(v[4], v[5]);
            } else {
                std::array<double, 4> v;
                if (!arguments(v))
                    return false;
                c2 = point(v[0], v[1]);
                end = point(v[2], v[3]);
            }
            curveTo(c1, c2, end);
            m_lastControl = c2;
            return true;
        }
        case u'Q':
        case u'T': {
            // Only a quadratic before this one is reflected; a cubic's control point is not used,
            // although it sits in the same field.
            QPointF q =
                previous == u'Q' || previous == u'T' ? 2 * m_current - m_lastControl : m_current;
            QPointF end;
            if (upperCommand(command) == u'Q') {
                std::array<double, 4> v;
                if (!arguments(v))
                    return false;
                q = point(v[0], v[1]);
                end = point(v[2], v[3]);
            } else {
                std::array<double, 2> v;
                if (!arguments(v))
                    return false;
                end = point(v[0], v[1]);
            }
            // The same curve as a cubic, its controls two thirds of the way from each end to q:
            // from (0, 0) over (3, 3) to (6, 0) they are (2, 2) and (4, 2).
            curveTo(m_current + (q - m_current) * 2 / 3, end + (q - end) * 2 / 3, end);
            // Keeps the quadratic's own control, not a cubic one, so that a run of "T" commands
            // reflects correctly from one to the next.
            m_lastControl = q;
            return true;
        }
        case u'A': {
            std::array<double, 7> v;
            if (!arguments(v, true))
                return false;
            const QPointF end = point(v[5], v[6]);
            appendArc(m_path, m_current, v[0], v[1], v[2], v[3] != 0, v[4] != 0, end);
            m_current = end;
            // Set even when appendArc drew only a line or nothing.
            m_curve = true;
            return true;
        }
        default:
            return false;
        }
    }

    void lineTo(QPointF p)
    {
        m_path.lineToPoint(p);
        m_current = p;
    }

    void curveTo(QPointF c1, QPointF c2, QPointF end)
    {
        // curveToPoint takes the end first, then the controls, the reverse of the order in path
        // data.
        m_path.curveToPoint(end, c1, c2);
        m_current = end;
        m_curve = true;
    }

    QStringView m_text;
    qsizetype m_pos = 0;
    pf::BezierPath m_path;
    QPointF m_current;
    QPointF m_subpathStart;
    // The control point the smooth commands reflect, absolute: a cubic's second one, a
    // quadratic's own.
    QPointF m_lastControl;
    // Holds the last command whatever it was, while m_lastDrawing leaves out closes, so that
    // numbers after a "Z" still have a command to repeat.
    char16_t m_previous = 0;
    char16_t m_lastDrawing = 0;
    bool m_curve = false;
};

} // namespace

std::optional<SVGPathData>
bezierPathsFromString(QStringView text, const std::optional<pf::AffineTransform>& transform)
{
    SVGPathData data = PathDataReader(text).read();
    if (data.path.isEmpty())
        return std::nullopt;
    // Applied last, so relative commands, reflections and arc radii are all worked out in the
    // text's own coordinates.
    if (transform)
        data.path.transformUsingAffineTransform(*transform);
    return data;
}

QString pathStringWithTransform(const pf::BezierPath& path,
                                const std::optional<pf::AffineTransform>& transform)
{
    QString out;
    // Takes the point by value, so the transform changes the text but not the path.
    const auto pair = [&](QPointF p) {
        if (transform)
            p = transform->transformPoint(p);
        out += pf::formatGeneral(p.x());
        out += u',';
        out += pf::formatGeneral(p.y());
    };
    for (long i = 0; i < path.elementCount(); ++i) {
        std::array<QPointF, 3> points;
        switch (path.elementAtIndex(i, points)) {
        case pf::BezierPath::ElementType::MoveTo:
            out += u'M';
            pair(points[0]);
            break;
        case pf::BezierPath::ElementType::LineTo:
            out += u'L';
            pair(points[0]);
            break;
        case pf::BezierPath::ElementType::CurveTo:
            out += u'C';
            // The three points are already in the order "C" wants, with the end last.
            pair(points[0]);
            out += u' ';
            pair(points[1]);
            out += u' ';
            pair(points[2]);
            break;
        case pf::BezierPath::ElementType::ClosePath:
            out += u'Z';
            break;
        }
        out += u' ';
    }
    return out;
}

bool samePath(const pf::BezierPath& a, const pf::BezierPath& b)
{
    // A coarse test that does not compare the points: a line from (0, 0) to (10, 10) and one from
    // (10, 0) to (0, 10) have the same count and the same bounds.
    return a.elementCount() == b.elementCount() && a.bounds() == b.bounds() &&
           a.controlPointBounds() == b.controlPointBounds();
}
