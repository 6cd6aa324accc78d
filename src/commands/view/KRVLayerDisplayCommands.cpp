/*
 * Three commands differ only in the four flags they pass to one shared routine, which walks the
 * layers of the command's document and then posts a single notification. Neither the event nor the
 * view plays a part, so the commands work without them. Without a document, a general manager or a
 * layer manager nothing is changed or posted.
 */
#include "commands/view/KRVLayerDisplayCommands.h"

#include "app/KRVDocument.h"
#include "platform/NotificationCenter.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"

namespace {

// The flags for the current layer and for the others; none leaves a flag as it is.
struct LayerDisplayFlags {
    // The order matters, as the commands fill these by position: {true, true, true, false} leaves
    // just the last one, editing of the other layers, switched off.
    std::optional<bool> currentVisible, currentEditable, otherVisible, otherEditable;
};

void layerDisplaySet(const KRVCommand& command, const LayerDisplayFlags& flags)
{
    const std::shared_ptr<KRVDocument> document = command.document();
    const std::shared_ptr<KRVGeneralManager> general =
        document ? document->generalManager() : nullptr;
    const std::shared_ptr<KRVLayerManager> layers = general ? general->layerManager() : nullptr;
    if (!layers)
        return;
    const std::shared_ptr<KRVLayerItem> current = layers->currentLayerItem();
    for (const std::shared_ptr<KRVLayerItem>& layer : layers->items()) {
        if (!layer)
            continue;
        // Layers are compared by identity. Without a current layer none matches, and all of them
        // take the flags meant for the others.
        const bool isCurrent = layer == current;
        const std::optional<bool> visible = isCurrent ? flags.currentVisible : flags.otherVisible;
        const std::optional<bool> editable =
            isCurrent ? flags.currentEditable : flags.otherEditable;
        if (visible)
            layer->setIsVisible(*visible);
        if (editable)
            layer->setIsEditable(*editable);
    }
    // Posted once after the loop, so observers find all layers in their final state rather than
    // half changed.
    pf::NotificationCenter::defaultCenter().post(KRVLayerItemValueDidChangeNotification,
                                                 pf::ObjectId(layers.get()));
}

} // namespace

void KRVEditOnlyCurrentLayerCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                          KRVDrawingView*)
{
    layerDisplaySet(*this, {true, true, true, false});
}

void KRVDisplayOnlyCurrentLayerCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                             KRVDrawingView*)
{
    // The empty first flag means that a current layer which was hidden stays hidden.
    layerDisplaySet(*this, {std::nullopt, true, false, true});
}

void KRVDisplayAllLayerCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                     KRVDrawingView*)
{
    layerDisplaySet(*this, {true, true, true, true});
}
