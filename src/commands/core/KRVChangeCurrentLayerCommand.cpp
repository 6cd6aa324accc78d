/*
 * Turns a click into a change of current layer. The event's window point becomes a view point,
 * then an inner point of the section, and the element search there fills a record that yields the
 * shape. The shape's layer is looked up in the section's layer list, and its index is made
 * current.
 */
#include "commands/core/KRVChangeCurrentLayerCommand.h"

#include "curves/KRVElementRecord.h"
#include "geometry/KRVTolerances.h"
#include "platform/Alert.h"
#include "platform/KeyValueCoding.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"

#include <limits>

void KRVChangeCurrentLayerCommand::actionInternalCommandMethodWithEvent(const pf::Event* event,
                                                                        KRVDrawingView* view)
{
    const std::shared_ptr<KRVSectionItem> section = view ? view->sectionItem() : nullptr;
    if (!event || !section)
        return;
    const NSPoint shown = view->convertPointFromWindow(event->locationInWindow);
    const KRVPoint point = section->convertPointToInnerFromDisplay(KRVMakePoint(shown.x, shown.y));
    QVariantMap record;
    const std::shared_ptr<KRVShape> shape =
        selectElementAtState(0, point, event, record, view)
            ? pf::objectFromVariant<KRVShape>(record.value(KRVElementObjectKey))
            : nullptr;
    const std::shared_ptr<KRVGeneralManager> general = section->generalManager();
    const std::shared_ptr<KRVLayerManager> layers = general ? general->layerManager() : nullptr;
    const std::shared_ptr<KRVLayerItem> layer = shape ? shape->layerItem() : nullptr;
    // A null shape, layer or layer list all end as KRVNotFound, so the one test below covers every
    // failed step and layers cannot be null at the last call.
    const long index = layers && layer ? layers->indexOfLayerItem(layer.get()) : KRVNotFound;
    // A shape whose layer is not in the document's list has no layer to make current: the
    // not-found index would leave the document without a current layer.
    if (index == KRVNotFound || index > std::numeric_limits<int>::max()) {
        pf::beep();
        return;
    }
    layers->setCurrentLayerItemIndex(static_cast<int>(index));
}
