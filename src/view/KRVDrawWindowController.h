#pragma once

#include "view/KRVSectionTabView.h"

#include "platform/NotificationCenter.h"

#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtGlobal>

#include <memory>
#include <vector>

class KRVCommandBox;
class KRVDocument;
class KRVDrawWindow;
class KRVDocumentToolbar;
class KRVDrawingView;
class KRVTabStack;
class KRVTabView;
class KRVTabViewItem;
class QWidget;
namespace pf {
class PageLayoutDialog;
class PrintInfo;
} // namespace pf

// Posted by a window controller, as object, when another view became the current one.
inline const QString KRVCurrentViewDidChangeNotification = QStringLiteral("currentViewDidChange");

// The document window of one document and the window's own choices that change how shapes
// are drawn (stroke colours, snap kinds, real line widths, antialiasing), which the document
// stores with the drawing. The document owns it; the general manager refers to it.
//
// The window itself (KRVDrawWindow) is built on first use of window(): a document that is
// only read, written or tested needs none, and the controller keeps its settings and section
// tabs without it. Once built, the window shows the selected tab's scroll view in its tab
// stack, the command box under it, and hands the document its set-up exactly once.
class KRVDrawWindowController {
public:
    // How strokes are coloured: the numbers the drawing and the stored window state use. The
    // toolbar's colour pop-up lists them by layer, by line width, own colour, black and white.
    enum StrokeColorMode : unsigned long {
        OwnStrokeColor = 0,
        LayerStrokeColor = 1,
        LineWidthStrokeColor = 2,
        BlackAndWhiteStrokeColor = 3,
    };
    // The snap kinds the window's snap matrix offers: bits 1 to 7 of the mask.
    static constexpr quint64 snapMatrixMask = 0xFE;

    KRVDrawWindowController();
    ~KRVDrawWindowController();
    KRVDrawWindowController(const KRVDrawWindowController&) = delete;
    KRVDrawWindowController& operator=(const KRVDrawWindowController&) = delete;

    std::shared_ptr<KRVDocument> document() const { return m_document.lock(); }
    void setDocument(const std::weak_ptr<KRVDocument>& document) { m_document = document; }

    // The window, built and set up (windowDidLoad) on the first call.
    KRVDrawWindow* window();
    bool isWindowLoaded() const { return m_window != nullptr; }
    // Why the document could not fill the window when it was built (its file or the
    // new-document template could not be read); empty when it could.
    const QString& loadError() const { return m_loadError; }
    // Builds the window when needed, then shows it in front and makes it active.
    void showWindow();
    // The window's tab stack and command box; none before the window is built.
    KRVTabStack* tabStack() const;
    KRVCommandBox* commandBox() const;
    // The strip holding the command box, which the command panel fills.
    QWidget* commandBoxContainer() const;

    // The real line widths switch: lines are drawn with their widths instead of as hairlines.
    // The four settings below are shown by the window's toolbar, which follows each change.
    bool isActualLineWidth() const { return m_isActualLineWidth; }
    void setIsActualLineWidth(bool on);

    // The window's antialiasing switch: drawing on screen is smoothed.
    bool shouldAntialias() const { return m_shouldAntialias; }
    void setShouldAntialias(bool on);

    // One of StrokeColorMode; any other value draws black. A new mode redraws the current
    // view; the same mode again changes nothing.
    unsigned long currentStrokeColorIndex() const { return m_currentStrokeColorIndex; }
    void setCurrentStrokeColorIndex(unsigned long mode);
    // A colour mode the user chose (the toolbar's pop-up or its menu, the main menu's line
    // colour items): the window takes it, and the document records a change even for the mode
    // the window had.
    void selectedStrokeColor(unsigned long mode);
    // The document of the window's tabs records a change of the window's settings, which it
    // stores with the drawing.
    void markDocumentChanged();

    // The snap kinds switched on in the window's snap matrix: one bit per kind
    // (KRVSnapMask… in KRVSnapMark.h).
    quint64 selectedSnapMask() const { return m_selectedSnapMask; }
    void setSelectedSnapMask(quint64 mask);

    // The window's toolbar; none until the window installs one.
    KRVDocumentToolbar* documentToolbar() const;
    void setDocumentToolbar(KRVDocumentToolbar* toolbar);
    // The toolbar's antialias and real-line-width switches: the layout sheet's view has no
    // use for them.
    void disableAntiAndLineWidthButton();
    void enableAntiAndLineWidthButton();
    // Redraws the whole visible area of the current tab's view.
    void refreshCurrentGraphicView() const;
    // Posts KRVCurrentViewDidChangeNotification with the controller as object.
    void postCurrentViewDidChange();

    // Whether the window's tool buttons are live: on while the window is key.
    bool isToolbuttonEnabled() const { return m_isToolbuttonEnabled; }
    void setIsToolbuttonEnabled(bool on) { m_isToolbuttonEnabled = on; }

    // The tab of the section shown, the section tab view's selected tab; its section owns it.
    std::shared_ptr<KRVTabViewItem> currentTabViewItem() const
    {
        return m_sectionTabView.selectedTabViewItem();
    }
    void setCurrentTabViewItem(const std::shared_ptr<KRVTabViewItem>& item)
    {
        m_sectionTabView.setSelectedTabViewItem(item);
    }

    // The view the user works in: the graphic view of the section tab shown; none while the
    // tab has no view.
    KRVDrawingView* currentView() const;

    // Whether the window reports mouse moves: the application turns it on while the current
    // tool snaps or highlights what lies under the mouse, and off when the mouse leaves the
    // section tabs.
    bool acceptsMouseMovedEvents() const { return m_acceptsMouseMovedEvents; }
    void setAcceptsMouseMovedEvents(bool on) { m_acceptsMouseMovedEvents = on; }

    // Asks the user for a printer and prints the document's form page by page; an alert tells
    // why when it cannot.
    void printDocument();
    // Prints the form page by page through the print dialog (showDialog) or straight to the
    // job its print settings describe. False when nothing was printed, with the reason; a
    // dialog the user cancelled leaves the reason empty.
    bool printDocument(bool showDialog, QString& error);
    // The same by other print settings, those of this print alone: the document keeps its own.
    bool printDocument(const pf::PrintInfo& settings, bool showDialog, QString& error);
    // Opens the page set-up dialog on the document's print settings as a sheet of the window;
    // OK gives the settings to the document (shouldChangePrintInfo: one undo step) when they
    // changed. Asked again while the dialog is open, it brings that one to the front.
    void runPageLayout();
    // The page set-up dialog while it is open; none otherwise.
    pf::PageLayoutDialog* pageLayoutDialog() const;

    // The rulers along the section views of the window, both of them on every tab: off until
    // the user shows them, then shown until hidden again (the in-place text editor shows its
    // own while it edits, whatever this says).
    bool showsRulers() const { return m_showsRulers; }
    void showOrHideRulers();
    // The action that opens the attach-arrow sheet: the tool "showAttachArrowPalette" becomes
    // the current one.
    void showAttachArrows();
    // Hides the command box or shows it again; its place stays, so the sheet keeps its size.
    void hideCommandView(bool hide);
    // The window's status line, under the command box: what a tool tells the user (why a
    // click did nothing) until a tool runs or another is chosen. A message builds the window,
    // as every use of it does; clearing and reading one do not.
    void showStatusMessage(const QString& message);
    void clearStatusMessage();
    QString statusMessage() const;

    // The window state a document stores: [index of the selected section tab (0 when none is
    // shown), current stroke colour index, selected snap mask, real line widths switch,
    // antialias switch].
    QVariantList arrayOfArchiveDrawWindowController() const;
    // Applies each element of a stored state that holds a fitting value and skips the rest:
    // a tab index of a tab that exists, a colour mode 0 to 3, a snap mask (only the matrix's
    // bits 1 to 7 are taken), two switches. A state that names no tab, or a tab that does not
    // exist, shows the first section (showFirstSection). Stored states come from files: short,
    // mistyped or foreign states change what they can and are no error.
    void setUpDrawWindowControllerWithArray(const QVariant& state);
    // The same five values under "WiC_ci", "WiC_cci", "WiC_ss", "WiC_ia" and "WiC_sa"; the
    // reader applies the keys present, as the array reader does.
    QVariantMap dictionaryOfArchiveDrawWindowController() const;
    void setUpDrawWindowControllerWithDictionary(const QVariantMap& state);

    // Shows the first sheet to draw on: the first tab that is not the layout sheet's, or the
    // first tab when the layout sheet is all there is.
    void showFirstSection();

    // The window's row of section tabs.
    KRVSectionTabView& sectionTabView() { return m_sectionTabView; }
    const KRVSectionTabView& sectionTabView() const { return m_sectionTabView; }

    // The tab row's changes, which the window's tab stack follows. A selection announces
    // the new current view.
    void tabViewDidInsertTabViewItem(const std::shared_ptr<KRVTabViewItem>& item, long position);
    void tabViewDidRemoveTabViewItem(const std::shared_ptr<KRVTabViewItem>& item);
    void tabViewDidSelectTabViewItem(const std::shared_ptr<KRVTabViewItem>& item);

    // What the window reports. Becoming active makes it the key and main document window:
    // the shared panels follow its document, its current view takes the keyboard, its tool
    // buttons come alive. Losing activation only stills the tool buttons: the panels keep
    // following it until another document window becomes main or it closes.
    void windowDidBecomeKey();
    void windowDidBecomeMain();
    void windowDidResignKey();
    void windowDidResize(int width);
    // The user closed the window: the document closes with it.
    void windowWillClose();
    // Whether the window may close: the document's unsaved changes are saved or dropped as
    // the user chooses, or the close is cancelled.
    bool windowShouldClose();
    // The title: the document's name, with the mark of unsaved changes while it has some.
    void synchronizeWindowTitleWithDocumentName();

    // The document window that is main now; none.
    static KRVDrawWindowController* mainDocumentWindowController();

private:
    void windowDidLoad();
    void applyTabIndex(const QVariant& value);
    void applyStrokeColorIndex(const QVariant& value);
    void applySnapMask(const QVariant& value);
    void applySwitch(const QVariant& value, bool antialias);
    void applyRulers(const KRVTabViewItem& item) const;

    KRVSectionTabView m_sectionTabView{this};
    QPointer<KRVDocumentToolbar> m_toolbar;
    QPointer<KRVTabView> m_tabBar;
    QPointer<pf::PageLayoutDialog> m_pageLayout;
    std::weak_ptr<KRVDocument> m_document;
    KRVDrawWindow* m_window = nullptr;
    std::vector<pf::ObserverToken> m_observers;
    bool m_didLoadNib = false;
    QString m_loadError;
    bool m_isActualLineWidth = false;
    bool m_shouldAntialias = true;
    bool m_isToolbuttonEnabled = true;
    unsigned long m_currentStrokeColorIndex = OwnStrokeColor;
    quint64 m_selectedSnapMask = 0;
    bool m_acceptsMouseMovedEvents = false;
    bool m_showsRulers = false;
};
