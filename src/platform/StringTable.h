#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace pf {

// Localized texts from the string tables of the bundle folder:
// <bundle>/<language>.lproj/<table>.strings, in the strings-file form, UTF-8 or
// UTF-16 (with a byte-order mark).
//
// A key is looked up for the language ("ja_JP" tries ja_JP.lproj, then
// ja.lproj), then in en.lproj, then in Base.lproj; a key no table has gives the
// key itself. Tables are read once and kept; a table that cannot be read is
// reported with qWarning and treated as empty.
//
// The tables are those of the bundle folder (pf::Bundle) at the time of the
// lookup.
// The language is setLanguage(), else the system locale's name ("ja_JP").
//
// All functions are thread-safe.
class StringTable {
public:
    static QString localizedString(const QString& key, const QString& table);
    static QString localizedString(const QString& key, const QString& table,
                                   const QString& language);

    // The entries of the bytes of one table file. Text that is no strings
    // file gives no entries; entries whose value is not a string are left
    // out. Each such problem is added to `problems`.
    static QHash<QString, QString> entriesFromData(const QByteArray& data, QStringList& problems);

    // An empty language returns to the default.
    static void setLanguage(const QString& language);
    static QString language();
};

} // namespace pf
