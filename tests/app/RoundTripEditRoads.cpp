#include "RoundTripRoads.h"

#include "GeneratedDrawing.h"

#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/modify/KRVMirrorByMouseCommand.h"
#include "commands/modify/KRVSelectionMoves.h"
#include "commands/modify/KRVSelectionTransforms.h"
#include "platform/AffineTransform.h"
#include "platform/Alert.h"
#include "platform/UndoManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "view/KRVSelectManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <typeinfo>
#include <utility>

// The roads that edit the drawing and must give it back: grouped and ungrouped, changed and
// undone and redone, cut by booleans, mirrored and turned back.
namespace roundtrip {

namespace {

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

} // namespace

// Each change of each sheet's whole selection, undone and redone: Undo gives back the sheet
// before, Redo the sheet after, as it is stored and as scripts read it; with all undone, the
// whole drawing is as it was.
Difference throughUndo(std::uint32_t seed)
{
    const auto drawing = generatedDrawing(seed);
    const ShownSheets shown(*drawing);
    pf::UndoManager& undo = *drawing->undoManager();
    const DrawingRecords drawingBefore = recordsOf(*drawing, sheetsOf(*drawing));
    const Recorded shapesAlone{false, false};
    for (const auto& sheet : sheetsOf(*drawing)) {
        // Each change's last Undo brings the sheet back to this.
        const DrawingRecords before = recordsOf(*drawing, {sheet}, shapesAlone);
        for (const auto& [name, change] : changes()) {
            const std::string what =
                std::string(name) + " sheet \"" + sheet->sectionName().toStdString() + "\"";
            selectAll(*sheet);
            change(viewOf(*sheet));
            undo.endEventGroup();
            const DrawingRecords after = recordsOf(*drawing, {sheet}, shapesAlone);
            // A sheet the change leaves alone (one without shapes) has no step to undo: Undo
            // and Redo would replay an earlier one.
            if (!undo.canUndo()) {
                if (auto difference = firstDifference(before, after))
                    return what + ", with no step to undo: " + *difference;
                continue;
            }
            undo.undo();
            if (auto difference =
                    firstDifference(before, recordsOf(*drawing, {sheet}, shapesAlone)))
                return what + ", undone: " + *difference;
            undo.redo();
            if (auto difference = firstDifference(after, recordsOf(*drawing, {sheet}, shapesAlone)))
                return what + ", redone: " + *difference;
            undo.undo();
        }
    }
    if (auto difference = firstDifference(drawingBefore, recordsOf(*drawing, sheetsOf(*drawing))))
        return "every change undone: " + *difference;
    return std::nullopt;
}

// Each sheet's shapes grouped, all together, and ungrouped.
Difference throughGroup(std::uint32_t seed)
{
    const auto drawing = roundtrip::generatedDrawing(seed);
    const ShownSheets shown(*drawing);
    const DrawingRecords before = recordsOf(*drawing, sheetsOf(*drawing));
    for (const auto& sheet : sheetsOf(*drawing)) {
        // A group is made of two shapes or more.
        if (sheet->shapes().size() < 2)
            continue;
        selectAll(*sheet);
        runTool(*drawing, *sheet, QStringLiteral("createGroup"));
        if (sheet->shapes().size() != 1)
            return "sheet \"" + sheet->sectionName().toStdString() + "\" was not grouped";
        selectAll(*sheet);
        runTool(*drawing, *sheet, QStringLiteral("createDisGroup"));
    }
    return firstDifference(before, recordsOf(*drawing, sheetsOf(*drawing)));
}

ShownSheets::ShownSheets(const KRVDocument& document)
{
    for (const auto& sheet : sheetsOf(document)) {
        hosts.push_back(std::make_unique<QWidget>());
        hosts.back()->resize(640, 480);
        sheet->tabViewItem()->setUpViewWithTabView(hosts.back().get());
    }
}

KRVDrawingView& viewOf(const KRVSectionItem& sheet)
{
    return *sheet.tabViewItem()->graphicView();
}

void selectAll(const KRVSectionItem& sheet)
{
    viewOf(sheet).selectManager()->replaceSelectedShapes(sheet.shapes());
}

void runTool(const KRVDocument& document, const KRVSectionItem& sheet, const QString& name)
{
    const std::shared_ptr<KRVCommand> tool =
        KRVAppDelegate::sharedAppDelegate().commandManager().commandFromName(name);
    tool->actionCommandWithEvent(nullptr, &viewOf(sheet));
    document.undoManager()->endEventGroup();
}

namespace {

// Numbers a road's arithmetic may change (turns and mirrors there and back): well below what
// any form keeps. A turn comes back as itself or a whole turn apart: a transform gives a
// marker or a part its new turn from 0° to 360°, so one typed as −52.6° comes back as 307.4°.
// A marker keeps its turn in single precision, in the drawing too (as the guide says): each
// turn rounds it to single precision at its new size, up to 360°, so four turns may leave it
// four half units of single precision at 360° (2^-16 each) from where it was.
const Limits arithmetic{{".", 1e-9, 0, false, 360},
                        {"\\((marker\\): scriptingRotationAngle|KRVMarker\\): (record element "
                         "12|marker_rotationAngle))$",
                         0x1p-14, 0, false, 360}};

using ShapeList = std::vector<std::shared_ptr<KRVShape>>;

// The drawing sheets, without the layout sheet.
std::vector<std::shared_ptr<KRVSectionItem>> drawingSheetsOf(const KRVDocument& document)
{
    auto sheets = sheetsOf(document);
    sheets.erase(sheets.begin());
    return sheets;
}

void select(const KRVSectionItem& sheet, const ShapeList& shapes)
{
    viewOf(sheet).selectManager()->replaceSelectedShapes(shapes);
}

// A closed shape whose outline never crosses itself, which every boolean takes (a rectangle, a
// circle, an ellipse), or one that encloses nothing (a line, a text, a dimension); groups aside.
bool enclosesAnArea(const std::shared_ptr<KRVShape>& shape)
{
    return (typeid(*shape) == typeid(KRVRectangle) || typeid(*shape) == typeid(KRVCircle)) &&
           shape->isArea();
}
bool enclosesNothing(const std::shared_ptr<KRVShape>& shape)
{
    return !dynamic_cast<const KRVGroup*>(shape.get()) && !shape->isArea();
}

// A plain rectangle on the sheet, on the shape's layer, from a third of the way into the
// shape's bounds to past their far corner: it overlaps the shape.
std::shared_ptr<KRVShape> overlappingRectangle(const std::shared_ptr<KRVSectionItem>& sheet,
                                               const KRVShape& shape)
{
    const KRVRect bounds = shape.realBounds();
    auto rectangle = std::make_shared<KRVRectangle>();
    rectangle->setRectangle(
        {{bounds.origin.x + bounds.size.width / 3, bounds.origin.y + bounds.size.height / 3, 0},
         {std::max(bounds.size.width, 1.0), std::max(bounds.size.height, 1.0)}});
    rectangle->setSectionItem(sheet);
    rectangle->setLayerItem(shape.layerItem());
    rectangle->makeRealBounds();
    return rectangle;
}

// The boolean commands that take their operands' places, one a seed.
constexpr const char* booleans[] = {"addGLOperation", "subtractOperation", "intersectOperation",
                                    "exclusiveOrOperation"};

} // namespace

// A group of a closed shape and an open one (a line, a text, a dimension) and a rectangle over
// the closed one, in a boolean: the open member stays in the group as it was; Undo gives back
// the drawing before, Redo the drawing after.
Difference throughBoolean(std::uint32_t seed)
{
    const auto drawing = generatedDrawing(seed);
    const ShownSheets shown(*drawing);
    pf::UndoManager& undo = *drawing->undoManager();
    for (const auto& sheet : drawingSheetsOf(*drawing)) {
        const ShapeList shapes = sheet->shapes();
        const auto closed = std::find_if(shapes.begin(), shapes.end(), enclosesAnArea);
        const auto open = std::find_if(shapes.begin(), shapes.end(), enclosesNothing);
        if (closed == shapes.end() || open == shapes.end())
            continue;
        select(*sheet, {*closed, *open});
        runTool(*drawing, *sheet, QStringLiteral("createGroup"));
        const ShapeList grouped =
            viewOf(*sheet).selectManager()->selectedShapes().value_or(ShapeList());
        const auto* group =
            grouped.size() == 1 ? dynamic_cast<const KRVGroup*>(grouped.front().get()) : nullptr;
        if (!group || group->children().size() != 2)
            return "sheet \"" + sheet->sectionName().toStdString() + "\": the two were not grouped";
        const std::shared_ptr<KRVShape> openMember =
            group->children()[enclosesNothing(group->children()[0]) ? 0 : 1];
        const std::shared_ptr<KRVShape> cutter = overlappingRectangle(sheet, **closed);
        {
            const pf::UndoRegistrationPause pause(&undo);
            sheet->addShapes({cutter});
        }
        undo.removeAllActions();

        const std::string command = booleans[seed % std::size(booleans)];
        const std::string what =
            command + " on sheet \"" + sheet->sectionName().toStdString() + "\"";
        const DrawingRecords before = recordsOf(*drawing, sheetsOf(*drawing));
        const StoredShape openBefore =
            storedforms::storedShape(*openMember, *drawing->generalManager());
        select(*sheet, {grouped.front(), cutter});
        std::optional<std::string> alerted;
        {
            const pf::AlertPresenterScope answer{[&alerted](const pf::Alert& alert) {
                alerted =
                    (alert.messageText + QLatin1Char(' ') + alert.informativeText).toStdString();
                return pf::Alert::FirstButtonReturn;
            }};
            runTool(*drawing, *sheet, QString::fromStdString(command));
        }
        if (alerted)
            return what + " failed: " + *alerted;
        if (!undo.canUndo())
            return what + ": nothing was done";
        const auto& members = group->children();
        if (std::find(members.begin(), members.end(), openMember) == members.end())
            return what + ": the group's open member (" +
                   openMember->scriptClassName().toStdString() + ") is gone";
        if (auto difference = storedforms::firstStoredDifference(
                openBefore, storedforms::storedShape(*openMember, *drawing->generalManager())))
            return what + ", the group's open member: " + *difference;
        const DrawingRecords after = recordsOf(*drawing, sheetsOf(*drawing));
        undo.undo();
        if (auto difference = firstDifference(before, recordsOf(*drawing, sheetsOf(*drawing))))
            return what + ", undone: " + *difference;
        undo.redo();
        if (auto difference = firstDifference(after, recordsOf(*drawing, sheetsOf(*drawing))))
            return what + ", redone: " + *difference;
        return std::nullopt;
    }
    return std::nullopt;
}

namespace {

// The selection mirrored about the line through the points, as the mirror tool does after its
// two clicks.
void mirrorSelection(KRVDrawingView& view, KRVPoint first, KRVPoint second)
{
    pf::AffineTransform reflection;
    KRVMirrorByMouseCommand::mirrorFirstPoint(first, second, reflection);
    KRVMirrorByMouseCommand tool;
    KRVTransformSelectedShapes(tool, view, reflection, KRVTransformModeMirroring, false);
}

// The bounds mirrored about a vertical line at x, or a horizontal one at y.
KRVRect mirroredBounds(KRVRect bounds, bool vertical, double at)
{
    if (vertical)
        bounds.origin.x = 2 * at - bounds.origin.x - bounds.size.width;
    else
        bounds.origin.y = 2 * at - bounds.origin.y - bounds.size.height;
    return bounds;
}

std::string boundsText(const KRVRect& r)
{
    return "(" + storedforms::detail::numberText(r.origin.x) + ", " +
           storedforms::detail::numberText(r.origin.y) + ", " +
           storedforms::detail::numberText(r.size.width) + ", " +
           storedforms::detail::numberText(r.size.height) + ")";
}

// Each of the mirror lines: a vertical one, a horizontal one and a tilted one, beside the
// shape.
struct MirrorLine {
    const char* name;
    KRVPoint first, second;
    std::optional<bool> vertical;
    double at;
};

std::vector<MirrorLine> mirrorLinesBeside(const KRVRect& bounds)
{
    const double x = bounds.origin.x + bounds.size.width + 17.25;
    const double y = bounds.origin.y - 11.5;
    return {{"about a vertical line", {x, 0, 0}, {x, 10, 0}, true, x},
            {"about a horizontal line", {0, y, 0}, {10, y, 0}, false, y},
            {"about a tilted line", {x, y, 0}, {x + 10, y + 6.25, 0}, std::nullopt, 0}};
}

} // namespace

// A part, and a group holding it, each mirrored about three lines: mirrored once, its bounds
// are the mirror image of its bounds before; mirrored again, the drawing is as it was.
Difference throughMirrors(std::uint32_t seed)
{
    const auto drawing = generatedDrawing(seed);
    const ShownSheets shown(*drawing);
    for (const auto& sheet : drawingSheetsOf(*drawing)) {
        const ShapeList shapes = sheet->shapes();
        const auto part = std::find_if(shapes.begin(), shapes.end(), [](const auto& shape) {
            return dynamic_cast<const KRVPart*>(shape.get()) != nullptr;
        });
        if (part == shapes.end())
            continue;
        const auto other = std::find_if(shapes.begin(), shapes.end(), [&](const auto& shape) {
            return shape != *part && dynamic_cast<const KRVPolygon*>(shape.get());
        });
        for (const bool grouped : {false, true}) {
            ShapeList selected{*part};
            if (grouped) {
                select(*sheet, other == shapes.end() ? ShapeList{*part} : ShapeList{*part, *other});
                if (other == shapes.end())
                    continue;
                runTool(*drawing, *sheet, QStringLiteral("createGroup"));
                selected = viewOf(*sheet).selectManager()->selectedShapes().value_or(ShapeList());
            }
            const std::string what = std::string(grouped ? "a group holding a part" : "a part") +
                                     " on sheet \"" + sheet->sectionName().toStdString() +
                                     "\", mirrored ";
            const DrawingRecords before = recordsOf(*drawing, sheetsOf(*drawing));
            const KRVRect bounds = selected.front()->realBounds();
            for (const MirrorLine& line : mirrorLinesBeside(bounds)) {
                select(*sheet, selected);
                mirrorSelection(viewOf(*sheet), line.first, line.second);
                if (line.vertical) {
                    const KRVRect expected = mirroredBounds(bounds, *line.vertical, line.at);
                    const KRVRect now = selected.front()->realBounds();
                    if (std::abs(now.origin.x - expected.origin.x) > 1e-9 ||
                        std::abs(now.origin.y - expected.origin.y) > 1e-9 ||
                        std::abs(now.size.width - expected.size.width) > 1e-9 ||
                        std::abs(now.size.height - expected.size.height) > 1e-9)
                        return what + line.name + ": its bounds are " + boundsText(now) +
                               " where the mirror image of " + boundsText(bounds) + " is " +
                               boundsText(expected);
                }
                select(*sheet, selected);
                mirrorSelection(viewOf(*sheet), line.first, line.second);
                if (auto difference = firstDifference(
                        before, recordsOf(*drawing, sheetsOf(*drawing)), {true, arithmetic}))
                    return what + line.name + " and back: " + *difference;
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// Each sheet's shapes grouped, dimensions among them, turned by four quarter turns (F), and
// by a quarter turn and a turn of −90° by numbers about the selection's middle: the group is as
// it was.
// Turns keep a rectangle's angle (a circle's, an ellipse arc's, a picture's) from 0° up to 90°,
// swapping its sides where needed, as the guide says: one typed outside comes back from a turn
// as the same figure in that form. The shapes are put in that form first, each by a turn of
// nothing, so that what the road compares is what the turns' arithmetic gives back.
void putRectanglesInTheFormTurnsKeep(const ShapeList& shapes, pf::UndoManager* undo)
{
    const pf::UndoRegistrationPause pause(undo);
    for (const auto& shape : shapes) {
        if (const auto group = std::dynamic_pointer_cast<KRVGroup>(shape)) {
            putRectanglesInTheFormTurnsKeep(group->children(), undo);
            group->makeRealBounds();
        } else if (const auto rectangle = std::dynamic_pointer_cast<KRVRectangle>(shape);
                   rectangle &&
                   !(rectangle->rotationAngle() >= 0 && rectangle->rotationAngle() < 90)) {
            rectangle->transformate(pf::AffineTransform(), KRVTransformModeRotation);
        }
    }
}

Difference throughQuarterTurns(std::uint32_t seed)
{
    const auto drawing = generatedDrawing(seed);
    const ShownSheets shown(*drawing);
    for (const auto& sheet : drawingSheetsOf(*drawing)) {
        if (sheet->shapes().size() < 2)
            continue;
        putRectanglesInTheFormTurnsKeep(sheet->shapes(), drawing->undoManager());
        selectAll(*sheet);
        runTool(*drawing, *sheet, QStringLiteral("createGroup"));
        const std::string what = "sheet \"" + sheet->sectionName().toStdString() + "\" grouped, ";
        const DrawingRecords before = recordsOf(*drawing, {sheet});
        for (int turn = 0; turn < 4; ++turn) {
            selectAll(*sheet);
            runTool(*drawing, *sheet, QStringLiteral("rotateRightAngle"));
        }
        if (auto difference =
                firstDifference(before, recordsOf(*drawing, {sheet}), {true, arithmetic}))
            return what + "turned four quarter turns: " + *difference;
        selectAll(*sheet);
        runTool(*drawing, *sheet, QStringLiteral("rotateRightAngle"));
        selectAll(*sheet);
        transformSelection(viewOf(*sheet), KRVTransformModeRotation,
                           [](pf::AffineTransform& t) { t.rotateByDegrees(-90); });
        drawing->undoManager()->endEventGroup();
        if (auto difference =
                firstDifference(before, recordsOf(*drawing, {sheet}), {true, arithmetic}))
            return what + "turned a quarter turn and back by numbers: " + *difference;
    }
    return std::nullopt;
}

} // namespace roundtrip
