#pragma once

#include "commands/core/KRVCommand.h"

#include "platform/ApplicationOwned.h"

#include <QMenu>

// Moves the selection by a vector picked with two clicks, a picture of the selection
// following the mouse between them. Option at the press that starts the tool or at the
// closing click leaves a moved copy instead; the context menu keeps only the vertical or
// horizontal part of the vector, copies, or asks for a number of copies laid in a row. With
// the element-selection rectangle still on screen only what lies inside it moves.
class KRVMoveByMouseCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVMoveByMouseCommand"); }

    KRVMoveByMouseCommand();
    ~KRVMoveByMouseCommand() override;

    // "moveByMouseMenu", made on first use and kept.
    QMenu* commandContextMenu(KRVDrawingView* view) override;
    // The element move goes on only for an answer of 0 or more.
    long checkTheDistance() const { return 1; }

    // The menu's actions; each ends the pick at the right click.
    void reflectOnlyVirticalValue();
    void reflectOnlyHorizontalValue();
    void copy();
    void copyWithReflectOnlyVirticalValue();
    void copyWithReflectOnlyHorizontalValue();
    // Asks the number of copies first.
    void pluralCopy();

    void moveElementByMouseWithEvent(const pf::Event* event, KRVDrawingView* view);

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    // The picked vector with the "only" choices applied.
    KRVSize vectorFromPoints(KRVPoint start, KRVPoint end) const;

    bool m_xOnlyVirticalValue = false;
    bool m_xOnlyHorizontalValue = false;
    bool m_xCopy = false;
    long m_xTimes = 1;
    pf::ApplicationOwned<QMenu> m_contextMenu;
};
