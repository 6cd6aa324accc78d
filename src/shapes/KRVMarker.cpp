#include "shapes/KRVMarker.h"

#include "curves/KRVModelEnvironment.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVQtConversions.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVSinglePrecision.h"
#include "geometry/KRVTextForms.h"
#include "geometry/KRVTransformHelpers.h"
#include "platform/AffineTransform.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "resources/KRVKeyedValues.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVSnapKinds.h"
#include "shapes/KRVSnapReceiver.h"

#include <QLoggingCategory>

#include <cmath>
#include <limits>

namespace {

Q_LOGGING_CATEGORY(markerLog, "tralm.shapes.marker")

// The marker's own keys of the keyed form.
const QString markerCenterCodingKey = QStringLiteral("marker_centerPoint");
const QString markerCodeCodingKey = QStringLiteral("marker_code");
const QString markerScaleCodingKey = QStringLiteral("marker_scale");
const QString markerAngleCodingKey = QStringLiteral("marker_rotationAngle");

// The figures are about 2.5 units across.
constexpr double markerFigureSide = 2.5;

bool markerPointIsFinite(KRVPoint p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool markerUndoIsReplaying(const pf::UndoManager* manager)
{
    return manager && (manager->isUndoing() || manager->isRedoing());
}

} // namespace

KRVMarker::KRVMarker()
{
    setFlag(isCurvedFlag, false);
    setFlag(isAreaFlag, false);
    setFlag(editableFlag, false);
    setFlag(canHasShadowFlag, false);
    setFlag(drawsHatchFlag, false);
    setFlag(drawsDashLineFlag, false);
    setFlag(canDrawFillFlag, false);
}

KRVMarker::~KRVMarker() = default;

std::shared_ptr<KRVShape> KRVMarker::makeShapeOfSameClass() const
{
    return std::make_shared<KRVMarker>();
}

void KRVMarker::refreshBoundsIfReplaying()
{
    if (markerUndoIsReplaying(undoManager())) {
        makeRealBounds();
        didChangeBounds();
    }
}

void KRVMarker::setCenterOPoint(KRVPoint point)
{
    if (!markerPointIsFinite(point)) {
        qCDebug(markerLog) << "KRVMarker::setCenterOPoint: no finite point, ignoring call";
        return;
    }
    registerUndo([old = m_centerPoint](KRVShape& shape) {
        static_cast<KRVMarker&>(shape).setCenterOPoint(old);
    });
    m_centerPoint = point;
    refreshBoundsIfReplaying();
}

void KRVMarker::setMarkerCode(long code)
{
    if (code != m_markerCode)
        registerUndo([old = m_markerCode](KRVShape& shape) {
            static_cast<KRVMarker&>(shape).setMarkerCode(old);
        });
    m_markerCode = code;
    refreshBoundsIfReplaying();
}

void KRVMarker::setRotatedAngle(float degrees)
{
    if (!std::isfinite(degrees)) {
        qCDebug(markerLog) << "KRVMarker::setRotatedAngle: no finite angle, ignoring call";
        return;
    }
    if (degrees != m_rotatedAngle)
        registerUndo([old = m_rotatedAngle](KRVShape& shape) {
            static_cast<KRVMarker&>(shape).setRotatedAngle(old);
        });
    m_rotatedAngle = degrees;
    refreshBoundsIfReplaying();
}

void KRVMarker::setMarkerScale(float scale)
{
    if (!std::isfinite(scale)) {
        qCDebug(markerLog) << "KRVMarker::setMarkerScale: no finite scale, ignoring call";
        return;
    }
    if (scale != m_markerScale)
        registerUndo([old = m_markerScale](KRVShape& shape) {
            static_cast<KRVMarker&>(shape).setMarkerScale(old);
        });
    m_markerScale = scale;
    refreshBoundsIfReplaying();
}

QString KRVMarker::centerPointValue() const
{
    return KRVStringFromPoint(m_centerPoint);
}

void KRVMarker::setCenterPointValue(const QString& text)
{
    setCenterOPoint(KRVPointFromString(text));
}

std::optional<pf::BezierPath> KRVMarker::bezierPathFromCenter(NSPoint center, float angle,
                                                              float scaleX, float scaleY, long code)
{
    if (code < 0)
        return std::nullopt;
    std::optional<pf::BezierPath> path =
        KRVModelEnvironment::shared().markerPathFromCode(static_cast<unsigned long>(code));
    if (!path)
        return std::nullopt;
    pf::AffineTransform transform;
    transform.scaleXBy(scaleX, scaleY);
    pf::AffineTransform turn;
    turn.rotateByDegrees(angle);
    transform.appendTransform(turn);
    pf::AffineTransform move;
    move.translateXBy(center.x, center.y);
    transform.appendTransform(move);
    path->transformUsingAffineTransform(transform);
    return path;
}

// A ratio that leaves no finite size (0, NaN) draws nothing and caches nothing.
std::optional<pf::BezierPath> KRVMarker::bezierPathWithRatio(float ratio)
{
    if (const std::optional<pf::BezierPath>& cached = drawPath())
        return cached;
    const auto factor =
        static_cast<float>(static_cast<double>(m_markerScale) * scaleFactor() / ratio);
    if (!std::isfinite(factor))
        return std::nullopt;
    std::optional<pf::BezierPath> path = bezierPathFromCenter(
        KRVPointToNSPoint(m_centerPoint), m_rotatedAngle, factor, factor, m_markerCode);
    if (path)
        setDrawPath(path);
    return path;
}

// The side is taken whatever the sign of the scale: a negative scale turns the figure half
// round and must not turn the bounds inside out, where no point would lie in them.
void KRVMarker::makeRealBounds()
{
    const double side = KRVRoundedToFloat(scaleFactor()) *
                        std::abs(static_cast<double>(m_markerScale)) * markerFigureSide;
    setRealBounds(KRVRectAroundPoint(m_centerPoint, KRVSize{side, side}));
    clearCacheValue();
}

bool KRVMarker::isUnderPoint(KRVPoint point, double)
{
    return KRVPointInRect(point, realBounds());
}

bool KRVMarker::snappedPointAtRect(KRVRect rect, quint64 snapMask, KRVSnapReceiver& mark)
{
    if (!(snapMask & KRVSnapMaskCorner) || ignoreSnap())
        return false;
    if (!KRVPointInRect(m_centerPoint, rect))
        return false;
    mark.setSnappedPoint(m_centerPoint, 1);
    return true;
}

void KRVMarker::drawHandlesWithReal(double side)
{
    if (!visible() || shapeCondition() == KRVShapeConditionEditing)
        return;
    KRVHandleColor().setFill();
    pf::BezierPath::fillRect(KRVQRectF(
        KRVSquareNSRectAroundPoint(KRVPointToNSPoint(m_centerPoint), static_cast<float>(side))));
}

unsigned long KRVMarker::nobAtInnerPoint(KRVPoint, double)
{
    return KRVNobNone;
}

QList<NSRect> KRVMarker::addCursorRectWithReal(double)
{
    return {};
}

void KRVMarker::moveBySize(KRVSize delta)
{
    registerUndo(geometryRestore());
    m_centerPoint.x += delta.width;
    m_centerPoint.y += delta.height;
    makeRealBounds();
    didChangeBounds();
}

// The reference point lies 1 / |scale| from the centre along the figure's x axis. A scale
// of 0 would put it at infinity and leave nothing but NaN, so a unit length stands in. The
// sign is dropped so that the reference keeps the figure's own direction: taken backwards, it
// would turn a figure of negative scale half round on every transform, even the identity.
//
// Every figure is symmetric about its own y axis, so a mapping that mirrors leaves the mirror
// image of the figure where the figure turned so that its y axis follows the mapped y axis
// would lie. The x axis alone would turn it the other way up: a triangle mirrored left to
// right would point down.
//
// A mapping that collapses the reference onto the centre (a scale by 0) keeps the angle, which
// a line of no length cannot give. Values that come out as no finite numbers leave the marker
// as it was.
//
// Undo puts the centre, the scale and the angle back as they were rather than mapping them
// through the inverse: a transform that flattens has no inverse, and a round trip would keep
// its rounding.
void KRVMarker::transformate(const pf::AffineTransform& transform, unsigned long)
{
    double reach = KRVWidenedFloat(1.0f / std::abs(m_markerScale));
    if (!std::isfinite(reach) || !(reach > 0))
        reach = 1;
    const KRVPoint c = m_centerPoint;
    const KRVPoint alongX = KRVPointAtDistanceAndAngle(reach, m_rotatedAngle, c);
    const KRVPoint alongY = KRVPointAtDistanceAndAngle(reach, m_rotatedAngle + 90.0, c);
    const double before = KRVDistanceBetweenPoints(c, alongX);

    KRVPoint center = KRVTransformPoint(transform, c);
    const KRVPoint mappedX = KRVTransformPoint(transform, alongX);
    const KRVPoint mappedY = KRVTransformPoint(transform, alongY);
    const double after = KRVDistanceBetweenPoints(center, mappedX);
    const auto scale = static_cast<float>(m_markerScale * after / before);
    float angle = m_rotatedAngle;
    if (after > 0) {
        const double turn = (mappedX.x - center.x) * (mappedY.y - center.y) -
                            (mappedX.y - center.y) * (mappedY.x - center.x);
        angle =
            static_cast<float>(turn < 0 ? KRVNormalizeAngle(KRVAngleOfLine(center, mappedY) - 90.0)
                                        : KRVAngleOfLine(center, mappedX));
    }
    if (!markerPointIsFinite(center) || !std::isfinite(scale) || !std::isfinite(angle))
        return;

    registerGeometryRestore();
    center.z = c.z;
    m_centerPoint = center;
    m_markerScale = scale;
    m_rotatedAngle = angle;
    makeRealBounds();
    didChangeBounds();
}

KRVShape::GeometryRestore KRVMarker::geometryRestore() const
{
    return
        [center = m_centerPoint, scale = m_markerScale, angle = m_rotatedAngle](KRVShape& shape) {
            static_cast<KRVMarker&>(shape).restoreGeometry(center, scale, angle);
        };
}

void KRVMarker::restoreGeometry(KRVPoint center, float scale, float angle)
{
    registerGeometryRestore();
    m_centerPoint = center;
    m_markerScale = scale;
    m_rotatedAngle = angle;
    makeRealBounds();
    didChangeBounds();
}

std::shared_ptr<KRVShape> KRVMarker::copy() const
{
    std::shared_ptr<KRVShape> shape = KRVShape::copy();
    if (auto* marker = dynamic_cast<KRVMarker*>(shape.get())) {
        marker->applyProperties(keysForCopyProperties(), *this);
        // The list carries the centre as text, to six decimals: a copy keeps it whole.
        marker->m_centerPoint = m_centerPoint;
        marker->makeRealBounds();
    }
    return shape;
}

QStringList KRVMarker::keysForStoreProperties()
{
    return {QStringLiteral("centerPointValue"), QStringLiteral("markerCode"),
            QStringLiteral("rotatedAngle"), QStringLiteral("markerScale")};
}

QStringList KRVMarker::keysForCopyProperties()
{
    return keysForStoreProperties();
}

QStringList KRVMarker::keysForEditProperties()
{
    return {QStringLiteral("markerCode"), QStringLiteral("rotatedAngle"),
            QStringLiteral("markerScale")};
}

// A code beyond 32 bits is no figure; it is written as 0, also no figure, rather than cut
// down to bits that might name one.
void KRVMarker::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    KRVShape::encodeWithCoder(coder);
    coder.encodeObject(centerPointValue(), markerCenterCodingKey);
    const bool codeFits = m_markerCode >= std::numeric_limits<qint32>::min() &&
                          m_markerCode <= std::numeric_limits<qint32>::max();
    coder.encodeInt32(codeFits ? static_cast<qint32>(m_markerCode) : 0, markerCodeCodingKey);
    coder.encodeFloat(m_markerScale, markerScaleCodingKey);
    coder.encodeFloat(m_rotatedAngle, markerAngleCodingKey);
}

// Fields are stored directly: reading registers no undo. Missing keys read as the centre at
// the origin, code 0 (no figure), scale 0 and angle 0. A centre, scale or angle that is no
// finite number marks the archive as bad, as the base does for its points.
void KRVMarker::initWithCoder(pf::KeyedUnarchiver& coder)
{
    KRVShape::initWithCoder(coder);
    KRVDecodeNeededKeys(
        coder, *this,
        {markerCenterCodingKey, markerCodeCodingKey, markerScaleCodingKey, markerAngleCodingKey});
    const KRVPoint center =
        KRVDecodePointText(coder, markerCenterCodingKey, QStringLiteral("the centre of a marker"))
            .value_or(KRVPoint{});
    const float scale = coder.decodeFloat(markerScaleCodingKey);
    const float angle = coder.decodeFloat(markerAngleCodingKey);
    m_markerCode = coder.decodeInt32(markerCodeCodingKey);
    if (markerPointIsFinite(center) && std::isfinite(scale) && std::isfinite(angle)) {
        m_centerPoint = center;
        m_markerScale = scale;
        m_rotatedAngle = angle;
    } else {
        coder.failWithError(
            QStringLiteral("the centre, scale or angle of a marker is no finite number"));
    }
    makeRealBounds();
}

const pf::PropertyTable& KRVMarker::staticPropertyTable()
{
    static const pf::PropertyTable table =
        withScriptingProperties(pf::PropertyTableOf<KRVMarker>(KRVShape::staticPropertyTable()))
            .property("centerOPoint", &KRVMarker::centerOPoint, &KRVMarker::setCenterOPoint)
            .property("centerPointValue", &KRVMarker::centerPointValue,
                      &KRVMarker::setCenterPointValue)
            .property("markerCode", &KRVMarker::markerCode, &KRVMarker::setMarkerCode)
            .property("rotatedAngle", &KRVMarker::rotatedAngle, &KRVMarker::setRotatedAngle)
            .property("markerScale", &KRVMarker::markerScale, &KRVMarker::setMarkerScale);
    return table;
}
