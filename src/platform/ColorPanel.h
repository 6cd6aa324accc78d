#pragma once

#include "platform/Color.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QColorDialog;

namespace pf {

// The shared colour panel: one non-modal colour dialog, connected to at most one control at a
// time. Each colour the user sets in it goes to the connected control's handler; connecting
// another control, or disconnecting, tells the previous one it was let go.
class ColorPanel : public QObject {
    Q_OBJECT
public:
    static ColorPanel& sharedColorPanel();

    // Made on first use.
    QColorDialog& dialog();
    bool showsAlpha() const { return m_showsAlpha; }
    void setShowsAlpha(bool on);

    // Connects the control alone, shows the colour and brings the panel up. `picked` gets each
    // colour set in the panel; `released` runs when the control is let go.
    void connectControl(QObject* control, const Color& shown,
                        std::function<void(const Color&)> picked, std::function<void()> released);
    // Lets the control go when it is the connected one.
    void disconnectControl(QObject* control);
    QObject* connectedControl() const { return m_control.data(); }

private:
    void colorChanged(const QColor& color);

    QPointer<QColorDialog> m_dialog;
    QPointer<QObject> m_control;
    std::function<void(const Color&)> m_picked;
    std::function<void()> m_released;
    bool m_showsAlpha = false;
};

} // namespace pf
