#pragma once

#include "resources/KRVManager.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// One pairing of the font-name mapping: a text shape's font and the Windows
// font an SXF file names for it, each with its code in the file. A null name is
// no name: it never matches, and a missing Mac name reads as the default.
struct KRVFontNameEntry {
    QString macFontName;
    QString windowsFontName;
    qint64 macFontSxfCode = 0;
    qint64 windowsFontSxfCode = 0;
    bool operator==(const KRVFontNameEntry&) const = default;
};

// The mapping between the fonts of text shapes and the Windows font names of
// an SXF file, for the exchange that runs: rebuilt before each write from the
// fonts shapes use, filled by each read from the file's text-font table. The
// user edits it in one of the two font-name palettes. It is not saved with the
// document: both archive forms hold only the class name.
class KRVFontManager : public KRVManager {
    PF_KEY_VALUE_CODING
public:
    static QString className() { return QStringLiteral("KRVFontManager"); }
    QString managerClassName() const override { return className(); }

    static QString defaultMacFontName() { return QStringLiteral("Osaka"); }
    static QString defaultWindowsFontName() { return QStringLiteral("ＭＳ 明朝"); }

    // No entries, both counters 1.
    KRVFontManager();
    ~KRVFontManager() override;

    const std::vector<KRVFontNameEntry>& fontNameDics() const { return m_fontNameDics; }
    // The entries for editing in place (the palettes).
    std::vector<KRVFontNameEntry>& fontNameDics() { return m_fontNameDics; }
    // Empties the list and sets both counters back to 1.
    void removeAllFontNameDics();
    // A new entry with the two default names and no codes.
    static KRVFontNameEntry makeDictionary();

    // Appends an entry of that Mac name with the next Mac code; its Windows name is the name
    // itself.
    void addMacFontName(const QString& name);
    // For a name that is not null, appends an entry of that Windows name with the
    // next Windows code, the name standing for itself on this side too until the user
    // chooses another font.
    void addWindowsFontName(const QString& name);
    // A new, empty mapping of the same drawing for one write: the write makes its mapping
    // there, and this one stays as it is.
    std::shared_ptr<KRVFontManager> emptyMappingForWrite() const;
    bool containsMacFontName(const QString& name) const;
    bool containsWindowsFontName(const QString& name) const;

    // Appends each distinct Windows name, in list order, to names, and gives each
    // entry the Windows code of its name: the name's position in names plus 1.
    void windowsFontNameToArray(QStringList& names);
    // The Windows code of the first entry of that Mac name; 0 when none has it.
    qint64 windowsFontSxfCodeFromMacFontName(const QString& name) const;
    // The Mac name of the first entry of that Windows code, the default Mac name
    // when that entry's is missing or cleared; nothing when no entry has the code.
    std::optional<QString> macFontNameFromWindowsFontSxfCode(qint64 code) const;

    // A text-font name as an SXF file holds it (CP932, at most 256 bytes up to a
    // NUL): each byte sequence that is no CP932 character, and a name cut at 256
    // bytes, shows as U+FFFD, so no undecoded name reaches a palette.
    static QString windowsFontNameFromSxfText(std::string_view bytes);

    // The palettes, run modally on this manager: true for OK. Any other close
    // gives the entries back as they were when the palette opened: a write then
    // stops, a read goes on with the default names.
    bool showMacToWindowsChangeFontNamePalette();
    bool showWindowsToMacChangeFontNamePalette();

    // ["KRVFontManager"].
    QVariantList arrayOfArchiveManager() override;
    // A new, empty manager registered with the general manager.
    static std::shared_ptr<KRVFontManager>
    unArchiveManagerFromArray(const QVariantList& array,
                              const std::shared_ptr<KRVGeneralManager>& general, QString& error);
    // "general" (conditional) and "managerClass".
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

private:
    std::vector<KRVFontNameEntry> m_fontNameDics;
    qint64 m_macFontSxfCode = 1;
    qint64 m_windowsFontSxfCode = 1;
};
