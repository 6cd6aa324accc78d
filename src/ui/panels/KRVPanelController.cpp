#include "ui/panels/KRVPanelController.h"

#include "platform/ApplicationOwned.h"
#include "platform/WindowFrameAutosave.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QVBoxLayout>

#include <vector>

namespace {

class KRVPanelControllerWindow : public QWidget {
public:
    // A tool window floats over the application's document windows (it is transient for all
    // of them), yet a dialog the application opens later comes above it: a panel kept on top
    // of everything would cover the buttons of the open and print dialogs.
    explicit KRVPanelControllerWindow(KRVPanelController* controller)
        : QWidget(nullptr, Qt::Tool), m_controller(controller)
    {
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (m_controller->windowShouldClose())
            event->accept();
        else
            event->ignore();
    }

private:
    KRVPanelController* m_controller;
};

} // namespace

KRVPanelController::KRVPanelController(QString title, QString frameName)
    : m_title(std::move(title)), m_frameName(std::move(frameName))
{
}

KRVPanelController::~KRVPanelController()
{
    delete m_window.data();
}

QWidget& KRVPanelController::window()
{
    if (!m_window) {
        auto* window = new KRVPanelControllerWindow(this);
        window->setObjectName(m_frameName);
        window->setWindowTitle(m_title);
        // A panel does not take the keyboard from the document window when shown.
        window->setAttribute(Qt::WA_ShowWithoutActivating);
        m_window = window;
        // Shared controllers live until the program ends, their windows only as long as
        // the application object.
        pf::deleteWithApplication(m_window);
        windowDidLoad(*window);
        pf::setFrameAutosaveName(*window, m_frameName);
    }
    return *m_window;
}

void KRVPanelController::windowDidLoad(QWidget& window)
{
    new QVBoxLayout(&window);
}

void KRVPanelController::showWindow()
{
    window().show();
    m_window->raise();
}

void KRVPanelController::close()
{
    if (m_window)
        m_window->hide();
}

void KRVPanelController::setDocument(const std::shared_ptr<KRVDocument>& document)
{
    m_document = document;
}
