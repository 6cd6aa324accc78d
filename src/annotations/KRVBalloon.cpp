/*
 * Keeps a circled label's radius, text frame, hit test, transform and archive in step with the
 * leader vertexes it inherits. The last vertex doubles as the circle's centre, so the text frame,
 * the inside test and the scaling read it through lastSegmentEnd. The drawn paths come from the
 * style, which is handed the vertexes and m_radius and gives none when there is no balloon style.
 * The measured text is cached, so transformate clears those caches before it remakes the bounds.
 */
#include "annotations/KRVBalloon.h"

#include "annotations/KRVBalloonStyle.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVTransformHelpers.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "resources/KRVKeyedValues.h"

#include <cmath>

namespace {

const QString balloonRadiusKey = QStringLiteral("balloon_radius");

} // namespace

KRVBalloon::KRVBalloon()
{
    // The style's cached path carries the flatness it was built with, so a new default has to
    // reach the balloon.
    observeDefaultFlatness();
    setFlag(isNumberStringFlag, true);
    setFlagField(stringPlacementShift, 4, 5);
}

KRVBalloon::~KRVBalloon() = default;

KRVDimensionStyleClass KRVBalloon::styleClass() const
{
    // Hands out the factory, not a style; the path methods below rely on it, since they ask for a
    // KRVBalloonStyle.
    return &KRVMakeAnnotationStyle<KRVBalloonStyle>;
}

void KRVBalloon::setRadius(double radius)
{
    const bool same = !std::isnan(radius) && !std::isnan(m_radius) && radius == m_radius;
    // The inverse goes through setRadius again, so undoing registers the step that redo needs.
    if (!same)
        registerUndo(
            [old = m_radius](KRVShape& shape) { static_cast<KRVBalloon&>(shape).setRadius(old); });
    m_radius = radius;
    const pf::UndoManager* manager = undoManager();
    // In a replay nobody else refreshes the shape, so it is done here; after an ordinary call the
    // caller has to remake the bounds.
    if (manager && (manager->isUndoing() || manager->isRedoing())) {
        makeRealBounds();
        didChangeBounds();
    }
}

void KRVBalloon::setFontSize(double size)
{
    // A new size changes how the text measures, so the old rectangle and size must not outlive it;
    // the name and point setters keep the same order.
    clearCacheStringRect();
    clearCacheStringSize();
    KRVLeaderShape::setFontSize(size);
}

void KRVBalloon::setFontName(const QString& name)
{
    clearCacheStringRect();
    clearCacheStringSize();
    KRVLeaderShape::setFontName(name);
}

void KRVBalloon::setFontPoint(double point)
{
    clearCacheStringRect();
    clearCacheStringSize();
    KRVLeaderShape::setFontPoint(point);
}

void KRVBalloon::transformPoint(NSPoint& point, double& angle) const
{
    if (!isFollowingLine()) {
        point = {numOrigin().x, numOrigin().y};
        angle = -stringAngle();
        return;
    }
    // A leader with fewer than two vertexes has no last segment to read a centre from, so the
    // frame falls back to the zero point.
    if (vertexCount() < 2) {
        point = {0, 0};
        angle = 0;
        return;
    }
    const KRVPoint c = lastSegmentEnd();
    point = {c.x, c.y};
    angle = 0;
}

NSPoint KRVBalloon::drawPointFromDistance(double, KRVSize size, int)
{
    if (vertexCount() == 0)
        return {0, 0};
    // The rectangle is laid out about (0, 0), so the corner returned is relative; the centre
    // itself comes from transformPoint.
    const KRVRect r = drawRectFromOrigin(KRVPoint{}, size.width, size.height, stringPlacement());
    return {r.origin.x, r.origin.y};
}

std::optional<pf::BezierPath> KRVBalloon::dimensionPath()
{
    const std::shared_ptr<KRVBalloonStyle> style = styleAs<KRVBalloonStyle>();
    // This path is cached in the style, while strokePath and circlePath build theirs anew.
    return style ? style->dimensionPathFromPoints(vertexes().get(), m_radius) : std::nullopt;
}

std::optional<pf::BezierPath> KRVBalloon::strokePath() const
{
    const std::shared_ptr<KRVBalloonStyle> style = styleAs<KRVBalloonStyle>();
    return style ? style->strokePathFromPoints(vertexes().get(), m_radius) : std::nullopt;
}

std::optional<pf::BezierPath> KRVBalloon::circlePath() const
{
    const std::shared_ptr<KRVBalloonStyle> style = styleAs<KRVBalloonStyle>();
    return style ? style->circlePathFromPoints(vertexes().get(), m_radius) : std::nullopt;
}

// The circle's edge counts only through the leader's range: a click must lie strictly inside.
bool KRVBalloon::isUnderPoint(KRVPoint point, double range)
{
    if (vertexes()->isElementUnderKRVPoint(point, range, nullptr))
        return true;
    // With radius 10, a point 9.9 from the centre hits and one exactly 10 away does not. The count
    // is tested first because an empty leader has no centre.
    return vertexCount() > 0 && KRVDistanceBetweenPoints(lastSegmentEnd(), point) < m_radius;
}

void KRVBalloon::dragNobToPoint(unsigned long nob, KRVPoint point, bool shiftDown,
                                KRVDrawingView& view)
{
    // The base moves the vertex first, so the angle below is taken from the segment as it lies
    // after the drag.
    KRVLeaderShape::dragNobToPoint(nob, point, shiftDown, view);
    if (nob == lastVertexNob && vertexCount() >= 2)
        setStringAngle(KRVAngleOfLine(lastSegmentStart(), lastSegmentEnd()));
}

// The radius follows the transform's stretch along x, measured at the centre; the text scales
// with it.
void KRVBalloon::transformate(const pf::AffineTransform& transform, unsigned long mode)
{
    // Registered before the vertexes move, so that the old geometry is what gets restored.
    registerGeometryRestore();
    vertexes()->usingTransform(transform);
    const double r0 = m_radius;
    // A positive radius is needed for the division by r0 below, and a vertex for the centre.
    if (r0 > 0 && vertexCount() > 0) {
        // The vertexes are already mapped, so this centre is mapped a second time. Only the
        // distance between two mapped points is used, and under an affine map that does not depend
        // on where they lie.
        const KRVPoint c = lastSegmentEnd();
        const KRVPoint p0 = KRVTransformPoint(transform, c);
        const KRVPoint p1 = KRVTransformPoint(transform, KRVPointAtDistanceAndAngle(r0, 0, c));
        // Radius 10 under a doubling along x gives 20, so s is 2 and a font size of 12 becomes 24;
        // a stretch along y alone leaves s at 1.
        m_radius = KRVDistanceBetweenPoints(p0, p1);
        const double s = m_radius / r0;
        storeFontSize(fontSize() * s);
        if (const std::shared_ptr<KRVSingleArrowStyle> style = leaderStyle())
            style->transformateWithScale(s, mode);
    }
    clearCacheValue();
    clearCacheStringRect();
    clearCacheStringSize();
    makeRealBounds();
    didChangeBounds();
}

QStringList KRVBalloon::keysForCopyProperties()
{
    return {QStringLiteral("radius"), QStringLiteral("vertexesCopy")};
}

QStringList KRVBalloon::keysForStoreProperties()
{
    return {QStringLiteral("radius"), QStringLiteral("vertexesValue")};
}

QStringList KRVBalloon::keysForEditProperties()
{
    // The balloon palette edits neither a text rect nor a text space.
    QStringList keys = textEditKeys();
    keys.removeOne(QStringLiteral("currentStringRectValue"));
    keys.append(QStringLiteral("radius"));
    return keys;
}

void KRVBalloon::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    KRVLeaderShape::encodeWithCoder(coder);
    coder.encodeDouble(m_radius, balloonRadiusKey);
}

void KRVBalloon::initWithCoder(pf::KeyedUnarchiver& coder)
{
    KRVLeaderShape::initWithCoder(coder);
    KRVDecodeNeededKeys(coder, *this, {balloonRadiusKey});
    m_radius = coder.decodeDouble(balloonRadiusKey);
    // The decode is failed, and the radius still set to 0 so that the bounds below are not made
    // from a NaN or an infinity.
    if (!std::isfinite(m_radius)) {
        coder.failWithError(QStringLiteral("the radius of a balloon is no finite number"));
        m_radius = 0;
    }
    // The leader's bounds were made with the default radius.
    makeRealBounds();
}

const pf::PropertyTable& KRVBalloon::staticPropertyTable()
{
    using B = KRVBalloon;
    // Built once, on the first call, on top of the leader's table. The font entries are bound to
    // the balloon's own setters, so that a write by key drops the cached text measurements too.
    static const pf::PropertyTable table =
        pf::PropertyTableOf<B>(KRVLeaderShape::staticPropertyTable())
            .property("radius", &B::radius, &B::setRadius)
            .property("fontSize", &B::fontSize, &B::setFontSize)
            .property("fontName", &B::fontName, &B::setFontName)
            .property("fontPoint", &B::fontPoint, &B::setFontPoint);
    return table;
}
