/*
 * Turns key presses in a window's text fields into short-cut key text. The constructor installs
 * one event filter on the fields; eventFilter wraps a focused field's key event as a platform
 * event, lets KRVShortCutManager::analysisKeyEvent judge it, and then writes the key or ends the
 * editing. Returning false hands the event on to the field.
 */
#include "commands/core/KRVShortCutKeyWindow.h"

#include "commands/core/KRVCharactersForShortCut.h"
#include "commands/core/KRVShortCutManager.h"
#include "platform/EventPump.h"
#include "platform/KeyCharacters.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

KRVShortCutKeyWindow::KRVShortCutKeyWindow(QWidget& window, const KRVShortCutManager& manager)
    : QObject(&window), m_manager(manager)
{
    for (QLineEdit* field : window.findChildren<QLineEdit*>())
        field->installEventFilter(this);
}

bool KRVShortCutKeyWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    const bool keyPress = event->type() == QEvent::KeyPress;
    // A key that other widgets take as a short-cut (Ctrl+S) comes to the field first as an
    // override request.
    const bool override = event->type() == QEvent::ShortcutOverride;
    if (!field || !field->hasFocus() || !(keyPress || override))
        return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    pf::Event keyEvent;
    keyEvent.type = pf::EventType::KeyDown;
    keyEvent.keyCode = key.key();
    keyEvent.modifierFlags = pf::modifierFlagsFromKeyboardModifiers(key.modifiers());
    keyEvent.characters = key.text();
    keyEvent.widget = field;
    QString characters;
    quint64 flags = 0;
    bool returned = false;
    // The null view makes Backspace unusable as a short-cut here, so it still erases text in the
    // field.
    if (!m_manager.analysisKeyEvent(keyEvent, characters, flags, returned, nullptr))
        return false;
    // Accepting the request makes Qt send the key as an ordinary KeyPress, and that second pass
    // does the work below.
    if (override) {
        event->accept();
        return true;
    }
    if (returned) {
        if (!textShouldEndEditing || textShouldEndEditing(*field))
            field->clearFocus();
        return true;
    }
    field->setText(KRVShortCutManager::shownShortCutKey(
        KRVCharactersForShortCut::visibleKeyForShortCutKeyEquivalent(characters, flags)));
    return true;
}
