#include "shapes/KRVRectangle.h"

#include "geometry/KRVAngles.h"
#include "geometry/KRVCircleGeometry.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVQtConversions.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTextForms.h"
#include "geometry/KRVTransformHelpers.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "resources/KRVKeyedValues.h"

#include <QRectF>

#include <algorithm>
#include <climits>
#include <cmath>
#include <typeinfo>

namespace {

// The rectangle's own keys of the keyed form.
const QString rectangleCodingKey = QStringLiteral("rectangle");
const QString rectangleAngleCodingKey = QStringLiteral("rect_rotationAngle");
// Not in the form documents have always held: without them a rounded rectangle lost its
// corners on every save. A file without them reads radii 0, as before.
const QString rectangleXRadiusCodingKey = QStringLiteral("rect_x_radius");
const QString rectangleYRadiusCodingKey = QStringLiteral("rect_y_radius");

// What rectangleFromPoints leaves in the type when no edge qualifies.
constexpr unsigned long rectangleNoRotationType = ULONG_MAX;

// An edge this close below a quarter turn (in degrees) counts as lying on it: a turn by a
// whole number of quarters leaves the arithmetic's crumbs on a rectangle's edges, and the
// rebuild must take the same edge as its base whichever side of the quarter they fall on.
constexpr double quarterTurnCrumbs = 1e-9;

bool undoManagerIsReplaying(const pf::UndoManager* manager)
{
    return manager && (manager->isUndoing() || manager->isRedoing());
}

// The rectangle that stands in for a quad with no edge fit to be a base (a strong skew, a
// flattening): it keeps the quad's centre (the midpoint of the diagonal p0 p2), its area, and
// the direction and length of the base edge p0 → p3, or of p1 → p0 when p0 → p3 has no
// length. Its angle is brought into [0, 90) by quarter turns, swapping the sides at each odd
// one, as every rebuild does. A quad whose points all coincide gives a rectangle of no size on
// that point, turned by the angle before. False (nothing to stand in) for points that are no
// finite numbers.
bool rectangleToQuadFit(const KRVFourPoints& points, double oldAngle, KRVRect& rectangle,
                        double& degrees, int& quarterTurns)
{
    const KRVPoint centre = KRVMidPoint(points[0], points[2]);
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y))
        return false;
    const double area = std::abs(KRVCrossProductOfPoints(points[0], points[3], points[1]));
    KRVPoint from = points[0];
    KRVPoint to = points[3];
    double width = KRVDistanceBetweenPoints(from, to);
    if (!(width > 0)) {
        from = points[1];
        to = points[0];
        width = KRVDistanceBetweenPoints(from, to);
    }
    if (!(width > 0) || !std::isfinite(width) || !std::isfinite(area)) {
        rectangle = KRVRectAroundPoint(centre, KRVSize{});
        degrees = oldAngle;
        return true;
    }
    double height = area / width;
    double angle = KRVNormalizeAngle(std::atan2(to.y - from.y, to.x - from.x) * 180 / KRVPi);
    int quarters = std::clamp(static_cast<int>(std::floor(angle / 90)), 0, 3);
    angle -= 90.0 * quarters;
    if (quarters % 2 != 0)
        std::swap(width, height);
    degrees = angle;
    if (degrees >= 90 - quarterTurnCrumbs) {
        degrees = 0;
        std::swap(width, height);
        quarters = (quarters + 1) % 4;
    }
    quarterTurns = quarters;
    rectangle = KRVRectAroundPoint(centre, KRVSize{width, height});
    return true;
}

} // namespace

KRVRectangle::KRVRectangle()
{
    setFlag(isAreaFlag, true);
}

KRVRectangle::~KRVRectangle() = default;

// Shapes built on the rectangle answer their own class first, then the rectangle's chain.
QStringList KRVRectangle::classHierarchyForCoder() const
{
    return hierarchyWithClassAbove(KRVShape::classHierarchyForCoder(), QStringLiteral("KRVShape"),
                                   className());
}

QString KRVRectangle::rectangleValue() const
{
    return KRVStringFromRect(m_rectangle);
}

void KRVRectangle::setRectangleValue(const QString& text)
{
    m_rectangle = KRVRectFromString(text);
}

void KRVRectangle::setRectangle(const KRVRect& rectangle)
{
    if (!KRVEqualRects(rectangle, m_rectangle))
        registerUndo([old = m_rectangle](KRVShape& shape) {
            static_cast<KRVRectangle&>(shape).setRectangle(old);
        });
    m_rectangle = rectangle;
    refreshGeometry();
}

void KRVRectangle::setRotationAngle(double degrees)
{
    registerUndo([old = m_rotationAngle](KRVShape& shape) {
        static_cast<KRVRectangle&>(shape).setRotationAngle(old);
    });
    m_rotationAngle = degrees;
    refreshGeometry();
}

void KRVRectangle::setRadiusOfX(double radius)
{
    registerUndo([old = m_radiusOfX](KRVShape& shape) {
        static_cast<KRVRectangle&>(shape).setRadiusOfX(old);
    });
    m_radiusOfX = radius;
    clearCacheValue();
    refreshIfUndoingOrRedoing();
}

void KRVRectangle::setRadiusOfY(double radius)
{
    registerUndo([old = m_radiusOfY](KRVShape& shape) {
        static_cast<KRVRectangle&>(shape).setRadiusOfY(old);
    });
    m_radiusOfY = radius;
    clearCacheValue();
    refreshIfUndoingOrRedoing();
}

bool KRVRectangle::isRoundedRect() const
{
    // NaN is not 0 either.
    return !(m_radiusOfX == 0) || !(m_radiusOfY == 0);
}

bool KRVRectangle::isCurved() const
{
    if (typeid(*this) == typeid(KRVRectangle))
        return isRoundedRect();
    return KRVShape::isCurved();
}

const pf::AffineTransform& KRVRectangle::regularTransform()
{
    if (!m_regularTransform)
        refreshTransform();
    return *m_regularTransform;
}

const pf::AffineTransform& KRVRectangle::invertTransform()
{
    if (!m_invertTransform)
        refreshTransform();
    return *m_invertTransform;
}

void KRVRectangle::setRegularTransform(std::optional<pf::AffineTransform> transform)
{
    m_regularTransform = std::move(transform);
}

void KRVRectangle::setInvertTransform(std::optional<pf::AffineTransform> transform)
{
    m_invertTransform = std::move(transform);
}

// A local point q maps to R(θ)·q + c.
void KRVRectangle::refreshTransform()
{
    const KRVRect& r = m_rectangle;
    const double cx = r.origin.x + r.size.width / 2;
    const double cy = r.origin.y + r.size.height / 2;
    pf::AffineTransform regular;
    regular.rotateByDegrees(m_rotationAngle);
    pf::AffineTransform translation;
    translation.translateXBy(cx, cy);
    regular.appendTransform(translation);
    pf::AffineTransform inverse = regular;
    inverse.invert();
    setRegularTransform(regular);
    setInvertTransform(inverse);
}

void KRVRectangle::clearCacheTransform()
{
    m_regularTransform.reset();
    m_invertTransform.reset();
    clearCacheCGTransform();
}

KRVRect KRVRectangle::localRectangle() const
{
    const double w = m_rectangle.size.width;
    const double h = m_rectangle.size.height;
    return {{-w / 2, -h / 2, 0}, {w, h}};
}

void KRVRectangle::makeCornerPoints()
{
    const KRVRect& r = m_rectangle;
    const double x = r.origin.x;
    const double y = r.origin.y;
    const double w = r.size.width;
    const double h = r.size.height;
    const double theta = m_rotationAngle;
    // |θ| ≤ θ × DBL_EPSILON, which only 0 passes.
    if (theta == 0) {
        setPAt0(KRVPoint{x, y, r.origin.z});
        setPAt1(KRVPoint{x, y + h, 0});
        setPAt2(KRVPoint{x + w, y + h, 0});
        setPAt3(KRVPoint{x + w, y, 0});
        return;
    }
    const double cx = x + w / 2;
    const double cy = y + h / 2;
    const double a = theta * KRVPi / 180;
    const double b = (theta + 90) * KRVPi / 180;
    const double ux = w / 2 * std::cos(a), uy = w / 2 * std::sin(a);
    const double vx = h / 2 * std::cos(b), vy = h / 2 * std::sin(b);
    KRVFourPoints points = p();
    points[0].x = cx - ux - vx;
    points[0].y = cy - uy - vy;
    points[1].x = cx - ux + vx;
    points[1].y = cy - uy + vy;
    points[2].x = cx + ux + vx;
    points[2].y = cy + uy + vy;
    points[3].x = cx + ux - vx;
    points[3].y = cy + uy - vy;
    setP(points);
}

// The bounds follow the fields, so every cache built from them goes too (like the base's
// makeRealBounds): a rectangle set through its text form and then made never keeps an old
// transform.
void KRVRectangle::makeRealBounds()
{
    makeCornerPoints();
    if (KRVEqualDoubles(m_rotationAngle, 0)) {
        setRealBounds(m_rectangle);
    } else {
        const KRVFourPoints& points = p();
        KRVRect bounds = KRVBoundsOfPoints(points.data(), 4);
        bounds.origin.z = 0;
        setRealBounds(bounds);
    }
    clearCacheValue();
    clearCacheTransform();
}

std::optional<pf::BezierPath> KRVRectangle::bezierPathWithRatio(float)
{
    if (const std::optional<pf::BezierPath>& cached = drawPath())
        return cached;
    const KRVRect local = localRectangle();
    const QRectF rect(local.origin.x, local.origin.y, local.size.width, local.size.height);
    const pf::BezierPath path =
        isRoundedRect() ? pf::BezierPath::bezierPathWithRoundedRect(rect, m_radiusOfX, m_radiusOfY)
                        : pf::BezierPath::bezierPathWithRect(rect);
    setDrawPath(regularTransform().transformBezierPath(path));
    return drawPath();
}

std::optional<KRVSize> KRVRectangle::drawnCornerRadii() const
{
    const std::optional<QSizeF> radii =
        pf::BezierPath::roundedRectRadii(KRVQRectF(localRectangle()), m_radiusOfX, m_radiusOfY);
    if (!radii)
        return std::nullopt;
    return KRVSize{radii->width(), radii->height()};
}

double KRVRectangle::areaOfShape() const
{
    return KRVRoundedRectArea(m_rectangle.size, drawnCornerRadii().value_or(KRVSize{}));
}

double KRVRectangle::lengthOfShape() const
{
    return KRVRoundedRectLength(m_rectangle.size, drawnCornerRadii().value_or(KRVSize{}));
}

KRVRect KRVRectangle::rectangleFromSPoint(KRVPoint s, KRVPoint e, double degrees)
{
    const double a = degrees * KRVPi / 180;
    const double dx = s.x - e.x;
    const double dy = s.y - e.y;
    const double width = std::abs(dy * std::sin(a) + dx * std::cos(a));
    const double height = std::abs(dx * std::sin(a) - dy * std::cos(a));
    return KRVRectAroundPoint(KRVMidPoint(s, e), KRVSize{width, height});
}

KRVRect KRVRectangle::rectangleFromPoints(const KRVFourPoints& points, double& degrees,
                                          unsigned long& rotationType)
{
    struct BaseEdge {
        int from, to, s, e;
    };
    // In the order the edges are tried; the index is the rotation type.
    static constexpr BaseEdge edges[4] = {
        {0, 3, 3, 1},
        {1, 0, 0, 2},
        {2, 1, 1, 3},
        {3, 2, 2, 0},
    };
    for (unsigned long type = 0; type < 4; ++type) {
        const BaseEdge& edge = edges[type];
        degrees = KRVAngleOfLine(points[edge.from], points[edge.to]);
        if (KRVEqualDoublesWithTolerance(degrees, 360, 0.001)) {
            degrees = 0;
            rotationType = type;
            return rectangleFromSPoint(points[edge.s], points[edge.e], 0);
        }
        if (degrees >= 0 && degrees < 90 - quarterTurnCrumbs) {
            rotationType = type;
            return rectangleFromSPoint(points[edge.s], points[edge.e], degrees);
        }
    }
    return {};
}

void KRVRectangle::moveBySize(KRVSize delta)
{
    registerUndo(geometryRestore());
    m_rectangle.origin.x += delta.width;
    m_rectangle.origin.y += delta.height;
    refreshGeometry();
}

// The undo puts the rectangle, the angle and the points back as they were rather than mapping
// them through the inverse transform: a transform that flattens the rectangle (a scale by 0)
// has no inverse, and a rebuild through the inverse would renormalise an angle set outside
// [0, 90) and keep the rounding of the round trip. It is registered whenever registration is
// on, whatever the condition. Undo and redo of the corner radii go through the radius
// setters' own entries; step 6 therefore leaves them alone while undoing or redoing.
//
// A transform that leaves no edge fit to be the base (a strong skew, as SVG import can bring,
// or a flattening onto a vertical line) would make the builder answer the zero rect. The
// rectangle then becomes the one that keeps the mapped centre, the mapped area and the mapped
// base edge (rectangleToQuadFit); only points that are no finite numbers keep the rectangle
// and angle from before.
void KRVRectangle::transformate(const pf::AffineTransform& transform, unsigned long mode)
{
    const double oldWidth = m_rectangle.size.width;
    const double oldHeight = m_rectangle.size.height;
    registerUndo([rectangle = m_rectangle, angle = m_rotationAngle, points = p()](KRVShape& shape) {
        static_cast<KRVRectangle&>(shape).restoreGeometry(rectangle, angle, points);
    });

    transformCorners(transform);

    if (mode == KRVTransformModeScaling && isRoundedRect() &&
        !undoManagerIsReplaying(undoManager())) {
        const double dx = (m_rectangle.size.width - oldWidth) / 2;
        setRadiusOfX(m_radiusOfX + dx > 0 ? m_radiusOfX + dx : 0);
        const double dy = (m_rectangle.size.height - oldHeight) / 2;
        setRadiusOfY(m_radiusOfY + dy > 0 ? m_radiusOfY + dy : 0);
    }
    refreshGeometry();
}

KRVRectangle::CornerTransform KRVRectangle::transformCorners(const pf::AffineTransform& transform)
{
    CornerTransform result;
    usingTransformToP(transform);
    if (!isClockWise()) {
        swapAt(0, 2);
        result.mirrored = true;
    }

    double degrees = 0;
    unsigned long rotationType = rectangleNoRotationType;
    KRVRect rectangle = rectangleFromPoints(p(), degrees, rotationType);
    if (rotationType != rectangleNoRotationType) {
        m_rectangle = rectangle;
        m_rotationAngle = degrees;
        result.quarterTurns = static_cast<int>(rotationType);
    } else if (rectangleToQuadFit(p(), m_rotationAngle, rectangle, degrees, result.quarterTurns)) {
        m_rectangle = rectangle;
        m_rotationAngle = degrees;
    }
    return result;
}

void KRVRectangle::restoreGeometry(const KRVRect& rectangle, double angle,
                                   const KRVFourPoints& points)
{
    registerUndo([now = m_rectangle, nowAngle = m_rotationAngle, nowPoints = p()](KRVShape& shape) {
        static_cast<KRVRectangle&>(shape).restoreGeometry(now, nowAngle, nowPoints);
    });
    m_rectangle = rectangle;
    m_rotationAngle = angle;
    clearCacheValue();
    clearCacheTransform();
    makeRealBounds();
    // The points as they were also where they do not follow the fields (an element move that
    // broke the rectangle).
    setP(points);
    didChangeBounds();
}

// The radii are part of it: a scaled rounded rectangle widens them, without entries of their
// own while its group holds the registration.
KRVShape::GeometryRestore KRVRectangle::geometryRestore() const
{
    return [rectangle = m_rectangle, angle = m_rotationAngle, points = p(), radiusX = m_radiusOfX,
            radiusY = m_radiusOfY](KRVShape& shape) {
        auto& restored = static_cast<KRVRectangle&>(shape);
        restored.setRadiusOfX(radiusX);
        restored.setRadiusOfY(radiusY);
        restored.restoreGeometry(rectangle, angle, points);
    };
}

// An offset that would leave no width or no height is refused (answer false, nothing
// changed): the rectangle would turn inside out. That is an inward one larger than half a
// side, or an outward one by a negative distance of that size.
//
// Round corners are drawn as quarter circles (a radius past half a side at that half): the
// offset of one is the circle about the same centre, and an inward offset that reaches the
// centre leaves a square corner. Corners drawn as quarter ellipses have no rectangle for
// their offset (the parallel of an ellipse is no ellipse); their radii move by the distance,
// the nearest a rectangle comes.
bool KRVRectangle::offsetTransformate(double distance, KRVPoint sidePoint)
{
    const bool inward = KRVPointInRect(sidePoint, m_rectangle);
    const double inset = inward ? distance : -distance;
    const KRVRect offset = KRVInsetRect(m_rectangle, inset, inset);
    if (!(offset.size.width > 0) || !(offset.size.height > 0))
        return false;
    const std::optional<KRVSize> drawn = drawnCornerRadii();
    setRectangle(offset);
    if (drawn && drawn->width == drawn->height && inset >= drawn->width) {
        setRadiusOfX(0);
        setRadiusOfY(0);
    } else if (inward) {
        if (m_radiusOfX > distance && m_radiusOfY > distance) {
            setRadiusOfX(m_radiusOfX - distance);
            setRadiusOfY(m_radiusOfY - distance);
        }
    } else {
        // A negative distance takes a rounded corner no further than square.
        if (m_radiusOfX != 0)
            setRadiusOfX(std::max(0.0, m_radiusOfX + distance));
        if (m_radiusOfY != 0)
            setRadiusOfY(std::max(0.0, m_radiusOfY + distance));
    }
    makeRealBounds();
    didChangeBounds();
    return true;
}

void KRVRectangle::refreshGeometry()
{
    clearCacheValue();
    clearCacheTransform();
    makeRealBounds();
    didChangeBounds();
}

QStringList KRVRectangle::keysForStoreProperties()
{
    return {QStringLiteral("rectangleValue"), QStringLiteral("rotationAngleValue"),
            QStringLiteral("radiusOfX"), QStringLiteral("radiusOfY")};
}

QStringList KRVRectangle::keysForCopyProperties()
{
    return {QStringLiteral("rectangleValue"), QStringLiteral("rotationAngle"),
            QStringLiteral("radiusOfX"), QStringLiteral("radiusOfY")};
}

QStringList KRVRectangle::keysForEditProperties()
{
    return {QStringLiteral("rectWidth"), QStringLiteral("rectHeight"),
            QStringLiteral("rotationAngle"), QStringLiteral("radiusOfX"),
            QStringLiteral("radiusOfY")};
}

// Always the rectangle's copy list, also for the shapes built on it, which copy more
// afterwards.
std::shared_ptr<KRVShape> KRVRectangle::copy() const
{
    std::shared_ptr<KRVShape> shape = KRVShape::copy();
    auto* rectangle = dynamic_cast<KRVRectangle*>(shape.get());
    if (!rectangle)
        return shape;
    rectangle->applyProperties(KRVRectangle::keysForCopyProperties(), *this);
    // The list carries the frame as text, to six decimals: a copy (a group's member, an
    // ungrouped shape) keeps it whole.
    rectangle->storeGeometry(m_rectangle, m_rotationAngle);
    rectangle->makeRealBounds();
    return shape;
}

std::shared_ptr<KRVShape> KRVRectangle::makeShapeOfSameClass() const
{
    return std::make_shared<KRVRectangle>();
}

// The composite-curve index set that the original form cleared after writing is left as it
// is: writing is const, and the SXF writer that fills the set clears it itself.
void KRVRectangle::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    KRVShape::encodeWithCoder(coder);
    coder.encodeObject(rectangleValue(), rectangleCodingKey);
    coder.encodeDouble(m_rotationAngle, rectangleAngleCodingKey);
    if (m_radiusOfX != 0 && std::isfinite(m_radiusOfX))
        coder.encodeDouble(m_radiusOfX, rectangleXRadiusCodingKey);
    if (m_radiusOfY != 0 && std::isfinite(m_radiusOfY))
        coder.encodeDouble(m_radiusOfY, rectangleYRadiusCodingKey);
}

// Fields are stored directly: reading registers no undo. A radius that is no finite number
// reads as 0.
void KRVRectangle::initWithCoder(pf::KeyedUnarchiver& coder)
{
    KRVShape::initWithCoder(coder);
    if (!archiveHoldsFlagWord(coder))
        setFlag(isAreaFlag, true);
    KRVDecodeNeededKeys(coder, *this, {rectangleCodingKey, rectangleAngleCodingKey});
    m_rectangle =
        KRVDecodeRectText(coder, rectangleCodingKey, QStringLiteral("the rectangle of a rectangle"))
            .value_or(KRVRect{});
    m_rotationAngle = coder.decodeDouble(rectangleAngleCodingKey);
    // The corners are made from these; a value that is no number would leave a shape that
    // draws nothing and cannot be saved and read back.
    const KRVRect& r = m_rectangle;
    if (!std::isfinite(r.origin.x) || !std::isfinite(r.origin.y) || !std::isfinite(r.size.width) ||
        !std::isfinite(r.size.height) || !std::isfinite(m_rotationAngle)) {
        coder.failWithError(QStringLiteral("the rectangle or turn of a %1 is no finite number")
                                .arg(classNameForCoder()));
        m_rectangle = KRVRect{};
        m_rotationAngle = 0;
    }
    const auto radius = [&coder](const QString& key) {
        if (!coder.containsValueForKey(key))
            return 0.0;
        const double value = coder.decodeDouble(key);
        return std::isfinite(value) ? value : 0.0;
    };
    m_radiusOfX = radius(rectangleXRadiusCodingKey);
    m_radiusOfY = radius(rectangleYRadiusCodingKey);
    clearCacheValue();
    clearCacheTransform();
    makeRealBounds();
}

const pf::PropertyTable& KRVRectangle::staticPropertyTable()
{
    static const pf::PropertyTable table =
        withScriptingProperties(pf::PropertyTableOf<KRVRectangle>(KRVShape::staticPropertyTable()))
            .property("rectangle", &KRVRectangle::rectangle, &KRVRectangle::setRectangle)
            .property("rectangleValue", &KRVRectangle::rectangleValue,
                      &KRVRectangle::setRectangleValue)
            .property("rotationAngle", &KRVRectangle::rotationAngle,
                      &KRVRectangle::setRotationAngle)
            .property("rotationAngleValue", &KRVRectangle::rotationAngleValue,
                      &KRVRectangle::setRotationAngleValue)
            .property("radiusOfX", &KRVRectangle::radiusOfX, &KRVRectangle::setRadiusOfX)
            .property("radiusOfY", &KRVRectangle::radiusOfY, &KRVRectangle::setRadiusOfY)
            .property("rectWidth", &KRVRectangle::rectWidth, &KRVRectangle::setRectWidth)
            .property("rectHeight", &KRVRectangle::rectHeight, &KRVRectangle::setRectHeight)
            .readOnly("isRoundedRect", &KRVRectangle::isRoundedRect)
            .readOnly("areaOfShape", &KRVRectangle::areaOfShape)
            .readOnly("lengthOfShape", &KRVRectangle::lengthOfShape);
    return table;
}
