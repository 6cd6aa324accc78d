#pragma once

#include "commands/core/KRVCommand.h"

// Set the visible and editable flags of every layer of the command's document at once, then
// post KRVLayerItemValueDidChangeNotification with the layer manager. Nothing is registered
// for undo.

// All layers visible; only the current layer editable.
class KRVEditOnlyCurrentLayerCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVEditOnlyCurrentLayerCommand"); }

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};

// Every other layer hidden; all layers editable (the current layer's visibility is left).
class KRVDisplayOnlyCurrentLayerCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVDisplayOnlyCurrentLayerCommand"); }

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};

// All layers visible and editable.
class KRVDisplayAllLayerCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVDisplayAllLayerCommand"); }

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
