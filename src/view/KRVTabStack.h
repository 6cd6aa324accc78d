#pragma once

#include <QStackedWidget>

#include <memory>

class KRVTabViewItem;

// The document window's stack of section tabs: each tab's scroll view, of which only the
// selected tab's shows. The tab row (KRVSectionTabView) decides the order and the selection;
// the stack follows it. The tabs own their scroll views: a view taken out of the stack, or
// left in it when the stack goes, is handed back to its tab.
class KRVTabStack : public QStackedWidget {
    Q_OBJECT
public:
    explicit KRVTabStack(QWidget* parent = nullptr);
    ~KRVTabStack() override;

    // Builds the tab's views in the stack's area when it has none yet and puts them at the
    // position (at the end for a position outside the stack).
    void insertTabViewItem(KRVTabViewItem& item, long position);
    void removeTabViewItem(KRVTabViewItem& item);
    // Shows the tab's views; nothing for a tab the stack does not hold.
    void selectTabViewItem(KRVTabViewItem& item);
    // Hands every view back to its tab.
    void removeAllTabViewItems();
};
