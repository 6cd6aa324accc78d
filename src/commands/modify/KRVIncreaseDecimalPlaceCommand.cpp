/*
 * Lengthens a number pattern by one decimal place, inserting right after the position
 * indexOfNumber finds.
 */
#include "commands/modify/KRVIncreaseDecimalPlaceCommand.h"

#include "annotations/KRVNumberFormatter.h"

QString
KRVIncreaseDecimalPlaceCommand::increaseDecimalFromFormatter(const KRVNumberFormatter& formatter)
{
    const QString& format = formatter.positiveFormat();
    const long last = indexOfNumber(format);
    if (last < 0)
        return format;
    // With a point as separator, "0.0 m" becomes "0.00 m" and "0 m" becomes "0.0 m".
    const bool hasDecimals = format.contains(QString(decimalSeparator) + u'0');
    const QString added = hasDecimals ? QStringLiteral("0") : QString(decimalSeparator) + u'0';
    return format.left(last + 1) + added + format.mid(last + 1);
}
