#include "ui/palettes/KRVPartEditPaletteController.h"

#include "resources/KRVGeneralManager.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVPart.h"
#include "ui/controls/KRVItemPopUpButton.h"

#include <QComboBox>
#include <QFormLayout>
#include <QMenu>

namespace {
const QString partItemKey = QStringLiteral("partItem");
} // namespace

KRVPartEditPaletteController& KRVPartEditPaletteController::sharedPartEditPaletteController()
{
    static KRVPartEditPaletteController controller;
    return controller;
}

KRVPartEditPaletteController::KRVPartEditPaletteController()
    : KRVEditPaletteController(QStringLiteral("KRVPartEditPalette"))
{
}

QStringList KRVPartEditPaletteController::editKeys() const
{
    return KRVPart::keysForEditProperties();
}

QComboBox& KRVPartEditPaletteController::partItemsPopUp()
{
    window();
    return *m_partItemsPopUp;
}

void KRVPartEditPaletteController::awakeFromNib(QFormLayout& form, QVBoxLayout&)
{
    m_partItemsPopUp = new QComboBox(form.parentWidget());
    m_partItemsPopUp->setObjectName(QStringLiteral("partItemsPopUp"));
    addControl(form, partItemKey, *m_partItemsPopUp, QStringLiteral("Part item"));
    addRealField(form, QStringLiteral("position_x"), QStringLiteral("Position X"));
    addRealField(form, QStringLiteral("position_y"), QStringLiteral("Position Y"));
    addRealField(form, QStringLiteral("angle"), QStringLiteral("Angle"));
    addRealField(form, QStringLiteral("ratio_x"), QStringLiteral("Ratio X"));
    addRealField(form, QStringLiteral("ratio_y"), QStringLiteral("Ratio Y"));
}

std::unique_ptr<QMenu> KRVPartEditPaletteController::itemsMenu(const KRVShape& shape)
{
    // The part's own document, not whichever is current: a part of a background document
    // must never be offered another document's items.
    const std::shared_ptr<KRVSectionItem> section = shape.sectionItem();
    const std::shared_ptr<KRVGeneralManager> general =
        section ? section->generalManager() : nullptr;
    const std::shared_ptr<KRVPartItemManager> items =
        general ? general->partItemManager() : nullptr;
    return items ? items->itemsMenu() : std::make_unique<QMenu>();
}

void KRVPartEditPaletteController::setUpPartItemPopUpWithShape(const KRVShape& part)
{
    window();
    m_partItemsPopUp->clear();
    KRVItemPopUpButton::appendMenuEntries(*m_partItemsPopUp, *itemsMenu(part));
    const auto* placed = dynamic_cast<const KRVPart*>(&part);
    const KRVPartItem* item = placed ? placed->partItem().get() : nullptr;
    int index = -1;
    for (int i = 0; item && i < m_partItemsPopUp->count(); ++i)
        if (pf::objectFromVariant<KRVPartItem>(
                m_partItemsPopUp->itemData(i, KRVItemPopUpButton::itemRole))
                .get() == item) {
            index = i;
            break;
        }
    // No entry chosen rather than the first: OK must not switch the part to another item.
    m_partItemsPopUp->setCurrentIndex(index);
}

std::shared_ptr<KRVPartItem> KRVPartEditPaletteController::selectedPartItem() const
{
    if (!m_partItemsPopUp || m_partItemsPopUp->currentIndex() < 0)
        return nullptr;
    return pf::objectFromVariant<KRVPartItem>(
        m_partItemsPopUp->currentData(KRVItemPopUpButton::itemRole));
}

void KRVPartEditPaletteController::setUpEditShape()
{
    if (editShape())
        setUpPartItemPopUpWithShape(*editShape());
}

void KRVPartEditPaletteController::releaseEditShape()
{
    if (m_partItemsPopUp)
        m_partItemsPopUp->clear();
}

void KRVPartEditPaletteController::applyEditPropertiesToShapes(const ShapeList& shapes)
{
    const std::shared_ptr<KRVPartItem> chosen = selectedPartItem();
    const QStringList keys = editKeys();
    for (const std::shared_ptr<KRVShape>& shape : shapes) {
        auto* part = dynamic_cast<KRVPart*>(shape.get());
        if (!part)
            continue;
        for (const QString& key : keys) {
            if (!isEnabledKey(key))
                continue;
            if (key != partItemKey)
                part->setValueForKey(editValue(key), key);
            else if (chosen)
                part->setPartItem(chosen);
        }
        part->makeRealBounds();
        part->didChangeBounds();
    }
}
