/*
 * Ties one document window to its document, its section tabs and its toolbar. The tab view holds
 * the sections from the start, while the window is built on the first request; tabs added earlier
 * are put into the window's stack then, and later changes arrive through the tabViewDid methods.
 * The display settings live here: a setter stores the value and then has the toolbar read it back,
 * and five values in a fixed order save and restore the state. KRVDrawWindow passes on activation,
 * resizing and closing, and activation also decides which controller the shared panels serve.
 */
#include "view/KRVDrawWindowController.h"

#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTolerances.h"
#include "platform/ModalLoop.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyListValues.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVLayerItem.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"
#include "view/KRVDocumentToolbar.h"
#include "view/KRVDrawWindow.h"
#include "view/KRVLayoutTabViewItem.h"
#include "view/KRVRenderingView.h"
#include "view/KRVScrollView.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabStack.h"
#include "view/KRVTabView.h"
#include "view/KRVTabViewItem.h"

#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "commands/core/KRVMainWindowPanels.h"
#include "geometry/KRVTolerances.h"
#include "platform/Alert.h"
#include "platform/PageLayoutDialog.h"
#include "platform/PropertyListValues.h"
#include "platform/ToolWindows.h"
#include "platform/UndoManager.h"
#include "resources/KRVArchiveValues.h"
#include <QGuiApplication>

#include <QLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QWidget>

#include <algorithm>

namespace {

// The controller whose window last became main. It stays set when that window loses the focus and
// becomes null when that controller is destroyed.
KRVDrawWindowController* mainController = nullptr;

// These keys name the entries of a saved state. A key that is not found is passed over on reading,
// so a renamed one would silently lose its setting.
const QString windowStateTabKey = QStringLiteral("WiC_ci");
const QString windowStateColorKey = QStringLiteral("WiC_cci");
const QString windowStateSnapKey = QStringLiteral("WiC_ss");
const QString windowStateLineWidthKey = QStringLiteral("WiC_ia");
const QString windowStateAntialiasKey = QStringLiteral("WiC_sa");

// The cast gives null for a null view as well as for a view that is no widget, so results need a
// test before use.
QWidget* widgetOfView(KRVDrawingView* view)
{
    return dynamic_cast<QWidget*>(view);
}

// Shapes of a layer that was just locked leave the view's selection: no tool, key or palette
// that works on the selection changes them any more.
void dropShapesOfLockedLayer(KRVSelectManager& selection, pf::ObjectId layer)
{
    // The selection may have no list at all, which the loop below could not dereference.
    if (!selection.selectedShapes())
        return;
    // Collected first and removed together at the end, because removing inside the loop would
    // change the list being walked. A shape counts only if its layer still exists, is the one
    // named, and is not editable now; a change to an editable layer therefore collects nothing.
    KRVSelectManager::ShapeList locked;
    for (const std::shared_ptr<KRVShape>& shape : *selection.selectedShapes())
        if (const std::shared_ptr<KRVLayerItem> item = shape->layerItem();
            item && pf::ObjectId(item) == layer && !item->isEditable())
            locked.push_back(shape);
    // With nothing to drop, the refresh bounds stay as they were.
    if (locked.empty())
        return;
    // Their handles go from the screen with them.
    selection.setRefreshBounds(
        KRVUnionOfDisplayRects(selection.refreshBounds(), selection.boundsFromArray(locked)));
    selection.removeSelectedShapes(locked);
}

} // namespace

// Sets only the link back from the tab view; no window exists yet. Until one does, inserted tabs
// are merely kept by the tab view.
KRVDrawWindowController::KRVDrawWindowController()
{
    m_sectionTabView.setWindowController(this);
}

// The links that lead back to this controller are cut before the window is taken down, so that
// nothing calls into it halfway through.
KRVDrawWindowController::~KRVDrawWindowController()
{
    m_sectionTabView.setWindowController(nullptr);
    // Only the main controller resets the pointer and the panels. Another controller going away
    // must not detach the panels from the window they serve.
    if (mainController == this) {
        mainController = nullptr;
        KRVPanelsMainDocumentWindowDidResign();
    }
    if (m_window) {
        // The window's event handlers test this link. Hiding the window can change its activation,
        // and events may still come until the deferred deletion; with the link cleared they end in
        // the window.
        m_window->forgetWindowController();
        // The tabs keep their views for a window of a later controller.
        m_window->tabStack()->removeAllTabViewItems();
        m_window->hide();
        // The tab bar and the toolbar refer to this controller: they go with it, not with
        // the window later.
        delete m_tabBar.data();
        delete m_toolbar.data();
        // The close that led here may still run inside the window's own event handler.
        m_window->deleteLater();
    }
}

// Builds the window on the first call and returns the same one afterwards. The member is set
// before windowDidLoad, which needs it, and a call of this method during loading then finds the
// window instead of building a second.
KRVDrawWindow* KRVDrawWindowController::window()
{
    if (!m_window) {
        m_window = new KRVDrawWindow(this);
        windowDidLoad();
        // Comes after loading, so the title shows the document's name and change mark as the
        // set-up left them.
        synchronizeWindowTitleWithDocumentName();
    }
    return m_window;
}

void KRVDrawWindowController::showWindow()
{
    KRVDrawWindow* shown = window();
    shown->show();
    shown->raise();
    // Activation comes back through KRVDrawWindow::changeEvent, which calls windowDidBecomeKey and
    // then windowDidBecomeMain.
    shown->activateWindow();
    // The window in front: the panels shown from now on stay above it.
    pf::setToolWindowOwner(shown);
}

// Unlike window(), this does not build the window: the result is null until it exists. commandBox
// and commandBoxContainer work the same way.
KRVTabStack* KRVDrawWindowController::tabStack() const
{
    return m_window ? m_window->tabStack() : nullptr;
}

KRVCommandBox* KRVDrawWindowController::commandBox() const
{
    return m_window ? m_window->commandBox() : nullptr;
}

QWidget* KRVDrawWindowController::commandBoxContainer() const
{
    return m_window ? m_window->commandBoxContainer() : nullptr;
}

// Runs from window() once the window object exists. The order matters: the bars come first, then
// the layout, then the tabs that need its size, and last the document, which finds a complete
// window.
void KRVDrawWindowController::windowDidLoad()
{
    pf::NotificationCenter& center = pf::NotificationCenter::defaultCenter();
    const auto refresh = [this](const pf::Notification&) { refreshCurrentGraphicView(); };
    m_observers.push_back(center.observe(QStringLiteral("requestRefreshView"), {}, refresh));
    m_observers.push_back(center.observe(KRVPrintInfoDidChangeNotification, {}, refresh));
    // Goes through the tabs of the window, not just the current one, since a hidden tab keeps a
    // selection of its own that could still hold shapes of the layer.
    m_observers.push_back(center.observe(
        KRVLayerItemValueDidChangeNotification, {}, [this](const pf::Notification& notification) {
            for (const std::shared_ptr<KRVTabViewItem>& item : m_sectionTabView.tabViewItems())
                if (KRVDrawingView* view = item->graphicView())
                    if (KRVSelectManager* selection = view->selectManager())
                        dropShapesOfLockedLayer(*selection, notification.object);
        }));
    // Undo and redo can change what lies under the pointer without any mouse movement, so the
    // current view is told that its cursor areas changed.
    const auto cursorRects = [this](const pf::Notification&) {
        if (KRVDrawingView* view = currentView())
            view->didChangeCursorRects();
    };
    m_observers.push_back(
        center.observe(pf::UndoManagerDidUndoChangeNotification, {}, cursorRects));
    m_observers.push_back(
        center.observe(pf::UndoManagerDidRedoChangeNotification, {}, cursorRects));

    // The tab bar over the stack and the toolbar over both; each follows this controller.
    m_tabBar = new KRVTabView(*this, m_window);
    m_window->addTabBarWidget(m_tabBar);
    // m_toolbar is not assigned here; setDocumentToolbar fills it.
    auto* toolbar = new KRVDocumentToolbar(*this, m_window);
    m_window->setDocumentToolBar(toolbar);
    // The handlers use this controller, and the destructor deletes the toolbar, so no signal of it
    // can arrive after the controller is gone.
    QObject::connect(toolbar, &KRVDocumentToolbar::printDocumentRequested, m_window,
                     [this] { printDocument(); });
    QObject::connect(toolbar, &KRVDocumentToolbar::runPageLayoutRequested, m_window,
                     [this] { runPageLayout(); });

    // Laid out now, though not shown yet, so that the tabs' views fit their rects into the
    // stack's real size.
    m_window->layout()->setGeometry(m_window->rect());
    // The window's layout gives the central widget its size; this second pass shares that size out
    // among the tab row, the stack and the command box.
    if (QWidget* content = m_window->centralWidget())
        content->layout()->setGeometry(content->rect());
    // Tabs added before the window was built.
    long position = 0;
    // Positions count up from 0, so three waiting tabs go in at 0, 1 and 2 and the stack keeps the
    // tab view's order.
    for (const std::shared_ptr<KRVTabViewItem>& item : m_sectionTabView.tabViewItems()) {
        m_window->tabStack()->insertTabViewItem(*item, position++);
        applyRulers(*item);
    }
    // The stack has its own current tab, which has to be matched to the one the tab view already
    // holds.
    if (const std::shared_ptr<KRVTabViewItem> selected = currentTabViewItem())
        m_window->tabStack()->selectTabViewItem(*selected);
    // Qt holds back the resize event of a hidden window until it is shown, so the width is
    // reported by hand here.
    windowDidResize(m_window->width());

    // The document reads its file or the template once per window: a second set-up would
    // read the template over the opened file.
    const std::shared_ptr<KRVDocument> owner = document();
    if (owner && !m_didLoadNib) {
        // Set before the document is called and kept even if reading fails, so the set-up is not
        // repeated.
        m_didLoadNib = true;
        // A reason given by the document is kept; the general text fills in only when reading
        // failed without one.
        if (!owner->windowControllerDidLoadNib(*this, m_loadError) && m_loadError.isEmpty())
            m_loadError = QStringLiteral("The drawing cannot be read.");
    }
}

// Null when no tab is selected, so callers test the result.
KRVDrawingView* KRVDrawWindowController::currentView() const
{
    const std::shared_ptr<KRVTabViewItem> item = currentTabViewItem();
    return item ? item->graphicView() : nullptr;
}

void KRVDrawWindowController::printDocument()
{
    QString error;
    // A failure with an empty error means the user cancelled the dialog, which calls for no alert.
    if (printDocument(true, error) || error.isEmpty())
        return;
    pf::Alert alert;
    alert.messageText = QStringLiteral("The document cannot be printed.");
    alert.informativeText = error;
    alert.buttons = {QStringLiteral("OK")};
    alert.runModal();
}

bool KRVDrawWindowController::printDocument(bool showDialog, QString& error)
{
    const std::shared_ptr<KRVDocument> owner = document();
    // Without a document, default settings are passed on, and the overload below reports that
    // there is nothing to print.
    return printDocument(owner ? owner->printInfo() : pf::PrintInfo(), showDialog, error);
}

// Returns false in two ways: with a text in error when something failed, and with error empty when
// the user cancelled. Callers tell the two apart by the text, so it is cleared first.
bool KRVDrawWindowController::printDocument(const pf::PrintInfo& settings, bool showDialog,
                                            QString& error)
{
    error.clear();
    const std::shared_ptr<KRVDocument> owner = document();
    if (!owner) {
        error = QStringLiteral("The window shows no document.");
        return false;
    }
    const QSizeF paper = settings.paperSize();
    // Printing uses a temporary view of one paper's size, separate from the views in the tabs, so
    // the job leaves their scroll position and selection alone.
    KRVRenderingView view({{0, 0}, {paper.width(), paper.height()}}, owner);
    view.setPrintInfo(settings);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(owner->displayName());
    // The dialog shows the paper the pages are printed on. The paper is chosen in Page Setup:
    // the form cuts the drawing into pages of that paper, so the dialog offers no other.
    const QPageLayout layout = settings.pageLayout();
    if (layout.isValid())
        printer.setPageLayout(layout);
    // With the dialog the user sets up the printer; without it the print settings do, and they
    // supply the error text if that fails.
    if (showDialog) {
        QPrintDialog dialog(&printer, m_window);
        dialog.setOption(QAbstractPrintDialog::PrintShowPageSize, false);
        long first = 1, count = 0;
        view.knowsPageRange(first, count);
        // The last page is first + count - 1: a first page of 1 and a count of 3 give the limits 1
        // to 3. A count of 0 would give 1 to 0, so no limits are set then.
        if (count > 0)
            dialog.setMinMax(int(first), int(first + count - 1));
        if (pf::execModal(dialog) != QDialog::Accepted)
            return false;
    } else if (!settings.setUpPrinterForJob(printer, error)) {
        return false;
    }
    return view.printWithPrinter(printer, error);
}

// Keeps at most one page dialog open per window; a second request brings the open one to the
// front.
void KRVDrawWindowController::runPageLayout()
{
    if (m_pageLayout) {
        m_pageLayout->raise();
        m_pageLayout->activateWindow();
        return;
    }
    const std::shared_ptr<KRVDocument> owner = document();
    if (!owner)
        return;
    m_pageLayout = new pf::PageLayoutDialog(owner->printInfo(), m_window);
    // Closing the dialog deletes it, which empties m_pageLayout and lets the next request build a
    // new one with the document's current settings.
    m_pageLayout->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog outlives this call. A weak reference lets the document go meanwhile, and
    // accepting the dialog then does nothing.
    const std::weak_ptr<KRVDocument> weakOwner = owner;
    QObject::connect(m_pageLayout, &QDialog::accepted, m_pageLayout,
                     [weakOwner, dialog = m_pageLayout.data()] {
                         const std::shared_ptr<KRVDocument> edited = weakOwner.lock();
                         // Accepting without an edit leaves the document untouched, because equal
                         // settings are not passed on.
                         if (edited && !(dialog->printInfo() == edited->printInfo()))
                             edited->shouldChangePrintInfo(dialog->printInfo());
                     });
    // Returns at once rather than waiting; the result arrives through the accepted signal.
    m_pageLayout->open();
}

pf::PageLayoutDialog* KRVDrawWindowController::pageLayoutDialog() const
{
    return m_pageLayout;
}

// One flag serves the whole window. Existing tabs are updated here, and tabs inserted later take
// the flag through applyRulers.
void KRVDrawWindowController::showOrHideRulers()
{
    m_showsRulers = !m_showsRulers;
    for (const std::shared_ptr<KRVTabViewItem>& item : m_sectionTabView.tabViewItems())
        applyRulers(*item);
}

void KRVDrawWindowController::showAttachArrows()
{
    KRVAppDelegate::sharedAppDelegate().changeCurrentCommandToCommandName(
        QStringLiteral("showAttachArrowPalette"));
}

void KRVDrawWindowController::applyRulers(const KRVTabViewItem& item) const
{
    if (KRVScrollView* scroll = item.scrollView())
        scroll->setShowsRulers(m_showsRulers);
}

// While hidden, the box keeps its height through the size policy set in KRVDrawWindow, so the
// sheet above does not change size.
void KRVDrawWindowController::hideCommandView(bool hide)
{
    if (QWidget* box = commandBoxContainer())
        box->setVisible(!hide);
}

// Goes through window(), so a message builds the window if need be. Clearing or reading the
// message does not.
void KRVDrawWindowController::showStatusMessage(const QString& message)
{
    window()->statusBar()->showMessage(message);
}

void KRVDrawWindowController::clearStatusMessage()
{
    if (m_window)
        m_window->statusBar()->clearMessage();
}

QString KRVDrawWindowController::statusMessage() const
{
    return m_window ? m_window->statusBar()->currentMessage() : QString();
}

// The order is tab, stroke colour, snap mask, real line width, antialiasing. Both the dictionary
// form and the reading of a list pick values by these positions, so a change of order has to be
// made in all three places.
QVariantList KRVDrawWindowController::arrayOfArchiveDrawWindowController() const
{
    const std::shared_ptr<KRVTabViewItem> item = currentTabViewItem();
    const long index = item ? m_sectionTabView.indexOfTabViewItem(item.get()) : KRVNotFound;
    // With no tab selected, 0 is stored in place of the not-found value.
    return {QVariant(qint64(index == KRVNotFound ? 0 : index)),
            QVariant(qint64(m_currentStrokeColorIndex)), QVariant(qint64(m_selectedSnapMask)),
            QVariant(m_isActualLineWidth), QVariant(m_shouldAntialias)};
}

void KRVDrawWindowController::applyTabIndex(const QVariant& value)
{
    if (KRVArchiveIsInteger(value)) {
        const qint64 index = KRVArchiveIntegerValue(value);
        // With three tabs, 0 to 2 are accepted, while -1 or 3 leads to the first section. The test
        // is done in 64 bits, before the index is narrowed to long.
        if (index >= 0 && index < m_sectionTabView.numberOfTabViewItems()) {
            m_sectionTabView.selectTabViewItemAtIndex(long(index));
            return;
        }
    }
    showFirstSection();
}

// Picks the first tab that is not a layout tab: for a layout followed by two sheets, that is index
// 1. If only layouts exist, index 0 is used.
void KRVDrawWindowController::showFirstSection()
{
    const std::vector<std::shared_ptr<KRVTabViewItem>>& tabs = m_sectionTabView.tabViewItems();
    const auto sheet = std::find_if(tabs.begin(), tabs.end(), [](const auto& tab) {
        return !dynamic_cast<const KRVLayoutTabViewItem*>(tab.get());
    });
    if (sheet != tabs.end())
        m_sectionTabView.selectTabViewItem(*sheet);
    else
        m_sectionTabView.selectTabViewItemAtIndex(0);
}

void KRVDrawWindowController::applyStrokeColorIndex(const QVariant& value)
{
    if (!KRVArchiveIsInteger(value))
        return;
    const qint64 mode = KRVArchiveIntegerValue(value);
    // A mode outside the range leaves the current one. The plain setter is used instead of
    // selectedStrokeColor, so restoring a state does not mark the document as changed.
    if (mode >= 0 && mode <= qint64(BlackAndWhiteStrokeColor))
        setCurrentStrokeColorIndex(static_cast<unsigned long>(mode));
}

void KRVDrawWindowController::applySnapMask(const QVariant& value)
{
    if (!KRVArchiveIsInteger(value))
        return;
    const qint64 mask = KRVArchiveIntegerValue(value);
    // 0 is a valid mask with no snap bit set; a negative number is ignored. Bits outside
    // snapMatrixMask are cut off, so they cannot enter the setting from a saved state.
    if (mask >= 0)
        setSelectedSnapMask(static_cast<quint64>(mask) & snapMatrixMask);
}

// The flag chooses the setting: true for antialiasing, false for real line width. A value of
// another type changes neither.
void KRVDrawWindowController::applySwitch(const QVariant& value, bool antialias)
{
    if (!KRVArchiveIsInteger(value))
        return;
    const bool on = KRVArchiveBoolValue(value);
    if (antialias)
        setShouldAntialias(on);
    else
        setIsActualLineWidth(on);
}

void KRVDrawWindowController::setUpDrawWindowControllerWithArray(const QVariant& state)
{
    // State that is no array is treated as an empty list, and positions past its end yield empty
    // values. A list of two elements thus hands empty values to the last three steps.
    const QVariantList elements = KRVArchiveIsArray(state) ? pf::plistArray(state) : QVariantList();
    const auto element = [&elements](qsizetype i) {
        return i < elements.size() ? elements[i] : QVariant();
    };
    // The tab is selected first, so a redraw caused by a new colour mode goes to the restored tab.
    applyTabIndex(element(0));
    applyStrokeColorIndex(element(1));
    applySnapMask(element(2));
    applySwitch(element(3), false);
    applySwitch(element(4), true);
}

// Built from the list form, so both forms hold the same values, including 0 for a missing tab.
QVariantMap KRVDrawWindowController::dictionaryOfArchiveDrawWindowController() const
{
    const QVariantList values = arrayOfArchiveDrawWindowController();
    return {{windowStateTabKey, values[0]},
            {windowStateColorKey, values[1]},
            {windowStateSnapKey, values[2]},
            {windowStateLineWidthKey, values[3]},
            {windowStateAntialiasKey, values[4]}};
}

// An absent key leaves its setting alone. That differs from the list form, where a missing tab
// index selects the first section.
void KRVDrawWindowController::setUpDrawWindowControllerWithDictionary(const QVariantMap& state)
{
    if (state.contains(windowStateTabKey))
        applyTabIndex(state.value(windowStateTabKey));
    if (state.contains(windowStateColorKey))
        applyStrokeColorIndex(state.value(windowStateColorKey));
    if (state.contains(windowStateSnapKey))
        applySnapMask(state.value(windowStateSnapKey));
    if (state.contains(windowStateLineWidthKey))
        applySwitch(state.value(windowStateLineWidthKey), false);
    if (state.contains(windowStateAntialiasKey))
        applySwitch(state.value(windowStateAntialiasKey), true);
}

void KRVDrawWindowController::tabViewDidInsertTabViewItem(
    const std::shared_ptr<KRVTabViewItem>& item, long position)
{
    // Before the window exists there is no stack to update; windowDidLoad inserts the waiting tabs
    // later.
    if (m_window && item) {
        m_window->tabStack()->insertTabViewItem(*item, position);
        applyRulers(*item);
    }
}

void KRVDrawWindowController::tabViewDidRemoveTabViewItem(
    const std::shared_ptr<KRVTabViewItem>& item)
{
    if (m_window && item)
        m_window->tabStack()->removeTabViewItem(*item);
}

void KRVDrawWindowController::tabViewDidSelectTabViewItem(
    const std::shared_ptr<KRVTabViewItem>& item)
{
    if (m_window && item)
        m_window->tabStack()->selectTabViewItem(*item);
    // Posted outside the condition, so observers hear of the change even without a window or a
    // selected tab.
    postCurrentViewDidChange();
}

void KRVDrawWindowController::windowDidBecomeKey()
{
    KRVAppDelegate::sharedAppDelegate().mouseEnteredFromTabView(&m_sectionTabView);
    // Puts the keyboard focus on the drawing, so key presses reach it as soon as the window is
    // active.
    if (QWidget* view = widgetOfView(currentView()))
        view->setFocus();
    setIsToolbuttonEnabled(true);
}

void KRVDrawWindowController::windowDidBecomeMain()
{
    setIsToolbuttonEnabled(true);
    // Returning to the same window, for example from a panel, needs no new hand-over of the
    // panels.
    if (mainController == this)
        return;
    // Set before the others are told, so a call of mainDocumentWindowController() from there
    // already gives this controller.
    mainController = this;
    pf::setToolWindowOwner(m_window);
    const std::shared_ptr<KRVDocument> owner = document();
    KRVDocumentController::sharedDocumentController().setCurrentDocument(owner);
    KRVPanelsMainDocumentWindowDidChange(owner, commandBoxContainer(), widgetOfView(currentView()));
}

// Only the tool buttons are switched off. The main controller stays, so a panel that takes the
// focus keeps working for this document.
void KRVDrawWindowController::windowDidResignKey()
{
    setIsToolbuttonEnabled(false);
}

void KRVDrawWindowController::windowDidResize(int width)
{
    m_sectionTabView.setWindowWidth(double(width));
}

// When this is false, KRVDrawWindow ignores the close event and the window stays open;
// windowWillClose follows only after true.
bool KRVDrawWindowController::windowShouldClose()
{
    return KRVDocumentController::sharedDocumentController().canCloseDocument(document());
}

void KRVDrawWindowController::synchronizeWindowTitleWithDocumentName()
{
    const std::shared_ptr<KRVDocument> owner = document();
    // Without a window there is no title to set; window() calls this method again once it has
    // built one.
    if (!m_window || !owner)
        return;
    // "[*]" is where the window shows its mark of unsaved changes.
    m_window->setWindowTitle(QStringLiteral("%1[*] \u2014 %2")
                                 .arg(owner->displayName(), QGuiApplication::applicationName()));
    m_window->setWindowModified(owner->isDocumentEdited());
}

void KRVDrawWindowController::windowWillClose()
{
    // The local pointer keeps the document alive through close(). Closing may lead to the
    // destruction of this controller, so nothing here may use its members afterwards.
    if (const std::shared_ptr<KRVDocument> owner = document())
        owner->close();
}

KRVDrawWindowController* KRVDrawWindowController::mainDocumentWindowController()
{
    return mainController;
}

// Stores the value before telling the toolbar, which reads it back from here. Redrawing and
// marking the document are left to the caller.
void KRVDrawWindowController::setIsActualLineWidth(bool on)
{
    m_isActualLineWidth = on;
    if (m_toolbar)
        m_toolbar->windowSettingsDidChange();
}

void KRVDrawWindowController::setShouldAntialias(bool on)
{
    m_shouldAntialias = on;
    if (m_toolbar)
        m_toolbar->windowSettingsDidChange();
}

void KRVDrawWindowController::setCurrentStrokeColorIndex(unsigned long mode)
{
    // An unchanged mode causes neither a toolbar update nor a redraw. Of the four setting methods,
    // this is the one that redraws the view itself.
    if (mode == m_currentStrokeColorIndex)
        return;
    m_currentStrokeColorIndex = mode;
    if (m_toolbar)
        m_toolbar->windowSettingsDidChange();
    refreshCurrentGraphicView();
}

// The path for a choice by the user: the document is marked as changed even when the mode was
// already set.
void KRVDrawWindowController::selectedStrokeColor(unsigned long mode)
{
    setCurrentStrokeColorIndex(mode);
    markDocumentChanged();
}

void KRVDrawWindowController::markDocumentChanged()
{
    if (const std::shared_ptr<KRVDocument> owner = m_sectionTabView.document())
        owner->updateChangeCount(pf::UndoManager::Change::Done);
}

// Takes the mask as given; applySnapMask trims stored values before they get here.
void KRVDrawWindowController::setSelectedSnapMask(quint64 mask)
{
    m_selectedSnapMask = mask;
    if (m_toolbar)
        m_toolbar->windowSettingsDidChange();
}

KRVDocumentToolbar* KRVDrawWindowController::documentToolbar() const
{
    return m_toolbar;
}

// After null is passed, the setters still store their values and merely skip the toolbar update.
void KRVDrawWindowController::setDocumentToolbar(KRVDocumentToolbar* toolbar)
{
    m_toolbar = toolbar;
}

void KRVDrawWindowController::disableAntiAndLineWidthButton()
{
    if (m_toolbar)
        m_toolbar->setAntiAndLineWidthButtonsEnabled(false);
}

void KRVDrawWindowController::enableAntiAndLineWidthButton()
{
    if (m_toolbar)
        m_toolbar->setAntiAndLineWidthButtonsEnabled(true);
}

void KRVDrawWindowController::refreshCurrentGraphicView() const
{
    if (const std::shared_ptr<KRVTabViewItem> item = currentTabViewItem())
        item->refreshGraphicView();
}

void KRVDrawWindowController::postCurrentViewDidChange()
{
    // Sends this controller along as the object, so observers can tell whose current view changed.
    pf::NotificationCenter::defaultCenter().post(KRVCurrentViewDidChangeNotification, this);
}
