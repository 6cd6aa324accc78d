#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace pf {

// The OpenStep text form of PropertyList (old-style ASCII), which documents
// the values: quoted (with double or single quotes) and bare strings, ( arrays ), { dictionaries;
// }, <hex data>, C and C++ comments, and the strings-file form, a dictionary body without braces in
// which `"key";` means key = key. Nesting is bounded by PropertyList::maxDepth.
class OpenStepPropertyList {
public:
    // One value, or a strings-file body when the text starts like one.
    static QVariant read(const QString& text, QString& error);
    static QVariantMap readStringsFile(const QString& text, QString& error);

    // Strings are quoted with `quote` (a double or a single quote), which is escaped inside.
    static QString write(const QVariant& value, QString& error, char16_t quote = u'"');
    static QString writeStringsFile(const QVariantMap& entries, QString& error);
};

} // namespace pf
