#pragma once

#include "view/KRVSectionTabView.h"

#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtGlobal>

#include <memory>

class KRVDocumentToolbar;
class KRVDrawingView;
class KRVTabViewItem;

// Posted by a window controller, as object, when another view became the current one.
inline const QString KRVCurrentViewDidChangeNotification = QStringLiteral("currentViewDidChange");

// The document window as the drawing model sees it: the window's choices that change how
// shapes are drawn, and the section tab it shows. The document's general manager refers to
// it without owning it; a document without a window has none.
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

    KRVDrawWindowController();
    ~KRVDrawWindowController();
    KRVDrawWindowController(const KRVDrawWindowController&) = delete;
    KRVDrawWindowController& operator=(const KRVDrawWindowController&) = delete;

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

    // The window state a document stores: [index of the selected section tab (0 when none is
    // shown), current stroke colour index, selected snap mask, real line widths switch,
    // antialias switch].
    QVariantList arrayOfArchiveDrawWindowController() const;
    // Selects the tab at element 0 and sets the other four from elements 1 to 4. False and an
    // error, and nothing changed, for an array that is not such a state (a tab index outside
    // the row is no error: the selection stays).
    bool setUpDrawWindowControllerWithArray(const QVariant& state, QString& error);
    // Whether the value is such a state; the reason when not.
    static bool checkWindowState(const QVariant& state, QString& error);

    // The window's row of section tabs.
    KRVSectionTabView& sectionTabView() { return m_sectionTabView; }
    const KRVSectionTabView& sectionTabView() const { return m_sectionTabView; }

private:
    KRVSectionTabView m_sectionTabView{this};
    QPointer<KRVDocumentToolbar> m_toolbar;
    bool m_isActualLineWidth = false;
    bool m_shouldAntialias = true;
    unsigned long m_currentStrokeColorIndex = OwnStrokeColor;
    quint64 m_selectedSnapMask = 0;
    bool m_acceptsMouseMovedEvents = false;
};
