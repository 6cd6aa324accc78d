#pragma once

#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

class KRVDrawingView;
namespace pf {
struct Event;
class UserDefaults;
} // namespace pf

// The short-cut keys: which key text chooses which tool. The table lives in the user default
// "shortCutKeys", an array of dictionaries {"commandName", "shortCutKey"}; the key text is the
// form KRVCharactersForShortCut writes ("⌥⇧S", "⌫", "F5").
//
// The table is keyed by key text and keeps the order it was read in: of two entries with one
// key the later command wins, at the place of the first, and a new key goes last. Several keys
// may choose one tool; the first of them in the table is the tool's key that menus and the
// editor's list show.
class KRVShortCutManager {
public:
    struct Entry {
        QString commandName;
        QString shortCutKey;
    };
    // A tool that may take a short-cut key, as the command registry lists it, with the key
    // the editor shows and changes (empty for none).
    struct ShortCutCommand {
        QString commandName;
        long commandTag = 0;
        QString iconName;
        QString shortCutKey;
    };

    explicit KRVShortCutManager(pf::UserDefaults& defaults);

    // Reads the table from "shortCutKeys" (the name is not used). Entries that are not
    // dictionaries of two non-empty strings are skipped. A stored value that is no array
    // (a damaged preferences file) is passed over for the registered table, so that neither
    // the defaults nor keys set later are lost with it.
    void setUpShortCutFromPlistName(const QString& name);
    // The table of a stored value: an array of such dictionaries; anything else gives an
    // empty table.
    void setUpShortCutFromValue(const QVariant& stored);
    // Reads the tools that may take a key from the bundle's command list of that name (the
    // entries with "enableShortCut" and a command name), sorted by tag, each with its first
    // key; false when the list is unreadable. Run it after the table is read.
    bool setUpCommandListFromPlistName(const QString& name);
    void setUpCommandListFromArray(const QVariantList& registry);
    // Writes the table back under "shortCutKeys" in the form it was read in (the name is not
    // used).
    void recordShortCutManagerToPlistName(const QString& name) const;

    const std::vector<Entry>& shortCutDic() const { return m_entries; }
    void setShortCutDic(std::vector<Entry> entries) { m_entries = std::move(entries); }
    std::vector<ShortCutCommand>& commandList() { return m_commands; }
    const std::vector<ShortCutCommand>& commandList() const { return m_commands; }

    // The tool the key text chooses; empty for none.
    QString commandNameForShortCutKey(const QString& key) const;
    // The key texts that choose the tool, in table order.
    QStringList shortCutKeysForCommandName(const QString& commandName) const;
    // The tool's first key text in the table; null for none.
    QString shortCutKeyFromCommandName(const QString& commandName) const;
    // Takes the tool's first key out of the table; its other keys stay.
    void removeShortCutKeyFromCommandName(const QString& commandName);
    // Brings the table in line with the keys of the command list: a tool listed without a key
    // loses its first key, a tool whose key changed loses the old one and gets the new one,
    // which another tool may have had.
    void adjustShortCutDic();

    // Whether a key event is a usable key press. A key-down with characters is one, except
    // forward delete, Home, End, the page keys, keypad Enter and Escape; backspace only in a
    // view (without one, in the editor's key field, it edits the text). Return and Tab are
    // usable but "returned": they end the editing of a key and choose no tool. A usable key
    // that is not returned gives its characters without modifiers and its modifier flags,
    // the shift flag dropped for the characters a shifted key types ("!", "*", …).
    bool analysisKeyEvent(const pf::Event& event, QString& characters, quint64& modifierFlags,
                          bool& returned, KRVDrawingView* view) const;
    // The tool the key press chooses; empty for none. In a view the Delete key (forward
    // delete) chooses what the delete key (⌫, Backspace) does. A key stored as Shift and a
    // digit ("⇧8") also answers to the character that digit key types with Shift ("*"), when
    // that character chooses no tool of its own: the key code tells which key was pressed
    // where the platform gives it, else the character as a US keyboard types it.
    QString commandNameFromKeyEvent(const pf::Event& event, KRVDrawingView* view) const;
    // A key pressed in a graphic view: the tool it chooses becomes current through the
    // application delegate. False when it chooses none (and nothing happens).
    bool changeCurrentCommandFromKeyEvent(const pf::Event& event, KRVDrawingView* view) const;

    // Splits key text into its key name (all that follows the leading modifier signs: "F5",
    // "Help", "S") and the modifier flags of those signs. Empty text gives an empty name and
    // no flags.
    static void shortCutKey(const QString& key, QString& character, quint64& modifierMask);
    // The key sequence of key text, as menus take it ("⌥⇧S" is Alt+Shift+S, "⌘↑" Ctrl+Up);
    // empty for empty text and for a name of no key.
    static QKeySequence keySequenceFromShortCutKey(const QString& key);
    // Key text as the menus, the tool tips and the guide write it ("⇧8" is "Shift+8", "⌥⇧S"
    // "Alt+Shift+S"); text that names no key as it is.
    static QString shownShortCutKey(const QString& key);
    // The key text of a key written as shownShortCutKey writes it; text that names no key (and
    // key text itself) as it is.
    static QString shortCutKeyFromShownKey(const QString& shown);

private:
    std::vector<Entry>::iterator entryOfKey(const QString& key);

    pf::UserDefaults& m_defaults;
    std::vector<Entry> m_entries;
    std::vector<ShortCutCommand> m_commands;
};
