/*
 * Models a circular arc by three points, with the centre at index 0, the start at 1 and the end at
 * 2, and a flag for the direction of the sweep. The radius is the distance from centre to start;
 * the end point contributes only its direction, so it need not lie on the circle. Sector and curve
 * paths are built on demand from these values and kept until clearCacheValue, which makeRealBounds
 * calls before measuring anew. The point and direction setters register undo but refresh the
 * bounds only while undo or redo replays, so other callers must do that after their last change.
 */
#include "shapes/KRVArc.h"

#include "geometry/KRVValueBoxing.h"

#include "curves/KRVPathConversion.h"

#include "geometry/KRVAngles.h"
#include "geometry/KRVCircleGeometry.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVQtConversions.h"
#include "geometry/KRVSinglePrecision.h"
#include "geometry/KRVTransformHelpers.h"
#include "platform/AffineTransform.h"
#include "platform/GraphicsContext.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "resources/KRVKeyedValues.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingOptions.h"

#include <QLoggingCategory>

#include <cmath>

namespace {

Q_LOGGING_CATEGORY(arcLog, "tralm.shapes.arc")

const QString arcClockwiseCodingKey = QStringLiteral("arc_clockwise");

bool arcPointIsFinite(KRVPoint p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// A shape without an undo manager counts as not replaying.
bool arcUndoIsReplaying(const pf::UndoManager* manager)
{
    return manager && (manager->isUndoing() || manager->isRedoing());
}

} // namespace

KRVArc::KRVArc()
{
    observeDefaultFlatness();
    setFlag(isCurvedFlag, true);
    setFlag(isAreaFlag, true);
    setFlag(editableFlag, false);
}

KRVArc::~KRVArc() = default;

std::shared_ptr<KRVShape> KRVArc::makeShapeOfSameClass() const
{
    return std::make_shared<KRVArc>();
}

// The index goes into the four-point array without a check. The registered step calls this method
// again with the old point, so replaying it registers the opposite step in turn.
void KRVArc::setPointWithUndo(unsigned long index, KRVPoint point)
{
    if (!arcPointIsFinite(point)) {
        qCDebug(arcLog) << "KRVArc: a point that is no finite number, ignoring call";
        return;
    }
    const KRVPoint old = p()[index];
    if (!KRVEqualPoints(point, old))
        registerUndo([index, old](KRVShape& shape) {
            static_cast<KRVArc&>(shape).setPointWithUndo(index, old);
        });
    KRVFourPoints points = p();
    points[index] = point;
    setP(points);
    // During a replay no caller follows up with a refresh, so it happens here. Otherwise it is
    // left out, which lets offsetTransformate move two points and refresh once.
    if (arcUndoIsReplaying(undoManager())) {
        makeRealBounds();
        didChangeBounds();
    }
}

void KRVArc::setCenterOPoint(KRVPoint point)
{
    setPointWithUndo(0, point);
}

void KRVArc::setStartOPoint(KRVPoint point)
{
    setPointWithUndo(1, point);
}

void KRVArc::setEndOPoint(KRVPoint point)
{
    setPointWithUndo(2, point);
}

void KRVArc::setClockwise(bool clockwise)
{
    if (clockwise != m_clockwise)
        registerUndo([old = m_clockwise](KRVShape& shape) {
            static_cast<KRVArc&>(shape).setClockwise(old);
        });
    m_clockwise = clockwise;
    if (arcUndoIsReplaying(undoManager())) {
        makeRealBounds();
        didChangeBounds();
    }
}

// Only the centre moves; start and end stay, so radius and angles change with it. With the centre
// at (0, 0) and the start at (10, 0), setting x to 4 leaves a radius of 6.
void KRVArc::setCenterXCoodinate(double x)
{
    KRVPoint centre = pAt0();
    centre.x = x;
    setCenterOPoint(centre);
}

void KRVArc::setCenterYCoodinate(double y)
{
    KRVPoint centre = pAt0();
    centre.y = y;
    setCenterOPoint(centre);
}

double KRVArc::radius() const
{
    return KRVDistanceBetweenPoints(centerOPoint(), startOPoint());
}

double KRVArc::startAngle() const
{
    return KRVAngleOfLine(centerOPoint(), startOPoint());
}

double KRVArc::endAngle() const
{
    return KRVAngleOfLine(centerOPoint(), endOPoint());
}

// The sweep in degrees along the arc's direction. From 30 to 120 it is 90 counter-clockwise and
// 270 clockwise; from 350 to 20 it is 360 - 330 = 30 and 330. Equal angles take the second branch
// and give 360 counter-clockwise, a full circle, but 0 clockwise.
double KRVArc::betweenAngle() const
{
    const double s = startAngle();
    const double e = endAngle();
    if (s < e)
        return m_clockwise ? 360 - (e - s) : e - s;
    return m_clockwise ? s - e : 360 - (s - e);
}

KRVPoint KRVArc::middleOPoint() const
{
    const double s = startAngle();
    const double e = endAngle();
    // The plain mean lies on the wrong side when the sweep passes the zero direction.
    // Counter-clockwise from 350 to 20 the mean is 185, and adding 180 gives 365, the direction of
    // 5 degrees.
    double m = (s + e) / 2;
    // A full circle (equal directions, counter-clockwise) has its middle opposite the ends,
    // where its handle does not hide under the start's.
    if ((!m_clockwise && e <= s) || (m_clockwise && s < e))
        m += 180;
    return KRVPointAtDistanceAndAngle(radius(), m, centerOPoint());
}

double KRVArc::middleAngle() const
{
    return KRVAngleOfLine(centerOPoint(), middleOPoint());
}

void KRVArc::setStartAngle(double degrees)
{
    // The radius is taken from the old start point before it is replaced, so the start turns about
    // the centre at an unchanged distance.
    setStartOPoint(KRVPointAtDistanceAndAngle(radius(), degrees, centerOPoint()));
}

void KRVArc::setEndAngle(double degrees)
{
    // This also puts the end point on the circle, even if it was at another distance before.
    setEndOPoint(KRVPointAtDistanceAndAngle(radius(), degrees, centerOPoint()));
}

void KRVArc::setRadius(double radius)
{
    // Written as a negated comparison so that NaN is refused together with zero and negative
    // values.
    if (!(radius > 0) || !std::isfinite(radius)) {
        qCDebug(arcLog) << "KRVArc::setRadius: no positive radius, ignoring call";
        return;
    }
    // Both ends keep their directions and are set at the new distance, so the sweep is unchanged.
    const double s = startAngle();
    const double e = endAngle();
    setStartOPoint(KRVPointAtDistanceAndAngle(radius, s, centerOPoint()));
    setEndOPoint(KRVPointAtDistanceAndAngle(radius, e, centerOPoint()));
}

// Half-open test: counter-clockwise the start belongs to the range and the end does not, and
// clockwise, being the complement, it is the other way round. The argument is not normalized: for
// a counter-clockwise arc from 30 to 120, 30 is inside but 390 is not.
bool KRVArc::inRangeAngle(double degrees) const
{
    const double s = startAngle();
    const double e = endAngle();
    const bool inside = s < e ? s <= degrees && degrees < e : degrees >= s || degrees < e;
    return m_clockwise ? !inside : inside;
}

// Unlike inRangeAngle, both ends count in either direction. For 30 to 120, the directions 30 and
// 120 are held by the clockwise and the counter-clockwise arc alike.
bool KRVArc::holdsDirection(double degrees) const
{
    const double s = startAngle();
    const double e = endAngle();
    // A clockwise arc whose ends share a direction sweeps nothing: only that direction.
    if (s == e && m_clockwise)
        return degrees == s;
    if (s < e)
        return m_clockwise ? !(s < degrees && degrees < e) : s <= degrees && degrees <= e;
    return m_clockwise ? e <= degrees && degrees <= s : !(e < degrees && degrees < s);
}

bool KRVArc::setArcThroughPoints(KRVPoint first, KRVPoint through, KRVPoint last)
{
    double unused = 0;
    const KRVPoint centre = KRVCircleCenterOfThreePoints(first, through, last, unused);
    // The refusal comes before the first setter, so points that give no usable circle leave the
    // arc untouched.
    if (KRVEqualPoints(centre, KRVNoPoint) || !arcPointIsFinite(centre) ||
        !arcPointIsFinite(first) || !arcPointIsFinite(last))
        return false;
    const bool turnsClockwise = KRVOrientationOfPoints(first, through, last) == -1;
    setCenterOPoint(centre);
    // The arc is stored clockwise whichever way the points turn. Running counter-clockwise from
    // first to last is the same piece as running clockwise from last to first, so exchanging the
    // ends keeps the through point on the arc.
    setClockwise(true);
    setStartOPoint(turnsClockwise ? first : last);
    setEndOPoint(turnsClockwise ? last : first);
    return true;
}

double KRVArc::builderEndAngle(double start, double end) const
{
    // Equal angles alone cannot tell a full turn from an empty arc, so the sweep from the
    // unrounded points decides: 10 to 10 with a sweep of 360 becomes 10 to 370. strokePath passes
    // rounded angles, which may coincide for a sweep close to 0 or to 360; the first stays empty,
    // the second is drawn as a full turn, clockwise too.
    if (start == end && betweenAngle() > 180)
        return m_clockwise ? start - 360 : start + 360;
    return end;
}

// The radius reaches the arc builder in single precision, as the drawings were always made;
// the angles of the sector do not, those of the curved piece do.
const pf::BezierPath& KRVArc::fillPath()
{
    // Builds the sector from centre along the arc and back. The returned reference points into the
    // cache, so it must not be kept across a call that clears it.
    if (!m_fillPath) {
        const QPointF centre = KRVQPointF(centerOPoint());
        const double s = startAngle();
        pf::BezierPath path;
        path.moveToPoint(centre);
        path.appendBezierPathWithArcWithCenter(centre, KRVRoundedToFloat(radius()), s,
                                               builderEndAngle(s, endAngle()), m_clockwise);
        path.lineToPoint(centre);
        path.setFlatness(KRVDefaultsFlatness());
        m_fillPath = std::move(path);
    }
    return *m_fillPath;
}

pf::BezierPath KRVArc::glPath() const
{
    const QPointF centre = KRVQPointF(centerOPoint());
    const QPointF start = KRVQPointF(startOPoint());
    const QPointF end = KRVQPointF(endOPoint());
    const double s = startAngle();
    pf::BezierPath path;
    path.moveToPoint(centre);
    // The two radii are straight, but written as curves whose control points lie on their ends.
    // This path is built afresh on each call and not cached.
    path.curveToPoint(start, centre, start);
    path.appendBezierPathWithArcWithCenter(centre, KRVRoundedToFloat(radius()), s,
                                           builderEndAngle(s, endAngle()), m_clockwise);
    path.curveToPoint(centre, end, centre);
    path.closePath();
    return path;
}

QVariantList KRVArc::adjustToJPathFromBezierPath(const pf::BezierPath& path) const
{
    QVariantList points = KRVConversionToPoints(path);
    const qsizetype n = points.size();
    if (n < 6)
        return points;
    const KRVPoint centre = centerOPoint();
    // Moves a point by a quarter of the radius towards the centre of the arc.
    const auto towardsCentre = [&](const QVariant& boxed) {
        const KRVPoint p = KRVPointValue(boxed);
        return KRVValueWithPoint(KRVPointAtDistanceAndAngle(
            0.25 * radius(), KRVNormalizeAngle(KRVAngleOfLine(p, centre)), p));
    };
    const QVariant first = points.at(0);
    // The edits keep the length n. With ten points P0 to P9 the result is P0, P0, P1 moved, P2,
    // P3, P4, P5, P5 moved, P0, P0. The insertion shifts the later indices by one, which the
    // indices below allow for, so the order of these steps matters.
    points.insert(1, first);
    points[2] = towardsCentre(points.at(2));
    points[n - 3] = towardsCentre(points.at(n - 4));
    points[n - 2] = first;
    points.remove(n - 1, 2);
    points.append(first);
    return points;
}

const pf::BezierPath& KRVArc::strokePath()
{
    if (!m_strokePath) {
        // Only the curved piece, without the radii. Both angles are rounded before builderEndAngle
        // sees them, so different directions may arrive there as equal.
        const double s = KRVRoundedToFloat(startAngle());
        const double e = KRVRoundedToFloat(endAngle());
        pf::BezierPath path;
        path.appendBezierPathWithArcWithCenter(KRVQPointF(centerOPoint()),
                                               KRVRoundedToFloat(radius()), s,
                                               builderEndAngle(s, e), m_clockwise);
        path.setFlatness(KRVDefaultsFlatness());
        m_strokePath = std::move(path);
    }
    return *m_strokePath;
}

std::optional<pf::BezierPath> KRVArc::bezierPathWithRatio(float)
{
    // The ratio is not used, and the caller receives a copy of the cached path.
    return strokePath();
}

double KRVArc::areaOfShape() const
{
    return KRVSectorArea(radius(), betweenAngle());
}

double KRVArc::lengthOfShape() const
{
    return KRVArcLength(radius(), betweenAngle());
}

void KRVArc::makeRealBounds()
{
    // The caches have to go first, or fillPath would return the path of the old points and the
    // bounds would stay behind. The bounds are those of the sector, so they take in the centre as
    // well as the curve.
    clearCacheValue();
    setRealBounds(KRVRectFromQRectF(fillPath().bounds()));
}

void KRVArc::clearCacheValue()
{
    m_fillPath.reset();
    m_strokePath.reset();
    m_fillCGPath.reset();
    KRVShape::clearCacheValue();
}

void KRVArc::setFillColor(KRVFill fill)
{
    KRVShape::setFillColor(std::move(fill));
    makeRealBounds();
    didChangeBounds();
}

void KRVArc::drawInView(const KRVDrawingOptions& options, float ratio)
{
    // When drawTinyInView answers true, neither path is built or drawn here.
    if (!visible() || drawTinyInView(options, ratio))
        return;
    drawOutlinesInView(options, ratio, fillPath(), strokePath());
}

// The undo puts the very points back rather than mapping them through the inverse: a
// transform that flattens the arc (a scale by 0) has no inverse, and a round trip would keep
// its rounding.
//
// A mapping that mirrors reverses the sweep of the mapped piece. The ends are exchanged so
// that the arc keeps its flag and covers that piece. Whether it mirrors is read from the sign
// of the mapping's determinant: the turn of centre, start and end cannot tell it for a half
// circle, whose three points lie on one line. The new start takes the radius along the old
// end's direction, since the end point need not lie on the circle.
//
// A mapping that leaves points that are no finite numbers leaves the arc as it was.
void KRVArc::transformate(const pf::AffineTransform& transform, unsigned long)
{
    const bool mirrors = transform.determinant() < 0;
    // The mapping works on a copy, so the early return below leaves the arc and its undo history
    // alone. All four stored points have to be finite, not just the three that define the arc.
    KRVFourPoints mapped = p();
    for (KRVPoint& point : mapped)
        point = KRVTransformPoint(transform, point);
    for (const KRVPoint& point : mapped) {
        if (!arcPointIsFinite(point)) {
            qCDebug(arcLog) << "KRVArc::transformate: points that are no finite numbers, "
                               "ignoring call";
            return;
        }
    }
    // Example: centre (0, 0), start (10, 0), end (0, 10), counter-clockwise, with x negated. The
    // mapped ends are (-10, 0) and (0, 10); after the exchange the arc runs from (0, 10) to (-10,
    // 0), still counter-clockwise, over the mirrored quarter.
    if (mirrors) {
        const KRVPoint start = mapped[1];
        const double r = KRVDistanceBetweenPoints(mapped[0], start);
        mapped[1] = KRVPointAtDistanceAndAngle(r, KRVAngleOfLine(mapped[0], mapped[2]), mapped[0]);
        mapped[1].z = mapped[2].z;
        mapped[2] = start;
    }
    // This has to precede setP, since geometryRestore copies the points that are current when it
    // is called.
    registerGeometryRestore();
    setP(mapped);
    makeRealBounds();
    didChangeBounds();
}

KRVShape::GeometryRestore KRVArc::geometryRestore() const
{
    return [points = p()](KRVShape& shape) { static_cast<KRVArc&>(shape).restoreGeometry(points); };
}

void KRVArc::restoreGeometry(const KRVFourPoints& points)
{
    // Registering again before the points change lets the restore itself be reversed, so undo and
    // redo can alternate.
    registerGeometryRestore();
    setP(points);
    makeRealBounds();
    didChangeBounds();
}

bool KRVArc::offsetTransformate(double distance, KRVPoint sidePoint)
{
    const double r = radius();
    // The side point only chooses the direction. With radius 10 and distance 3, a point 4 from the
    // centre gives 7 and a point 12 away gives 13; a point exactly on the circle counts as
    // outside.
    const bool inward = KRVDistanceBetweenPoints(centerOPoint(), sidePoint) < r;
    const double newRadius = inward ? r - distance : r + distance;
    // An inward distance that uses up the whole radius is refused before any point is set.
    if (!(newRadius > 0) || !std::isfinite(newRadius))
        return false;
    const double s = startAngle();
    const double e = endAngle();
    setStartOPoint(KRVPointAtDistanceAndAngle(newRadius, s, centerOPoint()));
    setEndOPoint(KRVPointAtDistanceAndAngle(newRadius, e, centerOPoint()));
    makeRealBounds();
    didChangeBounds();
    return true;
}

QStringList KRVArc::keysForStoreProperties()
{
    return {QStringLiteral("pointsValue"), QStringLiteral("clockwiseValue")};
}

QStringList KRVArc::keysForCopyProperties()
{
    return {QStringLiteral("points"), QStringLiteral("clockwise")};
}

QStringList KRVArc::keysForEditProperties()
{
    // These names are looked up as properties, so their spelling has to stay in step with
    // staticPropertyTable.
    return {QStringLiteral("centerXCoodinate"), QStringLiteral("centerYCoodinate"),
            QStringLiteral("startAngle"),       QStringLiteral("endAngle"),
            QStringLiteral("radius"),           QStringLiteral("clockwise")};
}

std::shared_ptr<KRVShape> KRVArc::copy() const
{
    std::shared_ptr<KRVShape> shape = KRVShape::copy();
    if (auto* arc = dynamic_cast<KRVArc*>(shape.get())) {
        arc->applyProperties(keysForCopyProperties(), *this);
        // The bounds come after the copied points and direction, as both shape the sector.
        arc->makeRealBounds();
    }
    return shape;
}

void KRVArc::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    KRVShape::encodeWithCoder(coder);
    coder.encodeBool(m_clockwise, arcClockwiseCodingKey);
}

// Fields are stored directly: reading registers no undo. A missing flag reads as
// counter-clockwise.
void KRVArc::initWithCoder(pf::KeyedUnarchiver& coder)
{
    KRVShape::initWithCoder(coder);
    // An archive without the flag word gets the same curved and area flags that the constructor
    // sets.
    if (!archiveHoldsFlagWord(coder)) {
        setFlag(isCurvedFlag, true);
        setFlag(isAreaFlag, true);
    }
    KRVDecodeNeededKeys(coder, *this, {arcClockwiseCodingKey});
    m_clockwise = coder.decodeBool(arcClockwiseCodingKey);
    // Comes last because the sector needs the points read by the base class and the direction read
    // just above.
    makeRealBounds();
}

const pf::PropertyTable& KRVArc::staticPropertyTable()
{
    // Built once, on the first call, from the base table with the scripting properties and then
    // the arc's own. The measures derived from points and direction, such as the sweep and the
    // area, are read-only.
    static const pf::PropertyTable table =
        withScriptingProperties(pf::PropertyTableOf<KRVArc>(KRVShape::staticPropertyTable()))
            .property("centerOPoint", &KRVArc::centerOPoint, &KRVArc::setCenterOPoint)
            .property("startOPoint", &KRVArc::startOPoint, &KRVArc::setStartOPoint)
            .property("endOPoint", &KRVArc::endOPoint, &KRVArc::setEndOPoint)
            .property("clockwise", &KRVArc::clockwise, &KRVArc::setClockwise)
            .property("clockwiseValue", &KRVArc::clockwiseValue, &KRVArc::setClockwiseValue)
            .property("centerXCoodinate", &KRVArc::centerXCoodinate, &KRVArc::setCenterXCoodinate)
            .property("centerYCoodinate", &KRVArc::centerYCoodinate, &KRVArc::setCenterYCoodinate)
            .property("radius", &KRVArc::radius, &KRVArc::setRadius)
            .property("startAngle", &KRVArc::startAngle, &KRVArc::setStartAngle)
            .property("endAngle", &KRVArc::endAngle, &KRVArc::setEndAngle)
            .readOnly("middleAngle", &KRVArc::middleAngle)
            .readOnly("betweenAngle", &KRVArc::betweenAngle)
            .readOnly("middleOPoint", &KRVArc::middleOPoint)
            .readOnly("areaOfShape", &KRVArc::areaOfShape)
            .readOnly("lengthOfShape", &KRVArc::lengthOfShape);
    return table;
}
