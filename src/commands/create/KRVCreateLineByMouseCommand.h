#pragma once

#include "commands/core/KRVCommand.h"

#include "platform/ApplicationOwned.h"

#include <QMenu>

#include <memory>

class KRVPolygon;

// Draws a straight line (a two-point polygon) from one click to the next. The value view
// shows its length ("length") and direction ("angleB", degrees counter-clockwise from +x)
// while the mouse moves; a typed length or angle moves the end at once. The context menu
// finishes the line vertically or horizontally through the right click.
class KRVCreateLineByMouseCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVCreateLineByMouseCommand"); }

    KRVCreateLineByMouseCommand();
    ~KRVCreateLineByMouseCommand() override;

    QString commandViewName() const override { return QStringLiteral("createLengthAndAngleView"); }
    void willBecomeCurrentCommandAtView(KRVDrawingView* view) override;
    bool controlTextShouldEndEditing(QLineEdit* control) override;
    // "vertical only" and "horizontal only", made on first use and kept.
    QMenu* commandContextMenu(KRVDrawingView* view) override;

    double length() const;
    void setLength(double length);
    double angle() const;
    void setAngle(double degrees);

    // The menu's actions: the line under creation ends on the start's x or y.
    void reflectOnlyVirticalValue() { m_xOnlyVirticalValue = true; }
    void reflectOnlyHorizontalValue() { m_xOnlyHorizontalValue = true; }

    // The line's end put at the panel's length and angle from the start.
    void setLastPointToNewObject(KRVPolygon& line) const;

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    std::shared_ptr<KRVPolygon> m_newObject;
    KRVPoint m_oStart;
    bool m_xOnlyVirticalValue = false;
    bool m_xOnlyHorizontalValue = false;
    pf::ApplicationOwned<QMenu> m_contextMenu;
};
