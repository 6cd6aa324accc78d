#include "annotations/KRVLeaderNote.h"

#include "annotations/KRVLeaderNoteStyle.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTransformHelpers.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "resources/KRVSectionItem.h"

KRVLeaderNote::KRVLeaderNote()
{
    setFlag(isNumberStringFlag, true);
}

KRVLeaderNote::~KRVLeaderNote() = default;

KRVDimensionStyleClass KRVLeaderNote::styleClass() const
{
    return &KRVMakeAnnotationStyle<KRVLeaderNoteStyle>;
}

bool KRVLeaderNote::isLastSegmentFlipped() const
{
    if (vertexCount() < 2)
        return false;
    const double a = directionOnSheet(KRVAngleOfLine(lastSegmentStart(), lastSegmentEnd()));
    return a > 90 && a <= 270;
}

bool KRVLeaderNote::hasTextFrame() const
{
    return !isFollowingLine() || vertexCount() >= 2;
}

double KRVLeaderNote::distance() const
{
    if (!isFollowingLine() || vertexCount() < 2)
        return 0;
    return KRVDistanceBetweenPoints(lastSegmentStart(), lastSegmentEnd());
}

void KRVLeaderNote::transformPoint(NSPoint& point, double& angle) const
{
    if (!isFollowingLine()) {
        point = {numOrigin().x, numOrigin().y};
        angle = stringAngle();
        return;
    }
    if (vertexCount() < 2) {
        point = {0, 0};
        angle = 0;
        return;
    }
    const KRVPoint p = lastSegmentStart();
    const KRVPoint q = lastSegmentEnd();
    const double a = KRVAngleOfLine(p, q);
    if (isLastSegmentFlipped()) {
        point = {q.x, q.y};
        angle = KRVNormalizeAngle(a + 180);
    } else {
        point = {p.x, p.y};
        angle = a;
    }
}

// The segment spans x 0 to D in the frame, P at 0 unless flipped. The columns put the text
// beyond P, along the segment from P, or beyond Q; the rows below, across (its bottom at 35 %
// of its height below the segment) or above. The remainder keeps the dividend's sign, so
// arrangement 0 falls in the third column.
NSPoint KRVLeaderNote::drawPointFromDistance(double length, KRVSize size, int arrange)
{
    if (!isFollowingLine())
        return {numOrigin().x, numOrigin().y};
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    const double factor = section ? section->scaleFactor() : 0.0;
    const double g = strSpaceWidth() * factor;
    const double h = strSpaceHeight() * factor;
    const bool flipped = isLastSegmentFlipped();
    const int column = (arrange - 1) % 3;
    NSPoint corner;
    if (column == 0)
        corner.x = flipped ? length + g : -(g + size.width);
    else if (column == 1)
        corner.x = flipped ? length - (g + size.width) : g;
    else
        corner.x = flipped ? -(g + size.width) : length + g;
    if (arrange <= 3)
        corner.y = -(h + size.height);
    else if (arrange <= 6)
        corner.y = -0.35 * size.height;
    else
        corner.y = h;
    return corner;
}

std::optional<pf::BezierPath> KRVLeaderNote::dimensionPath()
{
    const std::shared_ptr<KRVLeaderNoteStyle> style = styleAs<KRVLeaderNoteStyle>();
    return style ? style->dimensionPathFromPoints(vertexes().get()) : std::nullopt;
}

bool KRVLeaderNote::isUnderPoint(KRVPoint point, double range)
{
    return vertexes()->isElementUnderKRVPoint(point, range, nullptr) ||
           isStringRectUnderPoint(point, range);
}

bool KRVLeaderNote::isElementOverRect(KRVRect rect)
{
    return vertexes()->isElementOverRect(rect) || isStringRectOverRect(rect);
}

unsigned long KRVLeaderNote::extraNobAtInnerPoint(KRVPoint point, double side)
{
    if (!isFollowingLine() && KRVIsFoundPoint(numOrigin()) &&
        KRVPointInRect(numOrigin(), KRVSquareRectAroundPoint(point, side)))
        return textOriginNob;
    return KRVNobNone;
}

void KRVLeaderNote::dragNobToPoint(unsigned long nob, KRVPoint point, bool shiftDown,
                                   KRVDrawingView& view)
{
    if (nob == textOriginNob)
        setNumOrigin(point);
    else
        KRVLeaderShape::dragNobToPoint(nob, point, shiftDown, view);
}

// A probe of the text's height across the text, mapped by the transform, gives the stretch
// the font and the arrowhead take. A free text without an origin has nothing to probe.
void KRVLeaderNote::transformate(const pf::AffineTransform& transform, unsigned long mode)
{
    registerGeometryRestore();
    vertexes()->usingTransform(transform);
    const double h = currentStringRect().size.height;
    const bool probes = isFollowingLine() ? vertexCount() >= 2 : KRVIsFoundPoint(numOrigin());
    if (!KRVEqualDoubles(h, 0) && probes) {
        KRVPoint p0;
        KRVPoint p1;
        if (isFollowingLine()) {
            p0 = lastSegmentStart();
            p1 = KRVPointAtDistanceAndAngle(h, KRVAngleOfLine(p0, lastSegmentEnd()) + 90, p0);
        } else {
            p0 = numOrigin();
            p1 = KRVPointAtDistanceAndAngle(h, stringAngle() + 90, p0);
        }
        p0 = KRVTransformPoint(transform, p0);
        p1 = KRVTransformPoint(transform, p1);
        if (!isFollowingLine()) {
            const pf::UndoRegistrationPause pause(undoManager());
            setNumOrigin(p0);
            storeStringAngle(KRVNormalizeAngle(KRVAngleOfLine(p0, p1) - 90));
        }
        const double s = KRVDistanceBetweenPoints(p0, p1) / h;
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

QStringList KRVLeaderNote::keysForCopyProperties()
{
    return {QStringLiteral("vertexesCopy")};
}

QStringList KRVLeaderNote::keysForStoreProperties()
{
    return {QStringLiteral("vertexesValue")};
}

QStringList KRVLeaderNote::keysForEditProperties()
{
    return editKeysAroundOwn({QStringLiteral("lineWidthItem"), QStringLiteral("dashItem")});
}

void KRVLeaderNote::checkUsedValuesAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary)
{
    if (hasNoText())
        KRVShape::checkUsedValuesAtGeneral(general, dictionary);
    else
        KRVLeaderShape::checkUsedValuesAtGeneral(general, dictionary);
}
