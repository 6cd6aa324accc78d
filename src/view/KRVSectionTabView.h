#pragma once

#include <QCursor>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class KRVTabViewItem;

// The row of section tabs of a document window, in the order the user sees them. It holds
// the tabs the sections own; a tab names its own section, so two sections of one name keep
// two tabs apart.
//
// Moving a tab posts KRVReplaceTabViewItemNotification with the tab view as object; the
// document's section manager then puts its sections into the tabs' order.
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
    void removeAllTabViewItems() { m_items.clear(); }

    // KRVNotFound when the tab is not shown.
    long indexOfTabViewItem(const KRVTabViewItem* item) const;
    // The first tab whose label (its section's name) equals the string; KRVNotFound for none.
    long indexOfTabViewItemWithLabel(const QString& label) const;

    // The user's drag of a tab: the tab at `from` goes to `to`, then the reorder is posted.
    // Nothing for positions that hold no tab or a move to the same place.
    void moveTabViewItem(long from, long to);

    // The cursor of the current tool, which every tab's view shows; none until a tool gives one.
    const std::optional<QCursor>& documentCursor() const { return m_documentCursor; }
    void setDocumentCursor(const QCursor& cursor) { m_documentCursor = cursor; }

private:
    std::vector<std::shared_ptr<KRVTabViewItem>> m_items;
    std::optional<QCursor> m_documentCursor;
};

inline const QString KRVReplaceTabViewItemNotification = QStringLiteral("replaceTabViewItem");
