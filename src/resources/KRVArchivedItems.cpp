/*
 * Fetches the list that KRVReadArchivedItems walks; an array shorter than 2 never reaches the
 * subscript, and error stays untouched unless nullopt is returned.
 */
#include "resources/KRVArchivedItems.h"

#include "resources/KRVArchiveValues.h"

std::optional<QVariantList> KRVArchivedItemEntries(const QVariantList& managerArray,
                                                   const QString& listName, QString& error)
{
    if (managerArray.size() < 2 || KRVArchiveIsNotFound(managerArray[1]))
        return QVariantList();
    if (!KRVArchiveIsArray(managerArray[1])) {
        error = QStringLiteral("the %1 are not an array").arg(listName);
        return std::nullopt;
    }
    return managerArray[1].toList();
}
