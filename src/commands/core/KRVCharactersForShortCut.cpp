/*
 * Translates between typed characters, Qt keys and the visible text of short-cut keys. A table of
 * named keys and a loop for the function keys fill three hashes, which the public methods consult
 * first, falling back to the character itself. One helper writes the modifier signs, so both
 * methods that build key text order them alike.
 */
#include "commands/core/KRVCharactersForShortCut.h"

#include "platform/EventPump.h"
#include "platform/KeyCharacters.h"

#include <QHash>

namespace {

struct KRVCharactersForShortCutName {
    char16_t character;
    const char* name;
    int qtKey;
};

// The keys with names of their own. Backspace and delete share a name; the name stands for
// the backspace key.
const KRVCharactersForShortCutName charactersForShortCutNames[] = {
    {pf::UpArrowFunctionKey, "↑", Qt::Key_Up},
    {pf::DownArrowFunctionKey, "↓", Qt::Key_Down},
    {pf::LeftArrowFunctionKey, "←", Qt::Key_Left},
    {pf::RightArrowFunctionKey, "→", Qt::Key_Right},
    {pf::HomeFunctionKey, "↖", Qt::Key_Home},
    {pf::EndFunctionKey, "↘", Qt::Key_End},
    {pf::PageUpFunctionKey, "⇞", Qt::Key_PageUp},
    {pf::PageDownFunctionKey, "⇟", Qt::Key_PageDown},
    {pf::ClearLineFunctionKey, "⌧", Qt::Key_Clear},
    {pf::HelpFunctionKey, "Help", Qt::Key_Help},
    {pf::CarriageReturnCharacter, "↩", Qt::Key_Return},
    {pf::EnterCharacter, "⌅", Qt::Key_Enter},
    {pf::BackspaceCharacter, "⌫", Qt::Key_Backspace},
    {0x08, "⌫", Qt::Key_Backspace},
    {pf::DeleteFunctionKey, "⌦", Qt::Key_Delete},
    {pf::EscapeCharacter, "⎋", Qt::Key_Escape},
    {pf::TabCharacter, "⇥", Qt::Key_Tab},
};
constexpr int charactersForShortCutFunctionKeys = 16;

struct KRVCharactersForShortCutTables {
    QHash<QString, QString> nameOfCharacters;
    QHash<QString, int> keyOfName;
    QHash<int, QString> nameOfKey;

    KRVCharactersForShortCutTables()
    {
        for (const auto& entry : charactersForShortCutNames) {
            const QString name = QString::fromUtf8(entry.name);
            nameOfCharacters.insert(QString(QChar(entry.character)), name);
            // Inserting a name again replaces its key. The two ⌫ rows agree on the key, but a new
            // row giving an existing name another key would change what keyForVisibleKeyName
            // answers.
            keyOfName.insert(name, entry.qtKey);
            nameOfKey.insert(entry.qtKey, name);
        }
        for (int i = 0; i < charactersForShortCutFunctionKeys; ++i) {
            // Names count from 1 and offsets from 0: i = 4 gives "F5", the character F1FunctionKey
            // + 4 and the key Qt::Key_F1 + 4.
            const QString name = QStringLiteral("F%1").arg(i + 1);
            nameOfCharacters.insert(QString(QChar(char16_t(pf::F1FunctionKey + i))), name);
            keyOfName.insert(name, Qt::Key_F1 + i);
            nameOfKey.insert(Qt::Key_F1 + i, name);
        }
    }
};

const KRVCharactersForShortCutTables& charactersForShortCutTables()
{
    // Built on the first call and only read afterwards; the language runs this initialization once
    // even when several threads arrive together.
    static const KRVCharactersForShortCutTables tables;
    return tables;
}

// Each word's first letter upper case, the others lower case.
QString charactersForShortCutCapitalized(const QString& text)
{
    QString result;
    result.reserve(text.size());
    bool wordStart = true;
    for (const QChar c : text) {
        result.append(wordStart ? c.toUpper() : c.toLower());
        wordStart = c.isSpace();
    }
    return result;
}

// The signs of the modifier flags, in their fixed order.
QString charactersForShortCutSigns(quint64 modifierFlags)
{
    QString signs;
    if (modifierFlags & pf::ControlKeyMask)
        signs += KRVCharactersForShortCut::controlString;
    if (modifierFlags & pf::AlternateKeyMask)
        signs += KRVCharactersForShortCut::optionString;
    if (modifierFlags & pf::ShiftKeyMask)
        signs += KRVCharactersForShortCut::shiftString;
    if (modifierFlags & pf::CommandKeyMask)
        signs += KRVCharactersForShortCut::commandString;
    return signs;
}

} // namespace

QString KRVCharactersForShortCut::visibleKeyForShortCutKeyEquivalent(const QString& characters,
                                                                     quint64 modifierFlags)
{
    if (characters.isEmpty())
        return QString();
    // A capital shows shift even when the flag is missing: "A" without flags gives "⇧A", while "a"
    // gives "A".
    if (characters[0].isLetter() && characters[0].isUpper())
        modifierFlags |= pf::ShiftKeyMask;
    const auto& names = charactersForShortCutTables().nameOfCharacters;
    const auto name = names.constFind(characters);
    return charactersForShortCutSigns(modifierFlags) +
           (name != names.constEnd() ? *name : charactersForShortCutCapitalized(characters));
}

QString KRVCharactersForShortCut::visibleKeyForKey(int qtKey, quint64 modifierFlags)
{
    const auto& names = charactersForShortCutTables().nameOfKey;
    // An unlisted key gives an empty name, which lets the character fallback run. Qt's keys that
    // type nothing start at 0x01000000, so the upper bound there keeps them out.
    QString name = names.value(qtKey);
    // Qt numbers the keys that type a character by that character (a letter by its capital).
    if (const char32_t character = char32_t(qtKey);
        name.isEmpty() && qtKey >= 0x20 && qtKey < 0x01000000 && QChar::isPrint(character))
        name = QString::fromUcs4(&character, 1);
    return name.isEmpty() ? QString() : charactersForShortCutSigns(modifierFlags) + name;
}

int KRVCharactersForShortCut::keyForVisibleKeyName(const QString& name)
{
    const auto& keys = charactersForShortCutTables().keyOfName;
    if (const auto key = keys.constFind(name); key != keys.constEnd())
        return *key;
    // Counting code points rather than UTF-16 units lets a character stored as a surrogate pair
    // pass as one. "a" is 0x61 and answers 0x41, Qt::Key_A; "⇧A" has two code points and answers
    // 0, so the name must come without modifier signs.
    const QList<uint> codePoints = name.toUcs4();
    if (codePoints.size() != 1 || codePoints[0] < 0x20)
        return 0;
    // Qt numbers a letter key by its capital.
    return int(QChar::toUpper(codePoints[0]));
}
