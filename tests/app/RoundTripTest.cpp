#include "ClipboardDocument.h"
#include "DocumentFileSupport.h"
#include "GeneratedDrawing.h"

#include "annotations/KRVDimension.h"
#include "annotations/KRVLetter.h"
#include "annotations/KRVText.h"
#include "app/KRVAppDelegate.h"
#include "app/KRVDocumentValueKeys.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/modify/KRVSelectionMoves.h"
#include "commands/modify/KRVSelectionTransforms.h"
#include "exchange/sxf/KRVSxfDocumentRead.h"
#include "exchange/sxf/export/SXFDocumentWriter.h"
#include "exchange/sxf/export/SXFExportLosses.h"
#include "platform/AffineTransform.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVShapeManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVSpline.h"
#include "support/StoredShapeForms.h"
#include "ui/panels/KRVChangeFontNameController.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

// Whatever a user made comes back as made: drawings made from seeds are taken along every road
// that must give a drawing back unchanged, and compared shape by shape, in both stored forms,
// with the drawing before; the SXF forms, which cannot hold all of a drawing, are compared with
// the guide's list of what they keep. A failure names the seed, the road, the shape and the value
// that differs; TRALM_ROUND_TRIP_SEED=N runs that seed alone, and TRALM_ROUND_TRIP_DRAWINGS=N takes
// the first N seeds (more than the suite's share).

namespace {

using apptest::clipboard;
using apptest::LayerQuestion;
using storedforms::StoredShape;

constexpr int roundTripDrawingsInTheSuite = TRALM_ROUND_TRIP_SUITE_DRAWINGS;

// What a sheet stores of its shapes: the layers that hold any, in the order of the document's
// layer list, each with its shapes in drawing order.
struct SheetRecords {
    std::string name;
    std::vector<std::pair<std::string, std::vector<StoredShape>>> layers;
};

std::vector<std::shared_ptr<KRVSectionItem>> sheetsOf(const KRVDocument& document)
{
    std::vector<std::shared_ptr<KRVSectionItem>> sheets;
    for (const auto& section : document.generalManager()->sectionManager()->items())
        if (section != document.generalManager()->sectionManager()->layoutSectionItem())
            sheets.push_back(section);
    return sheets;
}

struct DrawingRecords {
    std::vector<SheetRecords> sheets;
    // The colour list the records number their colours by.
    QList<pf::Color> colours;
};

// The sheets' records. Their colours are numbered by the list given, so that records of two
// documents compare; without one, by the document's list made from the sheets' shapes as a
// writer makes it.
DrawingRecords recordsOf(const KRVDocument& document,
                         const std::vector<std::shared_ptr<KRVSectionItem>>& sheets,
                         const QList<pf::Color>* colours = nullptr)
{
    KRVGeneralManager& general = *document.generalManager();
    KRVColorManager& colorList = *general.colorManager();
    if (colours) {
        colorList.removeAllUserColors();
        for (const pf::Color& colour : *colours)
            colorList.addColor(colour);
    } else {
        std::vector<std::shared_ptr<KRVShape>> shapes;
        for (const auto& sheet : sheets) {
            const auto held = sheet->shapes();
            shapes.insert(shapes.end(), held.begin(), held.end());
        }
        const QVariantMap used = general.usedColorToDictionaryFromShapes(shapes);
        colorList.insertColorToUserColorsFromIndexSet(
            used.value(KRVGeneralManager::definedColorCodeSetKey()).value<pf::IndexSet>());
    }
    DrawingRecords records{{}, colorList.userColors()};
    for (const auto& sheet : sheets) {
        SheetRecords stored{sheet->sectionName().toStdString(), {}};
        for (const auto& layer : general.layerManager()->items()) {
            const auto* held = sheet->shapeManager()->shapesAtLayerItem(layer.get());
            if (!held || held->empty())
                continue;
            std::vector<StoredShape> layerRecords;
            for (const auto& shape : *held)
                layerRecords.push_back(storedforms::storedShape(*shape, general));
            stored.layers.emplace_back(layer->layerName().toStdString(), std::move(layerRecords));
        }
        records.sheets.push_back(std::move(stored));
    }
    return records;
}

// The records of the document's sheets by the colour list of the records before.
DrawingRecords recordsAfter(const KRVDocument& document,
                            const std::vector<std::shared_ptr<KRVSectionItem>>& sheets,
                            const DrawingRecords& before)
{
    return recordsOf(document, sheets, &before.colours);
}

std::string className(const StoredShape& stored)
{
    const QVariantList record = pf::plistArray(stored.record);
    return record.isEmpty() ? std::string("?") : record[0].toString().toStdString();
}

// The first difference of the sheets' shapes, their layers and their order, as "where: what";
// none when they are alike. Layers are matched by name; `layerOrderCounts` also compares the
// order of the layers that hold shapes.
std::optional<std::string> firstDifference(const DrawingRecords& before,
                                           const DrawingRecords& after, bool layerOrderCounts)
{
    if (before.sheets.size() != after.sheets.size())
        return std::to_string(before.sheets.size()) + " sheets before, " +
               std::to_string(after.sheets.size()) + " after";
    for (std::size_t s = 0; s < before.sheets.size(); ++s) {
        const SheetRecords& was = before.sheets[s];
        const SheetRecords& is = after.sheets[s];
        const std::string sheet = "sheet \"" + was.name + "\"";
        const auto layerNames = [](const SheetRecords& records) {
            std::string names;
            for (const auto& [name, shapes] : records.layers)
                names += (names.empty() ? "" : ", ") + name;
            return names;
        };
        if (layerOrderCounts ? layerNames(was) != layerNames(is)
                             : was.layers.size() != is.layers.size())
            return sheet + ": layers holding shapes " + layerNames(was) + " → " + layerNames(is);
        for (const auto& [layer, shapes] : was.layers) {
            const auto found =
                std::find_if(is.layers.begin(), is.layers.end(),
                             [&layer = layer](const auto& entry) { return entry.first == layer; });
            const std::string where = sheet + ", layer \"" + layer + "\"";
            if (found == is.layers.end())
                return where + ": its shapes are gone";
            const std::vector<StoredShape>& now = found->second;
            for (std::size_t i = 0; i < std::max(shapes.size(), now.size()); ++i) {
                const std::string shape = where + ", shape " + std::to_string(i + 1);
                if (i >= shapes.size())
                    return shape + ": (none) → " + className(now[i]);
                if (i >= now.size())
                    return shape + " (" + className(shapes[i]) + "): missing";
                if (className(shapes[i]) != className(now[i]))
                    return shape + ": " + className(shapes[i]) + " → " + className(now[i]);
                if (const auto difference = storedforms::firstStoredDifference(shapes[i], now[i]))
                    return shape + " (" + className(shapes[i]) + "), " + *difference;
            }
        }
    }
    return std::nullopt;
}

// The sheets of a drawing with their views, which the tools and the clipboard work in.
struct ShownSheets {
    std::vector<std::unique_ptr<QWidget>> hosts;

    explicit ShownSheets(const KRVDocument& document)
    {
        for (const auto& sheet : sheetsOf(document)) {
            hosts.push_back(std::make_unique<QWidget>());
            hosts.back()->resize(640, 480);
            sheet->tabViewItem()->setUpViewWithTabView(hosts.back().get());
        }
    }
};

KRVDrawingView& viewOf(const KRVSectionItem& sheet)
{
    return *sheet.tabViewItem()->graphicView();
}

// Select All on the sheet.
void selectAll(const KRVSectionItem& sheet)
{
    viewOf(sheet).selectManager()->replaceSelectedShapes(sheet.shapes());
}

// The tool of that name on the sheet, as its menu item runs it, in an undo step of its own.
void runTool(const KRVDocument& document, const KRVSectionItem& sheet, const QString& name)
{
    const std::shared_ptr<KRVCommand> tool =
        KRVAppDelegate::sharedAppDelegate().commandManager().commandFromName(name);
    tool->actionCommandWithEvent(nullptr, &viewOf(sheet));
    document.undoManager()->endEventGroup();
}

using Difference = std::optional<std::string>;

Difference throughFile(std::uint32_t seed, const QString& type)
{
    const auto drawing = roundtrip::generatedDrawing(seed);
    const DrawingRecords before = recordsOf(*drawing, sheetsOf(*drawing));
    QTemporaryDir directory;
    QString error;
    const QByteArray data = drawing->dataOfType(type, error);
    if (data.isEmpty())
        return "the drawing was not written: " + error.toStdString();
    const auto read = openFile(writeFile(directory, QStringLiteral("drawing"), data), type, error);
    if (!read)
        return "the drawing written was not read: " + error.toStdString();
    return firstDifference(before, recordsAfter(*read, sheetsOf(*read), before), true);
}

// One sheet, which the seed chooses, copied whole and pasted into a new drawing onto the layers
// of the same names. (Every copy renders its shapes for the clipboard's pictures: one sheet a
// drawing keeps the road quick, and the seeds take every kind of sheet along it.)
Difference throughClipboard(std::uint32_t seed)
{
    const auto drawing = roundtrip::generatedDrawing(seed);
    const ShownSheets shown(*drawing);
    const auto sheets = sheetsOf(*drawing);
    const std::shared_ptr<KRVSectionItem> sheet = sheets[seed % sheets.size()];
    const DrawingRecords before = recordsOf(*drawing, {sheet});
    drawing->drawWindowController()->setCurrentTabViewItem(sheet->tabViewItem());
    selectAll(*sheet);
    drawing->copy();
    // Onto a sheet of the same scale: a text's spacing is a length on paper.
    apptest::ClipboardDocument pasted(openedDocument());
    pasted.section->setScaleFactor(sheet->scaleFactor());
    LayerQuestion question(KRVRequestLayerAtPastboardPaletteController::ownLayersRow);
    if (!pasted.document->readShapeFromPastboard(clipboard()))
        return "sheet \"" + sheet->sectionName().toStdString() + "\" was not pasted";
    DrawingRecords after = recordsAfter(*pasted.document, {pasted.section}, before);
    after.sheets.front().name = before.sheets.front().name;
    return firstDifference(before, after, false);
}

// Each sheet's shapes grouped, all together, and ungrouped.
Difference throughGroup(std::uint32_t seed)
{
    const auto drawing = roundtrip::generatedDrawing(seed);
    const ShownSheets shown(*drawing);
    for (const auto& sheet : sheetsOf(*drawing)) {
        // A group is made of two shapes or more.
        if (sheet->shapes().size() < 2)
            continue;
        const DrawingRecords before = recordsOf(*drawing, {sheet});
        selectAll(*sheet);
        runTool(*drawing, *sheet, QStringLiteral("createGroup"));
        if (sheet->shapes().size() != 1)
            return "sheet \"" + sheet->sectionName().toStdString() + "\" was not grouped";
        selectAll(*sheet);
        runTool(*drawing, *sheet, QStringLiteral("createDisGroup"));
        if (auto difference =
                firstDifference(before, recordsAfter(*drawing, {sheet}, before), true))
            return difference;
    }
    return std::nullopt;
}

// The selection mapped about the middle of its bounds, as the transform tools map it.
void transformSelection(KRVDrawingView& view, unsigned long mode,
                        const std::function<void(pf::AffineTransform&)>& map)
{
    const KRVPoint centre = KRVCenterOfSelectedShapes(*view.selectManager());
    pf::AffineTransform transform;
    transform.translateXBy(centre.x, centre.y);
    map(transform);
    transform.translateXBy(-centre.x, -centre.y);
    const std::shared_ptr<KRVCommand> tool =
        KRVAppDelegate::sharedAppDelegate().commandManager().commandFromName(
            QStringLiteral("rotateByNumber"));
    KRVTransformSelectedShapes(*tool, view, transform, mode, false);
}

// The changes of the whole selection that Undo must take back exactly to the drawing before
// and Redo forward to the drawing after: off the grid, as a user's are.
const std::vector<std::pair<const char*, std::function<void(KRVDrawingView&)>>>& changes()
{
    static const std::vector<std::pair<const char*, std::function<void(KRVDrawingView&)>>> all{
        {"turned",
         [](KRVDrawingView& view) {
             transformSelection(view, KRVTransformModeRotation,
                                [](pf::AffineTransform& t) { t.rotateByDegrees(17.3); });
         }},
        {"scaled",
         [](KRVDrawingView& view) {
             transformSelection(view, KRVTransformModeScaling,
                                [](pf::AffineTransform& t) { t.scaleXBy(1.3, 0.7); });
         }},
        {"mirrored",
         [](KRVDrawingView& view) {
             transformSelection(view, KRVTransformModeMirroring,
                                [](pf::AffineTransform& t) { t.scaleXBy(-1, 1); });
         }},
        {"moved",
         [](KRVDrawingView& view) {
             KRVMoveShapesBySize(KRVSelectedShapesOfView(view), KRVSize{12.3, -45.6});
         }},
    };
    return all;
}

// Each change of each sheet's whole selection, undone and redone.
Difference throughUndo(std::uint32_t seed)
{
    const auto drawing = roundtrip::generatedDrawing(seed);
    const ShownSheets shown(*drawing);
    pf::UndoManager& undo = *drawing->undoManager();
    for (const auto& sheet : sheetsOf(*drawing)) {
        // Each change's last Undo brings the sheet back to this.
        const DrawingRecords before = recordsOf(*drawing, {sheet});
        for (const auto& [name, change] : changes()) {
            const std::string what =
                std::string(name) + " sheet \"" + sheet->sectionName().toStdString() + "\"";
            selectAll(*sheet);
            change(viewOf(*sheet));
            undo.endEventGroup();
            const DrawingRecords after = recordsAfter(*drawing, {sheet}, before);
            // A sheet the change leaves alone (one without shapes) has no step to undo: Undo
            // and Redo would replay an earlier one.
            if (!undo.canUndo()) {
                if (auto difference = firstDifference(before, after, true))
                    return what + ", with no step to undo: " + *difference;
                continue;
            }
            undo.undo();
            if (auto difference =
                    firstDifference(before, recordsAfter(*drawing, {sheet}, before), true))
                return what + ", undone: " + *difference;
            undo.redo();
            if (auto difference =
                    firstDifference(after, recordsAfter(*drawing, {sheet}, before), true))
                return what + ", redone: " + *difference;
            undo.undo();
        }
    }
    return std::nullopt;
}

struct Road {
    const char* name;
    std::function<Difference(std::uint32_t)> run;
};

const std::vector<Road>& roads()
{
    static const std::vector<Road> all{
        {"saved and opened in the property-list form",
         [](std::uint32_t seed) { return throughFile(seed, KRVDocument::plistBinaryTypeName()); }},
        {"saved and opened in the keyed form",
         [](std::uint32_t seed) { return throughFile(seed, KRVDocument::codingTypeName()); }},
        {"copied and pasted into a new drawing", throughClipboard},
        {"grouped and ungrouped", throughGroup},
        {"turned, scaled, mirrored and moved, undone and redone", throughUndo},
    };
    return all;
}

// The seeds to run: TRALM_ROUND_TRIP_SEED alone, else the first TRALM_ROUND_TRIP_DRAWINGS (the
// suite's share without it).
std::vector<std::uint32_t> roundTripSeeds()
{
    if (const char* one = std::getenv("TRALM_ROUND_TRIP_SEED"))
        return {std::uint32_t(std::strtoul(one, nullptr, 10))};
    const char* count = std::getenv("TRALM_ROUND_TRIP_DRAWINGS");
    const long drawings = count ? std::strtol(count, nullptr, 10) : roundTripDrawingsInTheSuite;
    std::vector<std::uint32_t> seeds;
    for (long seed = 1; seed <= drawings; ++seed)
        seeds.push_back(std::uint32_t(seed));
    return seeds;
}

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

// The generated drawing, given a title block, written in the form and opened again: what the
// guide lists as kept comes back, and the save's answer names what the guide lists as lost when
// the drawing holds it, and only then.
Difference throughSxf(std::uint32_t seed, sxf::Form form)
{
    const std::shared_ptr<KRVDocument> drawing = roundtrip::generatedDrawing(seed);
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

} // namespace

TEST(RoundTrip, EveryRoadGivesBackTheDrawingItWasGiven)
{
    struct Failures {
        std::string first;
        int count = 0;
    };
    std::map<std::string, Failures> failed;
    const std::vector<std::uint32_t> seeds = roundTripSeeds();
    for (const std::uint32_t seed : seeds) {
        for (const Road& road : roads()) {
            const Difference difference = road.run(seed);
            if (!difference)
                continue;
            Failures& failures = failed[road.name];
            if (failures.count++ == 0)
                failures.first = "seed " + std::to_string(seed) + ", " + road.name + ": " +
                                 *difference + " (TRALM_ROUND_TRIP_SEED=" + std::to_string(seed) +
                                 " replays it)";
        }
    }
    for (const auto& [road, failures] : failed)
        ADD_FAILURE() << failures.first << "; " << failures.count << " of " << seeds.size()
                      << " drawings differ on this road";
}

// The fault: the SXF forms changed fonts, the title block and shape kinds without a word. They
// keep what the guide lists as kept, and the save's answer names what the guide lists as lost.
TEST(RoundTrip, TheSxfFormsKeepWhatTheGuideListsAndNameWhatTheyLose)
{
    const KRVChangeFontNameController::ModalRunnerScope fonts{
        [](KRVChangeFontNameController& palette) { palette.okButton().click(); }};
    std::map<std::string, std::pair<std::string, int>> failed;
    const std::vector<std::uint32_t> seeds = roundTripSeeds();
    for (const std::uint32_t seed : seeds) {
        for (const sxf::Form form : {sxf::Form::SFC, sxf::Form::Part21}) {
            const std::string road = form == sxf::Form::SFC ? "SFC" : "Part 21";
            if (const Difference difference = throughSxf(seed, form)) {
                auto& [first, count] = failed[road];
                if (count++ == 0)
                    first = "seed " + std::to_string(seed) + ", " + road + ": " + *difference +
                            " (TRALM_ROUND_TRIP_SEED=" + std::to_string(seed) + " replays it)";
            }
        }
    }
    for (const auto& [road, failures] : failed)
        ADD_FAILURE() << failures.first << "; " << failures.second << " of " << seeds.size()
                      << " drawings differ in " << road;
}
