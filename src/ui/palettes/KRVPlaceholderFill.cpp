#include "ui/palettes/KRVPlaceholderFill.h"

#include "geometry/KRVStringHelpers.h"
#include "platform/UserDefaults.h"

#include <QStringList>

namespace {

const QString placeholder = QStringLiteral("%@");

// The text with every '%' that opens no "%@" doubled, so that the formatting replaces the
// placeholders only and gives back every other '%' as typed ("50%", "%%", "%d").
QString placeholderFormat(const QString& text)
{
    QString format;
    format.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        format.append(text[i]);
        if (text[i] == u'%' && !(i + 1 < text.size() && text[i + 1] == u'@'))
            format.append(u'%');
    }
    return format;
}

} // namespace

std::optional<QString> KRVFillPlaceholders(const QString& text, const QString& typedValues)
{
    const long placeholders = KRVNumberOfSubString(text, placeholder);
    if (placeholders < 1)
        return std::nullopt;
    const QString separator =
        pf::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("subTextSeparator"));
    const QStringList parts =
        separator.isEmpty() ? QStringList{typedValues} : typedValues.split(separator);
    if (parts.size() != placeholders)
        return std::nullopt;
    return KRVStringWithFormatAndArray(placeholderFormat(text), parts);
}
