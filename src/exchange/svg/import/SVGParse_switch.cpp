/*
 * Chooses what a switch draws. renderedGraphics takes the user's languages from the locale and
 * tests the children in document order with conditionsHold, stopping at the first that passes, so
 * the result holds one child or none.
 */
#include "exchange/svg/import/SVGParse_switch.h"

#include <QLocale>

SVGParse_switch::~SVGParse_switch() = default;

bool SVGParse_switch::conditionsHold(const SVGParse& element, const QStringList& userLanguages)
{
    const QMap<QString, QString>& attributes = element.info().attributes;
    // No extension is understood: any list, even an empty one, fails.
    if (attributes.contains(QStringLiteral("requiredExtensions")))
        return false;
    const auto languages = attributes.constFind(QStringLiteral("systemLanguage"));
    if (languages == attributes.constEnd())
        return true;
    // "en-US" gives "en"; without a hyphen indexOf is -1, for which left returns the whole tag.
    const auto primary = [](QStringView tag) { return tag.left(tag.indexOf(u'-')).toString(); };
    for (QStringView language : QStringView(*languages).split(u',')) {
        // Underscores become hyphens on both sides, so "en_GB" matches a user's "en-US" through
        // the shared "en".
        const QString tag = language.trimmed().toString().replace(u'_', u'-');
        if (tag.isEmpty())
            continue;
        for (const QString& user : userLanguages) {
            const QString userTag = QString(user).replace(u'_', u'-');
            if (tag.compare(userTag, Qt::CaseInsensitive) == 0 ||
                primary(tag).compare(primary(userTag), Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    // An attribute that is given but names no language ends here too, and fails.
    return false;
}

std::vector<SVGParse*> SVGParse_switch::renderedGraphics() const
{
    const QStringList languages = QLocale().uiLanguages();
    for (SVGParse* child : graphics()) {
        if (conditionsHold(*child, languages))
            return {child};
    }
    return {};
}
