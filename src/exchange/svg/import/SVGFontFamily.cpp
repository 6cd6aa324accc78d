#include "exchange/svg/import/SVGFontFamily.h"

#include "exchange/svg/SVGText.h"
#include "platform/FontConfiguration.h"

#include <QHash>

namespace {

// Files name the same few families on every text; fontconfig's match is slow enough to be
// felt on thousands of spans.
bool isMatchedFamily(const QString& family)
{
    static QHash<QString, bool> known;
    if (const auto found = known.constFind(family); found != known.constEnd())
        return *found;
    if (known.size() > 256)
        known.clear();
    const bool matched = pf::isFontFamilyMatched(family);
    known.insert(family, matched);
    return matched;
}

} // namespace

QStringList svgFontFamilies(QStringView list)
{
    QStringList families;
    QString name;
    bool quotedName = false;
    const auto finish = [&] {
        const QString entry = quotedName ? name.trimmed() : name.simplified();
        if (!entry.isEmpty())
            families.append(entry);
        name.clear();
        quotedName = false;
    };
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QChar c = list[i];
        if (c == u'"' || c == u'\'') {
            const qsizetype close = list.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? list.size() : close;
            name += list.mid(i + 1, end - i - 1);
            quotedName = true;
            i = end;
        } else if (c == u',') {
            finish();
        } else {
            name += isSVGSpace(c.unicode()) ? QChar(u' ') : c;
        }
    }
    finish();
    return families;
}

QString svgFontFamily(QStringView list)
{
    const QStringList families = svgFontFamilies(list);
    if (families.isEmpty())
        return list.trimmed().toString();
    for (const QString& family : families) {
        if (isMatchedFamily(family))
            return family;
    }
    return families.front();
}
