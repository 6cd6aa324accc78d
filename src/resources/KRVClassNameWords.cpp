#include "resources/KRVClassNameWords.h"

QString KRVClassNameInWords(const QString& className)
{
    const QString name = className.startsWith(QLatin1String("KRV")) ? className.mid(3) : className;
    const auto upperAt = [&](qsizetype i) {
        return i >= 0 && i < name.size() && name.at(i).isUpper();
    };
    const auto lowerAt = [&](qsizetype i) {
        return i >= 0 && i < name.size() && name.at(i).isLower();
    };
    QString words;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // A capital begins a word unless it continues a run of capitals ("SXF"), which stays as
        // it is; a word's own capital is lowered.
        if (c.isUpper() && i > 0 && (!upperAt(i - 1) || lowerAt(i + 1)))
            words += u' ';
        const bool inCapitals = upperAt(i + 1) || (upperAt(i - 1) && !lowerAt(i + 1));
        words += c.isUpper() && !inCapitals ? c.toLower() : c;
    }
    return words;
}

QString KRVClassNameWithArticle(const QString& className)
{
    const QString words = KRVClassNameInWords(className);
    const bool vowel = !words.isEmpty() && QStringLiteral("aeiou").contains(words.front());
    return (vowel ? QStringLiteral("an ") : QStringLiteral("a ")) + words;
}
