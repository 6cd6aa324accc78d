/*
 * Maps Mac font names to Windows font names and numbers them with SXF codes, so that texts keep
 * their fonts when a drawing is written or read. Each entry pairs the two names; adding a font
 * gives both the same name until the user changes the mapping. Before writing,
 * windowsFontNameToArray settles the Windows codes, which the lookups then use. The entries are
 * working data: the archive forms here hold no fonts.
 */
#include "resources/KRVFontManager.h"

#include "curves/KRVModelEnvironment.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "resources/KRVGeneralManager.h"

#include <algorithm>

KRVFontManager::KRVFontManager() = default;

KRVFontManager::~KRVFontManager() = default;

// The counters restart together with the list, so the next font added on either side gets code 1
// again.
void KRVFontManager::removeAllFontNameDics()
{
    m_fontNameDics.clear();
    m_macFontSxfCode = 1;
    m_windowsFontSxfCode = 1;
}

KRVFontNameEntry KRVFontManager::makeDictionary()
{
    KRVFontNameEntry entry;
    entry.macFontName = defaultMacFontName();
    entry.windowsFontName = defaultWindowsFontName();
    return entry;
}

void KRVFontManager::addMacFontName(const QString& name)
{
    // The defaults from makeDictionary are overwritten for both names. The Windows code is not
    // assigned here; windowsFontNameToArray does that.
    KRVFontNameEntry entry = makeDictionary();
    // The text-font table holds any name: a font goes out under its own, and a reader of this
    // program draws its texts in it again, until the user gives it another in the palette.
    entry.macFontName = name;
    entry.windowsFontName = name;
    entry.macFontSxfCode = m_macFontSxfCode++;
    m_fontNameDics.push_back(std::move(entry));
}

void KRVFontManager::addWindowsFontName(const QString& name)
{
    // A null name adds no entry and uses up no code, so the codes of the following fonts stay
    // consecutive.
    if (name.isNull())
        return;
    // The texts of the file keep the file's font until the user maps it to another.
    KRVFontNameEntry entry = makeDictionary();
    entry.macFontName = name;
    entry.windowsFontName = name;
    entry.windowsFontSxfCode = m_windowsFontSxfCode++;
    m_fontNameDics.push_back(std::move(entry));
}

// The new mapping shares this one's owner but none of its entries. It is given the owner with
// setGeneral alone, without the registration that unArchiveManagerFromArray performs.
std::shared_ptr<KRVFontManager> KRVFontManager::emptyMappingForWrite() const
{
    auto mapping = std::make_shared<KRVFontManager>();
    mapping->setGeneral(general());
    return mapping;
}

bool KRVFontManager::containsMacFontName(const QString& name) const
{
    return !name.isNull() && std::any_of(m_fontNameDics.cbegin(), m_fontNameDics.cend(),
                                         [&](const auto& e) { return e.macFontName == name; });
}

bool KRVFontManager::containsWindowsFontName(const QString& name) const
{
    return !name.isNull() && std::any_of(m_fontNameDics.cbegin(), m_fontNameDics.cend(),
                                         [&](const auto& e) { return e.windowsFontName == name; });
}

void KRVFontManager::windowsFontNameToArray(QStringList& names)
{
    // Codes count the names this call lists, whatever the list held before.
    QStringList listed;
    // Entries that share a Windows name share a code: names A, B, A get codes 1, 2, 1, and only A
    // and B are appended. This replaces any codes given earlier by addWindowsFontName.
    for (KRVFontNameEntry& entry : m_fontNameDics) {
        qsizetype position = listed.indexOf(entry.windowsFontName);
        if (position < 0) {
            listed.append(entry.windowsFontName);
            names.append(entry.windowsFontName);
            position = listed.size() - 1;
        }
        entry.windowsFontSxfCode = position + 1;
    }
}

// The first entry with the name wins. Assigned codes start at 1, so 0 can stand for a font that is
// null or not listed.
qint64 KRVFontManager::windowsFontSxfCodeFromMacFontName(const QString& name) const
{
    for (const KRVFontNameEntry& entry : m_fontNameDics) {
        if (!name.isNull() && entry.macFontName == name)
            return entry.windowsFontSxfCode;
    }
    return 0;
}

std::optional<QString> KRVFontManager::macFontNameFromWindowsFontSxfCode(qint64 code) const
{
    for (const KRVFontNameEntry& entry : m_fontNameDics) {
        // Where several entries share the code, the first decides. An entry with an empty Mac name
        // falls back to the default font, while an unknown code gives nullopt, so callers can tell
        // the two apart.
        if (entry.windowsFontSxfCode == code)
            return entry.macFontName.isEmpty() ? defaultMacFontName() : entry.macFontName;
    }
    return std::nullopt;
}

bool KRVFontManager::showMacToWindowsChangeFontNamePalette()
{
    return KRVModelEnvironment::shared().showMacToWindowsChangeFontNamePalette(*this);
}

bool KRVFontManager::showWindowsToMacChangeFontNamePalette()
{
    return KRVModelEnvironment::shared().showWindowsToMacChangeFontNamePalette(*this);
}

QVariantList KRVFontManager::arrayOfArchiveManager()
{
    return {className()};
}

// Neither the array nor the error string is used: the archive holds just the class name, so
// reading yields a newly made manager registered with its owner.
std::shared_ptr<KRVFontManager> KRVFontManager::unArchiveManagerFromArray(
    const QVariantList&, const std::shared_ptr<KRVGeneralManager>& general, QString&)
{
    auto manager = std::make_shared<KRVFontManager>();
    manager->registerWithGeneral(general);
    return manager;
}

// Only the owner and the class name are written; initWithCoder reads back the owner alone.
void KRVFontManager::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    coder.encodeConditionalObject(general(), QStringLiteral("general"));
    coder.encodeObject(className(), QStringLiteral("managerClass"));
}

void KRVFontManager::initWithCoder(pf::KeyedUnarchiver& coder)
{
    setGeneral(coder.decodeObjectOfClass<KRVGeneralManager>(QStringLiteral("general")));
}

const pf::PropertyTable& KRVFontManager::staticPropertyTable()
{
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVFontManager>(KRVManager::staticPropertyTable());
    return table;
}
