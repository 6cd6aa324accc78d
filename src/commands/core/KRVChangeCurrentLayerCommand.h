#pragma once

#include "commands/core/KRVCommand.h"

// Makes the layer of the clicked shape the current layer. Only shapes on visible and
// editable layers are picked; a click that meets none beeps.
class KRVChangeCurrentLayerCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVChangeCurrentLayerCommand"); }

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
