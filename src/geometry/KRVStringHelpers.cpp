#include "geometry/KRVStringHelpers.h"

#include "platform/NumberText.h"

#include <algorithm>

namespace {

constexpr qsizetype mostFormatArguments = 20;

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

bool KRVStringIsRealNumber(const QString& text)
{
    if (text.isEmpty())
        return false;
    if (text.front() != u'-' && !isAsciiDigit(text.front()))
        return false;
    bool seenPoint = false;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.') {
            if (seenPoint)
                return false;
            seenPoint = true;
        } else if (c != u',' && !isAsciiDigit(c)) {
            return false;
        }
    }
    return true;
}

bool KRVStringIsUnsignedInteger(const QString& text)
{
    return std::all_of(text.begin(), text.end(), isAsciiDigit);
}

std::optional<QString> KRVStringWithFormatAndArray(const QString& format,
                                                   const QStringList& arguments)
{
    if (arguments.isEmpty() || arguments.size() > mostFormatArguments)
        return std::nullopt;
    QString text;
    text.reserve(format.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'%' && i + 1 < format.size()) {
            const QChar directive = format[i + 1];
            if (directive == u'@') {
                if (next < arguments.size())
                    text.append(arguments[next]);
                ++next;
                ++i;
                continue;
            }
            if (directive == u'%') {
                text.append(u'%');
                ++i;
                continue;
            }
        }
        text.append(c);
    }
    return text;
}

bool KRVArrayContainsString(const QString& text, const QVariantList& list)
{
    return std::any_of(list.begin(), list.end(), [&text](const QVariant& element) {
        return element.metaType() == QMetaType::fromType<QString>() &&
               *static_cast<const QString*>(element.constData()) == text;
    });
}

QString KRVDescriptionOfColor(const std::optional<pf::Color>& color)
{
    if (!color)
        return QStringLiteral("no color !!!!");
    auto channel = [](double value) {
        return pf::formatFixed(value * 255, 0).rightJustified(3, u' ');
    };
    return QStringLiteral("red:%1 green:%2 blue:%3\n")
        .arg(channel(color->redComponent()), channel(color->greenComponent()),
             channel(color->blueComponent()));
}
