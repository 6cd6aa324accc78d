// The short-cut table as the preferences store it ("shortCutKeys"), read from a property list:
// any value gives a table of distinct non-empty keys, each naming a tool, that writes back to
// a value reading to the same table; every key text turns into a key sequence, and the
// editor's adjusting keeps the keys distinct.

#include "FuzzSupport.h"

#include "commands/core/KRVShortCutManager.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"

#include <QSet>
#include <QTemporaryDir>

namespace {

pf::UserDefaults& shortCutFuzzDefaults()
{
    static QTemporaryDir directory;
    static pf::UserDefaults defaults(directory.filePath(QStringLiteral("preferences.ini")));
    return defaults;
}

void checkDistinctKeys(const KRVShortCutManager& manager)
{
    QSet<QString> keys;
    for (const auto& entry : manager.shortCutDic()) {
        fuzz::check(!entry.shortCutKey.isEmpty() && !entry.commandName.isEmpty(),
                    "every entry has a key and a tool");
        fuzz::check(!keys.contains(entry.shortCutKey), "keys are distinct", entry.shortCutKey);
        keys.insert(entry.shortCutKey);
    }
}

} // namespace

TRALM_FUZZ_TARGET(shortcut_keys)
{
    QString error;
    const QVariant value = pf::PropertyList::read(fuzz::bytesOf(data, size), error);
    if (!error.isEmpty())
        return 0;
    KRVShortCutManager manager(shortCutFuzzDefaults());
    manager.setUpShortCutFromValue(value);
    checkDistinctKeys(manager);

    QVariantList written;
    for (const auto& entry : manager.shortCutDic()) {
        written.append(QVariantMap{{QStringLiteral("commandName"), entry.commandName},
                                   {QStringLiteral("shortCutKey"), entry.shortCutKey}});
        (void)KRVShortCutManager::keySequenceFromShortCutKey(entry.shortCutKey);
        QString name;
        quint64 mask = 0;
        KRVShortCutManager::shortCutKey(entry.shortCutKey, name, mask);
        fuzz::check(!name.isEmpty(), "a key text keeps a key name", entry.shortCutKey);
    }
    KRVShortCutManager reread(shortCutFuzzDefaults());
    reread.setUpShortCutFromValue(written);
    fuzz::check(reread.shortCutDic().size() == manager.shortCutDic().size(),
                "the written table reads back whole");
    for (std::size_t i = 0; i < reread.shortCutDic().size(); ++i)
        fuzz::check(reread.shortCutDic()[i].shortCutKey == manager.shortCutDic()[i].shortCutKey &&
                        reread.shortCutDic()[i].commandName == manager.shortCutDic()[i].commandName,
                    "the written table reads back in order");

    // The same value as a registry whose tools the editor gives keys of the table.
    manager.setUpCommandListFromArray(value.toList());
    const auto& table = manager.shortCutDic();
    auto& list = manager.commandList();
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i].shortCutKey = table.empty() ? QString() : table[i % table.size()].shortCutKey;
    manager.adjustShortCutDic();
    checkDistinctKeys(manager);
    return 0;
}
