/*
 * Draws, hit-tests, drags and snaps the diameter line of a circle, all derived from three stored
 * values: centre, angle and diameter. The two ends are computed on demand, half the diameter from
 * the centre along the angle and opposite to it, so they cannot drift apart. Line and arrowhead
 * shapes come from the style, while undo of angle and length, moving and the transform's
 * arithmetic come from the base class. Outside a replay the setters do not refresh, so code that
 * calls them has to clear the text rectangle and remake the bounds, as the drag does.
 */
#include "annotations/KRVDiameterDimension.h"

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

KRVDiameterDimension::KRVDiameterDimension() = default;

const KRVCircleDimension::CodingKeys& KRVDiameterDimension::codingKeys() const
{
    // Static because a reference is returned and the base class reads it while encoding and
    // decoding.
    static const CodingKeys keys{QStringLiteral("dDim_diameter"), QStringLiteral("dDim_angle"),
                                 QStringLiteral("dDim_centerPoint")};
    return keys;
}

void KRVDiameterDimension::setCenterOPoint(KRVPoint point)
{
    const KRVPoint old = m_centerPoint;
    // The inverse calls this setter again, so that undo registers its own redo.
    if (!KRVEqualPoints(old, point))
        registerUndo([old](KRVShape& shape) {
            static_cast<KRVDiameterDimension&>(shape).setCenterOPoint(old);
        });
    m_centerPoint = point;
    refreshIfReplayingGeometry();
}

KRVPoint KRVDiameterDimension::firstArcPoint() const
{
    // The stored length is the whole diameter, so with centre (0, 0), length 10 and angle 0 this
    // end is (5, 0) and the opposite one (-5, 0).
    return KRVPointAtDistanceAndAngle(m_length / 2, m_angle, m_centerPoint);
}

KRVPoint KRVDiameterDimension::secondArcPoint() const
{
    return KRVPointAtDistanceAndAngle(m_length / 2, m_angle + 180, m_centerPoint);
}

std::optional<pf::BezierPath> KRVDiameterDimension::dimensionPath()
{
    const auto style = diameterStyle();
    return style ? style->dimensionPathFromCenter(m_centerPoint, m_length, m_angle) : std::nullopt;
}

std::optional<pf::BezierPath> KRVDiameterDimension::arrow1pathWithCode(int& code,
                                                                       double scaleFactor)
{
    const auto style = diameterStyle();
    if (!style || shapeCondition() != KRVShapeConditionNormal) {
        // The caller's code is reset along with the missing path, so that no earlier fill code
        // lingers.
        code = 0;
        return std::nullopt;
    }
    KRVDimensionStyle::arrowFillDrawStyle(code, style->arrow1StyleCode());
    return style->arrow1BezierPathFromCenter(m_centerPoint, m_length, m_angle, scaleFactor);
}

std::optional<pf::BezierPath> KRVDiameterDimension::arrow2pathWithCode(int& code,
                                                                       double scaleFactor)
{
    const auto style = diameterStyle();
    if (!style || shapeCondition() != KRVShapeConditionNormal) {
        code = 0;
        return std::nullopt;
    }
    KRVDimensionStyle::arrowFillDrawStyle(code, style->arrow2StyleCode());
    return style->arrow2BezierPathFromCenter(m_centerPoint, m_length, m_angle, scaleFactor);
}

QString KRVDiameterDimension::dimensionString() const
{
    const auto style = diameterStyle();
    return style ? style->stringForValue(m_length) : QString();
}

void KRVDiameterDimension::transformPoint(NSPoint& point, double& angle) const
{
    if (!isFollowingLine()) {
        point = KRVPointToNSPoint(numOrigin());
        angle = stringAngle();
        return;
    }
    // The test uses the direction on the sheet, but the angle returned stays in the shape's own
    // terms. Where both agree, 120 gives 300 starting at A; 90 stays 90 starting at B, and 270
    // gives 450, which is not normalized.
    if (const double onSheet = directionOnSheet(m_angle); 90 < onSheet && onSheet <= 270) {
        angle = m_angle + 180;
        point = KRVPointToNSPoint(firstArcPoint());
    } else {
        angle = m_angle;
        point = KRVPointToNSPoint(secondArcPoint());
    }
}

void KRVDiameterDimension::drawHandlesWithReal(double side)
{
    if (shapeCondition() == KRVShapeConditionEditing)
        return;
    KRVHandleColor().setFill();
    KRVFillDimensionHandles({firstArcPoint(), secondArcPoint()}, side);
    if (!isFollowingLine())
        KRVFillDimensionHandles({numOrigin()}, side);
}

unsigned long KRVDiameterDimension::nobAtInnerPoint(KRVPoint point, double side)
{
    // The square lies around the pointer, not around the handles. The order decides overlaps: with
    // diameter 0 both ends coincide and the first one wins.
    const KRVRect square = KRVSquareRectAroundPoint(point, side);
    if (KRVPointInRect(firstArcPoint(), square))
        return 1;
    if (KRVPointInRect(secondArcPoint(), square))
        return 2;
    // A following text has no origin of its own to grab, which matches the handles drawn.
    if (isFollowingLine())
        return KRVNobNone;
    return KRVPointInRect(numOrigin(), square) ? 11 : KRVNobNone;
}

QList<NSRect> KRVDiameterDimension::addCursorRectWithReal(double side)
{
    return KRVDimensionCursorRects(*this, {firstArcPoint(), secondArcPoint()}, side);
}

void KRVDiameterDimension::resizeByMouseDragged(const pf::Event&, unsigned long nob,
                                                KRVDrawingView& view)
{
    if (nob == KRVNobNone)
        return;
    // Dragging turns the line or places the text but never changes the diameter, whatever the
    // pointer's distance from the centre.
    KRVTrackDimensionHandle(*this, view, [this, nob](KRVPoint s, const pf::Event&) {
        if (nob == 11)
            setNumOrigin(s);
        else if (nob == 1)
            setAngle(KRVAngleOfLine(m_centerPoint, s));
        else if (nob == 2)
            setAngle(KRVNormalizeAngle(KRVAngleOfLine(m_centerPoint, s) + 180));
        // setAngle refreshes only during undo or redo, so the drag does it at each step.
        clearCacheStringRect();
        makeRealBounds();
        didChangeBounds();
    });
}

bool KRVDiameterDimension::snappedPointAtRect(KRVRect rect, quint64 snapMask, KRVSnapReceiver& mark)
{
    if (ignoreSnap())
        return false;
    // The ends are tried before the line, so an end within the rectangle wins over a point along
    // it.
    if ((snapMask & KRVSnapMaskCorner) &&
        KRVSnapDimensionPoints({firstArcPoint(), secondArcPoint()}, rect, mark))
        return true;
    const auto style = diameterStyle();
    // The line is offered only if the mask asks for highlights and the receiver accepts lines.
    if (!style || !(snapMask & KRVSnapMaskHighlight) ||
        !(mark.highlightType() & KRVDimensionHighlightsLines))
        return false;
    KRVPoint q[2];
    style->dimensionPointsFromCenter(m_centerPoint, m_length, m_angle, q);
    return KRVSnapDimensionSegment(*this, q[0], q[1], rect, mark);
}

void KRVDiameterDimension::makeRealBounds()
{
    // The first three points stand in the order transformateAroundCentre loads them: centre, first
    // end, text origin.
    setP({m_centerPoint, firstArcPoint(), numOrigin(), m_centerPoint});
    KRVDimension::makeRealBounds();
}

void KRVDiameterDimension::transformate(const pf::AffineTransform& transform, unsigned long mode)
{
    // The 2 says that the length spans two radii: diameter 10 maps a point 5 from the centre, and
    // if a scaling moves it to 15, the new diameter is 30. The style may be null; its temporary
    // owner lives until the call returns.
    transformateAroundCentre(transform, mode, 2, diameterStyle().get());
}

QStringList KRVDiameterDimension::keysForStoreProperties()
{
    // Storing takes the centre as text, while the copy list below takes it as a point.
    return {QStringLiteral("centerPointValue"), QStringLiteral("diameter"),
            QStringLiteral("angle")};
}

QStringList KRVDiameterDimension::keysForCopyProperties()
{
    return {QStringLiteral("centerOPoint"), QStringLiteral("diameter"), QStringLiteral("angle")};
}

QStringList KRVDiameterDimension::keysForEditProperties()
{
    return editKeysAroundOwn({QStringLiteral("diameter"), QStringLiteral("angle")});
}

const pf::PropertyTable& KRVDiameterDimension::staticPropertyTable()
{
    using D = KRVDiameterDimension;
    // The centre has two entries that behave differently: centerOPoint registers an undo,
    // centerPointValue writes the point directly and registers none.
    static const pf::PropertyTable table =
        withScriptingProperties(pf::PropertyTableOf<D>(KRVDimension::staticPropertyTable()))
            .property("centerOPoint", &D::centerOPoint, &D::setCenterOPoint)
            .property("diameter", &D::diameter, &D::setDiameter)
            .property("angle", &D::angle, &D::setAngle)
            .property("centerPointValue", &D::centerPointValue, &D::setCenterPointValue);
    return table;
}
