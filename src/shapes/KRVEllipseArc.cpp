#include "shapes/KRVEllipseArc.h"

#include "curves/KRVPathConversion.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVQtConversions.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTransformHelpers.h"
#include "platform/AffineTransform.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVSnapKinds.h"
#include "shapes/KRVSnapReceiver.h"
#include "shapes/KRVSnappedShape.h"

#include <QtGlobal>

#include <cmath>

namespace {

const QString ellipseArcStartCodingKey = QStringLiteral("eArc_startAngle");
const QString ellipseArcEndCodingKey = QStringLiteral("eArc_endAngle");
const QString ellipseArcClockwiseCodingKey = QStringLiteral("eArc_clockwise");

// The flatness the measures flatten with.
constexpr double ellipseArcMeasureFlatness = 0.1;

// The signed sweep the path builder draws from s to e: counter-clockwise positive, moved by
// whole turns to run the flag's way, at most one turn. Equal angles sweep nothing.
double ellipseArcSweep(double s, double e, bool clockwise)
{
    double sweep = e - s;
    if (!clockwise && sweep < 0)
        sweep += 360 * std::ceil(-sweep / 360);
    else if (clockwise && sweep > 0)
        sweep -= 360 * std::ceil(sweep / 360);
    return std::clamp(sweep, -360.0, 360.0);
}

// The scale that turns the circle of max(w, h) / 2 into the ellipse, before the turn and the
// move of the regular transform (which change neither area nor length).
pf::AffineTransform ellipseArcAxisScale(double w, double h)
{
    pf::AffineTransform scale;
    if (w > h)
        scale.scaleXBy(1, h / w);
    else if (h > 0)
        scale.scaleXBy(w / h, 1);
    return scale;
}

bool ellipseArcIsDegenerate(double w, double h)
{
    return !(w > 0) || !(h > 0);
}

bool ellipseArcUndoIsReplaying(const pf::UndoManager* manager)
{
    return manager && (manager->isUndoing() || manager->isRedoing());
}

struct EllipseArcAngles {
    double start;
    double end;
    bool clockwise;
};

// The angles carried through a = offset ± a (negated by a mirror, which also turns the
// direction). Both are brought into [0, 360), except that a whole ellipse stays whole: its
// end is put one turn from its start rather than onto it.
EllipseArcAngles ellipseArcMappedAngles(const EllipseArcAngles& angles, double offset, bool mirror)
{
    const bool whole = std::abs(ellipseArcSweep(angles.start, angles.end, angles.clockwise)) >= 360;
    EllipseArcAngles mapped;
    mapped.clockwise = mirror ? !angles.clockwise : angles.clockwise;
    mapped.start = KRVNormalizeAngle(mirror ? offset - angles.start : offset + angles.start);
    mapped.end = KRVNormalizeAngle(mirror ? offset - angles.end : offset + angles.end);
    if (whole)
        mapped.end = mapped.start + (mapped.clockwise ? -360 : 360);
    return mapped;
}

} // namespace

KRVEllipseArc::KRVEllipseArc() = default;

KRVEllipseArc::~KRVEllipseArc() = default;

QStringList KRVEllipseArc::classHierarchyForCoder() const
{
    QStringList hierarchy = KRVCircle::classHierarchyForCoder();
    hierarchy.prepend(className());
    return hierarchy;
}

std::shared_ptr<KRVShape> KRVEllipseArc::makeShapeOfSameClass() const
{
    return std::make_shared<KRVEllipseArc>();
}

bool KRVEllipseArc::anglesAreSet() const
{
    return m_startAngle != angleNotSet && m_endAngle != angleNotSet;
}

void KRVEllipseArc::refreshAfterArcChange()
{
    clearCacheValue();
    if (ellipseArcUndoIsReplaying(undoManager())) {
        makeRealBounds();
        didChangeBounds();
    }
}

// The paths are dropped on every change, not only through the bounds: an undone angle would
// otherwise draw the arc it replaced.
void KRVEllipseArc::setStartAngle(double degrees)
{
    if (!std::isfinite(degrees)) {
        qWarning("KRVEllipseArc::setStartAngle: angle not finite, ignoring call");
        return;
    }
    if (degrees != m_startAngle)
        registerUndo([old = m_startAngle](KRVShape& shape) {
            static_cast<KRVEllipseArc&>(shape).setStartAngle(old);
        });
    m_startAngle = degrees;
    refreshAfterArcChange();
}

void KRVEllipseArc::setEndAngle(double degrees)
{
    if (!std::isfinite(degrees)) {
        qWarning("KRVEllipseArc::setEndAngle: angle not finite, ignoring call");
        return;
    }
    if (degrees != m_endAngle)
        registerUndo([old = m_endAngle](KRVShape& shape) {
            static_cast<KRVEllipseArc&>(shape).setEndAngle(old);
        });
    m_endAngle = degrees;
    refreshAfterArcChange();
}

void KRVEllipseArc::setClockwise(bool clockwise)
{
    if (clockwise != m_clockwise)
        registerUndo([old = m_clockwise](KRVShape& shape) {
            static_cast<KRVEllipseArc&>(shape).setClockwise(old);
        });
    m_clockwise = clockwise;
    refreshAfterArcChange();
}

// Measured from the start the way the arc runs, so that angles outside [0, 360) and a whole
// turn answer as they are drawn.
bool KRVEllipseArc::sweepContainsAngle(double degrees) const
{
    if (!anglesAreSet())
        return true;
    const double sweep = std::abs(ellipseArcSweep(m_startAngle, m_endAngle, m_clockwise));
    if (sweep >= 360)
        return true;
    const double offset =
        KRVNormalizeAngle(m_clockwise ? m_startAngle - degrees : degrees - m_startAngle);
    return offset <= sweep;
}

pf::BezierPath KRVEllipseArc::localArcPath(bool sector) const
{
    pf::BezierPath path;
    if (sector)
        path.moveToPoint(QPointF(0, 0));
    path.appendBezierPathWithArcWithCenter(QPointF(0, 0), radius(), m_startAngle, m_endAngle,
                                           m_clockwise);
    if (sector)
        path.lineToPoint(QPointF(0, 0));
    return path;
}

pf::BezierPath KRVEllipseArc::strokePath()
{
    if (m_strokePath)
        return *m_strokePath;
    if (!anglesAreSet()) {
        pf::BezierPath oval = pf::BezierPath::bezierPathWithOvalInRect(KRVQRectF(localRectangle()));
        oval.transformUsingAffineTransform(regularTransform());
        oval.setFlatness(KRVDefaultsFlatness());
        return oval;
    }
    pf::BezierPath path = localArcPath(false);
    path.transformUsingAffineTransform(regularTransformAdvance());
    path.setFlatness(KRVDefaultsFlatness());
    m_strokePath = path;
    return path;
}

std::optional<pf::BezierPath> KRVEllipseArc::fillPath()
{
    if (!anglesAreSet())
        return std::nullopt;
    if (!m_fillPath) {
        pf::BezierPath path = localArcPath(true);
        path.transformUsingAffineTransform(regularTransformAdvance());
        path.setFlatness(KRVDefaultsFlatness());
        m_fillPath = path;
    }
    return m_fillPath;
}

pf::BezierPath KRVEllipseArc::glPath()
{
    const double r = radius();
    const QPointF origin(0, 0);
    const QPointF s = KRVQPointF(KRVPointAtDistanceAndAngle(r, m_startAngle, KRVMakePoint(0, 0)));
    const QPointF e = KRVQPointF(KRVPointAtDistanceAndAngle(r, m_endAngle, KRVMakePoint(0, 0)));
    pf::BezierPath path;
    path.moveToPoint(origin);
    path.curveToPoint(s, origin, s);
    path.appendBezierPathWithArcWithCenter(origin, r, m_startAngle, m_endAngle, m_clockwise);
    path.curveToPoint(origin, e, origin);
    path.closePath();
    path.transformUsingAffineTransform(regularTransformAdvance());
    return path;
}

double KRVEllipseArc::areaOfShape() const
{
    if (!anglesAreSet())
        return 0;
    pf::BezierPath path = localArcPath(true);
    path.transformUsingAffineTransform(ellipseArcAxisScale(rectWidth(), rectHeight()));
    const std::shared_ptr<KRVVertexes> vertexes =
        KRVConversionToVertexesWithFlatness(path, ellipseArcMeasureFlatness);
    return vertexes ? vertexes->areaOfVertexes() : 0;
}

double KRVEllipseArc::lengthOfShape() const
{
    if (!anglesAreSet())
        return KRVCircle::lengthOfShape();
    pf::BezierPath path = localArcPath(false);
    path.transformUsingAffineTransform(ellipseArcAxisScale(rectWidth(), rectHeight()));
    const std::shared_ptr<KRVVertexes> vertexes =
        KRVConversionToVertexesWithFlatness(path, ellipseArcMeasureFlatness);
    return vertexes ? vertexes->lengthOfVertexes() : 0;
}

void KRVEllipseArc::clearCacheValue()
{
    m_fillPath.reset();
    m_strokePath.reset();
    m_fillCGPath.reset();
    KRVCircle::clearCacheValue();
}

void KRVEllipseArc::drawInView(const KRVDrawingOptions& options, float ratio)
{
    if (!visible() || drawTinyInView(options, ratio))
        return;
    drawOutlinesInView(options, ratio, fillPath(), strokePath());
}

// Measured in the frame where the ellipse is a circle of `radius`, as the circle does; an
// ellipse flattened onto a line is hit on its drawn arc.
bool KRVEllipseArc::isUnderPoint(KRVPoint point, double range)
{
    if (!anglesAreSet())
        return false;
    if (ellipseArcIsDegenerate(rectWidth(), rectHeight()))
        return isUnderPointOnPath(point, strokePath(), range);
    const KRVPoint q = KRVTransformPoint(invertTransformAdvance(), point);
    if (!(std::abs(radius() - std::hypot(q.x, q.y)) <= range))
        return false;
    return sweepContainsAngle(KRVAngleOfLine(KRVMakePoint(0, 0), q));
}

// The box of the drawn arc, with touching edges meeting as for every model rect (a flat
// arc's box has no height).
bool KRVEllipseArc::isElementOverRect(KRVRect rect)
{
    return KRVRectsOverlapOrTouch(KRVRectFromQRectF(strokePath().bounds()), rect);
}

unsigned long KRVEllipseArc::snappedPointAtRectParameter(KRVRect rect, double& parameter)
{
    const KRVPoint centre =
        KRVMakePoint(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
    const KRVPoint q = KRVTransformPoint(invertTransformAdvance(), centre);
    if (!sweepContainsAngle(KRVAngleOfLine(KRVMakePoint(0, 0), q)))
        return KRVNotFound;
    return KRVCircle::snappedPointAtRectParameter(rect, parameter);
}

// The circle's snapping; its nearest point on the outline is only offered where the arc is.
bool KRVEllipseArc::snappedPointAtRect(KRVRect rect, quint64 snapMask, KRVSnapReceiver& mark)
{
    if (snapMask & KRVSnapMaskHighlight) {
        const KRVPoint centre =
            KRVMakePoint(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
        const KRVPoint q = KRVTransformPoint(invertTransformAdvance(), centre);
        if (!sweepContainsAngle(KRVAngleOfLine(KRVMakePoint(0, 0), q)))
            snapMask &= ~KRVSnapMaskHighlight;
    }
    return KRVCircle::snappedPointAtRect(rect, snapMask, mark);
}

KRVPoint KRVEllipseArc::surfaceSnappedPoint(const KRVSnappedShape&) const
{
    return KRVNoPoint;
}

// The undo puts back the geometry, angles and direction as they were, as the rectangle does:
// a flattening transform has no inverse.
//
// A mirror swaps points 0 and 2 to keep the corners clockwise, which turns the frame over: the
// angles are mirrored (360 − a) and the direction inverted, so the arc stays on the mirrored
// part of the ellipse. The rebuild may then take another edge as the width axis; the angles
// follow by the quarter turns between the frames (one fewer after a mirror, whose swap turns
// the frame by a further quarter).
void KRVEllipseArc::transformate(const pf::AffineTransform& transform, unsigned long)
{
    registerGeometryRestore();
    const CornerTransform result = transformCorners(transform);
    int quarterTurns = result.quarterTurns;
    if (result.mirrored)
        quarterTurns = quarterTurns == 0 ? 3 : quarterTurns - 1;
    if (anglesAreSet()) {
        const EllipseArcAngles mapped = ellipseArcMappedAngles(
            {m_startAngle, m_endAngle, m_clockwise},
            (result.mirrored ? 360.0 : 0.0) + 90.0 * quarterTurns, result.mirrored);
        m_startAngle = mapped.start;
        m_endAngle = mapped.end;
        m_clockwise = mapped.clockwise;
    } else if (result.mirrored) {
        m_clockwise = !m_clockwise;
    }
    clearCacheValue();
    clearCacheTransform();
    makeRealBounds();
    didChangeBounds();
}

KRVShape::GeometryRestore KRVEllipseArc::geometryRestore() const
{
    return [rectangle = rectangle(), angle = rotationAngle(), points = p(), start = m_startAngle,
            end = m_endAngle, clockwise = m_clockwise](KRVShape& shape) {
        static_cast<KRVEllipseArc&>(shape).restoreArcGeometry(rectangle, angle, points, start, end,
                                                              clockwise);
    };
}

void KRVEllipseArc::restoreArcGeometry(const KRVRect& rectangle, double angle,
                                       const KRVFourPoints& points, double startAngle,
                                       double endAngle, bool clockwise)
{
    registerGeometryRestore();
    m_startAngle = startAngle;
    m_endAngle = endAngle;
    m_clockwise = clockwise;
    const pf::UndoRegistrationPause pause(undoManager());
    restoreGeometry(rectangle, angle, points);
}

// The rectangle's drag, with the angles and direction set in every pass from those at the
// start: when the moved corner crosses the side through the fixed corner along the height
// (width turned over) the arc is mirrored about the height axis (180 − a), across the side
// along the width about the width axis (360 − a), across both it is turned half way round;
// a mirror inverts the direction. Dragging back restores the angles exactly.
void KRVEllipseArc::resizeByMouseDragged(const pf::Event& event, unsigned long nob,
                                         KRVDrawingView& view)
{
    if (nob < KRVNobMinXMaxY || nob > KRVNobMidXMinY || !anglesAreSet()) {
        KRVCircle::resizeByMouseDragged(event, nob, view);
        return;
    }
    const EllipseArcAngles start{m_startAngle, m_endAngle, m_clockwise};
    const KRVFourPoints& c = p();
    // The corner code and the two sides through the fixed corner, along the height (a → b)
    // and along the width (c → d).
    int code = 1;
    KRVPoint a = c[0], b = c[1], cc = c[3], d = c[0];
    switch (nob) {
    case KRVNobMinXMinY:
    case KRVNobMinXMidY:
    case KRVNobMidXMinY:
        code = -2, a = c[2], b = c[3], cc = c[1], d = c[2];
        break;
    case KRVNobMinXMaxY:
        code = -1, a = c[2], b = c[3], cc = c[3], d = c[0];
        break;
    case KRVNobMaxXMinY:
        code = 2, a = c[0], b = c[1], cc = c[1], d = c[2];
        break;
    default: // the handles that move p2's side
        break;
    }
    resizeRectangleByMouse(nob, view, [&, a, b, cc, d, code, start](KRVPoint, KRVPoint moved) {
        int state = code;
        if (KRVOrientationOfPoints(moved, a, b) == 1)
            state = -code;
        if (KRVOrientationOfPoints(moved, cc, d) == 1)
            state = (state == 1 || state == -1) ? 2 * state : state / 2;
        EllipseArcAngles angles = start;
        const int turn = state * code;
        if (state == code)
            angles = start;
        else if (turn == -1 || turn == -4)
            angles = ellipseArcMappedAngles(start, 180, true);
        else if (turn == 2)
            angles = ellipseArcMappedAngles(start, 360, true);
        else
            angles = ellipseArcMappedAngles(start, 180, false);
        setStartAngle(angles.start);
        setEndAngle(angles.end);
        setClockwise(angles.clockwise);
    });
}

QStringList KRVEllipseArc::keysForStoreProperties()
{
    return {QStringLiteral("rectangleValue"), QStringLiteral("rotationAngleValue"),
            QStringLiteral("clockwiseValue"), QStringLiteral("startAngle"),
            QStringLiteral("endAngle")};
}

QStringList KRVEllipseArc::keysForCopyProperties()
{
    return {QStringLiteral("rectangleValue"), QStringLiteral("rotationAngle"),
            QStringLiteral("clockwiseValue"), QStringLiteral("startAngle"),
            QStringLiteral("endAngle")};
}

QStringList KRVEllipseArc::keysForEditProperties()
{
    return {QStringLiteral("rectWidth"),     QStringLiteral("rectHeight"),
            QStringLiteral("rotationAngle"), QStringLiteral("startAngle"),
            QStringLiteral("endAngle"),      QStringLiteral("clockwise")};
}

std::shared_ptr<KRVShape> KRVEllipseArc::copy() const
{
    std::shared_ptr<KRVShape> shape = KRVCircle::copy();
    auto* arc = dynamic_cast<KRVEllipseArc*>(shape.get());
    if (!arc)
        return shape;
    arc->applyProperties(KRVEllipseArc::keysForCopyProperties(), *this);
    // Whole, as the rectangle's copy keeps it: the list's text has six decimals.
    arc->storeGeometry(rectangle(), rotationAngle());
    arc->makeRealBounds();
    return shape;
}

// The angles and the direction follow the rectangle's keys; an archive without them (the
// form of before) reads angles 0 and counter-clockwise, and an angle that is no finite
// number reads as 0.
void KRVEllipseArc::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    KRVCircle::encodeWithCoder(coder);
    coder.encodeDouble(m_startAngle, ellipseArcStartCodingKey);
    coder.encodeDouble(m_endAngle, ellipseArcEndCodingKey);
    coder.encodeBool(m_clockwise, ellipseArcClockwiseCodingKey);
}

void KRVEllipseArc::initWithCoder(pf::KeyedUnarchiver& coder)
{
    KRVCircle::initWithCoder(coder);
    const auto angle = [&coder](const QString& key) {
        if (!coder.containsValueForKey(key))
            return 0.0;
        const double value = coder.decodeDouble(key);
        return std::isfinite(value) ? value : 0.0;
    };
    m_startAngle = angle(ellipseArcStartCodingKey);
    m_endAngle = angle(ellipseArcEndCodingKey);
    m_clockwise = coder.containsValueForKey(ellipseArcClockwiseCodingKey) &&
                  coder.decodeBool(ellipseArcClockwiseCodingKey);
    clearCacheValue();
}

const pf::PropertyTable& KRVEllipseArc::staticPropertyTable()
{
    static const pf::PropertyTable table =
        withScriptingProperties(
            pf::PropertyTableOf<KRVEllipseArc>(KRVCircle::staticPropertyTable()))
            .property("startAngle", &KRVEllipseArc::startAngle, &KRVEllipseArc::setStartAngle)
            .property("endAngle", &KRVEllipseArc::endAngle, &KRVEllipseArc::setEndAngle)
            .property("clockwise", &KRVEllipseArc::clockwise, &KRVEllipseArc::setClockwise)
            .property("clockwiseValue", &KRVEllipseArc::clockwiseValue,
                      &KRVEllipseArc::setClockwiseValue);
    return table;
}
