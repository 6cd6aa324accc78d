#pragma once

#include <QCursor>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class KRVDocument;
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
// and a new window width lay the bar out again (fitSegments). The widgets that show the row
// (KRVTabView) follow it through its signals.
class KRVSectionTabView : public QObject {
    Q_OBJECT
public:
    // The window whose tabs these are: it is told when a tab is selected; none for a row of
    // no window.
    explicit KRVSectionTabView(KRVDrawWindowController* window = nullptr);
    ~KRVSectionTabView() override;
    KRVSectionTabView(const KRVSectionTabView&) = delete;
    KRVSectionTabView& operator=(const KRVSectionTabView&) = delete;

    const std::vector<std::shared_ptr<KRVTabViewItem>>& tabViewItems() const { return m_items; }
    long numberOfTabViewItems() const { return long(m_items.size()); }
    // The tab at the position; none outside the row.
    std::shared_ptr<KRVTabViewItem> tabViewItemAtIndex(long index) const;

    // Nothing for a missing tab, a tab already shown or a position outside 0 to the count.
    void insertTabViewItem(const std::shared_ptr<KRVTabViewItem>& item, long position);
    void addTabViewItem(const std::shared_ptr<KRVTabViewItem>& item);
    void removeTabViewItem(const KRVTabViewItem* item);
    // Also forgets the selected tab.
    void removeAllTabViewItems();

    // The tab shown in the window; none before one is selected and after the tabs are removed.
    std::shared_ptr<KRVTabViewItem> selectedTabViewItem() const { return m_selectedItem.lock(); }
    // Nothing for a tab that is not in the row. The layout sheet's tab turns the window's
    // antialias and real-line-width switches off and posts KRVShowLayoutViewNotification
    // first; any other tab turns them on. Then the tab is selected, the window posts
    // "currentViewDidChange", and the bar's selection follows.
    void selectTabViewItem(const std::shared_ptr<KRVTabViewItem>& item);
    // Nothing for a position that holds no tab.
    void selectTabViewItemAtIndex(long index);
    // Whatever the row holds: the window controller's current tab.
    void setSelectedTabViewItem(const std::shared_ptr<KRVTabViewItem>& item);

    // KRVNotFound when the tab is not shown.
    long indexOfTabViewItem(const KRVTabViewItem* item) const;
    // The first tab whose label (its section's name) equals the string; KRVNotFound for none.
    long indexOfTabViewItemWithLabel(const QString& label) const;

    // The tab at `from` goes to `to` (its index afterwards), then the reorder is posted.
    // Nothing for positions that hold no tab or a move to the same place.
    void moveTabViewItem(long from, long to);
    // The user's drop of the tab at `from` on the boundary before segment `to` (the count for
    // the end): the tab lands at `to`, or `to` − 1 when it came from before it, and is
    // selected; the document is marked as changed and the reorder posted. Nothing for
    // positions outside the row or a drop that moves nothing.
    void replaceTabViewItemFrom(long from, long to);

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
    // The bar's segment of the selected tab; -1 when the tab has none (it is in the overflow
    // menu) or none is selected.
    long selectedSegment() const;

    // The window controller the row belongs to, told of every tab added, removed and
    // selected so that its window shows the selected tab's views; none for a row on its own.
    KRVDrawWindowController* windowController() const { return m_window; }
    void setWindowController(KRVDrawWindowController* controller) { m_window = controller; }

    // The cursor of the current tool, which every tab's view shows; none until a tool gives one.
    const std::optional<QCursor>& documentCursor() const { return m_documentCursor; }
    void setDocumentCursor(const QCursor& cursor) { m_documentCursor = cursor; }

    // The document whose sections the tabs show; none while the row holds no section of one.
    std::shared_ptr<KRVDocument> document() const;

signals:
    // A tab entered the row at the index, or left it: its views come and go with it.
    void tabViewItemInserted(KRVTabViewItem* item, long index);
    void tabViewItemRemoved(KRVTabViewItem* item);
    // The labels of the bar were laid out again.
    void segmentsDidChange();
    // Another tab (or none) is the selected one.
    void selectionDidChange();

private:
    void postShowLayoutViewNotification();

    KRVDrawWindowController* m_window = nullptr;
    std::vector<std::shared_ptr<KRVTabViewItem>> m_items;
    std::weak_ptr<KRVTabViewItem> m_selectedItem;
    std::optional<double> m_windowWidth;
    QStringList m_segmentLabels;
    std::optional<QCursor> m_documentCursor;
};

inline const QString KRVReplaceTabViewItemNotification = QStringLiteral("replaceTabViewItem");
