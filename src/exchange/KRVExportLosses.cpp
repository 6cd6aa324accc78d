/*
 * Builds one text line per loss with a positive count, choosing the singular wording for exactly 1
 * and adding any detail after a colon, then joins the lines with newlines.
 */
#include "exchange/KRVExportLosses.h"

#include <QStringList>

QString KRVDescribeExportLosses(std::initializer_list<KRVExportLoss> losses)
{
    QStringList lines;
    for (const KRVExportLoss& loss : losses) {
        if (loss.count <= 0)
            continue;
        QString line = QStringLiteral("%1 %2")
                           .arg(loss.count)
                           .arg(QString::fromUtf8(loss.count == 1 ? loss.one : loss.many));
        if (!loss.which.isEmpty())
            line += QStringLiteral(": ") + loss.which;
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}
