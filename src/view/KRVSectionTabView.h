#pragma once

#include <QCursor>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class KRVDrawWindowController;
class KRVTabViewItem;

// The row of section tabs of a document window, in the order the user sees them. It holds
// the tabs the sections own; a tab names its own section, so two sections of one name keep
// two tabs apart.
//
// Moving a tab posts KRVReplaceTabViewItemNotification with the tab view as object; the
// document's section manager then puts its sections into the tabs' order.
//
// The tab bar shows the labels of the tabs from the first on, as many as fit in the window's
// width; the rest are reached through an overflow menu. Adding, inserting and removing tabs
// and a new window width lay the bar out again (fitSegments).
class KRVSectionTabView {
public:
    KRVSectionTabView();
    ~KRVSectionTabView();
    KRVSectionTabView(const KRVSectionTabView&) = delete;
    KRVSectionTabView& operator=(const KRVSectionTabView&) = delete;

    const std::vector<std::shared_ptr<KRVTabViewItem>>& tabViewItems() const { return m_items; }
    long numberOfTabViewItems() const { return long(m_items.size()); }

    // Nothing for a missing tab, a tab already shown or a position outside 0 to the count.
    void insertTabViewItem(const std::shared_ptr<KRVTabViewItem>& item, long position);
    void addTabViewItem(const std::shared_ptr<KRVTabViewItem>& item);
    void removeTabViewItem(const KRVTabViewItem* item);
    // Also forgets the selected tab.
    void removeAllTabViewItems();

    // The tab shown in the window; none before one is selected and after the tabs are removed.
    std::shared_ptr<KRVTabViewItem> selectedTabViewItem() const { return m_selectedItem.lock(); }
    // Nothing for a tab that is not in the row.
    void selectTabViewItem(const std::shared_ptr<KRVTabViewItem>& item);
    // Nothing for a position that holds no tab.
    void selectTabViewItemAtIndex(long index);
    // Whatever the row holds: the window controller's current tab.
    void setSelectedTabViewItem(const std::shared_ptr<KRVTabViewItem>& item);

    // KRVNotFound when the tab is not shown.
    long indexOfTabViewItem(const KRVTabViewItem* item) const;
    // The first tab whose label (its section's name) equals the string; KRVNotFound for none.
    long indexOfTabViewItemWithLabel(const QString& label) const;

    // The user's drag of a tab: the tab at `from` goes to `to`, then the reorder is posted.
    // Nothing for positions that hold no tab or a move to the same place.
    void moveTabViewItem(long from, long to);

    // The width of the window the tabs are shown in; none while they are in no window.
    std::optional<double> windowWidth() const { return m_windowWidth; }
    void setWindowWidth(std::optional<double> width);

    // The labels the tab bar shows, those of the first tabs that fit.
    const QStringList& segmentLabels() const { return m_segmentLabels; }
    // Every tab has a segment: no overflow menu is needed.
    bool segmentsDisplayFull() const { return m_segmentLabels.size() >= long(m_items.size()); }
    // Takes the tabs in order while the sum of their labels' widths stays within segmentSpace.
    void fitSegments();
    // Room for segments: 185 points without a window or in one narrower than 300 points,
    // otherwise the window's width less 115 points for the controls beside the bar.
    double segmentSpace() const;
    // The room a label takes in the bar: its width in the bar's font (Osaka, 10 points),
    // rounded down in single precision, plus 21.5 points of segment margins.
    static double widthForString(const QString& label);

    // The window controller the row belongs to, told of every tab added, removed and
    // selected so that its window shows the selected tab's views; none for a row on its own.
    KRVDrawWindowController* windowController() const { return m_windowController; }
    void setWindowController(KRVDrawWindowController* controller)
    {
        m_windowController = controller;
    }

    // The cursor of the current tool, which every tab's view shows; none until a tool gives one.
    const std::optional<QCursor>& documentCursor() const { return m_documentCursor; }
    void setDocumentCursor(const QCursor& cursor) { m_documentCursor = cursor; }

private:
    std::vector<std::shared_ptr<KRVTabViewItem>> m_items;
    std::weak_ptr<KRVTabViewItem> m_selectedItem;
    std::optional<double> m_windowWidth;
    QStringList m_segmentLabels;
    std::optional<QCursor> m_documentCursor;
    KRVDrawWindowController* m_windowController = nullptr;
};

inline const QString KRVReplaceTabViewItemNotification = QStringLiteral("replaceTabViewItem");
