/*
 * Filters the selection down to open lines, hands them to the shared palette controller and opens
 * its sheet. The rest runs in the sheet's callback: the controller's edited lines are built into
 * groups with their arrows, and the originals at the same indexes are removed in exchange. The
 * controller holds both lists between the two halves, so it is cleared only after the groups are
 * built and the originals collected.
 */
#include "commands/modify/KRVShowAttachArrowPaletteCommand.h"

#include "app/KRVDocument.h"
#include "curves/KRVCurves.h"
#include "curves/KRVPathConversion.h"
#include "curves/KRVVertexes.h"
#include "platform/Alert.h"
#include "platform/StringTable.h"
#include "platform/UndoManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"
#include "ui/panels/KRVAttachArrowPaletteController.h"
#include "view/KRVSelectManager.h"

#include <QWidget>

namespace {

// A missing outline counts as not open, so a shape that passes has an outline for the arrows to
// attach to. Kinds other than polygon and spline fail.
bool isOpenLine(const KRVShape& shape)
{
    if (const auto* polygon = dynamic_cast<const KRVPolygon*>(&shape))
        return !polygon->hasInside() && polygon->outLine() && !polygon->outLine()->isPathClosed();
    if (const auto* spline = dynamic_cast<const KRVSpline*>(&shape)) {
        const std::shared_ptr<KRVCurves> outline = spline->outCurve();
        return !spline->hasInside() && outline && !outline->isPathClosed();
    }
    return false;
}

// Types 2 to 4 are drawn of straight pieces only: their element points are their corners.
std::shared_ptr<KRVShape> arrowShape(int type, const pf::BezierPath& path)
{
    // The other types may contain curved pieces, so they become splines, which keep the path's
    // curves.
    if (type >= 2 && type <= 4) {
        auto polygon = std::make_shared<KRVPolygon>();
        polygon->setOutLine(KRVConversionToVertexesOfCompositeCurvePath(path));
        return polygon;
    }
    auto spline = std::make_shared<KRVSpline>();
    spline->setOutCurve(KRVConversionToCurvesOfCompositeCurvePath(path));
    return spline;
}

} // namespace

std::vector<std::shared_ptr<KRVShape>> KRVShowAttachArrowPaletteCommand::applicableShapes(
    const std::vector<std::shared_ptr<KRVShape>>& selected)
{
    // Null entries are dropped here, so the later steps can dereference each line without a test.
    std::vector<std::shared_ptr<KRVShape>> lines;
    for (const std::shared_ptr<KRVShape>& shape : selected)
        if (shape && isOpenLine(*shape))
            lines.push_back(shape);
    return lines;
}

void KRVShowAttachArrowPaletteCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                            KRVDrawingView* view)
{
    KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    // An empty selection ends quietly; the alert below is for a selection that holds shapes but no
    // open line.
    if (!selection || !selection->isSelectedShapes())
        return;
    const std::vector<std::shared_ptr<KRVShape>> lines =
        applicableShapes(*selection->selectedShapes());
    if (lines.empty()) {
        const QString table = QStringLiteral("LocalizableAlertMessage");
        pf::Alert alert;
        alert.messageText = pf::StringTable::localizedString(QStringLiteral("Alert"), table);
        alert.informativeText =
            pf::StringTable::localizedString(QStringLiteral("there is no applicable shape"), table);
        alert.buttons = {
            pf::StringTable::localizedString(QStringLiteral("OK"), QStringLiteral("Localizable"))};
        alert.runModal();
        return;
    }
    KRVAttachArrowPaletteController& controller =
        KRVAttachArrowPaletteController::sharedAttachArrowPaletteController();
    controller.setContentObject(lines);
    // The callback holds the document weakly, so an open sheet does not keep it alive. If the
    // document is gone when the sheet ends, lock() gives null and sheetDidEnd only dismisses the
    // sheet and clears the controller.
    const std::weak_ptr<KRVDocument> owner = document();
    // The callback captures no this: sheetDidEnd is static and gets all it needs as arguments. The
    // controller is captured by reference, being the shared one.
    controller.beginSheet(dynamic_cast<QWidget*>(view), [&controller, owner, view](int returnCode) {
        sheetDidEnd(controller, returnCode, owner.lock(), view);
    });
}

std::shared_ptr<KRVShape>
KRVShowAttachArrowPaletteCommand::groupWithArrows(const KRVAttachArrowPaletteController& controller,
                                                  const KRVShape& line,
                                                  const std::shared_ptr<KRVDocument>& owner)
{
    // Index 0 is the start of the line and index 1 its end, the same numbering that the loop below
    // passes to setAttributesArrow.
    const int types[2] = {controller.fType(), controller.eType()};
    if (types[0] == 0 && types[1] == 0)
        return nullptr;
    // Building the copy, the arrows and the group is kept out of the undo record. The pause ends
    // when this method returns, so the removal and the setting up in sheetDidEnd are still
    // recorded. Without a document the line's own undo manager is paused.
    const pf::UndoRegistrationPause pause(owner ? owner->undoManager() : line.undoManager());
    const std::shared_ptr<KRVSectionItem> section = line.sectionItem();
    // A line without a section is treated as drawn at scale 1. With a line width of 0.5 and a
    // scale of 100, halfWidth below is 0.5 * 100 * 0.5 = 25.
    const double scale = section ? section->scaleFactor() : 1.0;
    const std::shared_ptr<KRVLineWidthItem> width = line.lineWidthItem();
    // Half the stroke in section units: the library pushes the tip forward by it.
    const double halfWidth = (width ? width->lineWidth() : 0) * scale * 0.5;
    const std::shared_ptr<KRVGeneralManager> general = owner ? owner->generalManager() : nullptr;

    auto group = std::make_shared<KRVGroup>();
    // The group takes the line's layer and section, so the replacement stays where the line was.
    const std::shared_ptr<KRVLayerItem> layer = line.layerItem();
    group->setLayerItem(layer);
    group->setLayerName(layer ? layer->layerName() : QString());
    group->setSectionItem(section);
    // The line goes in as a copy, as the first child, and the start arrow comes before the end
    // arrow when both exist.
    KRVGroup::Children children{line.copy()};
    for (int end = 0; end < 2; ++end) {
        if (types[end] == 0)
            continue;
        const std::optional<pf::BezierPath> path =
            end == 0 ? controller.firstArrowPathWithLineWidth(halfWidth, line.lineCapStyle(), scale)
                     : controller.endArrowPathWithLineWidth(halfWidth, line.lineCapStyle(), scale);
        // An end whose type gives no path is left without an arrow; the group is still made with
        // the line and whatever the other end gives.
        if (!path)
            continue;
        std::shared_ptr<KRVShape> arrow = arrowShape(types[end], *path);
        KRVAttachArrowPaletteController::setAttributesArrow(*arrow, line, end, general.get());
        children.push_back(std::move(arrow));
    }
    group->setChildren(std::move(children));
    group->setShapeCondition(KRVShapeConditionNormal);
    // The bounds are made last, once the children they depend on are in place.
    group->makeRealBounds();
    return group;
}

void KRVShowAttachArrowPaletteCommand::sheetDidEnd(KRVAttachArrowPaletteController& controller,
                                                   int returnCode,
                                                   const std::shared_ptr<KRVDocument>& owner,
                                                   KRVDrawingView* view)
{
    // The two lists grow together, one original for each group, so a line that gets no group is
    // not removed either.
    std::vector<std::shared_ptr<KRVShape>> groups;
    std::vector<std::shared_ptr<KRVShape>> originals;
    if (returnCode == 1 && owner) {
        const auto& lines = controller.editShapes();
        // The edited and the original shapes are matched by index: the group is built from the
        // edited line, while the original is the one to take out of the drawing.
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::shared_ptr<KRVShape> group = groupWithArrows(controller, *lines[i], owner);
            if (!group)
                continue;
            groups.push_back(std::move(group));
            originals.push_back(controller.originalShapes()[i]);
        }
    }
    // This runs for Cancel as well, so the shared controller does not carry lines over to its next
    // use. The originals survive the clearing because the local list shares ownership of them.
    controller.orderOut();
    controller.clearContentObject();
    if (originals.empty())
        return;
    removeShapes(originals);
    setUpShapes(groups, view);
}
