#include "ui/controls/KRVItemPopUpButton.h"

#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLineWidthManager.h"

#include <QMenu>

namespace {

constexpr int itemPopUpEditTag = -3;

} // namespace

KRVItemPopUpButton::KRVItemPopUpButton(Kind kind, QWidget* parent) : QComboBox(parent), m_kind(kind)
{
    connect(this, &QComboBox::activated, this, &KRVItemPopUpButton::editChosen);
}

QString KRVItemPopUpButton::editCommandName() const
{
    switch (m_kind) {
    case Kind::LineWidth:
        return QStringLiteral("showLineWidthItemEditPalette");
    case Kind::Dash:
        return QStringLiteral("showDashItemEditPalette");
    case Kind::Hatch:
        return QStringLiteral("showHatchItemEditPalette");
    }
    return QString();
}

void KRVItemPopUpButton::setShowEditMenuItem(bool on)
{
    m_showEditMenuItem = on;
    rebuild();
}

void KRVItemPopUpButton::setShowByLayerMenuItem(bool on)
{
    m_showByLayerMenuItem = on;
    rebuild();
}

void KRVItemPopUpButton::setMenuFromDocument(const std::shared_ptr<KRVDocument>& document)
{
    if (!document)
        return;
    m_document = document;
    rebuild();
}

void KRVItemPopUpButton::rebuild()
{
    const auto document = m_document.lock();
    const auto general = document ? document->generalManager() : nullptr;
    std::unique_ptr<QMenu> menu;
    if (general) {
        switch (m_kind) {
        case Kind::LineWidth:
            if (const auto manager = general->lineWidthManager())
                menu = manager->itemsMenu();
            break;
        case Kind::Dash:
            if (const auto manager = general->dashManager())
                menu = manager->itemsMenu();
            break;
        case Kind::Hatch:
            if (const auto manager = general->hatchManager())
                menu = manager->itemsMenu();
            break;
        }
    }
    const QSignalBlocker blocker(this);
    clear();
    if (m_showByLayerMenuItem)
        addItem(QStringLiteral("byLayer"), -1);
    if (m_kind == Kind::Hatch && m_showEditMenuItem) {
        addItem(tr("None"), -1);
        insertSeparator(count());
    }
    if (menu) {
        for (const QAction* item : menu->actions())
            if (!item->isSeparator())
                addItem(item->icon(), item->text(),
                        item->data().isValid() ? item->data() : QVariant());
    }
    if (m_showEditMenuItem) {
        insertSeparator(count());
        addItem(tr("Edit"), itemPopUpEditTag);
    }
    m_lastIndex = currentIndex();
}

void KRVItemPopUpButton::editChosen(int index)
{
    if (itemData(index) != QVariant(itemPopUpEditTag)) {
        m_lastIndex = index;
        return;
    }
    KRVAppDelegate::sharedAppDelegate().changeCurrentCommandToCommandName(editCommandName());
    if (m_kind == Kind::Hatch)
        setCurrentIndex(m_lastIndex);
}
