#pragma once

#include "commands/core/KRVCommand.h"

// What bringing to the front and sending to the back share: each selected shape is restacked
// within its own layer, never moved to another; beeps while nothing is selected.
class KRVStackingOrderCommand : public KRVCommand {
protected:
    // The section item's stacking order code, and whether the selection is walked backwards.
    KRVStackingOrderCommand(int order, bool backwards) : m_order(order), m_backwards(backwards) {}

    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    int m_order;
    bool m_backwards;
};
