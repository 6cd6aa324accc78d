/*
 * Makes the bundle's font configuration the one fontconfig uses in this process, and answers
 * questions about the fonts known through it. installFontConfiguration swaps the process-wide
 * current configuration; installedFonts and isFontFamilyMatched pass a null configuration, which
 * to fontconfig means the current one, so what they answer depends on whether the install came
 * first. Patterns, object sets and font sets are fontconfig allocations released by hand, while
 * strings read from a pattern belong to it and are copied into a QString at once.
 */
#include "platform/FontConfiguration.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QtDebug>

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace pf {

bool installFontConfiguration(const QString& bundleDir)
{
    const QString path = QDir(bundleDir).absoluteFilePath(QStringLiteral("fonts/fonts.conf"));
    if (!QFileInfo(path).isReadable()) {
        qWarning("Font configuration %s is missing; font names are matched by the system only",
                 qPrintable(path));
        return false;
    }
    const QByteArray file = QFile::encodeName(path);
    // A fresh configuration made current takes effect even when fontconfig was
    // already initialised (the application object or a font lookup may have
    // done so); the environment variable keeps any later re-initialisation
    // and child processes on the same file.
    FcConfig* config = FcConfigCreate();
    // The steps stop at the first failure. Only the last one, making the configuration current,
    // changes what the process uses, so a file that fails to parse leaves the earlier
    // configuration in force.
    if (!config ||
        !FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(file.constData()), FcTrue) ||
        !FcConfigBuildFonts(config) || !FcConfigSetCurrent(config)) {
        if (config)
            FcConfigDestroy(config);
        qWarning("Font configuration %s could not be loaded", qPrintable(path));
        return false;
    }
    FcConfigDestroy(config); // the current configuration holds its own reference
    // Set only after success, so child processes do not inherit a file that this process could not
    // load.
    qputenv("FONTCONFIG_FILE", file);
    return true;
}

namespace {

// Takes the first value of the property, or an empty string when the pattern has none. The copy
// stays valid after the pattern is destroyed.
QString fontconfigString(FcPattern* pattern, const char* key)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, key, 0, &value) != FcResultMatch || !value)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

QStringList userFontFolders()
{
    QStringList folders;
    // The user's own data folder comes first in the list and the system-wide ones after it, so
    // only the first is kept.
    for (const QString& data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation).mid(0, 1))
        folders.append(QDir(data).absoluteFilePath(QStringLiteral("fonts")));
    folders.append(QDir::home().absoluteFilePath(QStringLiteral(".fonts")));
    // The closing slash makes the prefix test in installedFonts compare whole folder names:
    // ".fonts/" does not match a file in ".fonts-old/".
    for (QString& folder : folders)
        folder = QDir::cleanPath(folder) + QLatin1Char('/');
    return folders;
}

} // namespace

std::vector<InstalledFont> installedFonts(InstalledFontScope scope)
{
    std::vector<InstalledFont> fonts;
    FcPattern* pattern = FcPatternCreate();
    // The empty pattern matches every font, and the object set names the properties the answer
    // carries: one left out here would read as empty below. The typed null ends the variadic list.
    FcObjectSet* objects = FcObjectSetBuild(FC_POSTSCRIPT_NAME, FC_FAMILY, FC_STYLE, FC_FILE,
                                            static_cast<char*>(nullptr));
    FcFontSet* set = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;
    const QStringList userFolders =
        scope == InstalledFontScope::User ? userFontFolders() : QStringList();
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        if (scope == InstalledFontScope::User) {
            const QString file = QDir::cleanPath(fontconfigString(font, FC_FILE));
            if (std::none_of(userFolders.begin(), userFolders.end(),
                             [&file](const QString& folder) { return file.startsWith(folder); }))
                continue;
        }
        InstalledFont entry{fontconfigString(font, FC_POSTSCRIPT_NAME),
                            fontconfigString(font, FC_FAMILY), fontconfigString(font, FC_STYLE)};
        if (!entry.postScriptName.isEmpty())
            fonts.push_back(std::move(entry));
    }
    if (set)
        FcFontSetDestroy(set);
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
    // std::unique drops only equal neighbours, so the sort has to use the same key. Which of
    // several faces sharing a name survives is not fixed.
    std::sort(fonts.begin(), fonts.end(), [](const InstalledFont& a, const InstalledFont& b) {
        return a.postScriptName < b.postScriptName;
    });
    fonts.erase(std::unique(fonts.begin(), fonts.end(),
                            [](const InstalledFont& a, const InstalledFont& b) {
                                return a.postScriptName == b.postScriptName;
                            }),
                fonts.end());
    return fonts;
}

bool isFontFamilyMatched(const QString& family)
{
    // fontconfig reads a C string: a zero byte inside the name would cut it short and ask about
    // another family.
    const QByteArray name = family.trimmed().toUtf8();
    if (name.isEmpty() || name.contains('\0'))
        return false;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    // FcFontMatch expects both substitutions to be done already: the first applies the
    // configuration's rules, the second fills in defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    // The families the configuration put before the one asked for stand in for it; those after
    // it are fallbacks for any name.
    QStringList accepted;
    for (int i = 0;; ++i) {
        FcChar8* value = nullptr;
        if (FcPatternGetString(pattern, FC_FAMILY, i, &value) != FcResultMatch || !value)
            break;
        const QString entry = QString::fromUtf8(reinterpret_cast<const char*>(value));
        accepted.append(entry);
        if (entry.compare(family.trimmed(), Qt::CaseInsensitive) == 0)
            break;
    }
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(nullptr, pattern, &result);
    bool matched = false;
    // A face may carry several family names, such as one for each language, so they are tried in
    // turn.
    for (int i = 0; font && !matched; ++i) {
        FcChar8* value = nullptr;
        if (FcPatternGetString(font, FC_FAMILY, i, &value) != FcResultMatch || !value)
            break;
        matched = accepted.contains(QString::fromUtf8(reinterpret_cast<const char*>(value)),
                                    Qt::CaseInsensitive);
    }
    if (font)
        FcPatternDestroy(font);
    FcPatternDestroy(pattern);
    return matched;
}

} // namespace pf
