#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace pf {
class UserDefaults;
}

// The short-cut keys: which key text chooses which tool. The table lives in the user default
// "shortCutKeys", an array of dictionaries {"commandName", "shortCutKey"}; the key text is the
// modifier signs ⌥ ⇧ ⌘ in that order, then the key's name ("⌥⇧S", "⌫").
//
// The table is keyed by key text: of two entries with one key the later command wins, at the
// place of the first. Several keys may choose one tool.
class KRVShortCutManager {
public:
    struct Entry {
        QString commandName;
        QString shortCutKey;
    };
    // A tool that may take a short-cut key, as the command registry lists it.
    struct ShortCutCommand {
        QString commandName;
        long commandTag = 0;
        QString iconName;
    };

    explicit KRVShortCutManager(pf::UserDefaults& defaults);

    // Reads the table from "shortCutKeys" (the name is not used). Entries that are not
    // dictionaries of two non-empty strings are skipped.
    void setUpShortCutFromPlistName(const QString& name);
    // Reads the tools that may take a key from the bundle's command list of that name (the
    // entries with "enableShortCut"), in list order; false when the list is unreadable.
    bool setUpCommandListFromPlistName(const QString& name);
    // Writes the table back under "shortCutKeys" in the form it was read in (the name is not
    // used).
    void recordShortCutManagerToPlistName(const QString& name) const;

    const std::vector<Entry>& shortCutKeys() const { return m_entries; }
    const std::vector<ShortCutCommand>& shortCutCommands() const { return m_commands; }
    // The tool the key text chooses; empty for none.
    QString commandNameForShortCutKey(const QString& key) const;
    // The key texts that choose the tool, in table order.
    QStringList shortCutKeysForCommandName(const QString& commandName) const;

private:
    pf::UserDefaults& m_defaults;
    std::vector<Entry> m_entries;
    std::vector<ShortCutCommand> m_commands;
};
