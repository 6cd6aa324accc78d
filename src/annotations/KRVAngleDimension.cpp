/*
 * Holds an angle dimension as a centre, a radius, a start angle and a swept angle, and derives the
 * arc's ends, the text frame, the handles, snapping and hit tests from those four values. Drawing
 * goes through the attached style, which receives the values and hands back paths; without a style
 * there are no paths and no text. After a change of geometry the text rectangle's cache is
 * cleared, then makeRealBounds() and didChangeBounds() run. The setters do this themselves only
 * during a replay; a drag does it in its own callback. Moves and transforms register a restore of
 * the geometry before they touch it.
 */
#include "annotations/KRVAngleDimension.h"

#include "annotations/KRVDimensionKinds.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVCircleGeometry.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTextForms.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "resources/KRVKeyedValues.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVSnapKinds.h"
#include "shapes/KRVSnapReceiver.h"
#include "shapes/KRVSnappedShape.h"

namespace {

// encodeWithCoder writes under these names and initWithCoder asks for the same ones, so a changed
// string would no longer find the values in documents already stored.
const QString angleRadiusKey = QStringLiteral("aDim_radius");
const QString angleStartAngleKey = QStringLiteral("aDim_startAngle");
const QString angleAngleKey = QStringLiteral("aDim_angle");
const QString angleCenterKey = QStringLiteral("aDim_centerPoint");

} // namespace

KRVAngleDimension::KRVAngleDimension()
{
    // The style sets the default flatness on the arc when it builds it and then keeps the path, so
    // a later change of the default has to reach this shape.
    observeDefaultFlatness();
}

// Lets a replayed setter bring the shape up to date, since no drag or other caller is there to do
// it. Outside a replay it returns at once, and whoever called the setter must refresh.
void KRVAngleDimension::refreshIfReplayingGeometry()
{
    if (!KRVDimensionIsReplaying(*this))
        return;
    // The text's place in its frame depends on the radius too.
    clearCacheStringRect();
    // The bounds are made anew before the change is announced, so that a listener finds the new
    // geometry.
    makeRealBounds();
    didChangeBounds();
}

// The inverse calls this same setter with the old point, so running it registers the opposite
// change in turn. An equal point registers nothing but is still stored and still refreshes during
// a replay.
void KRVAngleDimension::setCenterOPoint(KRVPoint point)
{
    const KRVPoint old = m_centerPoint;
    if (!KRVEqualPoints(old, point))
        registerUndo([old](KRVShape& shape) {
            static_cast<KRVAngleDimension&>(shape).setCenterOPoint(old);
        });
    m_centerPoint = point;
    refreshIfReplayingGeometry();
}

void KRVAngleDimension::setRadius(double radius)
{
    const double old = m_radius;
    if (!(old == radius))
        registerUndo(
            [old](KRVShape& shape) { static_cast<KRVAngleDimension&>(shape).setRadius(old); });
    m_radius = radius;
    refreshIfReplayingGeometry();
}

void KRVAngleDimension::setStartAngle(double degrees)
{
    const double old = m_startAngle;
    if (!(old == degrees))
        registerUndo(
            [old](KRVShape& shape) { static_cast<KRVAngleDimension&>(shape).setStartAngle(old); });
    m_startAngle = degrees;
    refreshIfReplayingGeometry();
}

void KRVAngleDimension::setAngle(double degrees)
{
    const double old = m_angle;
    if (!(old == degrees))
        registerUndo(
            [old](KRVShape& shape) { static_cast<KRVAngleDimension&>(shape).setAngle(old); });
    m_angle = degrees;
    refreshIfReplayingGeometry();
}

QString KRVAngleDimension::centerPointValue() const
{
    return KRVStringFromPoint(m_centerPoint);
}

void KRVAngleDimension::setCenterPointValue(const QString& text)
{
    setCenterOPoint(KRVPointFromString(text));
}

// Worked out at each call, so a new centre, radius or start angle moves it without further steps.
// With centre (0, 0), radius 100 and start angle 0 it is (100, 0).
KRVPoint KRVAngleDimension::startArcPoint() const
{
    return KRVPointAtDistanceAndAngle(m_radius, m_startAngle, m_centerPoint);
}

KRVPoint KRVAngleDimension::endArcPoint() const
{
    // The sum may pass a full turn: 350 + 30 = 380 is the same direction as 20.
    return KRVPointAtDistanceAndAngle(m_radius, m_startAngle + m_angle, m_centerPoint);
}

// The style returns the path it has kept, if there is one, and then ignores these arguments; new
// values show only once that path has been dropped.
std::optional<pf::BezierPath> KRVAngleDimension::dimensionPath()
{
    const auto style = angleStyle();
    return style ? style->dimensionPathFromCenter(m_centerPoint, m_radius, m_startAngle, m_angle)
                 : std::nullopt;
}

std::optional<pf::BezierPath> KRVAngleDimension::supportPaths()
{
    const auto style = angleStyle();
    return style ? style->supportPathsFromCenter(m_centerPoint, m_radius, m_startAngle, m_angle)
                 : std::nullopt;
}

std::optional<pf::BezierPath> KRVAngleDimension::support1Path()
{
    const auto style = angleStyle();
    return style ? style->support1PathFromCenter(m_centerPoint, m_radius, m_startAngle, m_angle)
                 : std::nullopt;
}

std::optional<pf::BezierPath> KRVAngleDimension::support2Path()
{
    const auto style = angleStyle();
    return style ? style->support2PathFromCenter(m_centerPoint, m_radius, m_startAngle, m_angle)
                 : std::nullopt;
}

std::optional<pf::BezierPath> KRVAngleDimension::arrow1pathWithCode(int& code, double scaleFactor)
{
    const auto style = angleStyle();
    if (!style || shapeCondition() != KRVShapeConditionNormal) {
        code = 0;
        return std::nullopt;
    }
    // The code is set before the path is asked for, so the caller has it even when the style's
    // arrow position is 0 and no path comes back.
    KRVDimensionStyle::arrowFillDrawStyle(code, style->arrow1StyleCode());
    return style->arrow1BezierPathFromCenter(m_centerPoint, m_radius, m_startAngle, m_angle,
                                             scaleFactor);
}

std::optional<pf::BezierPath> KRVAngleDimension::arrow2pathWithCode(int& code, double scaleFactor)
{
    const auto style = angleStyle();
    if (!style || shapeCondition() != KRVShapeConditionNormal) {
        code = 0;
        return std::nullopt;
    }
    KRVDimensionStyle::arrowFillDrawStyle(code, style->arrow2StyleCode());
    return style->arrow2BezierPathFromCenter(m_centerPoint, m_radius, m_startAngle, m_angle,
                                             scaleFactor);
}

// The text comes from the stored sweep, not from the arc's end points, so whatever alters m_angle
// by a rounding error can alter the digits shown.
QString KRVAngleDimension::dimensionString() const
{
    const auto style = angleStyle();
    return style ? style->stringForValue(m_angle) : QString();
}

// Arrangements count along rows of three: 1, 4 and 7 give column 0, 2, 5 and 8 give column 1, and
// 3, 6 and 9 give column 2.
int KRVAngleDimension::textColumn() const
{
    // The remainder keeps the dividend's sign: arrangement 0 gives -1, the start column.
    const int k = (stringArrangement() - 1) % 3;
    return k < 0 ? 2 : k;
}

// For a start angle of 30 and a sweep of 60 the text hangs on direction 90 in column 0, 60 in
// column 1 and 30 in column 2.
double KRVAngleDimension::textAnchorDirection() const
{
    switch (textColumn()) {
    case 0:
        return KRVNormalizeAngle(m_startAngle + m_angle);
    case 1:
        return KRVNormalizeAngle(m_startAngle + m_angle * 0.5);
    default:
        return KRVNormalizeAngle(m_startAngle);
    }
}

bool KRVAngleDimension::isTextInUpperHalf() const
{
    const double onSheet = directionOnSheet(textAnchorDirection());
    // The range is half open: exactly 0 counts as upper and exactly 180 as lower, so opposite
    // directions never fall in the same half.
    return 0 <= onSheet && onSheet < 180;
}

void KRVAngleDimension::transformPoint(NSPoint& point, double& angle) const
{
    if (!isFollowingLine()) {
        point = KRVPointToNSPoint(numOrigin());
        angle = stringAngle();
        return;
    }
    // In the upper half a direction of 60 gives a frame angle of -30, whose y axis points along
    // 60, out to the arc. In the lower half a direction of 240 also gives -30, but there the y
    // axis points away from the arc, which is why drawPointFromDistance takes the radius as
    // negative.
    const double l = textAnchorDirection();
    angle = isTextInUpperHalf() ? l - 90 : l - 270;
    point = KRVPointToNSPoint(m_centerPoint);
}

// Gives the text's corner in the frame set by transformPoint, whose origin is the centre. The row
// comes from `arrange` but the column from stringArrangement(), so the caller should pass the
// dimension's own arrangement. The distance is not used, as an angle has none.
NSPoint KRVAngleDimension::drawPointFromDistance(double, KRVSize size, int arrange)
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    // Without a section the factor is 0 and the gaps round the text vanish, while its size still
    // counts.
    const double factor = section ? section->scaleFactor() : 0.0;
    const double sw = strSpaceWidth() * factor;
    const double sh = strSpaceHeight() * factor;
    const bool upper = isTextInUpperHalf();
    const double q = upper ? m_radius : -m_radius;
    NSPoint at{};
    // The end and start columns put the text beyond that end of the arc, outside the sweep. In the
    // upper half the arc runs from right to left, so text 20 wide with a gap of 5 starts at -25
    // for the end and at 5 for the start; in the lower half the sides are exchanged.
    switch (textColumn()) {
    case 1:
        at.x = -size.width / 2;
        break;
    case 0:
        at.x = upper ? -(sw + size.width) : sw;
        break;
    default:
        at.x = upper ? sw : -(sw + size.width);
        break;
    }
    // Rows are below, on or above the arc as read on the sheet. In the upper half, with radius
    // 100, height 10 and gap 2, arrangement 1 gives 88, 4 gives 95 and 7 gives 102.
    if (arrange <= 3)
        at.y = q - (sh + size.height);
    else if (arrange >= 7)
        at.y = q + sh;
    else
        at.y = q - size.height / 2;
    return at;
}

void KRVAngleDimension::drawHandlesWithReal(double side)
{
    if (shapeCondition() == KRVShapeConditionEditing)
        return;
    KRVHandleColor().setFill();
    KRVFillDimensionHandles({m_centerPoint, startArcPoint(), endArcPoint()}, side);
    // Following text is placed by the arc, so its origin cannot be dragged and gets no handle;
    // nobAtInnerPoint leaves it out by the same test.
    if (!isFollowingLine())
        KRVFillDimensionHandles({numOrigin()}, side);
}

// The start point is tested first, so it wins where both ends lie in the square, as with a sweep
// of 0. The centre has a handle drawn but answers to no number here.
unsigned long KRVAngleDimension::nobAtInnerPoint(KRVPoint point, double side)
{
    const KRVRect square = KRVSquareRectAroundPoint(point, side);
    if (KRVPointInRect(startArcPoint(), square))
        return 1;
    if (KRVPointInRect(endArcPoint(), square))
        return 3;
    if (isFollowingLine())
        return KRVNobNone;
    return KRVPointInRect(numOrigin(), square) ? 11 : KRVNobNone;
}

QList<NSRect> KRVAngleDimension::addCursorRectWithReal(double side)
{
    return KRVDimensionCursorRects(*this, {startArcPoint(), endArcPoint()}, side);
}

void KRVAngleDimension::resizeByMouseDragged(const pf::Event&, unsigned long nob,
                                             KRVDrawingView& view)
{
    if (nob == KRVNobNone)
        return;
    KRVTrackDimensionHandle(*this, view, [this, nob](KRVPoint s, const pf::Event&) {
        // Just the distance from the centre counts, not the direction of the pointer: with the
        // centre at (0, 0), dragging either end to (30, 40) sets the radius to 50 and leaves both
        // angles alone.
        if (nob == 1 || nob == 3)
            setRadius(KRVDistanceBetweenPoints(m_centerPoint, s));
        else if (nob == 11)
            setNumOrigin(s);
        // The setters skip their refresh outside a replay, so each step of the drag does it here;
        // the text rectangle depends on the radius and on the text origin.
        clearCacheStringRect();
        makeRealBounds();
        didChangeBounds();
    });
}

bool KRVAngleDimension::snappedPointAtRect(KRVRect rect, quint64 snapMask, KRVSnapReceiver& mark)
{
    if (ignoreSnap())
        return false;
    // Points come before lines, and the first hit ends the search, so a corner is preferred to a
    // support line passing through it.
    if ((snapMask & KRVSnapMaskCorner) &&
        KRVSnapDimensionPoints({m_centerPoint, startArcPoint(), endArcPoint()}, rect, mark))
        return true;
    const auto style = angleStyle();
    if (!style || !(snapMask & KRVSnapMaskHighlight) ||
        !(mark.highlightType() & KRVDimensionHighlightsLines))
        return false;
    KRVPoint q[4];
    const unsigned long drawn =
        style->supportPointsFromCenter(m_centerPoint, m_radius, m_startAngle, m_angle, q);
    if ((drawn & 1) && KRVSnapDimensionSegment(*this, q[0], q[1], rect, mark))
        return true;
    return (drawn & 2) && KRVSnapDimensionSegment(*this, q[2], q[3], rect, mark);
}

KRVPoint KRVAngleDimension::surfaceSnappedPoint(const KRVSnappedShape& record) const
{
    return record.p[3];
}

// The arc is tested first, then the support lines if the style draws some, then the text's
// rectangle. The arrowheads are not tested on their own.
bool KRVAngleDimension::isElementOverRect(KRVRect rect)
{
    if (KRVArcIntersectsRect(0, static_cast<float>(m_startAngle),
                             static_cast<float>(KRVNormalizeAngle(m_startAngle + m_angle)),
                             m_radius, m_centerPoint, rect))
        return true;
    if (const std::optional<pf::BezierPath> path = supportPaths())
        if (isElementOverRectOnPath(rect, *path))
            return true;
    return isStringRectOverRect(rect);
}

void KRVAngleDimension::makeRealBounds()
{
    // Loaded before the base's step runs, so that whatever it reads from the points is the current
    // geometry.
    setP({m_centerPoint, startArcPoint(), endArcPoint(), m_centerPoint});
    KRVDimension::makeRealBounds();
}

void KRVAngleDimension::moveBySize(KRVSize delta)
{
    // Taken before the centre moves; the base moves the text origin and the base points and
    // refreshes.
    registerUndo(geometryRestore());
    // Must follow the registration above, which would otherwise be lost; while it lasts, the
    // base's move adds no second inverse for the same step.
    const pf::UndoRegistrationPause pause(undoManager());
    m_centerPoint.x += delta.width;
    m_centerPoint.y += delta.height;
    KRVDimension::moveBySize(delta);
}

// The values are captured by copy, so the function can outlive the present state. It writes the
// fields directly, past the setters, and so registers nothing and refreshes nothing; the cast
// requires that it is run on an angle dimension.
KRVDimension::KindValuesRestore KRVAngleDimension::kindValuesRestore() const
{
    return [centre = m_centerPoint, radius = m_radius, start = m_startAngle,
            angle = m_angle](KRVDimension& dimension) {
        auto& restored = static_cast<KRVAngleDimension&>(dimension);
        restored.m_centerPoint = centre;
        restored.m_radius = radius;
        restored.m_startAngle = start;
        restored.m_angle = angle;
    };
}

// Loads centre, start and end into the base points, maps them, and reads the four values back from
// where they landed.
void KRVAngleDimension::transformate(const pf::AffineTransform& transform, unsigned long mode)
{
    registerGeometryRestore();
    // Kept because m_radius is overwritten before the style is scaled by the ratio of the two.
    const double oldRadius = m_radius;
    // Saved before the next lines overwrite the points, and handed to mapCarriedPoints once the
    // new geometry has been read back.
    const KRVFourPoints carried = p();
    setPAt0(m_centerPoint);
    setPAt1(startArcPoint());
    setPAt2(endArcPoint());
    // A wide sweep may count as clockwise from the start, so it is the change across the transform
    // that tells of a mirror, not the value itself.
    const bool clockwise = isClockWise();
    usingTransformToP(transform);
    // A mirror turns the arc: its ends change roles so that it still runs counter-clockwise.
    if (isClockWise() != clockwise)
        swapAt(1, 2);
    KRVDimension::transformate(transform, mode);
    m_centerPoint = pAt0();
    m_startAngle = KRVNormalizeAngle(KRVAngleOfLine(pAt0(), pAt1()));
    // A turn or a mirror moves the arc's ends but opens it no wider: measured again from them,
    // the value would take the arithmetic's crumbs, and a value on a rounding step would show
    // another last digit after a turn and its opposite.
    if (mode != KRVTransformModeRotation && mode != KRVTransformModeMirroring)
        m_angle = KRVNormalizeAngle(KRVAngleOfLine(pAt0(), pAt2()) - m_startAngle);
    // The start arm alone gives the radius. Stretched to twice its height, an arc of radius 100
    // with start 0 and sweep 45 keeps radius 100, while its sweep becomes about 63.4.
    m_radius = KRVDistanceBetweenPoints(pAt0(), pAt1());
    mapCarriedPoints(carried, transform);
    KRVScaleDimensionStyle(angleStyle().get(), m_radius, oldRadius, mode);
    clearCacheValue();
    // The value shown may have changed: its text is measured again, as Undo and Redo measure
    // it.
    clearCacheStringSize();
    clearCacheStringRect();
    makeRealBounds();
    didChangeBounds();
}

// These are names from staticPropertyTable(); the centre travels as text through centerPointValue.
QStringList KRVAngleDimension::keysForStoreProperties()
{
    return {QStringLiteral("radius"), QStringLiteral("startAngle"), QStringLiteral("angle"),
            QStringLiteral("centerPointValue")};
}

QStringList KRVAngleDimension::keysForCopyProperties()
{
    return keysForStoreProperties();
}

QStringList KRVAngleDimension::keysForEditProperties()
{
    return editKeysAroundOwn({QStringLiteral("radius"), QStringLiteral("startAngle"),
                              QStringLiteral("angle"), QStringLiteral("centerPointValue")});
}

std::shared_ptr<KRVShape> KRVAngleDimension::copy() const
{
    std::shared_ptr<KRVShape> shape = KRVDimension::copy();
    if (const auto made = std::dynamic_pointer_cast<KRVAngleDimension>(shape)) {
        // Written to the fields and not through the setters, so that the new shape registers no
        // undo steps. The bounds follow last, since they are made from these values.
        made->m_centerPoint = m_centerPoint;
        made->m_radius = m_radius;
        made->m_startAngle = m_startAngle;
        made->m_angle = m_angle;
        made->makeRealBounds();
    }
    return shape;
}

void KRVAngleDimension::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    KRVDimension::encodeWithCoder(coder);
    coder.encodeDouble(m_radius, angleRadiusKey);
    coder.encodeDouble(m_startAngle, angleStartAngleKey);
    coder.encodeDouble(m_angle, angleAngleKey);
    coder.encodeObject(centerPointValue(), angleCenterKey);
}

void KRVAngleDimension::initWithCoder(pf::KeyedUnarchiver& coder)
{
    KRVDimension::initWithCoder(coder);
    KRVDecodeNeededKeys(coder, *this,
                        {angleRadiusKey, angleStartAngleKey, angleAngleKey, angleCenterKey});
    m_radius = KRVDecodeDimensionDouble(coder, angleRadiusKey);
    m_startAngle = KRVDecodeDimensionDouble(coder, angleStartAngleKey);
    m_angle = KRVDecodeDimensionDouble(coder, angleAngleKey);
    m_centerPoint =
        KRVDecodePointText(coder, angleCenterKey, QStringLiteral("the centre of a dimension"))
            .value_or(KRVPoint{});
    // Has to wait until the four values are read, as the arc's ends are worked out from them.
    makeRealBounds();
}

const pf::PropertyTable& KRVAngleDimension::staticPropertyTable()
{
    using D = KRVAngleDimension;
    // Built once, on the first call, on top of the base's table. The entries name the undoable
    // setters, so a value set by key registers its inverse as a direct call does.
    static const pf::PropertyTable table =
        withScriptingProperties(pf::PropertyTableOf<D>(KRVDimension::staticPropertyTable()))
            .property("centerOPoint", &D::centerOPoint, &D::setCenterOPoint)
            .property("radius", &D::radius, &D::setRadius)
            .property("startAngle", &D::startAngle, &D::setStartAngle)
            .property("angle", &D::angle, &D::setAngle)
            .property("centerPointValue", &D::centerPointValue, &D::setCenterPointValue);
    return table;
}
