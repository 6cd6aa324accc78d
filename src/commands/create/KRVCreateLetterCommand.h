#pragma once

#include "commands/core/KRVCommand.h"

// Creates a one-line text: the letter palette asks the text and its settings, then the letter
// follows the mouse until the release of the next click places it there (the press that
// started the tool counts as the first click). Tab steps the text's placement 1 … 9 while it
// follows. Cancel, an empty text or Escape while placing creates nothing.
class KRVCreateLetterCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVCreateLetterCommand"); }
    static constexpr unsigned long lastPlacement = 9;

    KRVCreateLetterCommand();

    // The placement after the one given: 1 after 9.
    static unsigned long nextPlacement(unsigned long placement);

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
