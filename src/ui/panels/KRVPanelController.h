#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class KRVDocument;

// The shared window controller of a floating panel: a tool window, made on first use, that
// stays above the document windows but below the dialogs opened over them, shown with
// showWindow and hidden with close, and the
// document whose contents it shows (none while no document window is main).
//
// The windows are destroyed while the application object still exists; closing one with
// its close control asks windowShouldClose first (a close made by the program does not).
class KRVPanelController {
public:
    KRVPanelController(QString title, QString frameName);
    virtual ~KRVPanelController();
    KRVPanelController(const KRVPanelController&) = delete;
    KRVPanelController& operator=(const KRVPanelController&) = delete;

    QWidget& window();
    bool isWindowLoaded() const { return m_window != nullptr; }
    bool isVisible() const { return m_window && m_window->isVisible(); }
    // Panels that load their values when shown do so after the base has shown the window.
    virtual void showWindow();
    void close();

    std::shared_ptr<KRVDocument> document() const { return m_document.lock(); }
    virtual void setDocument(const std::shared_ptr<KRVDocument>& document);

    // How a choice made with the mouse in a panel ends: once its action has run (and while the
    // control it was made in still exists), the main document window takes the keyboard again,
    // unless a dialog over the application or a sheet over that window or over the panel is
    // open.
    static void returnKeyboardToDocumentWindow(QObject& chosenIn);

    // The close control of the window: false keeps it open. The base lets it close.
    virtual bool windowShouldClose() { return true; }

protected:
    // Fills the new window; the base leaves it empty.
    virtual void windowDidLoad(QWidget& window);

private:
    QString m_title;
    QString m_frameName;
    QPointer<QWidget> m_window;
    std::weak_ptr<KRVDocument> m_document;
};
