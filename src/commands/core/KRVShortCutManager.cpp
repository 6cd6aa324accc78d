/*
 * Keeps the table from key text to tool name and resolves key presses against it. Setup reads the
 * stored table first and then the command list, whose entries copy their first key from the table.
 * After that list is changed, adjustShortCutDic carries the changes into the table and
 * recordShortCutManagerToPlistName stores it. A key press goes through analysisKeyEvent, becomes
 * key text and is looked up; the application delegate then switches to the tool found. The static
 * functions convert between key text, Qt key sequences and the text shown to users.
 */
#include "commands/core/KRVShortCutManager.h"

#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCharactersForShortCut.h"
#include "commands/core/KRVCommandManager.h"
#include "platform/Bundle.h"
#include "platform/EventPump.h"
#include "platform/KeyCharacters.h"
#include "platform/UserDefaults.h"

#include <QLoggingCategory>
#include <QVariantMap>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(shortCutLog, "tralm.commands.shortcuts")

const QString shortCutKeysDefault = QStringLiteral("shortCutKeys");
const QString shortCutCommandNameKey = QStringLiteral("commandName");
const QString shortCutKeyKey = QStringLiteral("shortCutKey");

// The characters a shifted key types: their shift is part of the character, so a key text
// never shows it ("!" rather than "⇧!").
bool shortCutIsShiftedCharacter(QChar c)
{
    static const QString shifted = QStringLiteral("`~!@#$%^&()_{}|\":<>?=/*-+.'");
    return shifted.contains(c);
}

// The key text of the digit key that a press with Shift held is on ("⇧8" for Shift+8, which
// types "*"), with the other modifiers held; empty for any other press. Where the platform gives
// the key code, it tells the key under any keyboard layout; without one the character tells it,
// as a US keyboard types them.
QString shortCutShiftedDigitKey(const pf::Event& event, const QString& characters)
{
    if (!(event.modifierFlags & pf::ShiftKeyMask) || characters.size() != 1)
        return {};
    static const QString digits = QStringLiteral("1234567890");
    qsizetype index = -1;
    // Code 17, for instance, gives index 7 and so "8"; without a code, "*" is at index 7 of the
    // character list and gives "8" as well. A known code outside the row leaves the index at -1,
    // and the character is not consulted.
    if (event.nativeScanCode != 0) {
        // X key codes 10 to 19 are the keys 1 to 9 and 0 of the top row.
        if (event.nativeScanCode >= 10 && event.nativeScanCode <= 19)
            index = qsizetype(event.nativeScanCode - 10);
    } else {
        index = QStringLiteral("!@#$%^&*()").indexOf(characters[0]);
    }
    if (index < 0)
        return {};
    // The event's own flags still hold Shift, which analysisKeyEvent drops for characters such as
    // "*"; with those reduced flags the text would miss a key stored as "⇧8".
    return KRVCharactersForShortCut::visibleKeyForShortCutKeyEquivalent(QString(digits[index]),
                                                                        event.modifierFlags);
}

// Looks at the type only, so an empty array passes too: a table stored without entries stays empty
// instead of bringing the defaults back.
bool shortCutIsArray(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList;
}

} // namespace

KRVShortCutManager::KRVShortCutManager(pf::UserDefaults& defaults) : m_defaults(defaults) {}

std::vector<KRVShortCutManager::Entry>::iterator KRVShortCutManager::entryOfKey(const QString& key)
{
    return std::find_if(m_entries.begin(), m_entries.end(),
                        [&](const Entry& e) { return e.shortCutKey == key; });
}

void KRVShortCutManager::setUpShortCutFromPlistName(const QString&)
{
    QVariant stored = m_defaults.objectForKey(shortCutKeysDefault);
    if (!shortCutIsArray(stored)) {
        qCWarning(shortCutLog) << "the stored short-cut keys are no array; the defaults apply";
        stored = m_defaults.registeredObjectForKey(shortCutKeysDefault);
    }
    setUpShortCutFromValue(stored);
}

void KRVShortCutManager::setUpShortCutFromValue(const QVariant& stored)
{
    // Cleared before the type check, so a value that is no array leaves no entries of an earlier
    // table behind.
    m_entries.clear();
    if (!shortCutIsArray(stored))
        return;
    for (const QVariant& value : stored.toList()) {
        const QVariantMap entry = value.toMap();
        const QVariant name = entry.value(shortCutCommandNameKey);
        const QVariant key = entry.value(shortCutKeyKey);
        if (name.typeId() != QMetaType::QString || key.typeId() != QMetaType::QString ||
            name.toString().isEmpty() || key.toString().isEmpty()) {
            qCWarning(shortCutLog) << "skipping a short-cut entry that is not a name and a key";
            continue;
        }
        // With S for A, T for B and S for C read in that order, the table ends as S for C, then T
        // for B. A table read here therefore holds one entry per key.
        const auto same = entryOfKey(key.toString());
        if (same != m_entries.end())
            same->commandName = name.toString();
        else
            m_entries.push_back({name.toString(), key.toString()});
    }
}

bool KRVShortCutManager::setUpCommandListFromPlistName(const QString& name)
{
    QString error;
    const QVariant list = pf::Bundle::propertyList(name, error);
    // On failure m_commands keeps the list it had.
    if (!error.isEmpty() || list.typeId() != QMetaType::QVariantList) {
        qCWarning(shortCutLog) << "the command list" << name << "is no array:" << error;
        return false;
    }
    setUpCommandListFromArray(list.toList());
    return true;
}

void KRVShortCutManager::setUpCommandListFromArray(const QVariantList& registry)
{
    m_commands.clear();
    for (const QVariant& value : registry) {
        const QVariantMap entry = value.toMap();
        const QString commandName = entry.value(shortCutCommandNameKey).toString();
        if (commandName.isEmpty() ||
            !KRVCommandManager::entryBool(entry, QStringLiteral("enableShortCut")))
            continue;
        // The key is a copy taken now. Were the table still empty, the tools would be listed
        // without keys, and adjustShortCutDic would later remove their first keys from the table.
        m_commands.push_back({commandName,
                              KRVCommandManager::entryInteger(entry, QStringLiteral("tag")),
                              entry.value(QStringLiteral("iconName")).toString(),
                              shortCutKeyFromCommandName(commandName)});
    }
    // Tools with equal tags stay in registry order.
    std::stable_sort(m_commands.begin(), m_commands.end(),
                     [](const ShortCutCommand& a, const ShortCutCommand& b) {
                         return a.commandTag < b.commandTag;
                     });
}

void KRVShortCutManager::recordShortCutManagerToPlistName(const QString&) const
{
    QVariantList table;
    for (const Entry& entry : m_entries)
        table.append(QVariantMap{{shortCutCommandNameKey, entry.commandName},
                                 {shortCutKeyKey, entry.shortCutKey}});
    m_defaults.setObject(table, shortCutKeysDefault);
}

QString KRVShortCutManager::commandNameForShortCutKey(const QString& key) const
{
    for (const Entry& entry : m_entries)
        if (entry.shortCutKey == key)
            return entry.commandName;
    return {};
}

QStringList KRVShortCutManager::shortCutKeysForCommandName(const QString& commandName) const
{
    QStringList keys;
    for (const Entry& entry : m_entries)
        if (entry.commandName == commandName)
            keys.append(entry.shortCutKey);
    return keys;
}

// Gives a null string for a tool without a key; adjustShortCutDic tests isNull to tell whether
// there is an old entry to remove.
QString KRVShortCutManager::shortCutKeyFromCommandName(const QString& commandName) const
{
    for (const Entry& entry : m_entries)
        if (entry.commandName == commandName)
            return entry.shortCutKey;
    return {};
}

void KRVShortCutManager::removeShortCutKeyFromCommandName(const QString& commandName)
{
    const auto first = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const Entry& e) { return e.commandName == commandName; });
    if (first != m_entries.end())
        m_entries.erase(first);
}

// Works through the list in order, each step seeing the table as the steps before left it. Suppose
// A has S and B has T, and the list swaps them. A's step removes S and renames the T entry to A.
// B's step then finds no key for B and appends S for B, so both end with their new keys. If two
// listed tools claim one key, the later one gets it.
void KRVShortCutManager::adjustShortCutDic()
{
    for (const ShortCutCommand& command : m_commands) {
        if (command.shortCutKey.isEmpty()) {
            removeShortCutKeyFromCommandName(command.commandName);
            continue;
        }
        const QString current = shortCutKeyFromCommandName(command.commandName);
        if (current == command.shortCutKey)
            continue;
        if (!current.isNull())
            removeShortCutKeyFromCommandName(command.commandName);
        // Searched only after the removal, because erasing from the vector invalidates iterators
        // at and behind the erased place.
        const auto same = entryOfKey(command.shortCutKey);
        if (same != m_entries.end())
            same->commandName = command.commandName;
        else
            m_entries.push_back({command.commandName, command.shortCutKey});
    }
}

// The characters are written before the key is judged, so they may be filled although the result
// is false; modifierFlags is set only for a usable key that is not returned. The view is merely
// tested for null.
bool KRVShortCutManager::analysisKeyEvent(const pf::Event& event, QString& characters,
                                          quint64& modifierFlags, bool& returned,
                                          KRVDrawingView* view) const
{
    returned = false;
    if (event.type != pf::EventType::KeyDown)
        return false;
    characters = pf::charactersIgnoringModifiers(event);
    if (characters.isEmpty())
        return false;
    const char16_t c = characters[0].unicode();
    if (!view && c == pf::BackspaceCharacter)
        return false;
    switch (c) {
    case pf::DeleteFunctionKey:
    case pf::HomeFunctionKey:
    case pf::EndFunctionKey:
    case pf::PageUpFunctionKey:
    case pf::PageDownFunctionKey:
    case pf::EnterCharacter:
    case pf::EscapeCharacter:
        return false;
    case pf::CarriageReturnCharacter:
    case pf::TabCharacter:
        returned = true;
        return true;
    default:
        break;
    }
    modifierFlags = event.modifierFlags;
    // Shift+S keeps its Shift flag, since letters are not in the set, while "!" loses it and so
    // matches a key stored as plain "!". Only the first character decides.
    if (shortCutIsShiftedCharacter(characters[0]))
        modifierFlags &= ~quint64(pf::ShiftKeyMask);
    return true;
}

QString KRVShortCutManager::commandNameFromKeyEvent(const pf::Event& event,
                                                    KRVDrawingView* view) const
{
    // The Delete key deletes as the backspace key (⌫) of the short-cut table does: in a view it
    // stands for that key. It never enters the table as a key of its own, so it names no other
    // tool.
    if (view && event.type == pf::EventType::KeyDown && event.keyCode == Qt::Key_Delete) {
        // The copy keeps the modifiers, and its key code is no longer Delete, so the call recurses
        // just once.
        pf::Event asBackspace = event;
        asBackspace.keyCode = Qt::Key_Backspace;
        asBackspace.characters = QString(QChar(pf::BackspaceCharacter));
        return commandNameFromKeyEvent(asBackspace, view);
    }
    QString characters;
    quint64 flags = 0;
    bool returned = false;
    if (!analysisKeyEvent(event, characters, flags, returned, view) || returned)
        return {};
    const QString name = commandNameForShortCutKey(
        KRVCharactersForShortCut::visibleKeyForShortCutKeyEquivalent(characters, flags));
    if (!name.isEmpty())
        return name;
    // A key stored as Shift and a digit cannot be typed as such: it answers to what that key
    // types with Shift, unless that character is a key of its own.
    const QString digitKey = shortCutShiftedDigitKey(event, characters);
    // On a US keyboard Shift+8 is thus looked up as "*" first and, if no tool has that, as "⇧8".
    return digitKey.isEmpty() ? QString() : commandNameForShortCutKey(digitKey);
}

bool KRVShortCutManager::changeCurrentCommandFromKeyEvent(const pf::Event& event,
                                                          KRVDrawingView* view) const
{
    const QString name = commandNameFromKeyEvent(event, view);
    if (name.isEmpty())
        return false;
    KRVAppDelegate::sharedAppDelegate().changeCurrentCommandToCommandName(name);
    return true;
}

void KRVShortCutManager::shortCutKey(const QString& key, QString& character, quint64& modifierMask)
{
    modifierMask = 0;
    // For "⌥⇧S" the loop takes two signs and leaves i at 2, so the name is "S"; for "F5" it stops
    // at once, "F" being no sign, and the name is the whole "F5".
    qsizetype i = 0;
    // The last character is the key itself even when it is a sign ("^" is shift-6).
    for (; i + 1 < key.size(); ++i) {
        const QStringView sign = QStringView(key).mid(i, 1);
        if (sign == KRVCharactersForShortCut::controlString)
            modifierMask |= pf::ControlKeyMask;
        else if (sign == KRVCharactersForShortCut::optionString)
            modifierMask |= pf::AlternateKeyMask;
        else if (sign == KRVCharactersForShortCut::shiftString)
            modifierMask |= pf::ShiftKeyMask;
        else if (sign == KRVCharactersForShortCut::commandString)
            modifierMask |= pf::CommandKeyMask;
        else
            break;
    }
    character = key.mid(i);
}

QKeySequence KRVShortCutManager::keySequenceFromShortCutKey(const QString& key)
{
    QString name;
    quint64 mask = 0;
    shortCutKey(key, name, mask);
    // A result of 0 means the name is no key; the empty sequence returned for it is what makes
    // shownShortCutKey fall back to the raw text.
    const int qtKey = KRVCharactersForShortCut::keyForVisibleKeyName(name);
    if (!qtKey)
        return QKeySequence();
    return QKeySequence(QKeyCombination(pf::keyboardModifiersFromFlags(mask), Qt::Key(qtKey)));
}

QString KRVShortCutManager::shownShortCutKey(const QString& key)
{
    const QString shown = keySequenceFromShortCutKey(key).toString(QKeySequence::NativeText);
    return shown.isEmpty() ? key : shown;
}

QString KRVShortCutManager::shortCutKeyFromShownKey(const QString& shown)
{
    const QKeySequence sequence = QKeySequence::fromString(shown, QKeySequence::NativeText);
    // Empty text gives a count of 0, and several strokes such as "Ctrl+K, Ctrl+S" give more than
    // 1; key text describes a single stroke, so both are handed back.
    if (sequence.count() != 1)
        return shown;
    const QKeyCombination combination = sequence[0];
    // Text such as "shift+8" may parse to the same key as "Shift+8", but the key is written back
    // with a capital, the comparison fails, and the text is returned as it came.
    const QString key = KRVCharactersForShortCut::visibleKeyForKey(
        combination.key(), pf::modifierFlagsFromKeyboardModifiers(combination.keyboardModifiers()));
    // Only a text that reads back as it was written is a shown key.
    return !key.isEmpty() && shownShortCutKey(key) == shown ? key : shown;
}
