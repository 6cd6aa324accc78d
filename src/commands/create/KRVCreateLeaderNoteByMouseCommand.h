#pragma once

#include "commands/core/KRVCommand.h"

#include "platform/ApplicationOwned.h"

#include <QMenu>

#include <memory>

class KRVLeaderShape;
class KRVRequestStringPaletteController;

// Places a leader note: the press that starts the tool asks for the text in the request-string
// palette (Cancel makes nothing), then each click fixes a leader point, the first being the
// arrow point, and the free end follows the mouse; a double click or "finish" from the context
// menu ends the leader, whose text stands at its last point (the end clicked last) turned to
// its last leg.
// "remove just before point" takes back the last fixed point. Under Shift, once a point is
// fixed, the free end turns in the snap mark's angle steps about the last fixed point. No key
// ends the tool.
//
// The balloon tool runs the same steps and overrides the ones below.
class KRVCreateLeaderNoteByMouseCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVCreateLeaderNoteByMouseCommand"); }

    KRVCreateLeaderNoteByMouseCommand();
    ~KRVCreateLeaderNoteByMouseCommand() override;

    QString commandViewName() const override { return QStringLiteral("createDimensionView"); }
    // "remove just before point", a separator and "finish", made on first use and kept.
    QMenu* commandContextMenu(KRVDrawingView* view) override;

    // The menu's actions. Finishing ends the running leader as it stands once the menu has
    // closed; removing drops the last point of the leader under way (nothing while none is
    // under way or only its first point is left).
    void finishPolygon() { m_canBreak = true; }
    bool canBreak() const { return m_canBreak; }
    void removeJustBeforePoint();

    // The free end at the point: added after a lone first point, turned in angle steps about
    // the last fixed point when shift is set, and the text turned to the last leg.
    void setValueToNewObject(KRVLeaderShape& shape, KRVPoint point, KRVDrawingView* view,
                             bool shift) const;

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

    virtual QString shapeClassName() const;
    virtual long paletteWindowType() const;
    // The new shape before the palette asks for its text: a note's text moves to the leader's
    // last point, keeping the row (below, across or above the last leg) its settings give.
    virtual void prepareShape(KRVLeaderShape& shape) const;
    // What the palette gave besides the text.
    virtual void takePaletteValues(KRVLeaderShape&, const KRVRequestStringPaletteController&) const
    {
    }
    virtual bool textFollowsLastLeg() const { return true; }

private:
    // The leader under way; none between runs.
    std::shared_ptr<KRVLeaderShape> m_creating;
    bool m_canBreak = false;
    pf::ApplicationOwned<QMenu> m_contextMenu;
};
