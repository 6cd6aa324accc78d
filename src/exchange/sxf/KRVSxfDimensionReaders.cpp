/*
 * Fills dimensions, leader notes and balloons from their SXF records, and can turn a freely placed
 * text into one that follows its dimension line. Each reader sets the head first and a shown text
 * last, with geometry and style between them. For the straight and angle kinds the geometry must
 * come before the style, which is measured from what the dimension then holds. Their two support
 * lines pass through Half, as the file gives them, and Side, as the style takes them. The last
 * function expects the text to be read already and leaves the dimension either following or with
 * its text as it stood.
 */
#include "exchange/sxf/KRVSxfDimensionReaders.h"

#include "annotations/KRVAngleDimension.h"
#include "annotations/KRVBalloon.h"
#include "annotations/KRVBalloonStyle.h"
#include "annotations/KRVDiameterDimension.h"
#include "annotations/KRVLeaderNote.h"
#include "annotations/KRVLeaderNoteStyle.h"
#include "annotations/KRVRadiusDimension.h"
#include "annotations/KRVStraightDimension.h"
#include "curves/KRVVertexes.h"
#include "exchange/sxf/KRVSxfImportCodes.h"
#include "exchange/sxf/KRVSxfShapeReaders.h"
#include "exchange/sxf/export/SXFExportFields.h"
#include "exchange/sxf/lib/SXFFeatureRecords.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"
#include "resources/KRVFontManager.h"
#include "resources/KRVGeneralManager.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace {

// How far a support line's missing base point is put from its arrow point, in millimetres.
constexpr double missingBaseDistance = 10;

KRVPoint pointOf(double x, double y)
{
    return KRVPoint{x, y, 0};
}

template <class Record> void readHead(KRVShape& shape, const Record& r, KRVGeneralManager& general)
{
    KRVUnArchiveSxfHead(shape, r.layer, r.color, r.type, r.line_width, general);
}

// The record's value text, or the plain text (dimension number) when the record gives none
// that decodes.
template <class Record> QString textOf(const Record& r)
{
    // One replacement character, the mark of bytes that did not decode, discards the whole text
    // and not just that character.
    const QString text = KRVSxfTextOfField(r.text);
    return text.contains(QChar::ReplacementCharacter) ? QString() : text;
}

// The text block every kind shares: the record's text becomes the dimension's own text, in the
// mapped font, fitted to the record's box and placed freely at its origin. Templated on the
// kind, whose own font setters (the balloon's) must run.
template <class Shape, class Record>
void readTextBlock(Shape& dimension, const Record& r, KRVGeneralManager& general)
{
    const std::shared_ptr<KRVFontManager> fonts = general.fontManager();
    // Without a font manager or a mapped name the dimension keeps the font it has.
    const std::optional<QString> fontName =
        fonts ? fonts->macFontNameFromWindowsFontSxfCode(r.font) : std::nullopt;
    const QString text = textOf(r);
    dimension.setNumberString(text);
    dimension.setIsNumberString(true);
    // The record gives the text's own origin and angle, so following is switched off before they
    // are set further down.
    dimension.setIsFollowingLine(false);
    dimension.setFontSize(SXFPointsPerCharacterHeight * r.height);
    if (fontName)
        dimension.setFontName(*fontName);
    dimension.keepSxfTextBox(r.width, r.height, text);
    bool isKerning = false;
    // One number comes back for two uses: isKerning, set by the call, tells whether it is a
    // kerning or an expansion. The font and its size are set above, before the fit is asked for.
    const float fit = dimension.valueForString(text, NSSize{r.width, r.height}, isKerning);
    if (isKerning)
        dimension.setKerning(fit);
    else
        dimension.setExpansion(fit);
    dimension.setCurrentStringSize(KRVSize{r.width, r.height});
    dimension.setNumOrigin(pointOf(r.text_x, r.text_y));
    dimension.setStringInterval(r.spacing);
    dimension.setStringAngle(r.angle);
    // The slant is stored in radians, while the angle above it is passed on as the record has it:
    // a slant of 15 becomes about 0.262.
    dimension.setStringSlant(r.slant / 180 * std::numbers::pi);
    dimension.setStringPlacement(static_cast<unsigned long>(r.base_point));
    dimension.setStringDirect(static_cast<unsigned long>(r.direction));
    // Comes last, so that nothing cached before or between the setters outlives the new values.
    dimension.clearCacheValue();
}

// The support line and arrow of one half of a two-sided record.
struct Half {
    int supportFlag;
    // The line's points are in the record: it is shown, or a line not shown whose points the
    // file still gives (a file that gives none has them all 0).
    bool hasPoints;
    KRVPoint supportStart;
    KRVPoint supportEnd;
    KRVPoint lineEnd; // the dimension line's end on this half
    int arrowCode;
    int arrowPosition;
    double arrowScale;
};

bool anyNonZero(std::initializer_list<double> values)
{
    return std::any_of(values.begin(), values.end(), [](double v) { return v != 0; });
}

// Flag 0 with an end at (0, 12) still counts as having points, since one non-zero coordinate is
// enough. A hidden line counts as missing only when all six are 0.
template <class Record> bool hasSupport1Points(const Record& r)
{
    return r.support1_flag != 0 ||
           anyNonZero({r.support1_base_x, r.support1_base_y, r.support1_start_x, r.support1_start_y,
                       r.support1_end_x, r.support1_end_y});
}

template <class Record> bool hasSupport2Points(const Record& r)
{
    return r.support2_flag != 0 ||
           anyNonZero({r.support2_base_x, r.support2_base_y, r.support2_start_x, r.support2_start_y,
                       r.support2_end_x, r.support2_end_y});
}

// The braces fill Half by position, so the order here must follow the order of its members;
// several neighbours share a type and would swap without a compile error. The line's end is a
// parameter because the record kinds do not give it alike.
template <class Record> Half firstHalf(const Record& r, KRVPoint lineEnd)
{
    return {r.support1_flag,
            hasSupport1Points(r),
            pointOf(r.support1_start_x, r.support1_start_y),
            pointOf(r.support1_end_x, r.support1_end_y),
            lineEnd,
            r.arrow1_code,
            r.arrow1_position,
            r.arrow1_scale};
}

template <class Record> Half secondHalf(const Record& r, KRVPoint lineEnd)
{
    return {r.support2_flag,
            hasSupport2Points(r),
            pointOf(r.support2_start_x, r.support2_start_y),
            pointOf(r.support2_end_x, r.support2_end_y),
            lineEnd,
            r.arrow2_code,
            r.arrow2_position,
            r.arrow2_scale};
}

// One side's lengths, in the style's order of setting.
struct Side {
    bool isSupportLine;
    double space;
    double extra;
    double corner;
    int arrowCode;
    int arrowPosition;
    double arrowScale;
};

// Only flag 1 shows the support line. Any other non-zero flag still lets its points be measured,
// through hasPoints, but leaves the line off.
Side sideOf(const Half& half, double space, double extra, double corner)
{
    return {half.supportFlag == 1, space,          extra, corner, half.arrowCode,
            half.arrowPosition,    half.arrowScale};
}

// The twin of setSide2: a value added to Side has to be passed on in both, or the two ends of a
// dimension differ. Lengths and scale are narrowed to float here, after all measuring is done in
// double.
void setSide1(KRVDimensionStyle& style, const Side& s)
{
    style.setIsSupportLine1(s.isSupportLine);
    style.setSpace1(static_cast<float>(s.space));
    style.setExtra1(static_cast<float>(s.extra));
    style.setCorner1(static_cast<float>(s.corner));
    style.setArrow1StyleCode(s.arrowCode);
    style.setArrow1Position(s.arrowPosition);
    style.setArrow1Scale(static_cast<float>(s.arrowScale));
}

void setSide2(KRVDimensionStyle& style, const Side& s)
{
    style.setIsSupportLine2(s.isSupportLine);
    style.setSpace2(static_cast<float>(s.space));
    style.setExtra2(static_cast<float>(s.extra));
    style.setCorner2(static_cast<float>(s.corner));
    style.setArrow2StyleCode(s.arrowCode);
    style.setArrow2Position(s.arrowPosition);
    style.setArrow2Scale(static_cast<float>(s.arrowScale));
}

// Ties the style to its dimension only; the caller still has to hand the filled style over with
// setDimensionStyle.
template <class Style, class Shape>
std::shared_ptr<Style> newStyleOf(const std::shared_ptr<Shape>& shape)
{
    auto style = std::make_shared<Style>();
    style->setDimension(shape);
    return style;
}

// Degrees into (-180, 180]: the short way between two directions.
double shortTurn(double degrees)
{
    // 350 comes out as -10 and 180 stays 180, so a difference taken across the 0 direction is
    // small again.
    const double a = KRVNormalizeAngle(degrees);
    return a > 180 ? a - 360 : a;
}

// The sign of the angle is kept, so a turn the other way gives a negative length. Radius 20 and 90
// degrees give about 31.4.
double arcLength(double radius, double degrees)
{
    return 2 * radius * std::numbers::pi * degrees / 360;
}

// Reads the points and the reversed state back from the dimension, so these must be set before the
// call.
void readStraightStyle(const std::shared_ptr<KRVStraightDimension>& dimension,
                       const LinearDim_StructDF& r)
{
    auto style = newStyleOf<KRVStraightDimensionStyle>(dimension);
    const Half first = firstHalf(r, pointOf(r.dim_line_start_x, r.dim_line_start_y));
    const Half second = secondHalf(r, pointOf(r.dim_line_end_x, r.dim_line_end_y));
    const bool reversed = dimension->isReversed();
    // Here q is the base point and end the arrow point of one side. The corner is how far the
    // dimension line's end lies from the arrow: an arrow at (10, 0) on a line ending at (0, 0)
    // gives 10.
    const auto side = [](const Half& half, KRVPoint q, KRVPoint end) {
        const double corner = KRVDistanceBetweenPoints(end, half.lineEnd);
        // Without points the coordinates are all 0, and measuring to them would give the distance
        // to the origin as a gap.
        if (!half.hasPoints)
            return sideOf(half, 0, 0, corner);
        return sideOf(half, KRVDistanceBetweenPoints(q, half.supportStart),
                      KRVDistanceBetweenPoints(end, half.supportEnd), corner);
    };
    // In a reversed dimension point0 and point2 come from the record's first half, so the halves
    // change places to keep each arrow and support line with its own end.
    setSide1(*style, side(reversed ? second : first, dimension->point1(), dimension->point3()));
    setSide2(*style, side(reversed ? first : second, dimension->point0(), dimension->point2()));
    dimension->setDimensionStyle(style);
}

// Needs the centre, radius, start angle and sweep set on the dimension beforehand, as each length
// is measured against them.
void readAngleStyle(const std::shared_ptr<KRVAngleDimension>& dimension,
                    const AngularDim_StructDF& r)
{
    auto style = newStyleOf<KRVAngleDimensionStyle>(dimension);
    const KRVPoint centre = dimension->centerOPoint();
    const double radius = dimension->radius();
    const double start = dimension->startAngle();
    const double sweep = dimension->angle();
    const auto side = [&](const Half& half, KRVPoint arrow, double cornerDegrees) {
        if (!half.hasPoints)
            return sideOf(half, 0, 0, 0);
        // With arrow position 0 the record's arrow point is not used: the point on the arc in the
        // direction of the support line's end stands in for it.
        const KRVPoint e = half.arrowPosition != 0
                               ? arrow
                               : KRVPointAtDistanceAndAngle(
                                     radius, KRVAngleOfLine(centre, half.supportEnd), centre);
        return sideOf(half, KRVDistanceBetweenPoints(centre, half.supportStart),
                      KRVDistanceBetweenPoints(e, half.supportEnd),
                      arcLength(radius, shortTurn(cornerDegrees)));
    };
    // The centre is passed as the line end only to fill the member; the side function above does
    // not read it. The corner is the turn from the record's start angle to the dimension's: 350
    // against 0 is -350, taken as 10 degrees, which at radius 20 is about 3.49.
    setSide1(*style,
             side(firstHalf(r, centre), pointOf(r.arrow1_x, r.arrow1_y), start - r.start_angle));
    // The same turn at the other end, the record's end angle less the dimension's own end, start
    // plus sweep: 100 with start 10 and sweep 80 leaves 10 degrees.
    setSide2(*style, side(secondHalf(r, centre), pointOf(r.arrow2_x, r.arrow2_y),
                          r.end_angle - sweep - start));
    dimension->setDimensionStyle(style);
}

} // namespace

void KRVUnArchiveFromSxfStruct(const std::shared_ptr<KRVStraightDimension>& dimension,
                               const LinearDim_StructDF& r, KRVGeneralManager& general)
{
    readHead(*dimension, r, general);
    const KRVPoint s1 = pointOf(r.dim_line_start_x, r.dim_line_start_y);
    const KRVPoint s2 = pointOf(r.dim_line_end_x, r.dim_line_end_y);
    // The direction runs from the line's end back to its start, which fits point2 being the second
    // arrow in the unreversed case below.
    const double theta = KRVAngleOfLine(s2, s1);
    // Arrow position 0 means the arrow sits at the end of the line, so the line's end is taken and
    // the arrow's coordinates are ignored.
    const KRVPoint a1 = r.arrow1_position != 0 ? pointOf(r.arrow1_x, r.arrow1_y) : s1;
    const KRVPoint a2 = r.arrow2_position != 0 ? pointOf(r.arrow2_x, r.arrow2_y) : s2;
    const bool has1 = hasSupport1Points(r);
    const bool has2 = hasSupport2Points(r);
    KRVPoint h1 = pointOf(r.support1_base_x, r.support1_base_y);
    KRVPoint h2 = pointOf(r.support2_base_x, r.support2_base_y);
    if (!has1 && !has2) {
        // With neither base known, both go to the same side at right angles to the line: for a
        // line from (0, 0) to (100, 0) theta is 180 and the bases go off at 270.
        const double side = KRVNormalizeAngle(theta + 90);
        h1 = KRVPointAtDistanceAndAngle(missingBaseDistance, side, a1);
        h2 = KRVPointAtDistanceAndAngle(missingBaseDistance, side, a2);
    } else if (!has1) {
        // A single missing base takes the direction of the known one, so that the two support
        // lines run parallel.
        h1 = KRVPointAtDistanceAndAngle(missingBaseDistance, KRVAngleOfLine(a2, h2), a1);
    } else if (!has2) {
        h2 = KRVPointAtDistanceAndAngle(missingBaseDistance, KRVAngleOfLine(a1, h1), a2);
    }
    // The side test needs a base the file really gives where there is one; a made-up base is used
    // only when both are missing.
    const KRVPoint h = has1 ? h1 : has2 ? h2 : h1;
    // Tells on which side of the line the base lies. Only -1 takes the mirrored form, in which the
    // record's ends change roles and the angle turns by 180; any other answer keeps the record's
    // order.
    if (KRVOrientationOfPoints(a2, a1, h) != -1) {
        dimension->setPoint0(h2);
        dimension->setPoint1(h1);
        dimension->setPoint2(a2);
        dimension->setDistance(KRVDistanceBetweenPoints(a1, a2));
        dimension->setAngle(theta);
    } else {
        dimension->setIsReversed(true);
        dimension->setPoint0(h1);
        dimension->setPoint1(h2);
        dimension->setPoint2(a1);
        dimension->setDistance(KRVDistanceBetweenPoints(a1, a2));
        dimension->setAngle(KRVNormalizeAngle(theta + 180));
    }
    // Must follow the branches above, since it reads back the points and the reversed state they
    // set.
    readStraightStyle(dimension, r);
    // Flag 0 is a text not shown: switched off, as a sheet that draws none shows it.
    dimension->setIsDisplayString(r.text_flag != 0);
    if (r.text_flag == 1)
        readTextBlock(*dimension, r, general);
}

void KRVUnArchiveFromSxfStruct(const std::shared_ptr<KRVAngleDimension>& dimension,
                               const AngularDim_StructDF& r, KRVGeneralManager& general)
{
    readHead(*dimension, r, general);
    const KRVPoint centre = pointOf(r.center_x, r.center_y);
    dimension->setCenterOPoint(centre);
    dimension->setRadius(r.radius);
    // A shown support line fixes the measured angle by its direction from the centre. The record's
    // own angle may lie beyond it, where the arc overruns, and readAngleStyle turns that
    // difference into the corner.
    const double start = r.support1_flag == 1
                             ? KRVAngleOfLine(centre, pointOf(r.support1_end_x, r.support1_end_y))
                             : r.start_angle;
    const double end = r.support2_flag == 1
                           ? KRVAngleOfLine(centre, pointOf(r.support2_end_x, r.support2_end_y))
                           : r.end_angle;
    dimension->setStartAngle(start);
    // Normalizing carries the sweep across the 0 direction: start 350 and end 20 give -330, which
    // becomes 30.
    dimension->setAngle(KRVNormalizeAngle(end - start));
    readAngleStyle(dimension, r);
    // Flag 0 is a text not shown: switched off, as a sheet that draws none shows it.
    dimension->setIsDisplayString(r.text_flag != 0);
    if (r.text_flag == 1)
        readTextBlock(*dimension, r, general);
}

void KRVUnArchiveFromSxfStruct(const std::shared_ptr<KRVRadiusDimension>& dimension,
                               const RadiusDim_StructDF& r, KRVGeneralManager& general)
{
    readHead(*dimension, r, general);
    const KRVPoint centre = pointOf(r.dim_line_start_x, r.dim_line_start_y);
    const KRVPoint arrow = pointOf(r.arrow_x, r.arrow_y);
    auto style = newStyleOf<KRVRadiusDimensionStyle>(dimension);
    style->setArrow1StyleCode(r.arrow_code);
    style->setArrow1Position(r.arrow_position);
    style->setArrow1Scale(static_cast<float>(r.arrow_scale));
    // How far the line runs between its end and the arrow; 0 when the arrow sits at the end.
    style->setCorner1(static_cast<float>(
        KRVDistanceBetweenPoints(pointOf(r.dim_line_end_x, r.dim_line_end_y), arrow)));
    dimension->setDimensionStyle(style);
    // The radius is measured to the arrow, not to the line's end, so an overrun does not enlarge
    // it.
    dimension->setRadius(KRVDistanceBetweenPoints(centre, arrow));
    dimension->setAngle(KRVAngleOfLine(centre, arrow));
    dimension->setCenterOPoint(centre);
    dimension->setIsDisplayString(r.text_flag != 0);
    if (r.text_flag != 0)
        readTextBlock(*dimension, r, general);
}

void KRVUnArchiveFromSxfStruct(const std::shared_ptr<KRVDiameterDimension>& dimension,
                               const DiameterDim_StructDF& r, KRVGeneralManager& general)
{
    readHead(*dimension, r, general);
    const KRVPoint a1 = pointOf(r.arrow1_x, r.arrow1_y);
    const KRVPoint a2 = pointOf(r.arrow2_x, r.arrow2_y);
    auto style = newStyleOf<KRVDiameterDimensionStyle>(dimension);
    style->setArrow1StyleCode(r.arrow1_code);
    style->setArrow1Position(r.arrow1_position);
    style->setArrow1Scale(static_cast<float>(r.arrow1_scale));
    style->setCorner1(static_cast<float>(
        KRVDistanceBetweenPoints(pointOf(r.dim_line_start_x, r.dim_line_start_y), a1)));
    style->setArrow2StyleCode(r.arrow2_code);
    style->setArrow2Position(r.arrow2_position);
    style->setArrow2Scale(static_cast<float>(r.arrow2_scale));
    style->setCorner2(static_cast<float>(
        KRVDistanceBetweenPoints(pointOf(r.dim_line_end_x, r.dim_line_end_y), a2)));
    dimension->setDimensionStyle(style);
    // Arrows at (0, 0) and (40, 0) give diameter 40 and centre (20, 0); the line's overruns go
    // into the corners alone.
    dimension->setDiameter(KRVDistanceBetweenPoints(a1, a2));
    dimension->setAngle(KRVAngleOfLine(a1, a2));
    dimension->setCenterOPoint(pointOf((a1.x + a2.x) / 2, (a1.y + a2.y) / 2));
    // Flag 0 is a text not shown: switched off, as a sheet that draws none shows it.
    dimension->setIsDisplayString(r.text_flag != 0);
    if (r.text_flag == 1)
        readTextBlock(*dimension, r, general);
}

namespace {

// Leaders have one arrow and take only its code and scale from the record.
template <class Style, class Shape, class Record>
void readLeaderStyle(const std::shared_ptr<Shape>& shape, const Record& r)
{
    auto style = std::make_shared<Style>();
    style->setDimension(shape);
    style->setArrow1StyleCode(r.arrow_code);
    style->setArrow1Scale(static_cast<float>(r.arrow_scale));
    shape->setDimensionStyle(style);
}

// Appends the first count points of the record, each unless it repeats the point before.
template <class Record> void appendLeaderPoints(KRVVertexes& vertexes, const Record& r, long count)
{
    for (long i = 0; i < count; ++i) {
        const KRVPoint p = pointOf(r.xs[std::size_t(i)], r.ys[std::size_t(i)]);
        // The comparison is in single precision, so points that differ only beyond it are merged.
        // It is made with the last point kept, not with the record's previous one.
        if (vertexes.count() > 0 &&
            KRVEqualPointsInFloat(p, vertexes.pointAtIndex(vertexes.lastIndex())))
            continue;
        vertexes.appendPoint(p);
    }
}

} // namespace

void KRVUnArchiveFromSxfStruct(const std::shared_ptr<KRVLeaderNote>& note, const Label_StructDF& r,
                               KRVGeneralManager& general)
{
    readHead(*note, r, general);
    KRVSetLayerItemFromSxfCode(*note, r.layer, general);
    readLeaderStyle<KRVLeaderNoteStyle>(note, r);
    appendLeaderPoints(*note->vertexes(), r, KRVSxfPointCount(r.point_count, r.xs, r.ys));
    // A note without a text shown (a leader alone) stays one.
    note->setIsDisplayString(r.text_flag == 1);
    if (r.text_flag == 1)
        readTextBlock(*note, r, general);
}

void KRVUnArchiveFromSxfStruct(const std::shared_ptr<KRVBalloon>& balloon,
                               const Balloon_StructDF& r, KRVGeneralManager& general)
{
    readHead(*balloon, r, general);
    readLeaderStyle<KRVBalloonStyle>(balloon, r);
    const std::shared_ptr<KRVVertexes>& vertexes = balloon->vertexes();
    // The record's last point lies on the circle: the shape draws that end itself. A leader
    // all of whose points are the centre, to the last digit, is none: a balloon of its centre
    // alone goes so, as a leader is a line of two points at least.
    const long points = KRVSxfPointCount(r.point_count, r.xs, r.ys);
    const KRVPoint centre = pointOf(r.center_x, r.center_y);
    bool atCentre = true;
    // Stops at the first point off the centre. A record without points leaves atCentre true and
    // adds no leader points either.
    for (long i = 0; i < points && atCentre; ++i)
        atCentre = r.xs[std::size_t(i)] == r.center_x && r.ys[std::size_t(i)] == r.center_y;
    // Points (0, 0), (30, 0) and (45, 0) with centre (50, 0) become (0, 0), (30, 0) and (50, 0):
    // the last is dropped and the centre takes its place. The max keeps the count from falling
    // below 0.
    appendLeaderPoints(*vertexes, r, atCentre ? 0 : std::max(points - 1, 0L));
    vertexes->appendPoint(centre);
    balloon->setRadius(r.radius);
    balloon->setIsDisplayString(r.text_flag == 1);
    if (r.text_flag == 1) {
        // Has to run before the angle is set again below, because it stores the record's angle
        // with its sign unchanged.
        readTextBlock(*balloon, r, general);
        // The file gives the angle the text is drawn at; a balloon turns its free text by
        // minus its own.
        balloon->setStringAngle(-r.angle);
    }
}

namespace {

// How near a text must stand to where following its line puts it, in millimetres and degrees:
// the files give lengths to six decimals.
constexpr double followingTolerance = 1e-4;

struct TextPlace {
    KRVPoint origin;
    double angle = 0;
};

// Where the text stands following its line in the arrangement, at the gaps.
TextPlace followingPlace(KRVDimension& dimension, int arrangement, double spaceWidth,
                         double spaceHeight)
{
    dimension.setStringArrangement(arrangement);
    dimension.setStrSpaceWidth(spaceWidth);
    dimension.setStrSpaceHeight(spaceHeight);
    TextPlace place;
    dimension.makeNumOrigin(place.origin, place.angle);
    return place;
}

} // namespace

// Tries each arrangement with following switched on, solves for the two gaps that would bring the
// text to where it stands, and keeps the first that lands there. If none does, the dimension gets
// its arrangement and gaps back and stays free.
void KRVSxfFollowLineWhereTextStands(KRVDimension& dimension)
{
    // A balloon's following text sits around its centre, never turned: the file gives it so.
    if (dynamic_cast<const KRVBalloon*>(&dimension) || dimension.isFollowingLine() ||
        !dimension.showsString() || dimension.stringPlacement() != 1)
        return;
    // Taken before following is switched on and before the trials overwrite the arrangement and
    // the gaps.
    const KRVPoint at = dimension.numOrigin();
    const double angle = dimension.stringAngle();
    const int arrangement = dimension.stringArrangement();
    const double spaceWidth = dimension.strSpaceWidth();
    const double spaceHeight = dimension.strSpaceHeight();
    dimension.setIsFollowingLine(true);
    // The present arrangement goes first, so it wins when several would fit.
    std::vector<int> arrangements{arrangement};
    for (int a = 1; a <= 9; ++a)
        if (a != arrangement)
            arrangements.push_back(a);
    const auto near = [](KRVPoint p, KRVPoint q) {
        return std::abs(p.x - q.x) <= followingTolerance &&
               std::abs(p.y - q.y) <= followingTolerance;
    };
    for (const int a : arrangements) {
        // The place moves with each gap along a direction of its own (none without a section's
        // scale): the gaps that bring it to the text, solved from three places.
        const TextPlace none = followingPlace(dimension, a, 0, 0);
        // Ends the whole search and not just this arrangement: a text at another angle is taken as
        // fitting none of them. The short turn lets 359.99999 match 0.
        if (std::abs(shortTurn(none.angle - angle)) > followingTolerance)
            break;
        // Raising one gap from 0 to 1 shows how far and which way that gap moves the text; the
        // differences from the place without gaps are the vectors u and v.
        const KRVPoint across = followingPlace(dimension, a, 1, 0).origin;
        const KRVPoint up = followingPlace(dimension, a, 0, 1).origin;
        const double ux = across.x - none.origin.x, uy = across.y - none.origin.y;
        const double vx = up.x - none.origin.x, vy = up.y - none.origin.y;
        const double rx = at.x - none.origin.x, ry = at.y - none.origin.y;
        const double uu = ux * ux + uy * uy, vv = vx * vx + vy * vy;
        const double det = ux * vy - uy * vx;
        double width = spaceWidth, height = spaceHeight;
        // Solves r = width * u + height * v. With u (1, 0), v (0, 1) and a text (2, 3) away from
        // the place without gaps, det is 1, width 2 and height 3.
        if (std::abs(det) > 1e-12) {
            width = (rx * vy - ry * vx) / det;
            height = (ux * ry - uy * rx) / det;
        } else if (uu > 1e-12 && vv <= 1e-12) {
            width = (rx * ux + ry * uy) / uu;
        } else if (vv > 1e-12 && uu <= 1e-12) {
            height = (rx * vx + ry * vy) / vv;
        } else if (uu > 1e-12) {
            continue;
        }
        // Gaps are not negative in a following text, but one just under 0, such as -0.00005,
        // passes as rounding and is raised to 0 in the check.
        if (width < -followingTolerance || height < -followingTolerance)
            continue;
        // The place is worked out anew at the solved gaps. This catches a text lying off the line
        // after a projection, and on success leaves these gaps on the dimension.
        if (near(followingPlace(dimension, a, std::max(width, 0.0), std::max(height, 0.0)).origin,
                 at)) {
            dimension.clearCacheStringRect();
            return;
        }
    }
    // Called for its setters alone: it puts the former arrangement and gaps back, and the place it
    // answers is not needed.
    followingPlace(dimension, arrangement, spaceWidth, spaceHeight);
    dimension.setIsFollowingLine(false);
}
