#pragma once

// The shapes the boolean engines' benchmarks share (wavy circles r = 100 + wave sin(kθ + φ) as
// polygons of 10,000 vertices and as splines of 1,000 cubics, wavy polygons of 1,250 to
// 20,000 vertices with a wave every 50, fine polygon circles and circles of four cubics), the
// exact area of read-out rings, and the two peers they are measured beside: a polygon
// clipping library and a Bezier path library. Each engine's rows are named after it
// ("GB/polygonOperation/union_wavy_10000", "BO/…"), the peers' rows once ("peer/…").

#include "boolean/KRVBooleanFailure.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVTolerances.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"

#include <2geom/intersection-graph.h>
#include <2geom/path.h>
#include <2geom/pathvector.h>
#include <benchmark/benchmark.h>
#include <clipper.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace boolean_bench {

// The radius is 100 + wave sin(waves θ + phase).
struct Wave {
    double waves, wave, phase;
};

inline KRVPoint wavyPoint(double angle, KRVPoint centre, Wave w)
{
    const double r = 100 + w.wave * std::sin(w.waves * angle + w.phase);
    return {centre.x + r * std::cos(angle), centre.y + r * std::sin(angle), 0};
}

std::shared_ptr<KRVShape> wavyPolygon(int count, KRVPoint centre, Wave w)
{
    auto list = std::make_shared<KRVVertexes>();
    for (int i = 0; i < count; ++i)
        list->appendPoint(wavyPoint(2 * KRVPi * i / count, centre, w));
    list->setIsPathClosed(true);
    auto polygon = std::make_shared<KRVPolygon>();
    polygon->setOutLine(list);
    return polygon;
}

// Smooth anchors with Catmull-Rom handles, closed by a curve.
std::shared_ptr<KRVShape> wavySpline(int count, KRVPoint centre, Wave w)
{
    auto curves = std::make_shared<KRVCurves>();
    const double step = 2 * KRVPi / count;
    for (int i = 0; i < count; ++i) {
        const double a = step * i;
        const KRVPoint p = wavyPoint(a, centre, w);
        const KRVPoint before = wavyPoint(a - step, centre, w);
        const KRVPoint after = wavyPoint(a + step, centre, w);
        const double dx = (after.x - before.x) / 6, dy = (after.y - before.y) / 6;
        auto anchor = KRVAnchor::anchorWithPoint(p);
        anchor->setControl1Point({p.x - dx, p.y - dy, 0});
        anchor->setControl2Point({p.x + dx, p.y + dy, 0});
        curves->appendAnchor(anchor);
    }
    curves->setIsPathClosed(true);
    curves->setIsSmoothEnd(true);
    auto spline = std::make_shared<KRVSpline>();
    spline->setOutCurve(curves);
    return spline;
}

struct Operands {
    std::shared_ptr<KRVShape> a, b;
};

inline Operands polygons()
{
    return {wavyPolygon(10000, {0, 0, 0}, {200, 5, 0}),
            wavyPolygon(10000, {40, 10, 0}, {200, 5, 1})};
}

inline Operands splines()
{
    return {wavySpline(1000, {0, 0, 0}, {200, 5, 0}), wavySpline(1000, {40, 10, 0}, {200, 5, 1})};
}

inline Operands polygonCircles()
{
    return {wavyPolygon(10000, {0, 0, 0}, {0, 0, 0}), wavyPolygon(10000, {50, 0, 0}, {0, 0, 0})};
}

inline Operands wavyCubics()
{
    return {wavySpline(1000, {0, 0, 0}, {100, 5, 0}), wavySpline(1000, {40, 10, 0}, {100, 5, 1})};
}

std::shared_ptr<KRVShape> cubicCircle(KRVPoint c, double r)
{
    const double k = 0.5522847498 * r;
    auto curves = std::make_shared<KRVCurves>();
    const auto add = [&](KRVPoint p, KRVPoint in, KRVPoint out) {
        auto anchor = KRVAnchor::anchorWithPoint(p);
        anchor->setControl1Point(in);
        anchor->setControl2Point(out);
        curves->appendAnchor(anchor);
    };
    add({c.x + r, c.y, 0}, {c.x + r, c.y - k, 0}, {c.x + r, c.y + k, 0});
    add({c.x, c.y + r, 0}, {c.x + k, c.y + r, 0}, {c.x - k, c.y + r, 0});
    add({c.x - r, c.y, 0}, {c.x - r, c.y + k, 0}, {c.x - r, c.y - k, 0});
    add({c.x, c.y - r, 0}, {c.x - k, c.y - r, 0}, {c.x + k, c.y - r, 0});
    curves->setIsPathClosed(true);
    curves->setIsSmoothEnd(true);
    auto spline = std::make_shared<KRVSpline>();
    spline->setOutCurve(curves);
    return spline;
}

inline Operands cubicCircles()
{
    return {cubicCircle({0, 0, 0}, 50), cubicCircle({30, 0, 0}, 50)};
}

// A difference takes the second shape from the first, as the subtract command does with the
// cutter on top.
enum Operation { Union, Intersection, Difference };

// Twice the signed area between a cubic and the origin, by five-point Gauss (exact).
template <class PointAt, class SpeedAt> double greenTwice(PointAt point, SpeedAt speed)
{
    static constexpr std::array<double, 5> x = {-0.9061798459386640, -0.5384693101056831, 0,
                                                0.5384693101056831, 0.9061798459386640};
    static constexpr std::array<double, 5> w = {0.2369268850561891, 0.4786286704993665,
                                                0.5688888888888889, 0.4786286704993665,
                                                0.2369268850561891};
    double sum = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        const double t = (x[i] + 1) / 2;
        const auto p = point(t);
        const auto v = speed(t);
        sum += w[i] / 2 * (p[0] * v[1] - p[1] * v[0]);
    }
    return sum;
}

// The area enclosed by read-out rings: outlines count, holes subtract.
inline double areaOfRings(const std::vector<std::shared_ptr<KRVCurves>>& rings)
{
    double sum = 0;
    for (const auto& ring : rings) {
        const auto& a = ring->curves();
        for (std::size_t i = 0; i < a.size(); ++i) {
            const std::array<KRVPoint, 4> c = {a[i]->curveToPoint(), a[i]->control2Point(),
                                               a[(i + 1) % a.size()]->control1Point(),
                                               a[(i + 1) % a.size()]->curveToPoint()};
            const auto at = [&](double t, bool speed) {
                const double u = 1 - t;
                std::array<double, 2> r{};
                for (int k = 0; k < 2; ++k) {
                    const auto q = [&](const KRVPoint& p) { return k == 0 ? p.x : p.y; };
                    r[k] = speed
                               ? 3 * u * u * (q(c[1]) - q(c[0])) + 6 * u * t * (q(c[2]) - q(c[1])) +
                                     3 * t * t * (q(c[3]) - q(c[2]))
                               : u * u * u * q(c[0]) + 3 * u * u * t * q(c[1]) +
                                     3 * u * t * t * q(c[2]) + t * t * t * q(c[3]);
                }
                return r;
            };
            sum += greenTwice([&](double t) { return at(t, false); },
                              [&](double t) { return at(t, true); });
        }
    }
    return std::abs(sum / 2);
}

// The polygon peer works on integers: 0.001 mm.
constexpr double peerUnitsPerMillimetre = 1000;

inline ClipperLib::Path peerPath(const KRVShape& shape)
{
    ClipperLib::Path path;
    for (const KRVPoint& p : static_cast<const KRVPolygon&>(shape).outLine()->vertexes())
        path.emplace_back(std::llround(p.x * peerUnitsPerMillimetre),
                          std::llround(p.y * peerUnitsPerMillimetre));
    return path;
}

inline ClipperLib::Paths polygonPeerOperation(const ClipperLib::Path& a, const ClipperLib::Path& b,
                                              Operation op)
{
    ClipperLib::Clipper clipper;
    clipper.AddPath(a, ClipperLib::ptSubject, true);
    clipper.AddPath(b, ClipperLib::ptClip, true);
    ClipperLib::Paths result;
    const auto type = op == Union          ? ClipperLib::ctUnion
                      : op == Intersection ? ClipperLib::ctIntersection
                                           : ClipperLib::ctDifference;
    clipper.Execute(type, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return result;
}

inline double polygonPeerArea(const ClipperLib::Paths& paths)
{
    double area = 0;
    for (const auto& path : paths)
        area += ClipperLib::Area(path);
    return area / (peerUnitsPerMillimetre * peerUnitsPerMillimetre);
}

inline Geom::PathVector curvePeerPaths(const KRVShape& shape)
{
    const auto& a = static_cast<const KRVSpline&>(shape).outCurve()->curves();
    const auto g = [](KRVPoint p) { return Geom::Point(p.x, p.y); };
    Geom::Path path(g(a.front()->curveToPoint()));
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto& from = a[i];
        const auto& to = a[(i + 1) % a.size()];
        path.appendNew<Geom::CubicBezier>(g(from->control2Point()), g(to->control1Point()),
                                          g(to->curveToPoint()));
    }
    path.close(true);
    return Geom::PathVector(path);
}

inline double curvePeerArea(const Geom::PathVector& paths)
{
    double sum = 0;
    for (const auto& path : paths) {
        for (const auto& c : path) {
            sum += greenTwice(
                [&](double t) {
                    const Geom::Point p = c.pointAt(t);
                    return std::array<double, 2>{p[Geom::X], p[Geom::Y]};
                },
                [&](double t) {
                    const auto d = c.pointAndDerivatives(t, 1);
                    return std::array<double, 2>{d[1][Geom::X], d[1][Geom::Y]};
                });
        }
    }
    return std::abs(sum / 2);
}

inline Geom::PathVector curvePeerOperation(const Geom::PathVector& a, const Geom::PathVector& b,
                                           Operation op)
{
    Geom::PathIntersectionGraph graph(a, b);
    if (op == Difference)
        return graph.getAminusB();
    return op == Union ? graph.getUnion() : graph.getIntersection();
}

// One engine's operation on the two shapes, its result read out as rings.
using EngineOperation = std::vector<std::shared_ptr<KRVCurves>> (*)(const Operands&, Operation,
                                                                    bool curve);

struct OperationRow {
    std::string name;
    std::function<Operands()> make;
    Operation op;
    bool curve;
};

// One operation of an engine whose areas are made from shapes: both engines answer the same
// calls.
template <class Area>
std::vector<std::shared_ptr<KRVCurves>> areaOperation(const Operands& shapes, Operation op,
                                                      bool curve)
{
    auto a = Area::makeWithShape(shapes.a, 1);
    auto b = Area::makeWithShape(shapes.b, 1);
    if (op == Difference) {
        // The receiver is the cutter: what is left is the argument less it.
        b->subtractBooleanOperation(*a, curve);
        return b->krvCurvesArray();
    }
    if (op == Union)
        a->addBooleanOperation(*b, curve);
    else
        a->intersectBooleanOperation(*b, curve);
    return a->krvCurvesArray();
}

// The peer's answer on the shapes, its input made from the shapes as a caller would.
using PeerResult = std::variant<ClipperLib::Paths, Geom::PathVector>;

inline PeerResult peerOperation(const Operands& shapes, const OperationRow& row)
{
    if (row.curve)
        return curvePeerOperation(curvePeerPaths(*shapes.a), curvePeerPaths(*shapes.b), row.op);
    return polygonPeerOperation(peerPath(*shapes.a), peerPath(*shapes.b), row.op);
}

inline double peerArea(const PeerResult& result)
{
    if (const auto* paths = std::get_if<ClipperLib::Paths>(&result))
        return polygonPeerArea(*paths);
    return curvePeerArea(std::get<Geom::PathVector>(result));
}

// The engine's operation, building its areas and reading out its rings included as the
// commands run it; the area of the answer is measured once, after the timed rounds, as the
// peer's is. Its area
// has to agree with the peer's within 1e-3 relative (the polygon peer rounds to 0.001 mm):
// a row that disagrees ends in an error that gives both areas and the time of one round,
// so that a run shows it and the timing still reads.
inline void engineRow(benchmark::State& state, EngineOperation engine, const OperationRow& row)
{
    const Operands shapes = row.make();
    std::vector<std::shared_ptr<KRVCurves>> rings;
    const auto start = std::chrono::steady_clock::now();
    try {
        for (auto _ : state)
            rings = engine(shapes, row.op, row.curve);
    } catch (const KRVBooleanFailure& failure) {
        state.SkipWithError((std::string("the engine failed: ") + failure.what()).c_str());
        return;
    }
    const std::chrono::duration<double, std::milli> spent =
        std::chrono::steady_clock::now() - start;
    const double area = areaOfRings(rings);
    const double peer = peerArea(peerOperation(shapes, row));
    state.counters["area"] = area;
    state.counters["peer_area"] = peer;
    if (!(std::abs(area - peer) <= 1e-3 * std::abs(peer))) {
        char message[160];
        std::snprintf(message, sizeof message,
                      "area %.6g where the peer has %.6g (%.3g ms a round)", area, peer,
                      spent.count() /
                          double(std::max<benchmark::IterationCount>(1, state.iterations())));
        state.SkipWithError(message);
    }
}

// The peer on the same shapes, its input made from the shapes in every round; its area is
// measured after the timed rounds.
inline void peerRow(benchmark::State& state, const OperationRow& row)
{
    const Operands shapes = row.make();
    PeerResult result;
    for (auto _ : state)
        result = peerOperation(shapes, row);
    state.counters["peer_area"] = peerArea(result);
}

// Two wavy circles of n vertices with n / 50 waves (50 vertices a wave), so that the
// crossings grow with the size: the rows over n show the growth per doubling.
inline Operands wavyOfSize(int n)
{
    return {wavyPolygon(n, {0, 0, 0}, {n / 50.0, 5, 0}),
            wavyPolygon(n, {40, 10, 0}, {n / 50.0, 5, 1})};
}

// Every operation row: the fixed scenes, then the growing wavy ones.
inline const std::vector<OperationRow>& operationRows()
{
    static const std::vector<OperationRow> rows = [] {
        std::vector<OperationRow> made = {
            {"union_wavy_10000", polygons, Union, false},
            {"intersection_wavy_10000", polygons, Intersection, false},
            {"union_circles_10000", polygonCircles, Union, false},
            {"intersection_circles_10000", polygonCircles, Intersection, false},
            {"union_circles_4", cubicCircles, Union, true},
            {"intersection_circles_4", cubicCircles, Intersection, true},
            {"union_wavy_1000", wavyCubics, Union, true},
            {"intersection_wavy_1000", wavyCubics, Intersection, true},
            {"difference_wavy_10000", polygons, Difference, false},
            {"difference_circles_10000", polygonCircles, Difference, false},
            {"difference_wavy_1000", wavyCubics, Difference, true},
        };
        for (const int n : {1250, 2500, 5000, 10000, 20000, 40000, 80000}) {
            const auto make = [n] { return wavyOfSize(n); };
            made.push_back({"union_growing_wavy/" + std::to_string(n), make, Union, false});
            made.push_back(
                {"intersection_growing_wavy/" + std::to_string(n), make, Intersection, false});
            made.push_back(
                {"difference_growing_wavy/" + std::to_string(n), make, Difference, false});
        }
        return made;
    }();
    return rows;
}

inline std::string rowName(const char* who, const OperationRow& row)
{
    return std::string(who) + "/" + (row.curve ? "curve" : "polygon") + "Operation/" + row.name;
}

// Registers every operation row of the engine, named after it ("GB/polygonOperation/…").
inline bool registerOperationRows(const char* engineName, EngineOperation engine)
{
    for (const OperationRow& row : operationRows())
        benchmark::RegisterBenchmark(
            rowName(engineName, row).c_str(),
            [engine, &row](benchmark::State& state) { engineRow(state, engine, row); })
            ->Unit(benchmark::kMillisecond);
    return true;
}

// The peer's rows ("peer/polygonOperation/…"), once for both engines.
inline const bool peerRows = [] {
    for (const OperationRow& row : operationRows())
        benchmark::RegisterBenchmark(rowName("peer", row).c_str(), [&row](benchmark::State& state) {
            peerRow(state, row);
        })->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace boolean_bench
