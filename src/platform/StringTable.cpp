/*
 * Looks up translated text in the bundle's per-language .strings files and falls back from the
 * wanted language to more general ones, at last to the key itself. Each file is parsed at its
 * first lookup and then kept in one process-wide cache, which shares a mutex with the chosen
 * language. Changing the language needs no clearing, because the language is part of the cache
 * key.
 */
#include "platform/StringTable.h"

#include "platform/Bundle.h"
#include "platform/PropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QStringList>

namespace pf {

namespace {

using Entries = QHash<QString, QString>;

struct TableState {
    // Guards both the language and the cache; hold it for any use of either.
    QMutex mutex;
    QString language;
    // "<bundle folder>/<language>/<table>" → entries of that one file (empty
    // when missing).
    QHash<QString, Entries> files;
};

TableState& tableState()
{
    static TableState s;
    return s;
}

Entries readTableFile(const QString& path)
{
    QFile file(path);
    // A missing file is normal, since the search tries several languages, and so gives no warning.
    // One that exists but cannot be opened does.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("pf::StringTable: cannot open %s: %s", qPrintable(path),
                 qPrintable(file.errorString()));
        return {};
    }
    QStringList problems;
    Entries entries = StringTable::entriesFromData(file.readAll(), problems);
    for (const QString& problem : problems)
        qWarning("pf::StringTable: %s: %s", qPrintable(path), qPrintable(problem));
    return entries;
}

// Caller holds the mutex.
const Entries& tableFile(TableState& s, const QString& language, const QString& table)
{
    // The folder is part of the key, so entries read from one bundle folder are not used for
    // another.
    const QString directory = Bundle::directory();
    const QString cacheKey = directory + u'/' + language + u'/' + table;
    auto it = s.files.constFind(cacheKey);
    if (it == s.files.constEnd()) {
        Entries entries;
        if (!directory.isEmpty())
            entries = readTableFile(directory + u'/' + language + QStringLiteral(".lproj/") +
                                    table + QStringLiteral(".strings"));
        // Empty results are cached too: a missing file is looked for once, and one added later
        // under the same key is not noticed.
        it = s.files.insert(cacheKey, std::move(entries));
    }
    // The reference points into the hash, and a later insert may move it. Use it only until the
    // next call, with the mutex held.
    return *it;
}

QStringList searchOrder(const QString& language)
{
    QStringList order;
    if (!language.isEmpty()) {
        order.append(language);
        // "ja_JP" gives ja_JP, ja, en, Base. Only one cut is made, so "zh-Hant_TW" tries zh-Hant
        // but not zh.
        qsizetype cut = language.indexOf(u'_');
        if (cut < 0)
            cut = language.indexOf(u'-');
        if (cut > 0)
            order.append(language.left(cut));
    }
    order.append(QStringLiteral("en"));
    order.append(QStringLiteral("Base"));
    // Keeps the first of each: "en_US" gives en_US, en, Base.
    order.removeDuplicates();
    return order;
}

} // namespace

QHash<QString, QString> StringTable::entriesFromData(const QByteArray& data, QStringList& problems)
{
    QString error;
    const QString text = PropertyList::decodeText(data, error);
    // Parsing is skipped after a decoding error, so that the first error is the one reported.
    const QVariantMap map =
        error.isEmpty() ? PropertyList::readStringsFile(text, error) : QVariantMap();
    if (!error.isEmpty()) {
        problems.append(error);
        return {};
    }
    Entries entries;
    entries.reserve(map.size());
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // A value that is an array, dictionary or data costs only its own entry; the rest of the
        // table stays usable.
        if (it.value().typeId() == QMetaType::QString)
            entries.insert(it.key(), it.value().toString());
        else
            problems.append(QStringLiteral("the entry \"%1\" is not a string").arg(it.key()));
    }
    return entries;
}

QString StringTable::localizedString(const QString& key, const QString& table)
{
    // language() takes and releases the mutex before the other overload locks it. The mutex is not
    // recursive, so calling language() with it held would deadlock.
    return localizedString(key, table, language());
}

QString StringTable::localizedString(const QString& key, const QString& table,
                                     const QString& language)
{
    TableState& s = tableState();
    // Held while files are read as well, so two threads do not load the same table twice.
    QMutexLocker lock(&s.mutex);
    for (const QString& candidate : searchOrder(language)) {
        const Entries& entries = tableFile(s, candidate, table);
        const auto it = entries.constFind(key);
        // An empty translation counts as found and ends the search.
        if (it != entries.constEnd())
            return *it;
    }
    return key;
}

void StringTable::setLanguage(const QString& language)
{
    TableState& s = tableState();
    QMutexLocker lock(&s.mutex);
    s.language = language;
}

QString StringTable::language()
{
    TableState& s = tableState();
    QMutexLocker lock(&s.mutex);
    // An empty choice means the system's language, asked for at each call in a form such as
    // "ja_JP".
    return s.language.isEmpty() ? QLocale::system().name() : s.language;
}

} // namespace pf
