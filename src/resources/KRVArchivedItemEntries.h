#pragma once

#include <QString>
#include <QVariantList>

#include <optional>

// The item arrays that a list manager's positional array holds at `index`. An absent element
// or the not-found marker is no items; anything else that is not an array gives nullopt and an
// error naming the list ("the layers are not an array").
std::optional<QVariantList> KRVArchivedItemEntries(const QVariantList& managerArray,
                                                   qsizetype index, const QString& listName,
                                                   QString& error);
