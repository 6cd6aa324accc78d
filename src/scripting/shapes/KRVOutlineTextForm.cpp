#include "scripting/shapes/KRVOutlineTextForm.h"

#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVTextForms.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "scripting/shapes/KRVShapeTextRecord.h"

namespace {

// The stroke attributes both outline records write, under "<prefix>_strokeColor" and so on.
void insertStrokeAttributes(const KRVOutline& outline, const QString& prefix, QVariantMap& record)
{
    if (const std::optional<pf::Color>& color = outline.strokeColor())
        record.insert(prefix + QStringLiteral("_strokeColor"), KRVShapeText::color(*color));
    if (const std::shared_ptr<KRVLineWidthItem>& item = outline.lineWidthItem())
        record.insert(prefix + QStringLiteral("_lineWidthCode"),
                      qint64(static_cast<qint8>(item->lineWidthCode())));
    if (const std::shared_ptr<KRVDashItem>& item = outline.dashItem())
        record.insert(prefix + QStringLiteral("_dashCode"),
                      qint64(static_cast<qint8>(item->dashCode())));
    record.insert(prefix + QStringLiteral("_canStroke"),
                  KRVShapeText::boolean(outline.canDrawStroke()));
}

} // namespace

QVariantMap KRVVertexesValueInDictionary(const KRVVertexes& vertexes)
{
    QVariantList points;
    points.reserve(qsizetype(vertexes.count()));
    for (const KRVPoint& point : vertexes.vertexes())
        points.append(KRVStringFromPoint(point));
    QVariantMap record{
        {QStringLiteral("vertexes_points"), points},
        {QStringLiteral("vertexes_closedPath"), KRVShapeText::boolean(vertexes.isPathClosed())}};
    insertStrokeAttributes(vertexes, QStringLiteral("vertexes"), record);
    return record;
}

void KRVSetVertexesValueInDictionary(KRVVertexes& vertexes, const KRVShapeTextRecord& record)
{
    for (const QVariant& text :
         record.list(QStringLiteral("vertexes_points")).value_or(QVariantList())) {
        const std::optional<KRVPoint> point =
            record.pointOf(text, QStringLiteral("a point of \"vertexes_points\""));
        if (!point)
            return;
        vertexes.appendPoint(*point);
    }
    if (const std::optional<bool> closed = record.boolean(QStringLiteral("vertexes_closedPath")))
        vertexes.setIsPathClosed(*closed);
    vertexes.setStrokeColor(
        record.color(QStringLiteral("vertexes_strokeColor")).value_or(pf::Color::blackColor()));
    KRVGeneralManager& general = record.general();
    if (const std::shared_ptr<KRVLineWidthManager> widths = general.lineWidthManager()) {
        std::shared_ptr<KRVLineWidthItem> item =
            record.lineWidthItem(QStringLiteral("vertexes_lineWidthCode"));
        vertexes.setLineWidthItem(item ? item : widths->lineWidthItemAtIndex(0));
    }
    if (const std::shared_ptr<KRVDashManager> dashes = general.dashManager()) {
        std::shared_ptr<KRVDashItem> item = record.dashItem(QStringLiteral("vertexes_dashCode"));
        vertexes.setDashItem(item ? item : dashes->dashItemAtIndex(0));
    }
    vertexes.setCanDrawStroke(record.boolean(QStringLiteral("vertexes_canStroke")).value_or(true));
}

QVariantMap KRVCurvesValueInDictionary(const KRVCurves& curves)
{
    QVariantList anchors;
    anchors.reserve(qsizetype(curves.count()));
    for (const std::shared_ptr<KRVAnchor>& anchor : curves.curves())
        anchors.append(KRVAnchorScriptingDictionary(*anchor));
    QVariantMap record{
        {QStringLiteral("curves"), anchors},
        {QStringLiteral("curves_closedPath"), KRVShapeText::boolean(curves.isPathClosed())},
        {QStringLiteral("curves_smoothEnd"), KRVShapeText::boolean(curves.isSmoothEnd())}};
    insertStrokeAttributes(curves, QStringLiteral("curves"), record);
    return record;
}

void KRVSetCurvesValueInDictionary(KRVCurves& curves, const KRVShapeTextRecord& record)
{
    for (const QVariant& element : record.list(QStringLiteral("curves")).value_or(QVariantList())) {
        const std::optional<QVariantMap> values =
            record.recordOf(element, QStringLiteral("an anchor of \"curves\""));
        if (!values)
            return;
        std::shared_ptr<KRVAnchor> anchor =
            KRVAnchorFromScriptingDictionary(record.recordWithValues(*values));
        if (!anchor)
            return;
        curves.appendAnchor(anchor);
    }
    curves.setIsPathClosed(record.boolean(QStringLiteral("curves_closedPath")).value_or(false));
    curves.setIsSmoothEnd(record.boolean(QStringLiteral("curves_smoothEnd")).value_or(false));
    curves.setStrokeColor(
        record.color(QStringLiteral("curves_strokeColor")).value_or(pf::Color::blackColor()));
    if (std::shared_ptr<KRVLineWidthItem> item =
            record.lineWidthItem(QStringLiteral("curves_lineWidthCode")))
        curves.setLineWidthItem(std::move(item));
    if (std::shared_ptr<KRVDashItem> item = record.dashItem(QStringLiteral("curves_dashCode")))
        curves.setDashItem(std::move(item));
    if (const std::optional<bool> canStroke = record.boolean(QStringLiteral("curves_canStroke")))
        curves.setCanDrawStroke(*canStroke);
}

QVariantMap KRVAnchorScriptingDictionary(const KRVAnchor& anchor)
{
    return {{QStringLiteral("curveP"), KRVStringFromPoint(anchor.curveToPoint())},
            {QStringLiteral("control1"), KRVStringFromPoint(anchor.control1Point())},
            {QStringLiteral("control2"), KRVStringFromPoint(anchor.control2Point())},
            {QStringLiteral("isBreak"), KRVShapeText::boolean(anchor.isBreak())}};
}

std::shared_ptr<KRVAnchor> KRVAnchorFromScriptingDictionary(const KRVShapeTextRecord& record)
{
    auto anchor = std::make_shared<KRVAnchor>();
    anchor->setCurveToPoint(record.point(QStringLiteral("curveP")).value_or(KRVPoint{}));
    anchor->setControl1Point(record.point(QStringLiteral("control1")).value_or(KRVPoint{}));
    anchor->setControl2Point(record.point(QStringLiteral("control2")).value_or(KRVPoint{}));
    anchor->setIsBreak(record.boolean(QStringLiteral("isBreak")).value_or(false));
    return record.failed() ? nullptr : anchor;
}
