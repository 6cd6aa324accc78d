#pragma once

#include <functional>

class KRVArrayController;
class QComboBox;
class QWidget;

// The sort control of the part item lists: ascending (0) or descending (1) by name, case
// ignored. Choosing an entry gives its order to setOrder.
QComboBox* KRVMakePartItemOrderControl(QWidget* parent, unsigned order,
                                       std::function<void(unsigned)> setOrder);
// The list sorted by part name, ascending exactly when the order is 0.
void KRVSortPartItems(KRVArrayController& items, unsigned order);
