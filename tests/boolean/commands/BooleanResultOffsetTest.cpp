#include "BooleanCommandTestSupport.h"

#include "boolean/KRVSubtractOperationCommand.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "geometry/KRVBezierCurve.h"
#include "geometry/KRVPointGeometry.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVSpline.h"
#include "support/CubicDistance.h"
#include "support/RoundedPlate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

// The offset of what the boolean operations make of a flange: a rounded plate 200 × 120 with
// corners of radius 10, less a bore and four bolt holes (or less a notch in one edge). An
// offset by d must move every straight edge by exactly d, parallel to itself, and every point
// of a curved edge d across it; the results of both engines, outward and inward.

namespace {

using booleancommandtest::BooleanDocument;
using booleancommandtest::ShapeList;
using tralm::test::nearestOnPieces;
using Pieces = std::vector<KRVBezierSegment>;

constexpr double plateLeft = -200, plateBottom = -20, plateWidth = 200, plateHeight = 120;
constexpr double cornerRadius = 10;
constexpr double distance = 5;

// The plate as the rectangle tool draws it with rounded corners: true arcs.
std::shared_ptr<KRVShape> roundedRectangle()
{
    auto plate = std::make_shared<KRVRectangle>();
    plate->setRectangle({{plateLeft, plateBottom, 0}, {plateWidth, plateHeight}});
    plate->setRadiusOfX(cornerRadius);
    plate->setRadiusOfY(cornerRadius);
    return plate;
}

// The plate as a polygon whose corners Add Edge has rounded: each arc flattened into chords
// within a tenth of a millimetre.
std::shared_ptr<KRVShape> roundedPolygon()
{
    const std::vector<KRVPoint> points = tralm::test::roundedPlateOutline(
        {{plateLeft, plateBottom, 0}, {plateWidth, plateHeight}}, cornerRadius);
    EXPECT_FALSE(points.empty());
    return booleancommandtest::polygonShape(points);
}

std::shared_ptr<KRVShape> circle(double x, double y, double radius)
{
    auto shape = std::make_shared<KRVCircle>();
    shape->setRectangle({{x - radius, y - radius, 0}, {2 * radius, 2 * radius}});
    return shape;
}

// A bore of 60 in the middle and bolt holes of 18, 20 in from both edges at the corners.
std::vector<std::shared_ptr<KRVShape>> boreAndBoltHoles()
{
    return {circle(-100, 40, 30), circle(-180, 0, 9), circle(-20, 0, 9), circle(-180, 80, 9),
            circle(-20, 80, 9)};
}

// A round notch of 15 in the top edge: an outline with sharp corners and no holes.
std::vector<std::shared_ptr<KRVShape>> notch()
{
    return {circle(-100, 100, 15)};
}

// The plate less each cutter in turn, as the user subtracts them: select the cutter, then the
// plate, Subtract.
std::shared_ptr<KRVSpline> subtracted(BooleanDocument& doc, std::shared_ptr<KRVShape> plate,
                                      const std::vector<std::shared_ptr<KRVShape>>& cutters)
{
    booleancommandtest::placeOnLayer(doc, {plate});
    for (const auto& cutter : cutters) {
        booleancommandtest::placeOnLayer(doc, {cutter});
        doc.view.selectManager()->replaceSelectedShapes({cutter, plate});
        KRVSubtractOperationCommand command;
        doc.run(command);
        const ShapeList results = doc.onLayer();
        EXPECT_EQ(results.size(), 1u);
        if (results.size() != 1)
            return nullptr;
        plate = results.front();
    }
    return std::dynamic_pointer_cast<KRVSpline>(plate);
}

Pieces piecesOf(const KRVCurves& curves)
{
    Pieces pieces;
    for (unsigned long i = 0; i < curves.segmentCount(KRVSegmentClosing::SmoothEnd); ++i)
        pieces.push_back(curves.segmentAt(i).points());
    return pieces;
}

// The outline's pieces and then every hole's.
Pieces piecesOf(const KRVSpline& spline)
{
    Pieces pieces = piecesOf(*spline.outCurve());
    for (const auto& hole : spline.insideCurves()) {
        const Pieces more = piecesOf(*hole);
        pieces.insert(pieces.end(), more.begin(), more.end());
    }
    return pieces;
}

double lengthOf(KRVPoint v)
{
    return std::hypot(v.x, v.y);
}

KRVPoint minus(KRVPoint a, KRVPoint b)
{
    return {a.x - b.x, a.y - b.y, 0};
}

// Distance of p from the line through a and b.
double distanceFromLine(KRVPoint p, KRVPoint a, KRVPoint b)
{
    const KRVPoint d = minus(b, a), v = minus(p, a);
    return std::abs(d.x * v.y - d.y * v.x) / lengthOf(d);
}

// A piece whose controls lie on its chord.
bool isStraight(const KRVBezierSegment& piece)
{
    return lengthOf(minus(piece[3], piece[0])) > 0 &&
           distanceFromLine(piece[1], piece[0], piece[3]) < 1e-9 &&
           distanceFromLine(piece[2], piece[0], piece[3]) < 1e-9;
}

// The unit direction of travel at t, by a short chord: where a control lies on its end
// point the derivative vanishes there, but the chord still points along the piece.
KRVPoint tangentAt(const KRVBezierSegment& piece, double t)
{
    constexpr double h = 1e-4;
    const double from = std::max(0.0, t - h), to = std::min(1.0, t + h);
    const KRVPoint d =
        minus(KRVCurvePointAtParameter(piece, to), KRVCurvePointAtParameter(piece, from));
    const double length = lengthOf(d);
    return {d.x / length, d.y / length, 0};
}

// The points where the outline turns sharply (more than half a degree between the pieces
// that meet there): near them an offset is a corner piece, not an offset point.
std::vector<KRVPoint> sharpCorners(const KRVSpline& spline)
{
    std::vector<KRVPoint> corners;
    const auto collect = [&](const KRVCurves& curves) {
        const Pieces pieces = piecesOf(curves);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const KRVPoint in = tangentAt(pieces[i], 1);
            const KRVPoint out = tangentAt(pieces[(i + 1) % pieces.size()], 0);
            if (in.x * out.x + in.y * out.y < std::cos(0.5 / 180 * std::numbers::pi))
                corners.push_back(pieces[i][3]);
        }
    };
    collect(*spline.outCurve());
    for (const auto& hole : spline.insideCurves())
        collect(*hole);
    return corners;
}

// The unit normal at t of a piece of the source pointing away from its material.
KRVPoint outwardNormal(const KRVSpline& source, const KRVBezierSegment& piece, double t)
{
    const KRVPoint tangent = tangentAt(piece, t), p = KRVCurvePointAtParameter(piece, t);
    const KRVPoint left{-tangent.y, tangent.x, 0};
    const bool materialLeft = source.isContainsPoint({p.x + 0.01 * left.x, p.y + 0.01 * left.y, 0});
    return materialLeft ? KRVPoint{-left.x, -left.y, 0} : left;
}

// The largest error found, and where.
struct Worst {
    double value = 0;
    KRVPoint where;
    void note(double error, KRVPoint at)
    {
        if (!(error <= value)) {
            value = error;
            where = at;
        }
    }
};

struct Row {
    const char* name;
    std::function<std::shared_ptr<KRVShape>()> plate;
    std::function<std::vector<std::shared_ptr<KRVShape>>()> cutters;
    std::size_t holes;
};

struct Engine {
    const char* name;
    bool outlineEngine;
};

} // namespace

// Regression: the result's straight edges, held as Bézier pieces, met their neighbours halfway
// between their offset ends, so the edges of a flange offset by 5 landed 4.968 out and leant;
// and curved pieces were fitted only to a tenth of a millimetre.
TEST(BooleanResultOffset, EdgesMoveByTheDistanceAndArcsStayOnTheirOffset)
{
    const Row rows[] = {
        {"rounded polygon less a bore and bolt holes", roundedPolygon, boreAndBoltHoles, 5},
        {"rounded rectangle less a bore and bolt holes", roundedRectangle, boreAndBoltHoles, 5},
        {"rounded polygon less a notch", roundedPolygon, notch, 0},
        {"rounded rectangle less a notch", roundedRectangle, notch, 0},
    };
    const Engine engines[] = {{"outline engine", true}, {"other engine", false}};
    // Picked outside the plate (the material grows) or inside it, clear of the holes.
    const struct {
        const char* name;
        KRVPoint pick;
        double sign;
    } sides[] = {{"outward", {-300, -100, 0}, 1}, {"inward", {-150, 40, 0}, -1}};

    for (const Row& row : rows)
        for (const Engine& engine : engines)
            for (const auto& side : sides) {
                SCOPED_TRACE(::testing::Message()
                             << row.name << ", " << engine.name << ", " << side.name);
                BooleanDocument doc(engine.outlineEngine);
                const std::shared_ptr<KRVSpline> result =
                    subtracted(doc, row.plate(), row.cutters());
                ASSERT_TRUE(result);
                ASSERT_EQ(result->insideCurves().size(), row.holes);
                const auto source = std::dynamic_pointer_cast<KRVSpline>(result->copy());
                const Pieces before = piecesOf(*source);
                const std::vector<KRVPoint> corners = sharpCorners(*source);

                ASSERT_TRUE(result->offsetTransformate(distance, side.pick));
                EXPECT_EQ(result->insideCurves().size(), row.holes);
                const Pieces after = piecesOf(*result);

                // Each straight edge: its line moved out (or in) by the distance; a straight
                // piece of the offset lies on it to the last bits and covers its middle.
                Worst edges, arcs, offset;
                for (std::size_t i = 0; i < before.size(); ++i) {
                    const KRVBezierSegment& piece = before[i];
                    if (!isStraight(piece))
                        continue;
                    const KRVPoint n = outwardNormal(*source, piece, 0.5);
                    const double shift = side.sign * distance;
                    const KRVPoint a{piece[0].x + shift * n.x, piece[0].y + shift * n.y, 0};
                    const KRVPoint b{piece[3].x + shift * n.x, piece[3].y + shift * n.y, 0};
                    const KRVPoint middle = KRVMidPoint(a, b);
                    double nearest = std::numeric_limits<double>::infinity();
                    for (const KRVBezierSegment& made : after) {
                        const KRVPoint chord = minus(made[3], made[0]);
                        const double along =
                            ((middle.x - made[0].x) * chord.x + (middle.y - made[0].y) * chord.y) /
                            (chord.x * chord.x + chord.y * chord.y);
                        if (!(along >= 0 && along <= 1))
                            continue;
                        double off = 0;
                        for (const KRVPoint& p : made)
                            off = std::max(off, distanceFromLine(p, a, b));
                        nearest = std::min(nearest, off);
                    }
                    edges.note(nearest, middle);
                }
                EXPECT_LE(edges.value, 1e-9) << "the edge whose offset should pass through "
                                             << edges.where.x << ", " << edges.where.y;

                // Every point of a curved edge, moved across it by the distance, is on the
                // offset (unless the offset of another edge came nearer and cut it away).
                for (const KRVBezierSegment& piece : before) {
                    if (isStraight(piece))
                        continue;
                    for (int k = 0; k <= 8; ++k) {
                        const double t = k / 8.0;
                        const KRVPoint p = KRVCurvePointAtParameter(piece, t);
                        const KRVPoint n = outwardNormal(*source, piece, t);
                        const double shift = side.sign * distance;
                        const KRVPoint moved{p.x + shift * n.x, p.y + shift * n.y, 0};
                        if (nearestOnPieces(before, moved).distance < distance - 1e-6)
                            continue;
                        arcs.note(nearestOnPieces(after, moved).distance, moved);
                    }
                }
                EXPECT_LE(arcs.value, 1e-4)
                    << "the offset misses " << arcs.where.x << ", " << arcs.where.y;

                // And every point of the offset lies the distance from the source, but where
                // it turns round a sharp corner.
                for (const KRVBezierSegment& piece : after) {
                    for (int k = 0; k <= 8; ++k) {
                        const KRVPoint q = KRVCurvePointAtParameter(piece, k / 8.0);
                        const auto nearest = nearestOnPieces(before, q);
                        const bool atCorner =
                            std::any_of(corners.begin(), corners.end(), [&](KRVPoint c) {
                                return KRVDistanceBetweenPoints(c, nearest.point) < 1e-6;
                            });
                        if (!atCorner)
                            offset.note(std::abs(nearest.distance - distance), q);
                    }
                }
                EXPECT_LE(offset.value, 1e-4)
                    << "the offset at " << offset.where.x << ", " << offset.where.y
                    << " is not the distance from the source";
            }
}
