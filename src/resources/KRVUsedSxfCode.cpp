/*
 * Finds a code's new number by searching for its decimal text in the used-codes list and adding
 * the index found to the first renumbered code.
 */
#include "resources/KRVUsedSxfCode.h"

#include <QString>
#include <QVariantList>

long KRVUsedSxfCode(long code, const QVariant& usedCodes, long firstRenumberedCode)
{
    // Tested before the threshold, so without a list even a low code becomes 1.
    if (usedCodes.typeId() != QMetaType::QVariantList &&
        usedCodes.typeId() != QMetaType::QStringList)
        return 1;
    if (code < firstRenumberedCode)
        return code;
    const QString text = QString::number(code);
    const QVariantList list = usedCodes.toList();
    // With first code 17 and the list "20", "35", code 35 gives 18.
    for (qsizetype k = 0; k < list.size(); ++k) {
        // Only strings name codes: the number 12 is not the string "12".
        if (list[k].typeId() == QMetaType::QString && list[k].toString() == text)
            return firstRenumberedCode + static_cast<long>(k);
    }
    return code;
}
