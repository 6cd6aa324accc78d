/*
 * Turns the choices of a drop-down menu into command names sent out through commandRequested,
 * leaving the work to whoever is connected to that signal; the tab row is only read, at the moment
 * of an edit, to pick between two names.
 */
#include "view/KRVSectionSegmentedControl.h"

#include "platform/StringTable.h"
#include "view/KRVLayoutTabViewItem.h"
#include "view/KRVSectionTabView.h"

#include <QMenu>

#include <typeinfo>

namespace {

QString menuName(const QString& key)
{
    return pf::StringTable::localizedString(key, QStringLiteral("LocalizableMenuName"));
}

} // namespace

// The tab row is kept by reference, so it must outlive this button.
KRVSectionSegmentedControl::KRVSectionSegmentedControl(const KRVSectionTabView& tabs,
                                                       QWidget* parent)
    : QToolButton(parent), m_tabs(tabs)
{
    setText(menuName(QStringLiteral("section")));
    setPopupMode(QToolButton::InstantPopup);
    // The button is the menu's parent and so frees it; setMenu alone would not take ownership.
    m_menu = new QMenu(QStringLiteral("sectionItemMenu"), this);
    connect(m_menu->addAction(menuName(QStringLiteral("addNewSection"))), &QAction::triggered, this,
            &KRVSectionSegmentedControl::addNewSection);
    connect(m_menu->addAction(menuName(QStringLiteral("deleteSection"))), &QAction::triggered, this,
            &KRVSectionSegmentedControl::deleteSection);
    connect(m_menu->addAction(menuName(QStringLiteral("editSection"))), &QAction::triggered, this,
            &KRVSectionSegmentedControl::editSection);
    setMenu(m_menu);
}

void KRVSectionSegmentedControl::addNewSection()
{
    emit commandRequested(QStringLiteral("createSectionItem"));
}

void KRVSectionSegmentedControl::deleteSection()
{
    emit commandRequested(QStringLiteral("removeSectionItem"));
}

void KRVSectionSegmentedControl::editSection()
{
    const std::shared_ptr<KRVTabViewItem> current = m_tabs.selectedTabViewItem();
    // The type must match exactly, so a subclass of the layout tab, like no selection at all,
    // leads to the section palette.
    const bool layout = current && typeid(*current) == typeid(KRVLayoutTabViewItem);
    emit commandRequested(layout ? QStringLiteral("showDocumentValueEditPalette")
                                 : QStringLiteral("showSectionItemEditPalette"));
}
