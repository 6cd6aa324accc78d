#include "annotations/KRVCircleDimension.h"

#include "annotations/KRVDimensionKinds.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVTextForms.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "resources/KRVKeyedValues.h"
#include "shapes/KRVSnappedShape.h"

void KRVCircleDimension::refreshIfReplayingGeometry()
{
    if (!KRVDimensionIsReplaying(*this))
        return;
    clearCacheStringRect();
    makeRealBounds();
    didChangeBounds();
}

void KRVCircleDimension::setMeasuredLength(double length)
{
    const double old = m_length;
    if (!(old == length))
        registerUndo([old](KRVShape& shape) {
            static_cast<KRVCircleDimension&>(shape).setMeasuredLength(old);
        });
    m_length = length;
    refreshIfReplayingGeometry();
}

void KRVCircleDimension::setAngle(double degrees)
{
    const double old = m_angle;
    if (!(old == degrees))
        registerUndo(
            [old](KRVShape& shape) { static_cast<KRVCircleDimension&>(shape).setAngle(old); });
    m_angle = degrees;
    refreshIfReplayingGeometry();
}

QString KRVCircleDimension::centerPointValue() const
{
    return KRVStringFromPoint(m_centerPoint);
}

void KRVCircleDimension::setCenterPointValue(const QString& text)
{
    m_centerPoint = KRVPointFromString(text);
}

KRVPoint KRVCircleDimension::surfaceSnappedPoint(const KRVSnappedShape& record) const
{
    return record.p[3];
}

KRVDimension::KindValuesRestore KRVCircleDimension::kindValuesRestore() const
{
    return [centre = m_centerPoint, angle = m_angle, length = m_length](KRVDimension& dimension) {
        auto& restored = static_cast<KRVCircleDimension&>(dimension);
        restored.m_centerPoint = centre;
        restored.m_angle = angle;
        restored.m_length = length;
    };
}

void KRVCircleDimension::moveBySize(KRVSize delta)
{
    // Taken before the centre moves, which the base's would miss.
    registerUndo(geometryRestore());
    const pf::UndoRegistrationPause pause(undoManager());
    m_centerPoint.x += delta.width;
    m_centerPoint.y += delta.height;
    KRVDimension::moveBySize(delta);
}

void KRVCircleDimension::transformateAroundCentre(const pf::AffineTransform& transform,
                                                  unsigned long mode, double radii,
                                                  KRVDimensionStyle* style)
{
    if (shapeCondition() == KRVShapeConditionNormal)
        registerGeometryRestore();
    const double oldLength = m_length;
    const KRVFourPoints carried = p();
    setPAt0(m_centerPoint);
    setPAt1(KRVPointAtDistanceAndAngle(m_length / radii, m_angle, m_centerPoint));
    setPAt2(numOrigin());
    usingTransformToP(transform);
    // Whole, not single precision: four quarter turns give the dimension back as it was.
    const double a1 = KRVAngleOfLine(pAt0(), pAt1());
    // A free text turns with the line; a text origin never set stays unset.
    if (!isFollowingLine() && KRVIsFoundPoint(numOrigin())) {
        storeStringAngle(KRVNormalizeAngle(stringAngle() + a1 - m_angle));
        const pf::UndoRegistrationPause pause(undoManager());
        setNumOrigin(pAt2());
    }
    m_centerPoint = pAt0();
    m_angle = a1;
    // A turn or a mirror moves the circle without changing its size: measured again, the
    // value would take the arithmetic's crumbs, and one on a rounding step would show another
    // last digit after a turn and its opposite.
    if (mode != KRVTransformModeRotation && mode != KRVTransformModeMirroring)
        m_length = radii * KRVDistanceBetweenPoints(pAt0(), pAt1());
    mapCarriedPoints(carried, transform);
    KRVScaleDimensionStyle(style, m_length, oldLength, mode);
    clearCacheValue();
    // The value shown may have changed: its text is measured again, as Undo and Redo measure
    // it.
    clearCacheStringSize();
    clearCacheStringRect();
    makeRealBounds();
    didChangeBounds();
}

std::shared_ptr<KRVShape> KRVCircleDimension::copy() const
{
    std::shared_ptr<KRVShape> shape = KRVDimension::copy();
    if (const auto made = std::dynamic_pointer_cast<KRVCircleDimension>(shape)) {
        made->m_centerPoint = m_centerPoint;
        made->m_length = m_length;
        made->m_angle = m_angle;
        made->makeRealBounds();
    }
    return shape;
}

void KRVCircleDimension::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    KRVDimension::encodeWithCoder(coder);
    const CodingKeys& keys = codingKeys();
    coder.encodeDouble(m_length, keys.length);
    coder.encodeDouble(m_angle, keys.angle);
    coder.encodeObject(centerPointValue(), keys.center);
}

void KRVCircleDimension::initWithCoder(pf::KeyedUnarchiver& coder)
{
    KRVDimension::initWithCoder(coder);
    const CodingKeys& keys = codingKeys();
    KRVDecodeNeededKeys(coder, *this, {keys.length, keys.angle, keys.center});
    m_length = KRVDecodeDimensionDouble(coder, keys.length);
    m_angle = KRVDecodeDimensionDouble(coder, keys.angle);
    m_centerPoint =
        KRVDecodePointText(coder, keys.center, QStringLiteral("the centre of a dimension"))
            .value_or(KRVPoint{});
    makeRealBounds();
}
