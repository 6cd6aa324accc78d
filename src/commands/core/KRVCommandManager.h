#pragma once

#include <QHash>
#include <QString>
#include <QVariantList>

#include <memory>

class KRVCommand;

// The registry of the tools: one instance of each, kept under its command name, made from
// the bundle's "commandClassList" (an array of entries naming "className", "commandName"
// and the tool's flags).
class KRVCommandManager {
public:
    KRVCommandManager();
    ~KRVCommandManager();
    KRVCommandManager(const KRVCommandManager&) = delete;
    KRVCommandManager& operator=(const KRVCommandManager&) = delete;

    // Builds the registry from the bundle's property list of that name; a missing or
    // unreadable list leaves it as it is and answers false.
    bool setUpCommandFromPlistName(const QString& name);
    // Builds the registry from the entries, in order. An entry that is no dictionary, names
    // no class the program has, or has no command name is skipped; a later entry of the same
    // name replaces an earlier one.
    void setUpCommandFromArray(const QVariantList& entries);

    // The tool of that name; none for a name not in the registry.
    std::shared_ptr<KRVCommand> commandFromName(const QString& name) const;

private:
    QHash<QString, std::shared_ptr<KRVCommand>> m_commandDic;
};
