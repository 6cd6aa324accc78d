#pragma once

#include <QObject>

#include <functional>

class KRVShortCutManager;
class QLineEdit;
class QWidget;

// Key capture in the short-cut key editor: while a text field of the window is being edited,
// a key press that makes a short-cut replaces the field's whole text by the key as the menus
// write it ("Shift+8") instead of being typed. Return and Tab end the editing when
// textShouldEndEditing agrees; keys that make no short-cut (Backspace, Delete, Escape, the
// navigation keys) edit the field as usual.
class KRVShortCutKeyWindow : public QObject {
    Q_OBJECT
public:
    // Watches the window's text fields, those there now.
    KRVShortCutKeyWindow(QWidget& window, const KRVShortCutManager& manager);

    // Asked before Return or Tab ends the editing of a field; none lets it end.
    std::function<bool(QLineEdit&)> textShouldEndEditing;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const KRVShortCutManager& m_manager;
};
