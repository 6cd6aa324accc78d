#pragma once

#include <QString>

#include <vector>

class QTableWidget;

// What the two preset value editors (the document's and the preferences') share about their
// tables of preset values.

// The kinds whose values are numbers (move distances, rectangle sizes); the others are texts.
bool KRVIsNumericPresetList(const QString& key);
// The selected rows of the table, top to bottom.
std::vector<int> KRVSelectedRows(const QTableWidget& table);
// Removes the rows (top to bottom, as KRVSelectedRows gives them) from the table.
void KRVRemoveRows(QTableWidget& table, const std::vector<int>& rows);
