#pragma once

#include "commands/create/KRVCreateInRectByMouseCommand.h"

// Draws the frame of a new text area by click, move, click, with the width ("width") and
// height ("height") in the value view, and opens the new text for typing at once. The start
// is where the mouse went down, unsnapped, and Shift does not turn the frame; a frame
// without width or without height is dropped.
class KRVCreateTextByMouseCommand : public KRVCreateInRectByMouseCommand {
public:
    static QString className() { return QStringLiteral("KRVCreateTextByMouseCommand"); }

    KRVCreateTextByMouseCommand();

    QString commandViewName() const override { return QStringLiteral("createRectangleView"); }

protected:
    QString shapeClassName() const override;
    // Return and Enter end the frame at once: a field being edited keeps its text.
    bool passesEndKeyOn() const override { return false; }
    bool snapsStartAndAngle() const override { return false; }
    bool needsWidthAndHeight() const override { return true; }
    void didAddShape(const std::shared_ptr<KRVRectangle>& shape, const pf::Event& last,
                     KRVDrawingView* view) override;
};
