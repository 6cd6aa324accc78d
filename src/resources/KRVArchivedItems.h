#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

// The item arrays that a list manager's positional array holds at element 1. An absent element
// or the not-found marker is no items; anything else that is not an array gives nullopt and an
// error naming the list ("the layers are not an array").
std::optional<QVariantList> KRVArchivedItemEntries(const QVariantList& managerArray,
                                                   const QString& listName, QString& error);

// Reads the items of a list manager's positional array in order: read(entry, itemError) makes
// an item or answers nullptr with an error, add(item) takes it. False, with an error naming the
// entry ("layer 3: a layer is not an array"), for the first entry that gives no item: one lost
// item would move every later one, and with it the references by position.
template <class Read, class Add>
bool KRVReadArchivedItems(const QVariantList& managerArray, const QString& listName,
                          const QString& itemName, Read read, Add add, QString& error)
{
    const std::optional<QVariantList> entries =
        KRVArchivedItemEntries(managerArray, listName, error);
    if (!entries)
        return false;
    for (qsizetype i = 0; i < entries->size(); ++i) {
        QString itemError;
        auto item = read(entries->at(i), itemError);
        if (!item) {
            error = QStringLiteral("%1 %2: %3").arg(itemName).arg(i).arg(itemError);
            return false;
        }
        add(std::move(item));
    }
    return true;
}
