#pragma once

#include <QString>

// The visible form of a short-cut key, "key text": the signs of the modifiers held, always in
// the order control "^", option "⌥", shift "⇧", command "⌘", then the key's name. Keys that
// type nothing have names of their own ("↑", "F5", "⌫", "Help"); any other key is its
// characters capitalised ("a" is "A"). Shift also shows when the key's first character is a
// capital letter.
class KRVCharactersForShortCut {
public:
    static inline const QString controlString = QStringLiteral("^");
    static inline const QString optionString = QStringLiteral("⌥");
    static inline const QString shiftString = QStringLiteral("⇧");
    static inline const QString commandString = QStringLiteral("⌘");

    // The key text of characters typed without modifiers and the event's modifier flags
    // (other bits than the four modifiers are ignored); empty for no characters.
    static QString visibleKeyForShortCutKeyEquivalent(const QString& characters,
                                                      quint64 modifierFlags);
    // The Qt key a key name stands for, the inverse of the names above: "F5" is F5, "⌫" is
    // Backspace, "A" is A, "!" is the exclamation mark; 0 for a name of no key.
    static int keyForVisibleKeyName(const QString& name);
    // The key text of a Qt key and modifier flags, the inverse of keyForVisibleKeyName with
    // the signs of the flags before the name; empty for a key without a name.
    static QString visibleKeyForKey(int qtKey, quint64 modifierFlags);
};
