#pragma once

#include "resources/KRVManager.h"

#include <QMap>
#include <QString>
#include <QVariantList>

#include <memory>
#include <vector>

class KRVGeneralManager;
class KRVSymbol;
class QMenu;

// The document's pattern symbols by name. The set is built in code: every manager holds the
// same eight hatch symbols, and the archives store only the manager's class name, so a
// document always reads back the built-in set.
class KRVSymbolManager : public KRVManager {
    PF_KEY_VALUE_CODING
public:
    using SymbolPointer = std::shared_ptr<KRVSymbol>;

    // With the eight built-in symbols, each knowing this manager; no owner.
    static std::shared_ptr<KRVSymbolManager> make();
    ~KRVSymbolManager() override;

    static QString className() { return QStringLiteral("KRVSymbolManager"); }
    QString managerClassName() const override { return className(); }

    // nullptr for a name not held.
    SymbolPointer symbolFromName(const QString& name) const;
    // Replaces a symbol of that name; a null symbol or an empty name is ignored.
    void setSymbol(SymbolPointer symbol, const QString& name);
    // Every symbol, by tag ascending.
    std::vector<SymbolPointer> symbols() const;

    // A new menu "symbolMenu" with one entry per symbol in tag order, titled and represented
    // by the symbol's name; nullptr when there are no symbols.
    std::unique_ptr<QMenu> symbolsMenu() const;
    std::unique_ptr<QMenu> createSymbolsMenu() const;

    // Builds the built-in symbols (replacing any of their names).
    void setPreDefinedSymbol();

    // ["KRVSymbolManager"]: no symbol is written.
    QVariantList arrayOfArchiveManager() override;
    // A new manager with the built-in set, registered with the general manager; the rest of
    // the array is not read.
    static std::shared_ptr<KRVSymbolManager>
    unArchiveManagerFromArray(const QVariantList& array,
                              const std::shared_ptr<KRVGeneralManager>& general, QString& error);

    // "general" (conditional) and "managerClass"; the reader keeps the built-in set.
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

private:
    KRVSymbolManager();

    QMap<QString, SymbolPointer> m_symbolDic;
};
