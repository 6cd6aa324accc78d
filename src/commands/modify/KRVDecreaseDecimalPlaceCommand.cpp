#include "commands/modify/KRVDecreaseDecimalPlaceCommand.h"

#include "annotations/KRVNumberFormatter.h"

QString
KRVDecreaseDecimalPlaceCommand::decreaseDecimalFromFormatter(const KRVNumberFormatter& formatter)
{
    const QString& format = formatter.positiveFormat();
    const long last = indexOfNumber(format);
    const QString oneDecimal = QString(decimalSeparator) + u'0';
    if (last < 0 || !format.contains(oneDecimal))
        return format;
    // With one place left the point goes too.
    const long from = format.contains(oneDecimal + u'0') ? last : last - 1;
    return format.left(from) + format.mid(last + 1);
}
