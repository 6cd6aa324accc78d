/*
 * Swaps selected shapes for what a caller's conversion makes of them. All conversions run first,
 * and the drawing is changed only afterwards, when at least one shape was converted.
 */
#include "commands/modify/KRVSelectionConversion.h"

#include "commands/core/KRVCommand.h"
#include "platform/Alert.h"
#include "shapes/KRVDrawingView.h"
#include "view/KRVSelectManager.h"

void KRVReplaceSelectedShapesByConversion(KRVCommand& tool, KRVDrawingView* view,
                                          const KRVShapeConversion& convert,
                                          KRVNothingToConvert nothing)
{
    KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    if (!selection || !selection->isSelectedShapes()) {
        pf::beep();
        return;
    }
    std::vector<std::shared_ptr<KRVShape>> made;
    std::vector<std::shared_ptr<KRVShape>> originals;
    // The walk uses a list of its own, so it does not depend on the selection staying unchanged
    // while the conversions run.
    const KRVSelectManager::ShapeList shapes = *selection->selectedShapes();
    // The whole of made is filed below, so a conversion must append only when it answers true. One
    // original may give several replacements.
    for (const std::shared_ptr<KRVShape>& shape : shapes)
        if (shape && convert(shape, made))
            originals.push_back(shape);
    if (originals.empty()) {
        if (nothing == KRVNothingToConvert::Beep)
            pf::beep();
        return;
    }
    KRVCommand::removeShapes(originals);
    tool.setUpShapes(made, view);
}
