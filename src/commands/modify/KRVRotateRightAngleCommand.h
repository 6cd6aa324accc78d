#pragma once

#include "commands/core/KRVCommand.h"
#include "platform/AffineTransform.h"

// Turns the selection by 90 degrees counter-clockwise about the middle of its bounds, with no
// interaction. Nothing happens, silently, while nothing is selected.
class KRVRotateRightAngleCommand : public KRVCommand {
public:
    KRVRotateRightAngleCommand();

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    pf::AffineTransform m_baseform;
};
