/*
 * Holds the steps the move and copy tools share: checking typed numbers, listing the selection,
 * moving shapes or building rows of moved copies, and moving the parts inside a rectangle. Copies
 * are only built here, and the caller files them in the drawing. Moving parts is different: it
 * also replaces shapes, updates the selection and files the new shapes itself.
 */
#include "commands/modify/KRVSelectionMoves.h"

#include "commands/core/KRVCommand.h"
#include "commands/create/KRVCreationLoop.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/UndoManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVShape.h"
#include "ui/palettes/KRVDAndDMovePaletteController.h"
#include "view/KRVSelectManager.h"

#include <QLineEdit>

#include <cmath>
#include <optional>

bool KRVFieldHoldsFiniteNumber(const QLineEdit& field)
{
    return KRVCreationLoop::typedValue(field).has_value();
}

// The range is tested on the double, before anything is made a whole number. With a least of 0,
// the entries 0 and 999 pass, while 2.5, -1 and 1000 are refused, as is a field without a usable
// number.
bool KRVFieldHoldsCopyCount(const QLineEdit& field, long least)
{
    const std::optional<double> count = KRVCreationLoop::typedValue(field);
    return count && *count >= double(least) && *count <= double(KRVMostCopiesAtOnce) &&
           *count == std::trunc(*count);
}

std::vector<std::shared_ptr<KRVShape>> KRVSelectedShapesOfView(const KRVDrawingView& view)
{
    const KRVSelectManager* selection = view.selectManager();
    return selection ? selection->selectedShapesInDrawingOrder()
                     : std::vector<std::shared_ptr<KRVShape>>();
}

void KRVMoveShapesBySize(const std::vector<std::shared_ptr<KRVShape>>& shapes, KRVSize move)
{
    for (const std::shared_ptr<KRVShape>& shape : shapes)
        if (shape)
            shape->moveBySize(move);
}

// Each copy is made from the one before and moved once, so a move of 10 puts the copies at 10, 20,
// 30. For shapes A and B and two copies, ShapeByShape lists A1, A2, B1, B2 and the other order A1,
// B1, A2, B2.
std::vector<std::shared_ptr<KRVShape>>
KRVMovedCopies(const std::vector<std::shared_ptr<KRVShape>>& shapes, KRVSize move, long times,
               KRVCopyOrder order)
{
    std::vector<std::shared_ptr<KRVShape>> copies;
    if (times < 1)
        return copies;
    // The copies join the drawing in one step when the caller files them; their moves before
    // that are no step of their own.
    const auto copyMoved = [move](const KRVShape& from) {
        std::shared_ptr<KRVShape> copy = from.copy();
        const pf::UndoRegistrationPause pause(copy->undoManager());
        copy->moveBySize(move);
        return copy;
    };
    copies.reserve(shapes.size() * std::size_t(times));
    if (order == KRVCopyOrder::ShapeByShape) {
        for (const std::shared_ptr<KRVShape>& shape : shapes) {
            if (!shape)
                continue;
            // A plain pointer is enough here: the caller's list owns the first shape, and copies
            // owns each later one.
            const KRVShape* previous = shape.get();
            for (long k = 0; k < times; ++k) {
                copies.push_back(copyMoved(*previous));
                previous = copies.back().get();
            }
        }
        return copies;
    }
    // The indices from generationStart up to generationEnd mark the latest generation, from which
    // the next is copied.
    std::size_t generationStart = copies.size();
    for (const std::shared_ptr<KRVShape>& shape : shapes)
        if (shape)
            copies.push_back(copyMoved(*shape));
    for (long k = 1; k < times; ++k) {
        // The end is fixed before the inner loop, because that loop appends to the same vector and
        // would otherwise never catch up. For two shapes and three copies the sources are 0 to 1,
        // then 2 to 3, and six copies result.
        const std::size_t generationEnd = copies.size();
        for (std::size_t i = generationStart; i < generationEnd; ++i)
            copies.push_back(copyMoved(*copies[i]));
        generationStart = generationEnd;
    }
    return copies;
}

// The view's two rubber band points are opposite corners in display coordinates. Without a section
// there is nothing to convert by, and the display rectangle is returned as it is.
KRVRect KRVElementRectOfView(const KRVDrawingView& view)
{
    const KRVRect shown = KRVRectFromNSRect(
        KRVNSRectFromPoints(view.rubberBandStartPoint(), view.rubberBandEndPoint()));
    const std::shared_ptr<KRVSectionItem> section = view.sectionItem();
    return section ? section->convertRectToInnerFromDisplay(shown) : shown;
}

void KRVMoveElementsInRect(KRVCommand& command, KRVDrawingView& view, KRVSize move, KRVRect rect)
{
    std::vector<std::shared_ptr<KRVShape>> added;
    std::vector<std::shared_ptr<KRVShape>> removed;
    for (const std::shared_ptr<KRVShape>& shape : KRVSelectedShapesOfView(view)) {
        // moveElementBySize does the moving itself; only the answer KRVMoveElementReplace means
        // that the shape has to give way to a new one.
        if (!shape || shape->moveElementBySize(move, rect) != KRVMoveElementReplace)
            continue;
        added.push_back(command.createNewShapeByMoveElementFromShape(*shape));
        removed.push_back(shape);
    }
    view.stopTimerToDrawRubberBandRect();
    KRVCommand::removeShapes(removed);
    // A shape taken out of the drawing is selected no more; its polygon takes its place there.
    if (KRVSelectManager* selection = view.selectManager(); selection && !removed.empty()) {
        selection->removeSelectedShapes(removed);
        selection->addSelectedShapes(added);
    }
    // Filed last, after the originals have left both the drawing and the selection.
    command.setUpShapes(added, &view);
}

std::optional<KRVSize> KRVAskMoveAlongDirection(double degrees)
{
    KRVDAndDMovePaletteController& palette =
        KRVDAndDMovePaletteController::sharedDAndDMovePaletteController();
    palette.setUpViewWithAngle(float(degrees));
    const long code = palette.runModal();
    if (code == KRVModalPaletteController::windowGoneCode)
        return std::nullopt;
    const double distance = palette.distance();
    // Every code other than endCode that gets this far takes the opposite way. For 300 degrees
    // that is 480, brought to 120.
    const double direction =
        code == KRVDAndDMovePaletteController::endCode ? degrees : KRVNormalizeAngle(degrees + 180);
    // The cosine and sine take radians. A distance of 10 at 30 degrees gives a move of about
    // (8.66, 5).
    const double radians = direction / 180 * 3.141592653589793;
    return KRVSize{std::cos(radians) * distance, std::sin(radians) * distance};
}
