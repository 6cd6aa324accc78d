#pragma once

#include <QString>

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
// The bundle folder is, first of these that is set: setBundleDirectory(), the
// environment variable TRALM_BUNDLE_DIR, else <folder of the executable>/../../bundle
// (the source tree's bundle/ seen from build/src/tralm or build/tests/test_*).
// The language is setLanguage(), else the system locale's name ("ja_JP").
//
// All functions are thread-safe.
class StringTable {
public:
    static QString localizedString(const QString& key, const QString& table);
    static QString localizedString(const QString& key, const QString& table,
                                   const QString& language);

    // An empty directory or language returns to the default. Setting the
    // directory forgets the tables read so far.
    static void setBundleDirectory(const QString& directory);
    static QString bundleDirectory();
    static void setLanguage(const QString& language);
    static QString language();
};

} // namespace pf
