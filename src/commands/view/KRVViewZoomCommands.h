#pragma once

#include "commands/core/KRVCommand.h"

// The zoom tools and actions of a section's view. Each works in the graphic view the base
// command hands in; in any other view it does nothing. Rects are in view coordinates.

// Zooms in to a dragged rect more than 10 points wide and high; a click or a narrow drag
// does nothing.
class KRVViewZoomUpCommand : public KRVCommand {
public:
    KRVViewZoomUpCommand();
    static QString className() { return QStringLiteral("KRVViewZoomUpCommand"); }

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};

// Zooms out about a dragged rect: each side moves out by three times its distance from the
// same side of the visible rect, so a click shows three times as much about the point.
class KRVViewZoomDownCommand : public KRVCommand {
public:
    KRVViewZoomDownCommand();
    static QString className() { return QStringLiteral("KRVViewZoomDownCommand"); }

    // The rect to fit for the dragged rect in the visible one.
    static NSRect zoomDownRect(NSRect dragged, NSRect visible);

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};

// Fits the view to the paper; a document without paper leaves it.
class KRVViewFitToPaperRectCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVViewFitToPaperRectCommand"); }

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};

// Fits the view to the drawing bounds of the selection; nothing selected leaves it.
class KRVViewFitToSelectShapesCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVViewFitToSelectShapesCommand"); }

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};

// Back to zoom 1, the point at the centre of the visible area kept there.
class KRVEqualisedZoomFactorCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVEqualisedZoomFactorCommand"); }

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};

// Takes a picture of the view as it is drawn now, and uses it for nothing: a check that the
// view draws off screen.
class KRVTestViewImageCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVTestViewImageCommand"); }

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
