#pragma once

#include "commands/core/KRVCommand.h"
#include "platform/ApplicationOwned.h"

#include <QMenu>
#include <QPointer>

// Offsets the one selected shape by the command panel's "offsetDistance" toward the side of
// the click: outlines move parallel to themselves, rectangles grow or shrink, arcs change
// radius (each shape kind's own offset); a rectangle whose corners are drawn as quarter
// ellipses gives way to the spline of its offset outline, which no rectangle could be.
// Option at the click, or "copy" from the context menu (at the pointer), keeps the shape and
// adds the offset copy instead. Beeps unless exactly one shape is selected; a shape that
// cannot be offset brings an alert and changes nothing.
class KRVOffsetTransformateCommand : public KRVCommand {
public:
    KRVOffsetTransformateCommand();

    double offsetDistance() const;
    void setOffsetDistance(double distance);

    QString commandViewName() const override { return QStringLiteral("offsetCopyView"); }
    // The distance is given before the click: typed on the sheet, it goes to its field.
    bool takesNumberBeforeItRuns() const override { return true; }
    // Any number the field takes, but one too large for a double.
    bool controlTextShouldEndEditing(QLineEdit* control) override;
    // "copy", made on first use and kept; each request points it at the view asked for, so
    // the copy lands in the document whose view showed the menu. The view is held weakly: a
    // view closed since then, or one that is no widget, takes no copy.
    QMenu* commandContextMenu(KRVDrawingView* view) override;
    // The tool acts at its one click: its menu is offered while it waits for it.
    bool offersMenuBeforeItRuns() const override { return true; }
    // The view the menu was last asked for, while it lives.
    KRVDrawingView* contextMenuView() const;
    void copyInOffset();

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    pf::ApplicationOwned<QMenu> m_contextMenu;
    QPointer<QWidget> m_contextMenuView;
};
