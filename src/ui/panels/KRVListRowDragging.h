#pragma once

#include "platform/KeyValueCoding.h"

#include <functional>

class KRVArrayController;
class QBoxLayout;
class QTableView;

// The rows of a resource list's table are reordered by dragging (the selected row moves to
// where it is dropped between two rows; a move that would shift an entry fixed in place is
// refused, and so is any move in a list kept in name order), and a trash view put at the end of the
// list's button row removes the dragged entry as the list's remove button would, with its questions
// and refusals.
void KRVAddRowDragging(KRVArrayController& items, QTableView& table, QBoxLayout& listButtons,
                       std::function<bool(const pf::ObjectPointer&)> isFixedInPlace = {});
