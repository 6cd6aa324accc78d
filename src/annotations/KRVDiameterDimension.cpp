#include "annotations/KRVDiameterDimension.h"

#include "annotations/KRVDimensionKinds.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVSinglePrecision.h"
#include "geometry/KRVTextForms.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "resources/KRVKeyedValues.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVSnapKinds.h"
#include "shapes/KRVSnapReceiver.h"
#include "shapes/KRVSnappedShape.h"

namespace {

const QString diameterDiameterKey = QStringLiteral("dDim_diameter");
const QString diameterAngleKey = QStringLiteral("dDim_angle");
const QString diameterCenterKey = QStringLiteral("dDim_centerPoint");

} // namespace

KRVDiameterDimension::KRVDiameterDimension() = default;

void KRVDiameterDimension::refreshIfReplayingGeometry()
{
    if (!KRVDimensionIsReplaying(*this))
        return;
    clearCacheStringRect();
    makeRealBounds();
    didChangeBounds();
}

void KRVDiameterDimension::setCenterOPoint(KRVPoint point)
{
    const KRVPoint old = m_centerPoint;
    if (!KRVEqualPoints(old, point))
        registerUndo([old](KRVShape& shape) {
            static_cast<KRVDiameterDimension&>(shape).setCenterOPoint(old);
        });
    m_centerPoint = point;
    refreshIfReplayingGeometry();
}

void KRVDiameterDimension::setDiameter(double diameter)
{
    const double old = m_diameter;
    if (!(old == diameter))
        registerUndo(
            [old](KRVShape& shape) { static_cast<KRVDiameterDimension&>(shape).setDiameter(old); });
    m_diameter = diameter;
    refreshIfReplayingGeometry();
}

void KRVDiameterDimension::setAngle(double degrees)
{
    const double old = m_angle;
    if (!(old == degrees))
        registerUndo(
            [old](KRVShape& shape) { static_cast<KRVDiameterDimension&>(shape).setAngle(old); });
    m_angle = degrees;
    refreshIfReplayingGeometry();
}

QString KRVDiameterDimension::centerPointValue() const
{
    return KRVStringFromPoint(m_centerPoint);
}

void KRVDiameterDimension::setCenterPointValue(const QString& text)
{
    m_centerPoint = KRVPointFromString(text);
}

KRVPoint KRVDiameterDimension::firstArcPoint() const
{
    return KRVPointAtDistanceAndAngle(m_diameter / 2, m_angle, m_centerPoint);
}

KRVPoint KRVDiameterDimension::secondArcPoint() const
{
    return KRVPointAtDistanceAndAngle(m_diameter / 2, m_angle + 180, m_centerPoint);
}

std::optional<pf::BezierPath> KRVDiameterDimension::dimensionPath()
{
    const auto style = diameterStyle();
    return style ? style->dimensionPathFromCenter(m_centerPoint, m_diameter, m_angle)
                 : std::nullopt;
}

std::optional<pf::BezierPath> KRVDiameterDimension::arrow1pathWithCode(int& code,
                                                                       double scaleFactor)
{
    const auto style = diameterStyle();
    if (!style || shapeCondition() != KRVShapeConditionNormal) {
        code = 0;
        return std::nullopt;
    }
    KRVDimensionStyle::arrowFillDrawStyle(code, style->arrow1StyleCode());
    return style->arrow1BezierPathFromCenter(m_centerPoint, m_diameter, m_angle, scaleFactor);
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
    return style->arrow2BezierPathFromCenter(m_centerPoint, m_diameter, m_angle, scaleFactor);
}

QString KRVDiameterDimension::dimensionString() const
{
    const auto style = diameterStyle();
    return style ? style->stringForValue(m_diameter) : QString();
}

void KRVDiameterDimension::transformPoint(NSPoint& point, double& angle) const
{
    if (!isFollowingLine()) {
        point = KRVPointToNSPoint(numOrigin());
        angle = stringAngle();
        return;
    }
    if (90 < m_angle && m_angle <= 270) {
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
    const KRVRect square = KRVSquareRectAroundPoint(point, side);
    if (KRVPointInRect(firstArcPoint(), square))
        return 1;
    if (KRVPointInRect(secondArcPoint(), square))
        return 2;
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
    KRVTrackDimensionHandle(*this, view, [this, nob](KRVPoint s, const pf::Event&) {
        if (nob == 11)
            setNumOrigin(s);
        else if (nob == 1)
            setAngle(KRVAngleOfLine(m_centerPoint, s));
        else if (nob == 2)
            setAngle(KRVNormalizeAngle(KRVAngleOfLine(m_centerPoint, s) + 180));
        clearCacheStringRect();
        makeRealBounds();
        didChangeBounds();
    });
}

bool KRVDiameterDimension::snappedPointAtRect(KRVRect rect, quint64 snapMask, KRVSnapReceiver& mark)
{
    if (ignoreSnap())
        return false;
    if ((snapMask & KRVSnapMaskCorner) &&
        KRVSnapDimensionPoints({firstArcPoint(), secondArcPoint()}, rect, mark))
        return true;
    const auto style = diameterStyle();
    if (!style || !(snapMask & KRVSnapMaskHighlight) ||
        !(mark.highlightType() & KRVDimensionHighlightsLines))
        return false;
    KRVPoint q[2];
    style->dimensionPointsFromCenter(m_centerPoint, m_diameter, m_angle, q);
    return KRVSnapDimensionSegment(*this, q[0], q[1], rect, mark);
}

KRVPoint KRVDiameterDimension::surfaceSnappedPoint(const KRVSnappedShape& record) const
{
    return record.p[3];
}

void KRVDiameterDimension::moveBySize(KRVSize delta)
{
    m_centerPoint.x += delta.width;
    m_centerPoint.y += delta.height;
    KRVDimension::moveBySize(delta);
}

void KRVDiameterDimension::transformate(const pf::AffineTransform& transform, unsigned long mode)
{
    if (shapeCondition() == KRVShapeConditionNormal)
        KRVRegisterInverseTransform(*this, transform, mode);
    const double oldDiameter = m_diameter;
    setPAt0(m_centerPoint);
    setPAt1(firstArcPoint());
    setPAt2(numOrigin());
    usingTransformToP(transform);
    const double a1 = KRVAngleOfLine(pAt0(), pAt1());
    // A free text turns with the line; a text origin never set stays unset.
    if (!isFollowingLine() && KRVIsFoundPoint(numOrigin())) {
        storeStringAngle(KRVNormalizeAngle(stringAngle() + KRVRoundedToFloat(a1) - m_angle));
        const pf::UndoRegistrationPause pause(undoManager());
        setNumOrigin(pAt2());
    }
    m_centerPoint = pAt0();
    m_angle = a1;
    m_diameter = 2 * KRVDistanceBetweenPoints(pAt0(), pAt1());
    KRVScaleDimensionStyle(diameterStyle().get(), m_diameter, oldDiameter, mode);
    clearCacheValue();
    clearCacheStringRect();
    makeRealBounds();
    didChangeBounds();
}

QStringList KRVDiameterDimension::keysForStoreProperties()
{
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

std::shared_ptr<KRVShape> KRVDiameterDimension::copy() const
{
    std::shared_ptr<KRVShape> shape = KRVDimension::copy();
    if (const auto made = std::dynamic_pointer_cast<KRVDiameterDimension>(shape)) {
        made->m_centerPoint = m_centerPoint;
        made->m_diameter = m_diameter;
        made->m_angle = m_angle;
    }
    return shape;
}

void KRVDiameterDimension::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    KRVDimension::encodeWithCoder(coder);
    coder.encodeDouble(m_diameter, diameterDiameterKey);
    coder.encodeDouble(m_angle, diameterAngleKey);
    coder.encodeObject(centerPointValue(), diameterCenterKey);
}

void KRVDiameterDimension::initWithCoder(pf::KeyedUnarchiver& coder)
{
    KRVDimension::initWithCoder(coder);
    m_diameter = KRVDecodeDimensionDouble(coder, diameterDiameterKey);
    m_angle = KRVDecodeDimensionDouble(coder, diameterAngleKey);
    m_centerPoint = {};
    if (coder.containsValueForKey(diameterCenterKey))
        m_centerPoint = KRVPointFromString(
            KRVDecodeString(coder, diameterCenterKey, QStringLiteral("the centre of a dimension"))
                .value_or(QString()));
    makeRealBounds();
}

const pf::PropertyTable& KRVDiameterDimension::staticPropertyTable()
{
    using D = KRVDiameterDimension;
    static const pf::PropertyTable table =
        withScriptingProperties(pf::PropertyTableOf<D>(KRVDimension::staticPropertyTable()))
            .property("centerOPoint", &D::centerOPoint, &D::setCenterOPoint)
            .property("diameter", &D::diameter, &D::setDiameter)
            .property("angle", &D::angle, &D::setAngle)
            .property("centerPointValue", &D::centerPointValue, &D::setCenterPointValue);
    return table;
}
