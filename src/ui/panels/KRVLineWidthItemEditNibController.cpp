#include "ui/panels/KRVLineWidthItemEditNibController.h"

#include "platform/Color.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "ui/controls/KRVColorButton.h"

#include <QDialog>
#include <QTableView>
#include <QVBoxLayout>

KRVLineWidthItemEditNibController::KRVLineWidthItemEditNibController()
    : KRVListEditSheetController(QStringLiteral("Line Widths"), KRVListContent::Copies)
{
    window().setObjectName(QStringLiteral("KRVLineWidthItemEditPalette"));
    build();
}

KRVLineWidthItemEditNibController&
KRVLineWidthItemEditNibController::sharedLineWidthItemEditNibController()
{
    static KRVLineWidthItemEditNibController editor;
    return editor;
}

void KRVLineWidthItemEditNibController::build()
{
    KRVArrayController& items = itemsController();
    items.setColumnKeys({QStringLiteral("lineWidth")});
    m_table = new QTableView(&contentArea());
    m_table->setObjectName(QStringLiteral("lineWidthTable"));
    items.bindTableView(*m_table);
    m_colorWell = new KRVColorButton(&contentArea());
    m_colorWell->setObjectName(QStringLiteral("colorWell"));
    auto* layout = new QVBoxLayout(&contentArea());
    layout->addWidget(m_table, 1);
    layout->addWidget(m_colorWell);

    QObject::connect(m_colorWell, &KRVColorButton::colorPicked, m_colorWell, [this] {
        if (m_colorWell->selectedColor())
            itemsController().setValueForKeyPath(QVariant::fromValue(*m_colorWell->selectedColor()),
                                                 QStringLiteral("selection.referColor"));
    });
    items.addObserverForKeyPath(this, QStringLiteral("selection.referColor"),
                                [this](const QString&) { showSelection(); });
}

void KRVLineWidthItemEditNibController::showSelection()
{
    if (!m_colorWell)
        return;
    const auto selected = itemsController().selectedObjectAs<KRVLineWidthItem>();
    m_colorWell->setSelectedColor(selected ? std::optional<pf::Color>(selected->referColor())
                                           : std::nullopt);
    m_colorWell->setEnabled(bool(selected));
}

QTableView& KRVLineWidthItemEditNibController::tableView()
{
    return *m_table;
}

KRVColorButton& KRVLineWidthItemEditNibController::colorWell()
{
    return *m_colorWell;
}

void KRVLineWidthItemEditNibController::writeBack(KRVLineWidthItem& item,
                                                  const KRVLineWidthItem& copy)
{
    item.setReferColor(copy.referColor());
    item.setLineWidth(copy.lineWidth());
}
