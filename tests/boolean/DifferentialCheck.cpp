#include "DifferentialCheck.h"

#include "boolean/BooleanAreaSupport.h"

#include "boolean/KRVBooleanFailure.h"
#include "boolean/KRVGLOperationController.h"
#include "boolean/bo/BOArea.h"
#include "boolean/bo/BOSegment.h"
#include "boolean/gb/GBArea.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>

namespace differential {

namespace {

using boolean_test::shoelace;

enum class Operation { Union, Intersection, Difference, ExclusiveOr };
constexpr Operation operations[] = {Operation::Union, Operation::Intersection,
                                    Operation::Difference, Operation::ExclusiveOr};

const char* nameOf(Operation op)
{
    switch (op) {
    case Operation::Union:
        return "union";
    case Operation::Intersection:
        return "intersection";
    case Operation::Difference:
        return "difference a - b";
    case Operation::ExclusiveOr:
        return "exclusive or";
    }
    return "";
}

const char* nameOf(Engine engine)
{
    return engine == Engine::GB ? "GB" : "BO";
}

// The engines' point tolerance at scale 1: the answer may move by this much along the
// outlines where vertices closer than it meet.
constexpr double pointTolerance = 0.002;
// An anchor this near a cubic of the other outline is taken to lie on it (at scale 1): the
// answer may move by this much there, and its rings pinch there.
constexpr double onCubicTolerance = 0.02;
// Areas agree within this part of the larger of the result and a hundredth of the operands.
constexpr double relativeTolerance = 1e-6;
// The BO engine finds its crossings on points rounded to a grid of this step (at scale 1):
// a vertex of its answer that no operand has may lie this far off the true crossing.
constexpr double boGridStep = 0.001;
// Cubics are flattened into this many chords for the clipping library and for the ring
// checks, fewer when a pair has so many cubics that the points would pass this count.
constexpr int mostChordsPerCubic = 256;
constexpr int mostChordsOfAPair = 32768;
// The clipping library works on integers.
constexpr double clipperUnits = 1e7;

using VertexRings = std::vector<std::shared_ptr<KRVVertexes>>;
using CurveRings = std::vector<std::shared_ptr<KRVCurves>>;

// ---- Shapes for the engines -------------------------------------------------------------

std::shared_ptr<KRVVertexes> vertexesOf(const Ring& ring)
{
    auto list = std::make_shared<KRVVertexes>();
    list->vertexes() = ring;
    list->setIsPathClosed(true);
    return list;
}

std::shared_ptr<KRVShape> polygonOf(const Operand& operand)
{
    auto polygon = std::make_shared<KRVPolygon>();
    polygon->setOutLine(vertexesOf(operand.front()));
    for (std::size_t i = 1; i < operand.size(); ++i)
        polygon->addInsideLine(vertexesOf(operand[i]));
    return polygon;
}

std::shared_ptr<KRVCurves> curvesOf(const CurveRing& ring)
{
    auto curves = std::make_shared<KRVCurves>();
    for (const CurveAnchor& a : ring) {
        auto anchor = KRVAnchor::anchorWithPoint(a.p);
        anchor->setControl1Point(a.in);
        anchor->setControl2Point(a.out);
        curves->appendAnchor(anchor);
    }
    curves->setIsPathClosed(true);
    curves->setIsSmoothEnd(true);
    return curves;
}

std::shared_ptr<KRVShape> splineOf(const CurveOperand& operand)
{
    auto spline = std::make_shared<KRVSpline>();
    spline->setOutCurve(curvesOf(operand.front()));
    for (std::size_t i = 1; i < operand.size(); ++i)
        spline->addInsideCurve(curvesOf(operand[i]));
    return spline;
}

// ---- The engines ----------------------------------------------------------------------------

// The groups of read-out rings of one operation (exclusive-or gives a - b, then b - a, as
// the command builds them), or why the engine failed.
template <class Rings> struct Answer {
    std::vector<Rings> groups;
    std::string failure;
};

template <class Area, class Rings>
Rings runOnce(const std::shared_ptr<KRVShape>& receiver, const std::shared_ptr<KRVShape>& argument,
              long type, bool curve)
{
    const auto a = Area::makeWithShape(receiver, 1);
    const auto b = Area::makeWithShape(argument, 1);
    if (type == 1)
        a->addBooleanOperation(*b, curve);
    else if (type == -1)
        a->intersectBooleanOperation(*b, curve);
    else
        a->subtractBooleanOperation(*b, curve);
    if constexpr (std::is_same_v<Rings, VertexRings>)
        return a->krvVertexesArray();
    else
        return a->krvCurvesArray();
}

template <class Rings>
Answer<Rings> runEngine(Engine engine, Operation op, const std::shared_ptr<KRVShape>& a,
                        const std::shared_ptr<KRVShape>& b, bool curve)
{
    const auto once = [&](const std::shared_ptr<KRVShape>& receiver,
                          const std::shared_ptr<KRVShape>& argument, long type) {
        if (engine == Engine::GB)
            return runOnce<GBArea, Rings>(receiver, argument, type, curve);
        BOSegment::setGridValue(1);
        return runOnce<BOArea, Rings>(receiver, argument, type, curve);
    };
    Answer<Rings> answer;
    try {
        // A subtraction leaves the argument less the receiver (the cutter).
        switch (op) {
        case Operation::Union:
            answer.groups.push_back(once(a, b, 1));
            break;
        case Operation::Intersection:
            answer.groups.push_back(once(a, b, -1));
            break;
        case Operation::Difference:
            answer.groups.push_back(once(b, a, 0));
            break;
        case Operation::ExclusiveOr:
            answer.groups.push_back(once(b, a, 0));
            answer.groups.push_back(once(a, b, 0));
            break;
        }
    } catch (const std::exception& failure) {
        answer.failure = std::string("the engine failed: ") + failure.what();
    }
    return answer;
}

// ---- Areas, the clipping library --------------------------------------------------------

// Outlines (clockwise) count, holes (counter-clockwise) subtract.
double netArea(const std::vector<VertexRings>& groups)
{
    double area = 0;
    for (const auto& rings : groups)
        for (const auto& ring : rings)
            area -= shoelace(ring->vertexes());
    return area;
}

double operandArea(const Operand& operand)
{
    double area = 0;
    for (const Ring& ring : operand)
        area -= shoelace(ring);
    return std::abs(area);
}

ClipperLib::Paths clipperPaths(const Operand& operand)
{
    ClipperLib::Paths paths;
    for (const Ring& ring : operand) {
        ClipperLib::Path path;
        for (const KRVPoint& p : ring)
            path.emplace_back(std::llround(p.x * clipperUnits), std::llround(p.y * clipperUnits));
        paths.push_back(std::move(path));
    }
    return paths;
}

double clipperArea(Operation op, const Operand& a, const Operand& b)
{
    ClipperLib::Clipper clipper;
    clipper.AddPaths(clipperPaths(a), ClipperLib::ptSubject, true);
    clipper.AddPaths(clipperPaths(b), ClipperLib::ptClip, true);
    const ClipperLib::ClipType type = op == Operation::Union          ? ClipperLib::ctUnion
                                      : op == Operation::Intersection ? ClipperLib::ctIntersection
                                      : op == Operation::Difference   ? ClipperLib::ctDifference
                                                                      : ClipperLib::ctXor;
    ClipperLib::Paths result;
    clipper.Execute(type, result, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    double area = 0;
    for (const auto& path : result)
        area += ClipperLib::Area(path);
    return area / (clipperUnits * clipperUnits);
}

// ---- Flattening ---------------------------------------------------------------------------

KRVPoint cubicAt(const std::array<KRVPoint, 4>& c, double t)
{
    const double u = 1 - t;
    const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
    return {w0 * c[0].x + w1 * c[1].x + w2 * c[2].x + w3 * c[3].x,
            w0 * c[0].y + w1 * c[1].y + w2 * c[2].y + w3 * c[3].y, 0};
}

double distance(KRVPoint a, KRVPoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The cubics of a closed ring of anchors, each anchor's handle out to the next one's in.
std::vector<std::array<KRVPoint, 4>> cubicsOf(const KRVCurves& ring)
{
    const auto& a = ring.curves();
    std::vector<std::array<KRVPoint, 4>> cubics;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto& to = a[(i + 1) % a.size()];
        cubics.push_back(
            {a[i]->curveToPoint(), a[i]->control2Point(), to->control1Point(), to->curveToPoint()});
    }
    return cubics;
}

Ring flattened(const KRVCurves& ring, int chords)
{
    Ring points;
    for (const auto& c : cubicsOf(ring))
        for (int k = 0; k < chords; ++k)
            points.push_back(cubicAt(c, double(k) / chords));
    return points;
}

// How far a chord can stray from its cubic: an eighth of the second derivative's largest
// size (at most six times the largest second difference of the control points) over the
// chords squared.
double chordSag(const std::array<KRVPoint, 4>& c, int chords)
{
    const auto second = [](KRVPoint a, KRVPoint b, KRVPoint d) {
        return std::hypot(a.x - 2 * b.x + d.x, a.y - 2 * b.y + d.y);
    };
    const double most = 6 * std::max(second(c[0], c[1], c[2]), second(c[1], c[2], c[3]));
    return most / (8.0 * chords * chords);
}

// The most the flattened operand's area can differ from the curved one's, and the largest
// sag of one of its chords.
void flatteningError(const KRVCurves& ring, int chords, double& area, double& sag)
{
    for (const auto& c : cubicsOf(ring)) {
        const double s = chordSag(c, chords);
        sag = std::max(sag, s);
        area += s * (distance(c[0], c[1]) + distance(c[1], c[2]) + distance(c[2], c[3]));
    }
}

// ---- The rings of a result --------------------------------------------------------------

struct Edge {
    KRVPoint a, b;
    std::size_t ring, index, ringSize;
};

bool neighbours(const Edge& e, const Edge& f)
{
    if (e.ring != f.ring)
        return false;
    const std::size_t d = e.index > f.index ? e.index - f.index : f.index - e.index;
    return d <= 1 || d + 1 == e.ringSize;
}

// Signed distance of p from the line through a and b.
double sideOf(KRVPoint a, KRVPoint b, KRVPoint p)
{
    const double length = distance(a, b);
    if (length == 0)
        return 0;
    return ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / length;
}

// Whether the edges cross each other, each end lying more than the margin off the other's
// line: a touch or an overlap is no crossing.
bool crossing(const Edge& e, const Edge& f, double margin)
{
    const auto apart = [margin](double p, double q) {
        return (p > margin && q < -margin) || (p < -margin && q > margin);
    };
    return apart(sideOf(e.a, e.b, f.a), sideOf(e.a, e.b, f.b)) &&
           apart(sideOf(f.a, f.b, e.a), sideOf(f.a, f.b, e.b));
}

// The first crossing of two edges of the rings (of one ring or of two), found through a grid
// of cells, or nothing.
std::string firstCrossing(const std::vector<Ring>& rings, double margin)
{
    std::vector<Edge> edges;
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (std::size_t r = 0; r < rings.size(); ++r) {
        const Ring& ring = rings[r];
        for (std::size_t i = 0; i < ring.size(); ++i) {
            edges.push_back({ring[i], ring[(i + 1) % ring.size()], r, i, ring.size()});
            x0 = std::min(x0, ring[i].x);
            x1 = std::max(x1, ring[i].x);
            y0 = std::min(y0, ring[i].y);
            y1 = std::max(y1, ring[i].y);
        }
    }
    if (edges.size() < 2)
        return {};
    const std::size_t side =
        std::clamp<std::size_t>(std::size_t(std::sqrt(double(edges.size()))), 1, 512);
    const double w = std::max(x1 - x0, 1e-9) / double(side);
    const double h = std::max(y1 - y0, 1e-9) / double(side);
    const auto cell = [&](double v, double from, double size) {
        return std::min(side - 1, std::size_t(std::max(0.0, (v - from) / size)));
    };
    std::vector<std::vector<std::size_t>> cells(side * side);
    std::vector<std::size_t> longEdges;
    for (std::size_t k = 0; k < edges.size(); ++k) {
        const Edge& e = edges[k];
        const std::size_t cx0 = cell(std::min(e.a.x, e.b.x), x0, w);
        const std::size_t cx1 = cell(std::max(e.a.x, e.b.x), x0, w);
        const std::size_t cy0 = cell(std::min(e.a.y, e.b.y), y0, h);
        const std::size_t cy1 = cell(std::max(e.a.y, e.b.y), y0, h);
        if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > 64) {
            longEdges.push_back(k);
            continue;
        }
        for (std::size_t cy = cy0; cy <= cy1; ++cy)
            for (std::size_t cx = cx0; cx <= cx1; ++cx)
                cells[cy * side + cx].push_back(k);
    }
    const auto report = [&](std::size_t i, std::size_t j) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "ring %zu edge %zu (%.9g, %.9g)-(%.9g, %.9g) crosses ring %zu edge %zu",
                      edges[i].ring, edges[i].index, edges[i].a.x, edges[i].a.y, edges[i].b.x,
                      edges[i].b.y, edges[j].ring, edges[j].index);
        return std::string(text);
    };
    const auto test = [&](std::size_t i, std::size_t j) {
        return i != j && !neighbours(edges[i], edges[j]) && crossing(edges[i], edges[j], margin);
    };
    for (const auto& members : cells)
        for (std::size_t p = 0; p < members.size(); ++p)
            for (std::size_t q = p + 1; q < members.size(); ++q)
                if (test(members[p], members[q]))
                    return report(members[p], members[q]);
    for (std::size_t i : longEdges)
        for (std::size_t j = 0; j < edges.size(); ++j)
            if (test(i, j))
                return report(i, j);
    return {};
}

// What is wrong with the rings of one result group: too few points, a crossing, or an
// outline or hole running the wrong way once the result builder has nested them.
std::string ringFaults(const std::vector<Ring>& rings, double margin)
{
    for (std::size_t r = 0; r < rings.size(); ++r)
        if (rings[r].size() < 3)
            return "ring " + std::to_string(r) + " has " + std::to_string(rings[r].size()) +
                   " points";
    std::string crossed = firstCrossing(rings, margin);
    if (!crossed.empty())
        return crossed;
    KRVGLOperationController::VertexesArray lists;
    for (const Ring& ring : rings)
        lists.push_back(vertexesOf(ring));
    KRVGLOperationController::ShapeArray shapes;
    KRVGLOperationController::sharedGLOperationController().createPolygons(shapes, lists);
    for (const auto& shape : shapes) {
        const auto& polygon = static_cast<const KRVPolygon&>(*shape);
        const double outline = shoelace(polygon.outLine()->vertexes());
        if (outline >= 0)
            return "an outline runs counter-clockwise (area " + std::to_string(outline) + ")";
        if (polygon.insideLines())
            for (const auto& hole : *polygon.insideLines())
                if (shoelace(hole->vertexes()) <= 0)
                    return "a hole runs clockwise (area " +
                           std::to_string(shoelace(hole->vertexes())) + ")";
    }
    return {};
}

// ---- Reports --------------------------------------------------------------------------------

// Pairs longer than this are told by how to make them again, not written out.
constexpr std::size_t longestWrittenPair = 200;

std::string number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

std::string pointText(KRVPoint p)
{
    return "{" + number(p.x) + ", " + number(p.y) + "}";
}

std::string operandText(const Operand& operand)
{
    std::string text = "{";
    for (const Ring& ring : operand) {
        text += text.size() > 1 ? ", {" : "{";
        for (std::size_t i = 0; i < ring.size(); ++i)
            text += (i ? ", " : "") + pointText(ring[i]);
        text += "}";
    }
    return text + "}";
}

std::string curveOperandText(const CurveOperand& operand)
{
    std::string text = "{";
    for (const CurveRing& ring : operand) {
        text += text.size() > 1 ? ", {" : "{";
        for (std::size_t i = 0; i < ring.size(); ++i)
            text += std::string(i ? ", " : "") + "{" + pointText(ring[i].in) + ", " +
                    pointText(ring[i].p) + ", " + pointText(ring[i].out) + "}";
        text += "}";
    }
    return text + "}";
}

template <class Pair, class Text> std::string rowOf(const Pair& pair, std::size_t size, Text text)
{
    if (size > longestWrittenPair)
        return "made again by the family's generator as \"" + pair.name + "\" (" +
               std::to_string(size) + " points)";
    return "{\"" + pair.name + "\", " + text(pair.a) + ", " + text(pair.b) + "},";
}

std::size_t sizeOf(const Operand& operand)
{
    std::size_t n = 0;
    for (const Ring& ring : operand)
        n += ring.size();
    return n;
}

std::size_t sizeOf(const CurveOperand& operand)
{
    std::size_t n = 0;
    for (const CurveRing& ring : operand)
        n += ring.size();
    return n;
}

double perimeter(const Operand& operand)
{
    double length = 0;
    for (const Ring& ring : operand)
        for (std::size_t i = 0; i < ring.size(); ++i)
            length += distance(ring[i], ring[(i + 1) % ring.size()]);
    return length;
}

// How much the BO engine's grid may move the area: each vertex of the answer that is no
// vertex of an operand (a crossing) by a grid step along its two edges. A vertex is told by
// its place to a millionth, as the engine hands the operands' vertices on through arithmetic.
double gridAllowance(const std::vector<Ring>& answerRings, const std::vector<const Ring*>& inputs)
{
    const auto key = [](KRVPoint p) {
        return std::pair{std::llround(p.x * 1e6), std::llround(p.y * 1e6)};
    };
    std::set<std::pair<long long, long long>> known;
    for (const Ring* ring : inputs)
        for (const KRVPoint& p : *ring)
            known.insert(key(p));
    double allowance = 0;
    for (const Ring& ring : answerRings)
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const KRVPoint p = ring[i];
            if (known.count(key(p)))
                continue;
            const KRVPoint before = ring[(i + ring.size() - 1) % ring.size()];
            const KRVPoint after = ring[(i + 1) % ring.size()];
            allowance += boGridStep * (distance(before, p) + distance(p, after));
        }
    return allowance;
}

// The faults of one engine's answer beside the clipping library's area.
std::string faultsOf(const std::vector<std::vector<Ring>>& groups, double area, double expected,
                     double allowed, double margin)
{
    if (!(std::abs(area - expected) <= allowed)) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "area %.12g where the clipping library has %.12g (%.3g apart, %.3g allowed)",
                      area, expected, std::abs(area - expected), allowed);
        return text;
    }
    for (const auto& rings : groups) {
        std::string fault = ringFaults(rings, margin);
        if (!fault.empty())
            return fault;
    }
    return {};
}

std::string caseTitle(const std::string& name, Engine engine, Operation op)
{
    return "[" + name + "] " + nameOf(engine) + " " + nameOf(op) + ": ";
}

} // namespace

std::vector<std::string> comparePolygons(Engine engine, const std::vector<PolygonPair>& pairs)
{
    std::vector<std::string> faults;
    for (const PolygonPair& pair : pairs) {
        const auto a = polygonOf(pair.a);
        const auto b = polygonOf(pair.b);
        const double scale = operandArea(pair.a) + operandArea(pair.b);
        const double slack =
            pair.nearCoincident ? (perimeter(pair.a) + perimeter(pair.b)) * pointTolerance : 0;
        for (const Operation op : operations) {
            const auto answer = runEngine<VertexRings>(engine, op, a, b, false);
            if (!answer.failure.empty() && pair.mayFail)
                continue;
            std::string fault = answer.failure;
            if (fault.empty()) {
                const double expected = clipperArea(op, pair.a, pair.b);
                std::vector<std::vector<Ring>> groups;
                for (const auto& rings : answer.groups) {
                    groups.emplace_back();
                    for (const auto& ring : rings)
                        groups.back().push_back(ring->vertexes());
                }
                std::vector<Ring> all;
                for (const auto& rings : groups)
                    all.insert(all.end(), rings.begin(), rings.end());
                std::vector<const Ring*> inputs;
                for (const Operand* operand : {&pair.a, &pair.b})
                    for (const Ring& ring : *operand)
                        inputs.push_back(&ring);
                const double grid = engine == Engine::BO ? gridAllowance(all, inputs) : 0;
                const double allowed =
                    relativeTolerance * std::max(std::abs(expected), scale / 100) + slack + grid;
                fault = faultsOf(groups, netArea(answer.groups), expected, allowed, 1e-7);
            }
            if (!fault.empty())
                faults.push_back(caseTitle(pair.name, engine, op) + fault + "\n  " +
                                 rowOf(pair, sizeOf(pair.a) + sizeOf(pair.b), operandText));
        }
    }
    return faults;
}

std::vector<std::string> compareCurves(Engine engine, const std::vector<CurvePair>& pairs)
{
    std::vector<std::string> faults;
    for (const CurvePair& pair : pairs) {
        const auto a = splineOf(pair.a);
        const auto b = splineOf(pair.b);
        // The operands flattened for the clipping library, and how far that may move areas.
        // The result's pieces are parts of the operands' cubics: as many chords a cubic
        // flatten them at least as closely.
        const int chords = std::clamp(
            mostChordsOfAPair / int(std::max<std::size_t>(1, sizeOf(pair.a) + sizeOf(pair.b))), 16,
            mostChordsPerCubic);
        Operand flatA, flatB;
        double flatError = 0, sag = 0;
        for (const auto& [curved, flat] : {std::pair{&pair.a, &flatA}, std::pair{&pair.b, &flatB}})
            for (const CurveRing& ring : *curved) {
                const auto curves = curvesOf(ring);
                flat->push_back(flattened(*curves, chords));
                flatteningError(*curves, chords, flatError, sag);
            }
        const double scale = operandArea(flatA) + operandArea(flatB);
        for (const Operation op : operations) {
            const auto answer = runEngine<CurveRings>(engine, op, a, b, true);
            std::string fault = answer.failure;
            if (fault.empty()) {
                const double expected = clipperArea(op, flatA, flatB);
                std::vector<std::vector<Ring>> groups;
                double area = 0;
                std::vector<Ring> anchors;
                for (const auto& rings : answer.groups) {
                    groups.emplace_back();
                    for (const auto& ring : rings) {
                        groups.back().push_back(flattened(*ring, chords));
                        area -= shoelace(groups.back().back());
                        anchors.emplace_back();
                        for (const auto& anchor : ring->curves())
                            anchors.back().push_back(anchor->curveToPoint());
                    }
                }
                std::vector<Ring> inputAnchors;
                for (const CurveOperand* operand : {&pair.a, &pair.b})
                    for (const CurveRing& ring : *operand) {
                        inputAnchors.emplace_back();
                        for (const CurveAnchor& anchor : ring)
                            inputAnchors.back().push_back(anchor.p);
                    }
                std::vector<const Ring*> inputs;
                for (const Ring& ring : inputAnchors)
                    inputs.push_back(&ring);
                const double grid = engine == Engine::BO ? gridAllowance(anchors, inputs) : 0;
                // The result's flattening strays as its operands' do, and the chords of two
                // outlines touching each other may cross by their sag.
                const double slack = pair.nearCoincident
                                         ? (perimeter(flatA) + perimeter(flatB)) * onCubicTolerance
                                         : 0;
                const double allowed =
                    relativeTolerance * std::max(std::abs(expected), scale / 100) + 2 * flatError +
                    slack + grid;
                fault = faultsOf(groups, area, expected, allowed,
                                 2 * sag + (pair.nearCoincident ? onCubicTolerance : 1e-7));
            }
            if (!fault.empty())
                faults.push_back(caseTitle(pair.name, engine, op) + fault + "\n  " +
                                 rowOf(pair, sizeOf(pair.a) + sizeOf(pair.b), curveOperandText));
        }
    }
    return faults;
}

} // namespace differential
