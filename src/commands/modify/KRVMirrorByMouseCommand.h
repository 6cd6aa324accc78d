#pragma once

#include "commands/core/KRVCommand.h"
#include "platform/AffineTransform.h"
#include "platform/ApplicationOwned.h"

#include <QMenu>

// Reflects the selected shapes across a line the user draws with two clicks in the view.
// Option at the second click, or "copy" from the context menu while the line is drawn (which
// ends it at the right click), leaves mirrored copies and keeps the originals. Beeps while
// nothing is selected, and for a line too short to have a direction.
class KRVMirrorByMouseCommand : public KRVCommand {
public:
    KRVMirrorByMouseCommand();

    // Appends to the transform the reflection across the line through the two points. A line
    // shorter than the axis tolerance has no direction: the transform is left as it was and
    // the answer is false.
    static bool mirrorFirstPoint(KRVPoint first, KRVPoint second, pf::AffineTransform& transform);

    // "copy", made on first use and kept.
    QMenu* commandContextMenu(KRVDrawingView* view) override;
    void copyInMirror();

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    pf::AffineTransform m_baseform;
    bool m_copy = false;
    pf::ApplicationOwned<QMenu> m_contextMenu;
};
