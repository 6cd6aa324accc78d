#include "ui/controls/KRVPlaceholderFill.h"

#include "geometry/KRVStringHelpers.h"
#include "platform/UserDefaults.h"

#include <QStringList>

namespace {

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

std::optional<QString> KRVFillPlaceholders(const QString& text, const QString& values)
{
    const long placeholders = KRVNumberOfSubString(text, QStringLiteral("%@"));
    if (placeholders < 1)
        return std::nullopt;
    const QString separator =
        pf::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("subTextSeparator"));
    const QStringList parts = separator.isEmpty() ? QStringList{values} : values.split(separator);
    if (parts.size() != placeholders)
        return std::nullopt;
    // More values than the formatting takes give nothing: the text stays as it is rather than
    // being cleared by a typing slip.
    return KRVStringWithFormatAndArray(placeholderFormat(text), parts);
}
