#include "view/KRVDrawWindow.h"

#include "view/KRVDrawWindowController.h"
#include "view/KRVTabStack.h"

#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommandBox.h"
#include "commands/core/KRVMainMenuManager.h"
#include "platform/WindowFrameAutosave.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

KRVDrawWindow::KRVDrawWindow(KRVDrawWindowController* controller, QWidget* parent)
    : QMainWindow(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("KRVDrawWindow"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(1024, 768);

    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* tabBarRow = new QWidget(content);
    tabBarRow->setObjectName(QStringLiteral("tabBarRow"));
    m_tabBarLayout = new QHBoxLayout(tabBarRow);
    m_tabBarLayout->setContentsMargins(0, 0, 0, 0);
    m_tabBarLayout->setSpacing(0);
    column->addWidget(tabBarRow);

    m_tabStack = new KRVTabStack(content);
    column->addWidget(m_tabStack, 1);

    m_commandBoxContainer = new QWidget(content);
    m_commandBoxContainer->setObjectName(QStringLiteral("commandBoxContainer"));
    auto* boxLayout = new QVBoxLayout(m_commandBoxContainer);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    m_commandBox = new KRVCommandBox(m_commandBoxContainer);
    boxLayout->addWidget(m_commandBox);
    // A tool's view wider than the window is cut off at the right rather than widening the
    // window, which would move the sheet under the pointer.
    // Hidden while a text is edited in place, the box keeps its height: given to the sheet,
    // it would move the drawing under the text being typed.
    QSizePolicy boxPolicy(QSizePolicy::Ignored,
                          m_commandBoxContainer->sizePolicy().verticalPolicy());
    boxPolicy.setRetainSizeWhenHidden(true);
    m_commandBoxContainer->setSizePolicy(boxPolicy);
    column->addWidget(m_commandBoxContainer);

    setCentralWidget(content);
    // The status line is there from the start, empty or not: made by the first message, it
    // would take its height from the sheet, which would be fitted to the paper anew.
    statusBar();
    installMainMenu();
    pf::setFrameAutosaveName(*this, objectName());
}

KRVDrawWindow::~KRVDrawWindow() = default;

void KRVDrawWindow::installMainMenu()
{
    // The main menu's actions are shared by every window; each window's bar shows them.
    KRVMainMenuManager& menus = KRVAppDelegate::sharedAppDelegate().mainMenuManager();
    if (const QMenuBar* mainMenu = menus.mainMenu())
        menuBar()->addActions(mainMenu->actions());
}

void KRVDrawWindow::addTabBarWidget(QWidget* widget)
{
    if (widget)
        m_tabBarLayout->addWidget(widget);
}

void KRVDrawWindow::setDocumentToolBar(QToolBar* toolBar)
{
    if (m_toolBar == toolBar)
        return;
    if (m_toolBar) {
        removeToolBar(m_toolBar);
        delete m_toolBar;
    }
    m_toolBar = toolBar;
    if (toolBar)
        addToolBar(Qt::TopToolBarArea, toolBar);
}

void KRVDrawWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !m_controller)
        return;
    if (isActiveWindow()) {
        m_controller->windowDidBecomeKey();
        m_controller->windowDidBecomeMain();
    } else {
        m_controller->windowDidResignKey();
    }
}

void KRVDrawWindow::closeEvent(QCloseEvent* event)
{
    if (m_controller && !m_controller->windowShouldClose()) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_controller)
        m_controller->windowWillClose();
}

void KRVDrawWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (m_controller)
        m_controller->windowDidResize(width());
}
