/*
 * Turns Qt key codes into the text a key gives without its modifiers, and translates modifier sets
 * between event flag bits and Qt's own. A code below the special range is read as a Unicode code
 * point and cased by Shift; any other goes through a fixed lookup, whose 0 becomes an empty
 * string. The two modifier functions mirror each other, so a pair changed in one must change in
 * the other.
 */
#include "platform/KeyCharacters.h"

#include "platform/EventPump.h"

namespace pf {

namespace {

// Qt numbers the keys that type a character by their Unicode code point; the others lie
// from here up.
constexpr int keyCharactersFirstSpecialKey = 0x01000000;
constexpr int keyCharactersFunctionKeyCount = 16;

char16_t keyCharactersNamedKey(int qtKey)
{
    // Relies on both numberings being consecutive: F5 is offset 4, so it gives 0xF704 + 4 =
    // 0xF708. F17 fails the test and ends in the default case as 0.
    if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + keyCharactersFunctionKeyCount)
        return char16_t(F1FunctionKey + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Up:
        return UpArrowFunctionKey;
    case Qt::Key_Down:
        return DownArrowFunctionKey;
    case Qt::Key_Left:
        return LeftArrowFunctionKey;
    case Qt::Key_Right:
        return RightArrowFunctionKey;
    case Qt::Key_Home:
        return HomeFunctionKey;
    case Qt::Key_End:
        return EndFunctionKey;
    case Qt::Key_PageUp:
        return PageUpFunctionKey;
    case Qt::Key_PageDown:
        return PageDownFunctionKey;
    case Qt::Key_Clear:
        return ClearLineFunctionKey;
    case Qt::Key_Help:
        return HelpFunctionKey;
    case Qt::Key_Delete:
        return DeleteFunctionKey;
    case Qt::Key_Return:
        return CarriageReturnCharacter;
    case Qt::Key_Enter:
        return EnterCharacter;
    case Qt::Key_Backspace:
        return BackspaceCharacter;
    case Qt::Key_Escape:
        return EscapeCharacter;
    // Qt reports Shift+Tab as Backtab; both give the same character, so a caller must look at the
    // Shift flag to tell them apart.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return TabCharacter;
    default:
        return 0;
    }
}

} // namespace

QString charactersIgnoringModifiers(int qtKey, quint64 modifierFlags)
{
    if (qtKey > 0 && qtKey < keyCharactersFirstSpecialKey) {
        const char32_t codePoint = char32_t(qtKey);
        const QString text = QString::fromUcs4(&codePoint, 1);
        // Qt names a letter key by its capital whatever the Shift key.
        return (modifierFlags & ShiftKeyMask) ? text : text.toLower();
    }
    const char16_t named = keyCharactersNamedKey(qtKey);
    // The 0 must be caught here: a string built from it would hold one null character and not be
    // empty.
    return named ? QString(QChar(named)) : QString();
}

QString charactersIgnoringModifiers(const Event& event)
{
    return charactersIgnoringModifiers(event.keyCode, event.modifierFlags);
}

Qt::KeyboardModifiers keyboardModifiersFromFlags(quint64 modifierFlags)
{
    Qt::KeyboardModifiers modifiers;
    if (modifierFlags & ShiftKeyMask)
        modifiers |= Qt::ShiftModifier;
    // Command takes Qt's Control below, so Control has to go to Meta; sharing one modifier would
    // lose the difference on the way back.
    if (modifierFlags & ControlKeyMask)
        modifiers |= Qt::MetaModifier;
    if (modifierFlags & AlternateKeyMask)
        modifiers |= Qt::AltModifier;
    if (modifierFlags & CommandKeyMask)
        modifiers |= Qt::ControlModifier;
    return modifiers;
}

quint64 modifierFlagsFromKeyboardModifiers(Qt::KeyboardModifiers modifiers)
{
    // Modifiers other than these four, such as Qt's keypad modifier, leave no flag.
    quint64 flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= ShiftKeyMask;
    if (modifiers & Qt::MetaModifier)
        flags |= ControlKeyMask;
    if (modifiers & Qt::AltModifier)
        flags |= AlternateKeyMask;
    if (modifiers & Qt::ControlModifier)
        flags |= CommandKeyMask;
    return flags;
}

} // namespace pf
