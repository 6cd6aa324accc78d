/*
 * Builds the sort pop-up of the part item lists and applies its choice; an entry's index is itself
 * the order number, so Ascending must stay first.
 */
#include "ui/panels/KRVPartItemOrder.h"

#include "ui/controls/KRVArrayController.h"

#include <QComboBox>
#include <QObject>

QComboBox* KRVMakePartItemOrderControl(QWidget* parent, unsigned order,
                                       std::function<void(unsigned)> setOrder)
{
    auto* control = new QComboBox(parent);
    control->setObjectName(QStringLiteral("itemOrder"));
    control->addItems({QObject::tr("Ascending"), QObject::tr("Descending")});
    control->setCurrentIndex(order == 0 ? 0 : 1);
    // Connected after the starting index is set, so making the control does not call setOrder.
    QObject::connect(control, &QComboBox::currentIndexChanged, control,
                     [setOrder = std::move(setOrder)](int index) {
                         // Without a current entry the index is -1.
                         if (index >= 0)
                             setOrder(unsigned(index));
                     });
    return control;
}

void KRVSortPartItems(KRVArrayController& items, unsigned order)
{
    items.setSortDescriptor(QStringLiteral("partName"), order == 0);
}
