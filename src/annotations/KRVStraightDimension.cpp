#include "annotations/KRVStraightDimension.h"

#include "annotations/KRVDimensionKinds.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "resources/KRVKeyedValues.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVSnapKinds.h"
#include "shapes/KRVSnapReceiver.h"
#include "shapes/KRVSnappedShape.h"

#include <cmath>

namespace {

const QString straightDistanceKey = QStringLiteral("sDim_distance");
const QString straightAngleKey = QStringLiteral("sDim_angle");
const QString straightSquareKey = QStringLiteral("sDim_square");

} // namespace

KRVStraightDimension::KRVStraightDimension() = default;

KRVPoint KRVStraightDimension::point3() const
{
    return KRVPointAtDistanceAndAngle(m_distance, m_angle, pAt2());
}

void KRVStraightDimension::refreshIfReplayingGeometry()
{
    if (!KRVDimensionIsReplaying(*this))
        return;
    clearCacheStringRect();
    makeRealBounds();
    didChangeBounds();
}

void KRVStraightDimension::setPointWithUndo(int index, KRVPoint point)
{
    KRVFourPoints points = p();
    const KRVPoint old = points[static_cast<size_t>(index)];
    if (!KRVEqualPoints(old, point))
        registerUndo([index, old](KRVShape& shape) {
            static_cast<KRVStraightDimension&>(shape).setPointWithUndo(index, old);
        });
    points[static_cast<size_t>(index)] = point;
    setP(points);
    refreshIfReplayingGeometry();
}

void KRVStraightDimension::setPoint0(KRVPoint point)
{
    setPointWithUndo(0, point);
}

void KRVStraightDimension::setPoint1(KRVPoint point)
{
    setPointWithUndo(1, point);
}

void KRVStraightDimension::setPoint2(KRVPoint point)
{
    setPointWithUndo(2, point);
}

void KRVStraightDimension::setDistance(double distance)
{
    const double old = m_distance;
    if (!(old == distance))
        registerUndo(
            [old](KRVShape& shape) { static_cast<KRVStraightDimension&>(shape).setDistance(old); });
    m_distance = distance;
    refreshIfReplayingGeometry();
}

void KRVStraightDimension::setAngle(double degrees)
{
    const double old = m_angle;
    if (!(old == degrees))
        registerUndo(
            [old](KRVShape& shape) { static_cast<KRVStraightDimension&>(shape).setAngle(old); });
    m_angle = degrees;
    refreshIfReplayingGeometry();
}

bool KRVStraightDimension::setDistanceAboutAnchor(double distance, DistanceAnchor anchor)
{
    if (!std::isfinite(distance) || distance < 0)
        return false;
    const double change = distance - m_distance;
    // How far the start and the end of the stretch move along the direction.
    const double startShift = anchor == DistanceAnchor::Start    ? 0.0
                              : anchor == DistanceAnchor::Middle ? -change / 2
                                                                 : -change;
    const double endShift = startShift + change;
    const auto along = [this](KRVPoint point, double shift) {
        if (shift == 0)
            return point;
        KRVPoint moved = KRVPointAtDistanceAndAngle(shift, m_angle, point);
        moved.z = point.z;
        return moved;
    };
    setPoint0(along(pAt0(), startShift));
    setPoint2(along(pAt2(), startShift));
    setPoint1(along(pAt1(), endShift));
    setDistance(distance);
    return true;
}

void KRVStraightDimension::setSquare(double degrees)
{
    const double old = m_square;
    if (!(old == degrees))
        registerUndo(
            [old](KRVShape& shape) { static_cast<KRVStraightDimension&>(shape).setSquare(old); });
    m_square = degrees;
    refreshIfReplayingGeometry();
}

std::optional<pf::BezierPath> KRVStraightDimension::dimensionPath()
{
    const auto style = straightStyle();
    return style ? style->dimensionPathFromPoints(p(), m_distance, m_angle) : std::nullopt;
}

std::optional<pf::BezierPath> KRVStraightDimension::supportPaths()
{
    const auto style = straightStyle();
    return style ? style->supportPathsFromPoints(p(), m_distance, m_angle) : std::nullopt;
}

std::optional<pf::BezierPath> KRVStraightDimension::support1Path()
{
    const auto style = straightStyle();
    return style ? style->support1PathFromPoints(p(), m_distance, m_angle) : std::nullopt;
}

std::optional<pf::BezierPath> KRVStraightDimension::support2Path()
{
    const auto style = straightStyle();
    return style ? style->support2PathFromPoints(p(), m_distance, m_angle) : std::nullopt;
}

std::optional<pf::BezierPath> KRVStraightDimension::arrow1pathWithCode(int& code,
                                                                       double scaleFactor)
{
    const auto style = straightStyle();
    if (!style)
        return std::nullopt;
    KRVDimensionStyle::arrowFillDrawStyle(code, style->arrow1StyleCode());
    return style->arrow1BezierPathFromPoints(p(), m_distance, m_angle, scaleFactor);
}

std::optional<pf::BezierPath> KRVStraightDimension::arrow2pathWithCode(int& code,
                                                                       double scaleFactor)
{
    const auto style = straightStyle();
    if (!style)
        return std::nullopt;
    KRVDimensionStyle::arrowFillDrawStyle(code, style->arrow2StyleCode());
    return style->arrow2BezierPathFromPoints(p(), m_distance, m_angle, scaleFactor);
}

QString KRVStraightDimension::dimensionString() const
{
    const auto style = straightStyle();
    return style ? style->stringForValue(m_distance) : QString();
}

void KRVStraightDimension::transformPoint(NSPoint& point, double& angle) const
{
    if (!isFollowingLine()) {
        point = KRVPointToNSPoint(numOrigin());
        angle = stringAngle();
        return;
    }
    // 90.5 and 270.5, not 90 and 270: a line just past upright keeps its text unturned.
    const double onSheet = directionOnSheet(m_angle);
    if (90.5 < onSheet && onSheet <= 270.5) {
        angle = m_angle + 180;
        point = KRVPointToNSPoint(point3());
    } else {
        angle = m_angle + 360;
        point = KRVPointToNSPoint(pAt2());
    }
}

void KRVStraightDimension::makeRealBounds()
{
    KRVDimension::makeRealBounds();
    KRVRect bounds = realBounds();
    if (KRVEqualRects(bounds, KRVRect{})) {
        const KRVPoint measured[2] = {pAt0(), pAt1()};
        bounds = KRVBoundsOfPoints(measured, 2);
    } else {
        bounds = KRVUnionRectAndPoint(KRVUnionRectAndPoint(bounds, pAt0()), pAt1());
    }
    bounds.origin.z = 0;
    setRealBounds(bounds);
}

void KRVStraightDimension::drawHandlesWithReal(double side)
{
    if (shapeCondition() != KRVShapeConditionEditing) {
        KRVHandleColor().setFill();
        KRVFillDimensionHandles({pAt0(), pAt1(), pAt2(), point3()}, side);
    }
    if (!isFollowingLine())
        KRVFillDimensionHandles({numOrigin()}, side);
}

unsigned long KRVStraightDimension::nobAtInnerPoint(KRVPoint point, double side)
{
    const KRVRect square = KRVSquareRectAroundPoint(point, side);
    const KRVPoint handles[4] = {pAt0(), pAt1(), pAt2(), point3()};
    for (unsigned long i = 0; i < 4; ++i)
        if (KRVPointInRect(handles[i], square))
            return i + 1;
    if (isFollowingLine())
        return KRVNobNone;
    return KRVPointInRect(numOrigin(), square) ? 11 : KRVNobNone;
}

QList<NSRect> KRVStraightDimension::addCursorRectWithReal(double side)
{
    if (isFollowingLine())
        return KRVDimensionCursorRects(*this, {pAt0(), pAt1(), pAt2(), point3()}, side);
    return KRVDimensionCursorRects(*this, {pAt0(), pAt1(), pAt2(), point3(), numOrigin()}, side);
}

// Every value is read afresh at each use, so that a setter's effect is seen by the next step
// (the swaps rely on it).
void KRVStraightDimension::resizeByMouseDragged(const pf::Event&, unsigned long nob,
                                                KRVDrawingView& view)
{
    unsigned long n = nob;
    // Point 0 slides along the dimension line's direction; point 3 stays.
    const auto point0Rule = [this, &n](KRVPoint s) {
        const double e = KRVDistanceFromPointToLine(s, pAt1(), point3());
        const KRVPoint q = KRVPointAtDistanceAndAngle(e, m_angle + 180, point3());
        setDistance(e);
        setPoint0(s);
        n = 1;
        setPoint2(q);
    };
    // Point 1 moves; point 2 stays and point 3 follows the distance.
    const auto point1Rule = [this, &n](KRVPoint s) {
        const double e = KRVDistanceFromPointToLine(s, pAt2(), pAt0());
        setDistance(e);
        n = 2;
        setPoint1(s);
    };
    KRVTrackDimensionHandle(*this, view, [&](KRVPoint s, const pf::Event&) {
        switch (n) {
        case 1:
            if (KRVOrientationOfPoints(s, pAt1(), point3()) == 1) {
                // Past support line 1: the ends change roles.
                const KRVPoint p1 = pAt1();
                const KRVPoint p3 = point3();
                setPoint0(p1);
                setPoint2(p3);
                point1Rule(s);
            } else {
                point0Rule(s);
            }
            break;
        case 2:
            if (KRVOrientationOfPoints(s, pAt2(), pAt0()) == 1) {
                const double e = KRVDistanceFromPointToLine(s, pAt0(), pAt2());
                setDistance(e);
                setPoint2(KRVPointAtDistanceAndAngle(e, KRVNormalizeAngle(m_angle + 180), pAt2()));
                setPoint1(pAt0());
                point0Rule(s);
            } else {
                point1Rule(s);
            }
            break;
        case 3:
        case 4: {
            if (KRVOrientationOfPoints(pAt0(), pAt1(), s) == 1) {
                const KRVPoint p0 = pAt0();
                const KRVPoint p1 = pAt1();
                setPoint0(p1);
                setPoint1(p0);
                setAngle(KRVNormalizeAngle(m_angle + 180));
                n = n == 3 ? 4 : 3;
            }
            const KRVPoint q = KRVPointAtDistanceAndAngle(m_distance, m_angle, pAt0());
            const double e = KRVDistanceFromPointToLine(s, q, pAt0());
            setPoint2(KRVPointAtDistanceAndAngle(e, m_angle - 90, pAt0()));
            break;
        }
        case 11:
            setNumOrigin(s);
            break;
        default:
            break;
        }
        clearCacheStringSize();
        clearCacheStringRect();
        makeRealBounds();
        didChangeBounds();
    });
}

bool KRVStraightDimension::snappedPointAtRect(KRVRect rect, quint64 snapMask, KRVSnapReceiver& mark)
{
    if (ignoreSnap())
        return false;
    if ((snapMask & KRVSnapMaskCorner) &&
        KRVSnapDimensionPoints({pAt0(), pAt1(), pAt2(), point3()}, rect, mark))
        return true;
    const auto style = straightStyle();
    if (!style || !(snapMask & KRVSnapMaskHighlight) ||
        !(mark.highlightType() & KRVDimensionHighlightsLines))
        return false;
    KRVPoint ends[2];
    style->dimensionPointsFromPoints(p(), ends, m_distance, m_angle);
    if (KRVSnapDimensionSegment(*this, ends[0], ends[1], rect, mark))
        return true;
    KRVPoint q[4];
    const unsigned long drawn = style->supportPointsFromPoints(p(), q, m_distance, m_angle);
    if ((drawn & 1) && KRVSnapDimensionSegment(*this, q[0], q[1], rect, mark))
        return true;
    return (drawn & 2) && KRVSnapDimensionSegment(*this, q[2], q[3], rect, mark);
}

KRVPoint KRVStraightDimension::surfaceSnappedPoint(const KRVSnappedShape& record) const
{
    return record.p[3];
}

void KRVStraightDimension::restoreGeometry(const KRVFourPoints& points, double distance)
{
    registerUndo([now = p(), d = m_distance](KRVShape& shape) {
        static_cast<KRVStraightDimension&>(shape).restoreGeometry(now, d);
    });
    setP(points);
    m_distance = distance;
    clearCacheValue();
    clearCacheStringRect();
    makeRealBounds();
    didChangeBounds();
}

// The undo is registered only when something moved and puts back the very points.
long KRVStraightDimension::moveElementBySize(KRVSize delta, KRVRect rect)
{
    if (KRVContainsRect(rect, realBounds())) {
        moveBySize(delta);
        return KRVMoveElementWhole;
    }
    KRVFourPoints points = p();
    points[3] = point3();
    bool moved = false;
    for (KRVPoint& point : points) {
        if (KRVPointInRect(point, rect)) {
            point.x += delta.width;
            point.y += delta.height;
            moved = true;
        }
    }
    if (!moved)
        return KRVMoveElementNone;
    registerUndo([old = p(), d = m_distance](KRVShape& shape) {
        static_cast<KRVStraightDimension&>(shape).restoreGeometry(old, d);
    });
    setP(points);
    m_distance = KRVDistanceBetweenPoints(points[2], points[3]);
    clearCacheValue();
    clearCacheStringRect();
    makeRealBounds();
    didChangeBounds();
    return KRVMoveElementPart;
}

KRVDimension::KindValuesRestore KRVStraightDimension::kindValuesRestore() const
{
    return [distance = m_distance, angle = m_angle](KRVDimension& dimension) {
        auto& restored = static_cast<KRVStraightDimension&>(dimension);
        restored.m_distance = distance;
        restored.m_angle = angle;
    };
}

void KRVStraightDimension::transformate(const pf::AffineTransform& transform, unsigned long mode)
{
    registerGeometryRestore();
    const double oldDistance = m_distance;
    const KRVFourPoints carried = p();
    setPAt3(point3());
    usingTransformToP(transform);
    // A mirror reverses the turn of the points: the ends change roles, so that they turn as
    // they did. A turn never exchanges them, whichever way the points turn (a dimension read
    // or made by a script may have them counter-clockwise, or in one line).
    if (transform.determinant() < 0) {
        swapAt(0, 1);
        swapAt(2, 3);
    }
    KRVDimension::transformate(transform, mode);
    m_angle = KRVAngleOfLine(pAt2(), pAt3());
    m_distance = KRVDistanceBetweenPoints(pAt2(), pAt3());
    // Point 3 is only worked in: the one the shape carried is mapped like the others.
    KRVFourPoints points = p();
    points[3] = KRVTransformPoint(transform, carried[3]);
    setP(points);
    KRVScaleDimensionStyle(straightStyle().get(), m_distance, oldDistance, mode);
    clearCacheValue();
    // The value shown may have changed: its text is measured again, as Undo and Redo measure
    // it.
    clearCacheStringSize();
    clearCacheStringRect();
    makeRealBounds();
    didChangeBounds();
}

QStringList KRVStraightDimension::keysForStoreProperties()
{
    return {QStringLiteral("pointsValue"), QStringLiteral("distance"), QStringLiteral("angle"),
            QStringLiteral("square")};
}

QStringList KRVStraightDimension::keysForCopyProperties()
{
    return {QStringLiteral("points"), QStringLiteral("distance"), QStringLiteral("angle"),
            QStringLiteral("square")};
}

QStringList KRVStraightDimension::keysForEditProperties()
{
    return editKeysAroundOwn({QStringLiteral("distance"), QStringLiteral("angle")});
}

std::shared_ptr<KRVShape> KRVStraightDimension::copy() const
{
    std::shared_ptr<KRVShape> shape = KRVDimension::copy();
    if (const auto made = std::dynamic_pointer_cast<KRVStraightDimension>(shape)) {
        made->setP(p());
        made->m_distance = m_distance;
        made->m_angle = m_angle;
        made->m_square = m_square;
        made->makeRealBounds();
    }
    return shape;
}

void KRVStraightDimension::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    KRVDimension::encodeWithCoder(coder);
    coder.encodeDouble(m_distance, straightDistanceKey);
    coder.encodeDouble(m_angle, straightAngleKey);
    coder.encodeDouble(m_square, straightSquareKey);
}

void KRVStraightDimension::initWithCoder(pf::KeyedUnarchiver& coder)
{
    KRVDimension::initWithCoder(coder);
    KRVDecodeNeededKeys(coder, *this, {straightDistanceKey, straightAngleKey, straightSquareKey});
    m_distance = KRVDecodeDimensionDouble(coder, straightDistanceKey);
    m_angle = KRVDecodeDimensionDouble(coder, straightAngleKey);
    m_square = KRVDecodeDimensionDouble(coder, straightSquareKey);
    makeRealBounds();
}

const pf::PropertyTable& KRVStraightDimension::staticPropertyTable()
{
    using D = KRVStraightDimension;
    static const pf::PropertyTable table =
        withScriptingProperties(pf::PropertyTableOf<D>(KRVDimension::staticPropertyTable()))
            .property("distance", &D::distance, &D::setDistance)
            .property("angle", &D::angle, &D::setAngle)
            .property("square", &D::square, &D::setSquare);
    return table;
}
