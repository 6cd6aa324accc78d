/*
 * Collects the composite curves of an SXF drawing and turns them into shapes on request. newCurve
 * opens a curve with its codes, appendPiece then adds features to the last one opened, and later
 * calls read the curves by index. Colour, dash and line width stay as codes until a shape is
 * created, when the general manager resolves them. Alongside the path, each curve remembers up to
 * two round pieces, so that a curve that is really a whole circle or ellipse can be recognised.
 */
#include "exchange/sxf/KRVCompositeCurveManager.h"

#include "curves/KRVCurves.h"
#include "curves/KRVPathConversion.h"
#include "curves/KRVVertexes.h"
#include "exchange/sxf/KRVSxfCurvePaths.h"
#include "exchange/sxf/KRVSxfImportCodes.h"
#include "exchange/sxf/lib/SXFFeatureRecords.h"
#include "platform/IndexSet.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "resources/KRVGeneralManager.h"

#include <cmath>

// Index 0 is a placeholder without a curve, so the first curve opened has index 1. It also keeps
// the list from being empty, which currentCurve relies on when it takes the last entry.
KRVCompositeCurveManager::KRVCompositeCurveManager()
{
    m_curves.emplace_back(std::nullopt);
}

KRVCompositeCurveManager::~KRVCompositeCurveManager() = default;

void KRVCompositeCurveManager::setNewDic()
{
    m_curves.emplace_back(Curve{});
}

// Null while only the placeholder exists, so the setters and appends below do nothing until a
// curve has been opened.
KRVCompositeCurveManager::Curve* KRVCompositeCurveManager::currentCurve()
{
    return m_curves.back() ? &*m_curves.back() : nullptr;
}

void KRVCompositeCurveManager::setCurrentDicStrokeColorCode(int code)
{
    if (Curve* curve = currentCurve())
        curve->strokeColorCode = code;
}

void KRVCompositeCurveManager::setCurrentDicDashCode(int code)
{
    if (Curve* curve = currentCurve())
        curve->dashCode = code;
}

void KRVCompositeCurveManager::setCurrentDicLineWidthCode(int code)
{
    if (Curve* curve = currentCurve())
        curve->linewidthCode = code;
}

void KRVCompositeCurveManager::setCurrentDicCanStroke(bool canStroke)
{
    if (Curve* curve = currentCurve())
        curve->canStroke = canStroke;
}

void KRVCompositeCurveManager::setCurrentDicIsCurves(bool isCurves)
{
    if (Curve* curve = currentCurve())
        curve->containCurves = isCurves;
}

void KRVCompositeCurveManager::appendSubPathInCurrentDic(const pf::BezierPath& path)
{
    if (Curve* curve = currentCurve())
        curve->bezierPath.appendBezierPath(path);
}

// The curve has to be opened first, as the setters write to the last entry. Only a flag of exactly
// 1 lets the curve be stroked.
void KRVCompositeCurveManager::newCurve(const Ccurve_Org_StructDF& record)
{
    setNewDic();
    setCurrentDicStrokeColorCode(record.color);
    setCurrentDicDashCode(record.type);
    setCurrentDicLineWidthCode(record.line_width);
    setCurrentDicCanStroke(record.flag == 1);
}

namespace {

constexpr double degreesTolerance = 1e-9;

// Degrees an arc runs from its start to its end the way it turns (direction 1 clockwise), 0 to
// 360: 360 for ends a whole number of turns apart, 0 for ends at the same angle.
double sweepOf(double start, double end, int direction)
{
    // From 0 to 90 with direction 0 the turn is 90; with direction 1 it is -90, which becomes 270
    // below.
    const double turn = direction == 1 ? start - end : end - start;
    double sweep = std::fmod(turn, 360.0);
    if (sweep < 0)
        sweep += 360;
    // A remainder close to 0 or to 360 is ambiguous, so the unreduced turn decides: 0 to 360 gives
    // 360, while 10 to 10 gives 0. Returning the exact constant lets roundAtIndex compare a sweep
    // with 360 directly.
    if (sweep <= degreesTolerance || 360 - sweep <= degreesTolerance)
        return std::abs(turn) <= degreesTolerance ? 0 : 360;
    return sweep;
}

// Both ends of the remainder are tested, so 0 matches 360, and an angle just under 360 matches 0.
bool sameAngle(double a, double b)
{
    const double d = std::fmod(std::abs(a - b), 360.0);
    return d <= degreesTolerance || 360 - d <= degreesTolerance;
}

// The circle or ellipse an arc-like piece lies on, and the arc's ends and sweep.
struct RoundPiece {
    // Empty for a piece that is not round, which roundAtIndex takes as no match.
    std::optional<sxf::FeatureRecord> round;
    double start = 0;
    double end = 0;
    int direction = 0;
    double sweep = 0;
};

// An arc is reduced to the full circle or ellipse it lies on, with its angles kept apart, so that
// two arcs of one circle yield records that can be compared. A full circle or ellipse counts as a
// turn from 0 to 360 in direction 0.
RoundPiece roundPieceOf(const sxf::FeatureRecord& record)
{
    if (const auto* c = std::get_if<Circle_StructDF>(&record))
        return {*c, 0, 360, 0, 360};
    if (const auto* e = std::get_if<Ellipse_StructDF>(&record))
        return {*e, 0, 360, 0, 360};
    if (const auto* a = std::get_if<Arc_StructDF>(&record))
        return {Circle_StructDF{a->layer, a->color, a->type, a->line_width, a->center_x,
                                a->center_y, a->radius},
                a->start_angle, a->end_angle, a->direction,
                sweepOf(a->start_angle, a->end_angle, a->direction)};
    if (const auto* e = std::get_if<Ellipse_Arc_StructDF>(&record))
        return {Ellipse_StructDF{e->layer, e->color, e->type, e->line_width, e->center_x,
                                 e->center_y, e->radius_x, e->radius_y, e->rotation_angle},
                e->start_angle, e->end_angle, e->direction,
                sweepOf(e->start_angle, e->end_angle, e->direction)};
    return {};
}

} // namespace

void KRVCompositeCurveManager::appendPiece(const sxf::Feature& piece)
{
    // The curve stays a candidate for a whole round only while it has at most two pieces and all
    // are round. A third piece, or one of another kind, closes it for good and drops the
    // remembered records, as this block is entered only while it is open.
    if (Curve* curve = currentCurve(); curve && curve->roundIsOpen) {
        const bool roundKind = piece.name == "ARC" || piece.name == "ELLIPSE_ARC" ||
                               piece.name == "CIRCLE" || piece.name == "ELLIPSE";
        curve->roundIsOpen = roundKind && curve->roundPieces.size() < 2;
        if (curve->roundIsOpen)
            curve->roundPieces.push_back(piece.record);
        else
            curve->roundPieces.clear();
    }
    // Name and record type have to agree; a record under another name is not taken for a polyline.
    // Returning here leaves the curve unmarked, so one made of polylines alone does not count as
    // containing curves.
    if (const auto* polyline = std::get_if<Polyline_StructDF>(&piece.record);
        polyline && piece.name == "POLYLINE") {
        appendSubPathInCurrentDic(KRVPolylinePathFromSXFStruct(*polyline));
        return;
    }
    std::optional<pf::BezierPath> path;
    if (const auto* spline = std::get_if<Spline_StructDF>(&piece.record);
        spline && piece.name == "SPLINE")
        path = KRVSplinePathFromSXFStruct(*spline);
    else if (const auto* arc = std::get_if<Arc_StructDF>(&piece.record); arc && piece.name == "ARC")
        path = KRVArcPathFromSXFStruct(*arc);
    else if (const auto* ellipseArc = std::get_if<Ellipse_Arc_StructDF>(&piece.record);
             ellipseArc && piece.name == "ELLIPSE_ARC")
        path = KRVEllipseArcPathFromSXFStruct(*ellipseArc);
    // A Part 21 file gives an arc of the whole round as the circle or ellipse it runs.
    else if (const auto* c = std::get_if<Circle_StructDF>(&piece.record);
             c && piece.name == "CIRCLE")
        path =
            KRVArcPathFromSXFStruct(Arc_StructDF{c->layer, c->color, c->type, c->line_width,
                                                 c->center_x, c->center_y, c->radius, 0, 0, 360});
    else if (const auto* e = std::get_if<Ellipse_StructDF>(&piece.record);
             e && piece.name == "ELLIPSE")
        path = KRVEllipseArcPathFromSXFStruct(Ellipse_Arc_StructDF{
            e->layer, e->color, e->type, e->line_width, e->center_x, e->center_y, e->radius_x,
            e->radius_y, 0, e->rotation_angle, 0, 360});
    // A feature that yields no path adds nothing, though it may already have ended the round test
    // above.
    if (!path)
        return;
    appendSubPathInCurrentDic(*path);
    // One such piece is enough to mark the whole curve, even among polylines.
    setCurrentDicIsCurves(true);
}

// Gives the circle or ellipse when the curve is one piece of a full turn, or two arcs that
// complete each other. Arcs from 0 to 180 and from 180 to 360 in direction 0, on equal circles,
// sweep 180 each and give that circle.
std::optional<sxf::FeatureRecord> KRVCompositeCurveManager::roundAtIndex(long i) const
{
    const Curve* curve = curveAt(i);
    if (!curve || !curve->roundIsOpen || curve->roundPieces.empty())
        return std::nullopt;
    const RoundPiece first = roundPieceOf(curve->roundPieces.front());
    if (curve->roundPieces.size() == 1)
        return first.sweep == 360 ? first.round : std::nullopt;
    const RoundPiece second = roundPieceOf(curve->roundPieces.back());
    // The way back from the second arc's end to the first one's start needs no test: with one
    // direction, a shared joint and sweeps adding up to 360, it follows. The round records are
    // compared by their own equality, without a tolerance here.
    if (!first.round || first.round != second.round || first.direction != second.direction ||
        !sameAngle(first.end, second.start) ||
        std::abs(first.sweep + second.sweep - 360) > degreesTolerance)
        return std::nullopt;
    return first.round;
}

// Null for an index out of range and for the placeholder at 0, so the accessors below need no
// check of their own: codes answer -1, flags false, and paths and shapes nothing.
const KRVCompositeCurveManager::Curve* KRVCompositeCurveManager::curveAt(long i) const
{
    if (i < 0 || i >= count())
        return nullptr;
    const std::optional<Curve>& curve = m_curves[static_cast<std::size_t>(i)];
    return curve ? &*curve : nullptr;
}

bool KRVCompositeCurveManager::isCurvesAtIndex(long i) const
{
    const Curve* curve = curveAt(i);
    return curve && curve->containCurves;
}

int KRVCompositeCurveManager::strokeColorCodeAtIndex(long i) const
{
    const Curve* curve = curveAt(i);
    return curve ? curve->strokeColorCode : -1;
}

int KRVCompositeCurveManager::dashCodeAtIndex(long i) const
{
    const Curve* curve = curveAt(i);
    return curve ? curve->dashCode : -1;
}

int KRVCompositeCurveManager::lineWidthCodeAtIndex(long i) const
{
    const Curve* curve = curveAt(i);
    return curve ? curve->linewidthCode : -1;
}

bool KRVCompositeCurveManager::canStrokeAtIndex(long i) const
{
    const Curve* curve = curveAt(i);
    return curve && curve->canStroke;
}

// Hands out a copy, so changing it leaves the stored curve alone. A curve that has no pieces yet
// gives an empty path, not an absent one.
std::optional<pf::BezierPath> KRVCompositeCurveManager::bezierPathAtIndex(long i) const
{
    const Curve* curve = curveAt(i);
    return curve ? std::optional<pf::BezierPath>(curve->bezierPath) : std::nullopt;
}

bool KRVCompositeCurveManager::hasCurveAtIndexSet(const pf::IndexSet& indexes) const
{
    for (const unsigned long index : indexes) {
        // Stopping at the first index past the end relies on the set giving its indexes in
        // ascending order. The test also comes before the conversion to long, so a huge index
        // cannot turn negative.
        if (index >= static_cast<unsigned long>(count()))
            break;
        if (isCurvesAtIndex(static_cast<long>(index)))
            return true;
    }
    return false;
}

// Shared by the two creators below, which differ only in the conversion they pass. An absent
// curve, an empty path or a failed conversion gives null.
template <class List, class Convert>
std::shared_ptr<List> KRVCompositeCurveManager::createAtIndex(long i, Convert convert) const
{
    const Curve* curve = curveAt(i);
    if (!curve || curve->bezierPath.isEmpty())
        return nullptr;
    std::shared_ptr<List> list = convert(curve->bezierPath);
    if (!list)
        return nullptr;
    // The codes are looked up at this point, so they resolve against the tables as they are when
    // the shape is created. Without a general manager the shape keeps the colour, dash and width
    // the conversion gave it.
    if (const std::shared_ptr<KRVGeneralManager> owner = general()) {
        list->setStrokeColor(KRVSxfColorFromCode(*owner, curve->strokeColorCode));
        list->setDashItem(KRVSxfDashFromCode(*owner, curve->dashCode));
        list->setLineWidthItem(KRVSxfLineWidthFromCode(*owner, curve->linewidthCode));
    }
    list->setCanDrawStroke(curve->canStroke);
    return list;
}

std::shared_ptr<KRVCurves> KRVCompositeCurveManager::createCurvesAtIndex(long i) const
{
    return createAtIndex<KRVCurves>(i, &KRVConversionToCurvesOfCompositeCurvePath);
}

std::shared_ptr<KRVVertexes> KRVCompositeCurveManager::createVertexesAtIndex(long i) const
{
    return createAtIndex<KRVVertexes>(i, &KRVConversionToVertexesOfCompositeCurvePath);
}

// The array is ignored and the error text left untouched: the manager starts with the placeholder
// alone and is registered with the general manager.
std::shared_ptr<KRVCompositeCurveManager> KRVCompositeCurveManager::unArchiveManagerFromArray(
    const QVariantList&, const std::shared_ptr<KRVGeneralManager>& general, QString&)
{
    auto manager = std::make_shared<KRVCompositeCurveManager>();
    manager->registerWithGeneral(general);
    return manager;
}

// Only the link to the general manager and the class name are written. The collected curves are
// not, so they do not survive archiving.
void KRVCompositeCurveManager::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    coder.encodeConditionalObject(general(), QStringLiteral("general"));
    coder.encodeObject(className(), QStringLiteral("managerClass"));
}

// Restores the link alone; the curve list stays as the constructor left it.
void KRVCompositeCurveManager::initWithCoder(pf::KeyedUnarchiver& coder)
{
    setGeneral(coder.decodeObjectOfClass<KRVGeneralManager>(QStringLiteral("general")));
}

const pf::PropertyTable& KRVCompositeCurveManager::staticPropertyTable()
{
    // Built once, on the first call, from the base class's table, and handed out by reference from
    // then on.
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVCompositeCurveManager>(KRVManager::staticPropertyTable());
    return table;
}
