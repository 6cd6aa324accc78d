#pragma once

#include "commands/core/KRVCommand.h"
#include "platform/AffineTransform.h"

// Turns the selection by the angle asked in the rotation palette, about the middle of the
// selection or a point clicked after OK. In copy mode it leaves the asked number of copies,
// the k-th turned k times by the angle, and keeps the originals. Nothing happens, silently,
// while nothing is selected, and Cancel changes nothing.
class KRVRotateByNumberCommand : public KRVCommand {
protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    pf::AffineTransform m_baseform;
};
