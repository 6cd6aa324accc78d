/*
 * Keeps a radius dimension as centre, length and angle, and derives the rest from these three. The
 * style turns them into the line, the arrowhead and the text; without one there is no path and the
 * text is empty. Handles, snapping and bounds work from the centre, the arc point and the text
 * origin. A drag goes through the setters, then drops the cached text rectangle and makes the
 * bounds again.
 */
#include "annotations/KRVRadiusDimension.h"

#include "annotations/KRVDimensionKinds.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/UndoManager.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVSnapKinds.h"
#include "shapes/KRVSnapReceiver.h"
#include "shapes/KRVSnappedShape.h"

KRVRadiusDimension::KRVRadiusDimension() = default;

const KRVCircleDimension::CodingKeys& KRVRadiusDimension::codingKeys() const
{
    // Static, because callers get a reference that must outlive the call.
    static const CodingKeys keys{QStringLiteral("rDim_radius"), QStringLiteral("rDim_angle"),
                                 QStringLiteral("rDim_centerPoint")};
    return keys;
}

void KRVRadiusDimension::setCenterOPoint(KRVPoint point)
{
    // The old centre is captured by value before it is overwritten. Undo calls this same setter,
    // which registers the redo in turn.
    registerUndo([old = m_centerPoint](KRVShape& shape) {
        static_cast<KRVRadiusDimension&>(shape).setCenterOPoint(old);
    });
    m_centerPoint = point;
    // After the assignment, so that a refresh works from the new centre.
    refreshIfReplayingGeometry();
}

KRVPoint KRVRadiusDimension::arcPoint() const
{
    // Worked out on each call rather than stored, so it cannot fall out of step with the centre,
    // length or angle.
    return KRVPointAtDistanceAndAngle(m_length, m_angle, m_centerPoint);
}

double KRVRadiusDimension::distance() const
{
    const auto style = radiusStyle();
    if (!style)
        return m_length;
    KRVPoint q[2];
    // The style decides where the drawn line starts and ends, so this length can differ from the
    // radius.
    style->dimensionPointsFromCenter(m_centerPoint, m_length, m_angle, q);
    return KRVDistanceBetweenPoints(q[0], q[1]);
}

std::optional<pf::BezierPath> KRVRadiusDimension::dimensionPath()
{
    const auto style = radiusStyle();
    return style ? style->dimensionPathFromCenter(m_centerPoint, m_length, m_angle) : std::nullopt;
}

std::optional<pf::BezierPath> KRVRadiusDimension::arrow1pathWithCode(int& code, double scaleFactor)
{
    const auto style = radiusStyle();
    if (!style || shapeCondition() != KRVShapeConditionNormal) {
        code = 0;
        return std::nullopt;
    }
    KRVDimensionStyle::arrowFillDrawStyle(code, style->arrow1StyleCode());
    return style->arrow1BezierPathFromCenter(m_centerPoint, m_length, m_angle, scaleFactor);
}

QString KRVRadiusDimension::dimensionString() const
{
    const auto style = radiusStyle();
    // The text states the radius itself, not the drawn length that distance() returns.
    return style ? style->stringForValue(m_length) : QString();
}

void KRVRadiusDimension::transformPoint(NSPoint& point, double& angle) const
{
    if (!isFollowingLine()) {
        point = KRVPointToNSPoint(numOrigin());
        angle = stringAngle();
        return;
    }
    // The test uses the direction on the sheet, but the half turn is added to the dimension's own
    // angle: an angle of 30 that lies at 120 on the sheet gives 210. Exactly 90 is not turned,
    // exactly 270 is. The sum is not brought back below 360.
    if (const double onSheet = directionOnSheet(m_angle); 90 < onSheet && onSheet <= 270) {
        angle = m_angle + 180;
        point = KRVPointToNSPoint(arcPoint());
        return;
    }
    angle = m_angle;
    // Preset so that without a style the text starts at the centre.
    KRVPoint q[2] = {m_centerPoint, arcPoint()};
    if (const auto style = radiusStyle())
        style->dimensionPointsFromCenter(m_centerPoint, m_length, m_angle, q);
    point = KRVPointToNSPoint(q[0]);
}

void KRVRadiusDimension::drawHandlesWithReal(double side)
{
    if (shapeCondition() == KRVShapeConditionEditing)
        return;
    KRVHandleColor().setFill();
    KRVFillDimensionHandles({m_centerPoint, arcPoint()}, side);
    if (!isFollowingLine())
        KRVFillDimensionHandles({numOrigin()}, side);
}

unsigned long KRVRadiusDimension::nobAtInnerPoint(KRVPoint point, double side)
{
    const KRVRect square = KRVSquareRectAroundPoint(point, side);
    // Tested first, so the arc point wins where the text origin lies in the same square. The
    // centre is drawn as a handle but answers to no nob here.
    if (KRVPointInRect(arcPoint(), square))
        return 1;
    if (isFollowingLine())
        return KRVNobNone;
    return KRVPointInRect(numOrigin(), square) ? 11 : KRVNobNone;
}

QList<NSRect> KRVRadiusDimension::addCursorRectWithReal(double side)
{
    return KRVDimensionCursorRects(*this, {arcPoint()}, side);
}

void KRVRadiusDimension::resizeByMouseDragged(const pf::Event&, unsigned long nob,
                                              KRVDrawingView& view)
{
    if (nob == KRVNobNone)
        return;
    const KRVSnapMark* mark = view.snapMark();
    KRVTrackDimensionHandle(*this, view,
                            [this, nob, mark, &view](KRVPoint s, const pf::Event& event) {
                                if (nob == 11) {
                                    setNumOrigin(s);
                                } else if (nob == 1) {
                                    // The pointer is moved onto the angle step before the angle is
                                    // measured from it, and only when the view has a snap mark.
                                    if (event.isShiftDown() && mark)
                                        s = view.snapOnAngle(m_centerPoint, s);
                                    // Only the direction of the pointer counts; its distance from
                                    // the centre leaves the radius alone.
                                    setAngle(KRVAngleOfLine(m_centerPoint, s));
                                }
                                // The text can move with the line, so its cached rectangle is
                                // dropped before the bounds are made.
                                clearCacheStringRect();
                                makeRealBounds();
                                didChangeBounds();
                            });
}

bool KRVRadiusDimension::snappedPointAtRect(KRVRect rect, quint64 snapMask, KRVSnapReceiver& mark)
{
    if (ignoreSnap())
        return false;
    // Points come before the line: a hit on the centre or the arc point ends the search, even
    // where the line would match too.
    if ((snapMask & KRVSnapMaskCorner) &&
        KRVSnapDimensionPoints({m_centerPoint, arcPoint()}, rect, mark))
        return true;
    const auto style = radiusStyle();
    // The line needs both the highlight bit in the mask and a receiver whose highlight type
    // includes lines. The segment offered is the one the style draws, not the one from centre to
    // arc point.
    if (!style || !(snapMask & KRVSnapMaskHighlight) ||
        !(mark.highlightType() & KRVDimensionHighlightsLines))
        return false;
    KRVPoint q[2];
    style->dimensionPointsFromCenter(m_centerPoint, m_length, m_angle, q);
    return KRVSnapDimensionSegment(*this, q[0], q[1], rect, mark);
}

void KRVRadiusDimension::makeRealBounds()
{
    // Loaded again on each call, so the base points follow the centre, radius, angle and text
    // origin.
    setP({m_centerPoint, arcPoint(), numOrigin(), m_centerPoint});
    KRVDimension::makeRealBounds();
}

void KRVRadiusDimension::transformate(const pf::AffineTransform& transform, unsigned long mode)
{
    // The temporary shared pointer lives until the call returns, which keeps the raw style pointer
    // valid; it is null when there is no style.
    transformateAroundCentre(transform, mode, 1, radiusStyle().get());
}

QStringList KRVRadiusDimension::keysForStoreProperties()
{
    // Stored under centerPointValue, whose setter writes the centre without registering an undo;
    // the copy keys use centerOPoint, whose setter registers one. The names must match those in
    // the property table.
    return {QStringLiteral("centerPointValue"), QStringLiteral("radius"), QStringLiteral("angle")};
}

QStringList KRVRadiusDimension::keysForCopyProperties()
{
    return {QStringLiteral("centerOPoint"), QStringLiteral("radius"), QStringLiteral("angle")};
}

QStringList KRVRadiusDimension::keysForEditProperties()
{
    // The centre is left out of this kind's own edit keys.
    return editKeysAroundOwn({QStringLiteral("radius"), QStringLiteral("angle")});
}

const pf::PropertyTable& KRVRadiusDimension::staticPropertyTable()
{
    using D = KRVRadiusDimension;
    // Built once, on the first call, on top of KRVDimension's table. The chain starts from a
    // temporary and passes references along, so it must stay one expression with the
    // initialisation of the table.
    static const pf::PropertyTable table =
        withScriptingProperties(pf::PropertyTableOf<D>(KRVDimension::staticPropertyTable()))
            .property("centerOPoint", &D::centerOPoint, &D::setCenterOPoint)
            .property("radius", &D::radius, &D::setRadius)
            .property("angle", &D::angle, &D::setAngle)
            .property("centerPointValue", &D::centerPointValue, &D::setCenterPointValue);
    return table;
}
