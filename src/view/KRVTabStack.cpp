/*
 * Keeps the pages of a stacked widget in step with the tabs put in, taken out and selected,
 * without taking over the life of any page.
 */
#include "view/KRVTabStack.h"

#include "view/KRVScrollView.h"
#include "view/KRVTabViewItem.h"

KRVTabStack::KRVTabStack(QWidget* parent) : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("KRVTabView"));
}

KRVTabStack::~KRVTabStack()
{
    // This must happen before the base class is destroyed, since that deletes the widgets still
    // parented here.
    removeAllTabViewItems();
}

void KRVTabStack::insertTabViewItem(KRVTabViewItem& item, long position)
{
    item.setUpViewWithTabView(this);
    KRVScrollView* scroll = item.scrollView();
    if (!scroll)
        return;
    if (indexOf(scroll) >= 0)
        removeWidget(scroll);
    const int at = position < 0 || position > count() ? count() : int(position);
    insertWidget(at, scroll);
}

void KRVTabStack::removeTabViewItem(KRVTabViewItem& item)
{
    KRVScrollView* scroll = item.scrollView();
    if (!scroll || indexOf(scroll) < 0)
        return;
    removeWidget(scroll);
    // removeWidget leaves the view a child of the stack, which would delete it along with itself.
    scroll->setParent(nullptr);
}

void KRVTabStack::selectTabViewItem(KRVTabViewItem& item)
{
    KRVScrollView* scroll = item.scrollView();
    if (scroll && indexOf(scroll) >= 0)
        setCurrentWidget(scroll);
}

void KRVTabStack::removeAllTabViewItems()
{
    while (count() > 0) {
        QWidget* page = widget(0);
        removeWidget(page);
        page->setParent(nullptr);
    }
}
