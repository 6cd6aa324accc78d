#include "ui/panels/KRVPanelController.h"

#include "platform/ApplicationOwned.h"
#include "platform/ToolWindows.h"
#include "platform/WindowFrameAutosave.h"
#include "ui/controls/KRVColorButton.h"
#include "ui/controls/KRVColorWell.h"
#include "view/KRVDrawWindow.h"
#include "view/KRVDrawWindowController.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QTimer>
#include <QVBoxLayout>

#include <vector>

namespace {

class KRVPanelControllerWindow : public QWidget {
public:
    // A tool window floats over the main document window (it is transient for it), yet a
    // dialog the application opens later comes above it: a panel kept on top of everything
    // would cover the buttons of the open and print dialogs.
    explicit KRVPanelControllerWindow(KRVPanelController* controller)
        : QWidget(nullptr, Qt::Tool), m_controller(controller)
    {
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // Only the window's close control (the window system's close, a spontaneous event)
        // asks the controller: when the application closes its windows as it quits, a panel
        // that is shown must stay recorded as shown.
        if (!event->spontaneous() || m_controller->windowShouldClose())
            event->accept();
        else
            event->ignore();
    }

private:
    KRVPanelController* m_controller;
};

// Whether the last press or key that reached a control was the mouse's.
class MouseChoice : public QObject {
public:
    explicit MouseChoice(QWidget& control) : QObject(&control) { control.installEventFilter(this); }
    bool byMouse() const { return m_byMouse; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            m_byMouse = true;
        else if (event->type() == QEvent::KeyPress)
            m_byMouse = false;
        return false;
    }

private:
    bool m_byMouse = false;
};

// The main document window takes the keyboard, unless a dialog over the application or a sheet
// over that window or over the panel the choice was made in is open: a choice that opened an
// editor or an alert leaves it there.
void activateMainDocumentWindow(const QWidget* panel)
{
    KRVDrawWindowController* main = KRVDrawWindowController::mainDocumentWindowController();
    QWidget* shown = main ? main->window() : nullptr;
    if (!shown || !shown->isVisible())
        return;
    if (const QWidget* modal = QApplication::activeModalWidget()) {
        const QWidget* over = modal->parentWidget() ? modal->parentWidget()->window() : nullptr;
        if (modal->windowModality() == Qt::ApplicationModal || over == shown ||
            (over && over == panel))
            return;
    }
    shown->activateWindow();
}

// The panel's own controls of a kind (not those of a sheet or dialog over it) hand the keyboard
// back when the signal tells of a choice made with the mouse.
template <class Control, class Signal>
void returnKeyboardAfterMouseChoice(QWidget& window, Signal chosen)
{
    for (Control* control : window.findChildren<Control*>()) {
        if (control->window() != &window)
            continue;
        auto* choice = new MouseChoice(*control);
        QObject::connect(control, chosen, choice, [control, choice] {
            if (choice->byMouse())
                KRVPanelController::returnKeyboardToDocumentWindow(*control);
        });
    }
}

// After a choice made with the mouse in the panel (an entry of a pop-up, a tick, a colour of a
// swatch grid), the document window takes the keyboard back, as it does when a palette closes:
// the panel had it only because it was clicked, and the keys are the drawing's short-cuts. A
// choice made from the keyboard leaves it in the panel, where the user is working.
void returnKeyboardAfterMouseChoices(QWidget& window)
{
    returnKeyboardAfterMouseChoice<QComboBox>(window, &QComboBox::activated);
    returnKeyboardAfterMouseChoice<QCheckBox>(window, &QCheckBox::clicked);
    // A well connected to the colour panel takes its colours from there: the panel keeps the
    // keyboard while the user goes on choosing.
    for (KRVColorWell* well : window.findChildren<KRVColorWell*>())
        QObject::connect(well, &KRVColorWell::colorPicked, well, [well] {
            if (!well->isActive())
                KRVPanelController::returnKeyboardToDocumentWindow(*well);
        });
    for (KRVColorButton* button : window.findChildren<KRVColorButton*>())
        QObject::connect(button, &KRVColorButton::colorPicked, button,
                         [button] { KRVPanelController::returnKeyboardToDocumentWindow(*button); });
}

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
        // It stays above the main document window, also once that window comes to the front.
        pf::keepAboveOwnerWindow(*window);
        m_window = window;
        // Shared controllers live until the program ends, their windows only as long as
        // the application object.
        pf::deleteWithApplication(m_window);
        windowDidLoad(*window);
        pf::setFrameAutosaveName(*window, m_frameName);
        returnKeyboardAfterMouseChoices(*window);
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

void KRVPanelController::returnKeyboardToDocumentWindow(QObject& chosenIn)
{
    const auto* control = qobject_cast<const QWidget*>(&chosenIn);
    const QPointer<const QWidget> panel = control ? control->window() : nullptr;
    // Once the choice's action has run and its pop-up has gone.
    QTimer::singleShot(0, &chosenIn, [panel] { activateMainDocumentWindow(panel); });
}

void KRVPanelController::setDocument(const std::shared_ptr<KRVDocument>& document)
{
    m_document = document;
}
