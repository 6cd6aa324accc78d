/*
 * Turns one element of a stored array into a list to iterate; the size test precedes every
 * subscript, and error is written only on the path that returns nullopt.
 */
#include "resources/KRVArchivedItemEntries.h"

#include "resources/KRVArchiveValues.h"

std::optional<QVariantList> KRVArchivedItemEntries(const QVariantList& managerArray,
                                                   qsizetype index, const QString& listName,
                                                   QString& error)
{
    if (index >= managerArray.size() || KRVArchiveIsNotFound(managerArray[index]))
        return QVariantList();
    if (!KRVArchiveIsArray(managerArray[index])) {
        error = QStringLiteral("the %1 are not an array").arg(listName);
        return std::nullopt;
    }
    return managerArray[index].toList();
}
