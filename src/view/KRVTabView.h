#pragma once

#include <QPointer>
#include <QWidget>

class KRVDrawWindowController;
class KRVSectionSegmentedControl;
class KRVSectionTabView;
class KRVSegmentedControl;
class KRVTabViewItem;
class QMenu;
class QToolButton;
class QVBoxLayout;

// The section tabs of a document window as the user sees them: the section menu, the tab bar
// with one segment per tab that fits the window's width, and the overflow button whose menu
// lists the tabs that do not fit; below them the page view, which shows the selected tab's
// scroll view.
//
// It shows the window controller's tab row (KRVSectionTabView) and follows its changes: a
// tab entering the row gets its views built in the page view, a new layout of the labels
// fills the bar and the overflow menu, another selection moves the bar's selection and the
// overflow menu's check mark. Clicks on the bar select tabs, double clicks open the section
// editor (the document values on the first segment), drops reorder the tabs; the window's
// width, on resizing and activation, sets the room for the labels.
class KRVTabView : public QWidget {
    Q_OBJECT
public:
    explicit KRVTabView(KRVDrawWindowController& window, QWidget* parent = nullptr);
    ~KRVTabView() override;

    KRVSectionTabView& tabs() const;
    KRVSegmentedControl& segmentedControl() const { return *m_bar; }
    KRVSectionSegmentedControl& sectionSegmentedControl() const { return *m_sectionControl; }
    // The overflow button; hidden while every tab has a segment.
    QToolButton& segmentPopUp() const { return *m_segmentPopUp; }
    // The overflow menu; none while every tab has a segment.
    QMenu* segmentPopUpMenu() const;

    // Where the tabs' scroll views are shown: the window's page stack. The tab view builds the
    // views of each tab in it (KRVTabViewItem::setUpViewWithTabView), the pointer entering and
    // leaving it tells the application, which turns mouse moves on for tools that snap.
    QWidget* pageView() const { return m_pageView; }
    void setPageView(QWidget* pageView);

    // The bar from the row's labels, then the overflow menu and the selection.
    void changeSegmentMenu();
    void fitSelectedSegment();
    // Checks the overflow menu's item of the tab index, unchecks the others (-1: all).
    void setStateToSegmentMenuAtIndex(long index);
    // A menu of the tabs from the index on, each item tagged with its tab index.
    QMenu* segmentMenuFrom(long firstIndex);
    // Selects the tab at the index.
    void actionSegmented(long index);

signals:
    // A tool is to be made current by name (the application's tool switch is connected).
    void commandRequested(const QString& commandName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void tabViewItemInserted(KRVTabViewItem* item);
    void segmentDoubleClicked(long index);
    void takeWindowWidth();

    KRVDrawWindowController& m_window;
    KRVSegmentedControl* m_bar = nullptr;
    KRVSectionSegmentedControl* m_sectionControl = nullptr;
    QToolButton* m_segmentPopUp = nullptr;
    QMenu* m_segmentMenu = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QPointer<QWidget> m_pageView;
    QPointer<QWidget> m_watchedWindow;
};
