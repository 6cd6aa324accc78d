#pragma once

#include "commands/core/KRVCommand.h"

// Adds a copy of every selected shape, moved by the command's offset (none: the copies lie
// on the originals), in one undo step. Does nothing, silently, without a selection.
class KRVOffsetCopyCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVOffsetCopyCommand"); }

    KRVSize offset() const { return {m_xOffset, m_yOffset}; }

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    double m_xOffset = 0;
    double m_yOffset = 0;
};
