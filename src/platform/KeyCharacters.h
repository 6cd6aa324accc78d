#pragma once

#include <QString>
#include <Qt>

namespace pf {

struct Event;

// Characters of keys that type none, numbered as the desktop platform numbers them in the
// private-use area; short-cut tables and key names are written in these numbers.
enum FunctionKey : char16_t {
    UpArrowFunctionKey = 0xF700,
    DownArrowFunctionKey = 0xF701,
    LeftArrowFunctionKey = 0xF702,
    RightArrowFunctionKey = 0xF703,
    F1FunctionKey = 0xF704, // F1 to F16 follow in order
    DeleteFunctionKey = 0xF728,
    HomeFunctionKey = 0xF729,
    EndFunctionKey = 0xF72B,
    PageUpFunctionKey = 0xF72C,
    PageDownFunctionKey = 0xF72D,
    ClearLineFunctionKey = 0xF739,
    HelpFunctionKey = 0xF746,
};
inline constexpr char16_t EnterCharacter = 0x03;
inline constexpr char16_t TabCharacter = 0x09;
inline constexpr char16_t CarriageReturnCharacter = 0x0D;
inline constexpr char16_t EscapeCharacter = 0x1B;
// What the backspace key types.
inline constexpr char16_t BackspaceCharacter = 0x7F;

// The characters a key press gives without its modifiers, from Qt's key code: a letter is
// lower case unless Shift is held, a symbol is what Qt names (Shift+1 is "!"), and keys that
// type nothing give their function-key character (arrows, F1 to F16, Home, End, the page
// keys, Clear, Help, forward delete), Return 13, keypad Enter 3, Backspace 0x7F, Escape 27
// and Tab 9. Any other key (modifiers alone, media keys, F17 and up) gives nothing.
QString charactersIgnoringModifiers(int qtKey, quint64 modifierFlags);
QString charactersIgnoringModifiers(const Event& event);

// The Qt modifiers of an event's modifier flags: Command is Ctrl, Option is Alt, Control is
// Meta.
Qt::KeyboardModifiers keyboardModifiersFromFlags(quint64 modifierFlags);
quint64 modifierFlagsFromKeyboardModifiers(Qt::KeyboardModifiers modifiers);

} // namespace pf
