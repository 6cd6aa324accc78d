#pragma once

#include <QDialog>

// The window of the palettes: it opens with its OK button under the pointer, hands wheel
// steps to the preset-values field being edited, and moves the focus between its fields with
// the mouse's back and forward buttons while one is edited.
class KRVPanel : public QDialog {
    Q_OBJECT
public:
    explicit KRVPanel(QWidget* parent = nullptr);

    // Puts the first of the window's own buttons titled "OK" (in child order) under the
    // pointer; without one, centres the window on the screen.
    virtual void center();

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The back and forward buttons: whether the press was one of them.
    bool moveFocusByMouseButton(Qt::MouseButton button);
    bool m_watchingPresses = false;
};
