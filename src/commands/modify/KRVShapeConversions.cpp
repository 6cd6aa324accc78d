/*
 * Runs each selected shape through a converter and gathers sources and results in two lists before
 * the drawing is touched. The sources are then removed, the results set up in the view, and the
 * selection replaced last, so it names shapes already in place.
 */
#include "commands/modify/KRVShapeConversions.h"

#include "commands/core/KRVCommand.h"
#include "platform/Alert.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"
#include "view/KRVSelectManager.h"

void KRVReplaceSelectionByConversions(KRVCommand& command, KRVDrawingView* view,
                                      const KRVShapeConverter& convert)
{
    KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    if (!selection || !selection->isSelectedShapes()) {
        pf::beep();
        return;
    }
    const std::vector<std::shared_ptr<KRVShape>> selected = *selection->selectedShapes();
    std::vector<std::shared_ptr<KRVShape>> originals;
    std::vector<std::shared_ptr<KRVShape>> results;
    // With A and B selected, A giving a1 and a2 and B giving b1, the results come out as b1, a1,
    // a2: sources reversed, each one's own results in order.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        if (!*it)
            continue;
        std::vector<std::shared_ptr<KRVShape>> converted;
        // Removing a source that gave nothing would lose it (a letter of blanks).
        if (!convert(**it, converted) || converted.empty())
            continue;
        command.applyPropertiesToShapes(converted, **it);
        originals.push_back(*it);
        results.insert(results.end(), converted.begin(), converted.end());
    }
    KRVCommand::removeShapes(originals);
    command.setUpShapes(results, view);
    selection->replaceSelectedShapes(results);
}

void KRVAppendWithBounds(const std::shared_ptr<KRVShape>& shape,
                         std::vector<std::shared_ptr<KRVShape>>& results)
{
    shape->makeRealBounds();
    results.push_back(shape);
}
