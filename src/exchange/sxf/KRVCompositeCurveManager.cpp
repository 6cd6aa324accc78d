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

KRVCompositeCurveManager::KRVCompositeCurveManager()
{
    m_curves.emplace_back(std::nullopt);
}

KRVCompositeCurveManager::~KRVCompositeCurveManager() = default;

void KRVCompositeCurveManager::setNewDic()
{
    m_curves.emplace_back(Curve{});
}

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

void KRVCompositeCurveManager::newCurve(const Ccurve_Org_StructDF& record)
{
    setNewDic();
    setCurrentDicStrokeColorCode(record.color);
    setCurrentDicDashCode(record.type);
    setCurrentDicLineWidthCode(record.line_width);
    setCurrentDicCanStroke(record.flag == 1);
}

void KRVCompositeCurveManager::appendPiece(const sxf::Feature& piece)
{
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
    if (!path)
        return;
    appendSubPathInCurrentDic(*path);
    setCurrentDicIsCurves(true);
}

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

std::optional<pf::BezierPath> KRVCompositeCurveManager::bezierPathAtIndex(long i) const
{
    const Curve* curve = curveAt(i);
    return curve ? std::optional<pf::BezierPath>(curve->bezierPath) : std::nullopt;
}

bool KRVCompositeCurveManager::hasCurveAtIndexSet(const pf::IndexSet& indexes) const
{
    for (const unsigned long index : indexes) {
        if (index >= static_cast<unsigned long>(count()))
            break;
        if (isCurvesAtIndex(static_cast<long>(index)))
            return true;
    }
    return false;
}

template <class List, class Convert>
std::shared_ptr<List> KRVCompositeCurveManager::createAtIndex(long i, Convert convert) const
{
    const Curve* curve = curveAt(i);
    if (!curve || curve->bezierPath.isEmpty())
        return nullptr;
    std::shared_ptr<List> list = convert(curve->bezierPath);
    if (!list)
        return nullptr;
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

std::shared_ptr<KRVCompositeCurveManager> KRVCompositeCurveManager::unArchiveManagerFromArray(
    const QVariantList&, const std::shared_ptr<KRVGeneralManager>& general, QString&)
{
    auto manager = std::make_shared<KRVCompositeCurveManager>();
    manager->registerWithGeneral(general);
    return manager;
}

void KRVCompositeCurveManager::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    coder.encodeConditionalObject(general(), QStringLiteral("general"));
    coder.encodeObject(className(), QStringLiteral("managerClass"));
}

void KRVCompositeCurveManager::initWithCoder(pf::KeyedUnarchiver& coder)
{
    setGeneral(coder.decodeObjectOfClass<KRVGeneralManager>(QStringLiteral("general")));
}

const pf::PropertyTable& KRVCompositeCurveManager::staticPropertyTable()
{
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVCompositeCurveManager>(KRVManager::staticPropertyTable());
    return table;
}
