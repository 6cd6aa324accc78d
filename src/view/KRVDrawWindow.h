#pragma once

#include <QMainWindow>

class KRVCommandBox;
class KRVDrawWindowController;
class KRVTabStack;
class QHBoxLayout;
class QToolBar;

// A document window, built in code. From the top: the toolbar (in the main window's top
// toolbar area), the tab bar row, the stack of section tabs, the command box, which the
// tab stack grows into while the box is hidden, and the status line. The main menu of the
// application is its menu bar.
//
// The window reports its activation, size and closing to its controller.
class KRVDrawWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit KRVDrawWindow(KRVDrawWindowController* controller, QWidget* parent = nullptr);
    ~KRVDrawWindow() override;

    KRVDrawWindowController* windowController() const { return m_controller; }
    // Called by the controller that goes before its window.
    void forgetWindowController() { m_controller = nullptr; }

    KRVTabStack* tabStack() const { return m_tabStack; }
    KRVCommandBox* commandBox() const { return m_commandBox; }
    QWidget* commandBoxContainer() const { return m_commandBoxContainer; }

    // The row above the tab stack that holds the section tab bar and the controls beside it,
    // left to right.
    QHBoxLayout* tabBarLayout() const { return m_tabBarLayout; }
    void addTabBarWidget(QWidget* widget);
    // Puts the document toolbar in the top toolbar area (none removes it); the window owns it.
    void setDocumentToolBar(QToolBar* toolBar);
    QToolBar* documentToolBar() const { return m_toolBar; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void installMainMenu();

    KRVDrawWindowController* m_controller;
    KRVTabStack* m_tabStack = nullptr;
    QWidget* m_commandBoxContainer = nullptr;
    KRVCommandBox* m_commandBox = nullptr;
    QHBoxLayout* m_tabBarLayout = nullptr;
    QToolBar* m_toolBar = nullptr;
};
