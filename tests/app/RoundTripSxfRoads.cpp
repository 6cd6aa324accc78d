#include "RoundTripRoads.h"

#include "GeneratedDrawing.h"

#include "annotations/KRVDimension.h"
#include "annotations/KRVLetter.h"
#include "annotations/KRVText.h"
#include "app/KRVDocument.h"
#include "app/KRVDocumentValueKeys.h"
#include "exchange/sxf/KRVSxfDocumentRead.h"
#include "exchange/sxf/export/SXFDocumentWriter.h"
#include "exchange/sxf/export/SXFExportLosses.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVSpline.h"

#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <typeinfo>

// The SXF forms, which cannot hold all of a drawing: a drawing written in either and opened
// again is compared with the guide's list of what they keep, and the save's answer with its
// list of what they lose.
namespace roundtrip {

namespace {

// Every shape an SXF write goes through: the sheets' shapes, the members of groups at any depth
// and the shapes of the part items.
void forEachWrittenShape(const KRVGeneralManager& general,
                         const std::function<void(const KRVShape&)>& f)
{
    std::function<void(const KRVShape&)> walk = [&](const KRVShape& shape) {
        f(shape);
        if (const auto* group = dynamic_cast<const KRVGroup*>(&shape))
            for (const auto& member : group->children())
                if (member)
                    walk(*member);
    };
    for (const auto& section : general.sectionManager()->items())
        for (const auto& shape : section->shapes())
            walk(*shape);
    for (const auto& item : general.partItemManager()->items())
        for (const auto& shape : item->shapes())
            walk(*shape);
}

bool isFilledArea(const KRVShape& shape)
{
    return shape.hatchItem() || !KRVFillIsNil(shape.fillColor());
}

bool isFilledArc(const KRVShape& shape)
{
    return (typeid(shape) == typeid(KRVArc) || typeid(shape) == typeid(KRVEllipseArc)) &&
           isFilledArea(shape);
}

// The classes a sheet's shape opens as from an SXF file, as the guide lists what the forms keep:
// a rectangle as a polyline, a text area as a group of one-line texts, a picture as nothing, a
// filled arc as the filled sector and the arc over it, an unfilled shape's holes as closed lines
// of their own; every other shape as itself.
std::vector<std::string> classesOpenedFromSxf(const KRVShape& shape)
{
    const std::type_info& type = typeid(shape);
    if (type == typeid(KRVImage))
        return {};
    if (type == typeid(KRVRectangle))
        return {"KRVPolygon"};
    if (type == typeid(KRVText))
        return {"KRVGroup"};
    const std::string own = shape.classNameForCoder().toStdString();
    if (isFilledArc(shape)) {
        if (shape.canDrawStroke() && shape.strokeColor())
            return {"KRVSpline", own};
        return {"KRVSpline"};
    }
    std::size_t holes = 0;
    if (const auto* polygon = dynamic_cast<const KRVPolygon*>(&shape);
        polygon && polygon->hasInside() && polygon->insideLines())
        holes = polygon->insideLines()->size();
    if (const auto* spline = dynamic_cast<const KRVSpline*>(&shape); spline && spline->hasInside())
        holes = spline->insideCurves().size();
    return std::vector<std::string>(isFilledArea(shape) ? 1 : 1 + holes, own);
}

// What the SXF forms keep of a drawing, by the guide: the classes the sheets' shapes open as,
// the layers' names and whether they are shown, the fonts of the texts drawn, the title block.
struct SxfKept {
    std::map<std::string, std::map<std::string, int>> classesBySheet;
    std::vector<std::pair<QString, bool>> layers;
    std::set<QString> fonts;
    QVariantMap titleBlock;
};

const QStringList titleBlockKeys{KRVContractNameKey,
                                 KRVContractTypeKey,
                                 KRVContractPurposeKey,
                                 KRVDraughtingTitleKey,
                                 KRVDraughtingNumberKey,
                                 KRVDrawingTypeKey,
                                 KRVDrawingScaleKey,
                                 KRVDateYearKey,
                                 KRVDateMonthKey,
                                 KRVDateDayKey,
                                 KRVReceiverOrganizationKey,
                                 KRVOrdererOrganizationKey};

// A text drawn: a one-line text, or a dimension's text it shows where it has a place.
bool drawsItsText(const KRVShape& shape)
{
    if (dynamic_cast<const KRVLetter*>(&shape))
        return true;
    const auto* dimension = dynamic_cast<const KRVDimension*>(&shape);
    return dimension && dimension->isDisplayString() && dimension->hasStringPlace();
}

SxfKept keptOf(const KRVGeneralManager& general, const KRVDocument& document, bool written)
{
    SxfKept kept;
    const auto sections = general.sectionManager();
    for (const auto& sheet : sections->items()) {
        if (sheet == sections->layoutSectionItem())
            continue;
        auto& classes = kept.classesBySheet[sheet->sectionName().toStdString()];
        for (const auto& shape : sheet->shapes())
            for (const std::string& name :
                 written ? classesOpenedFromSxf(*shape)
                         : std::vector<std::string>{shape->classNameForCoder().toStdString()})
                ++classes[name];
    }
    for (const auto& layer : general.layerManager()->items())
        kept.layers.emplace_back(layer->layerName(), layer->isVisible());
    forEachWrittenShape(general, [&](const KRVShape& shape) {
        if (drawsItsText(shape))
            kept.fonts.insert(static_cast<const KRVShapeWithString&>(shape).fontName());
    });
    const QVariantMap values = document.documentValuesDic().value_or(QVariantMap());
    for (const QString& key : titleBlockKeys)
        kept.titleBlock.insert(key, values.value(key));
    return kept;
}

} // namespace

// The generated drawing, given a title block, written in the form and opened again: what the
// guide lists as kept comes back, and the save's answer names what the guide lists as lost when
// the drawing holds it, and only then.
Difference throughSxf(std::uint32_t seed, bool part21)
{
    const sxf::Form form = part21 ? sxf::Form::Part21 : sxf::Form::SFC;
    const std::shared_ptr<KRVDocument> drawing = generatedDrawing(seed);
    QVariantMap values = drawing->documentValuesDic().value_or(QVariantMap());
    values.insert({{KRVContractNameKey, QStringLiteral("河川改修 %1").arg(seed)},
                   {KRVContractTypeKey, QStringLiteral("土木")},
                   {KRVContractPurposeKey, QStringLiteral("護岸")},
                   {KRVDraughtingTitleKey, QStringLiteral("一般図")},
                   {KRVDraughtingNumberKey, qint64(seed)},
                   {KRVDrawingTypeKey, QStringLiteral("構造図")},
                   {KRVDrawingScaleKey, QStringLiteral("1:50")},
                   {KRVDateYearKey, qint64(2024)},
                   {KRVDateMonthKey, qint64(6)},
                   {KRVDateDayKey, qint64(3)},
                   {KRVReceiverOrganizationKey, QStringLiteral("設計室")},
                   {KRVOrdererOrganizationKey, QStringLiteral("県土木部")}});
    drawing->setDocumentValuesDic(values);
    QTemporaryDir folder;
    const QString path = folder.filePath(form == sxf::Form::SFC ? QStringLiteral("drawing.sfc")
                                                                : QStringLiteral("drawing.p21"));
    const std::shared_ptr<KRVGeneralManager> general = drawing->generalManager();
    if (const auto failure =
            SXFWriteFile(path.toStdString(), form,
                         {drawing->fileAuthor().value_or("").toStdString(),
                          drawing->fileOrganization().value_or("").toStdString(), "tool", "1"},
                         general))
        return "the write fails: " + failure->text();
    const QString answer = SXFDescribeLosses(general->sxfExportLosses());
    const SxfKept before = keptOf(*general, *drawing, true);

    const auto reopened = std::make_shared<KRVDocument>();
    KRVSxfDocumentRead reader(KRVSxfDocumentRead::Options{true, false});
    QString error;
    const auto read = reader.readNewDrawing(path, int(form), reopened, error);
    if (!read)
        return "the file does not open: " + error.toStdString();
    const SxfKept after = keptOf(*read, *reopened, false);

    for (const auto& [sheet, classes] : before.classesBySheet) {
        const auto found = after.classesBySheet.find(sheet);
        if (found == after.classesBySheet.end())
            return "sheet \"" + sheet + "\" is gone";
        std::map<std::string, std::pair<int, int>> counts;
        for (const auto& [name, count] : classes)
            counts[name].first = count;
        for (const auto& [name, count] : found->second)
            counts[name].second = count;
        for (const auto& [name, count] : counts)
            if (count.first != count.second)
                return "sheet \"" + sheet + "\": " + std::to_string(count.first) + " " + name +
                       " opened as " + std::to_string(count.second);
    }
    std::vector<std::pair<QString, bool>> layers;
    for (const auto& layer : after.layers)
        if (std::any_of(before.layers.begin(), before.layers.end(),
                        [&](const auto& was) { return was.first == layer.first; }))
            layers.push_back(layer);
    if (layers != before.layers)
        return "the layers' names or their being shown differ";
    for (const QString& font : before.fonts)
        if (!after.fonts.contains(font))
            return "the font \"" + font.toStdString() + "\" is gone";
    if (after.titleBlock != before.titleBlock)
        return "the title block differs";

    const struct {
        const char* words;
        std::function<bool(const KRVShape&)> held;
    } named[] = {
        {"closed polyline", [](const KRVShape& s) { return typeid(s) == typeid(KRVRectangle); }},
        {"one-line texts", [](const KRVShape& s) { return typeid(s) == typeid(KRVText); }},
        {"image", [](const KRVShape& s) { return typeid(s) == typeid(KRVImage); }},
        {"filled sector", isFilledArc},
    };
    for (const auto& [words, held] : named) {
        bool holds = false;
        forEachWrittenShape(*general, [&, &held = held](const KRVShape& s) { holds |= held(s); });
        if (answer.contains(QLatin1String(words)) != holds)
            return std::string("the answer ") + (holds ? "leaves out" : "names") + " \"" + words +
                   "\": " + answer.toStdString();
    }
    return std::nullopt;
}

} // namespace roundtrip
