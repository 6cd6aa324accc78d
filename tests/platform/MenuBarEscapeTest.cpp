#include "platform/MenuBarEscape.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A window whose field has the keys, under a menu bar whose "View" menu holds an item of the
// short-cut 3 and whose "Modify" menu ends with the submenu "Convert".
struct MenuWindow {
    QMainWindow window;
    QLineEdit* field = new QLineEdit(&window);
    QMenu* view = window.menuBar()->addMenu(QStringLiteral("View"));
    QMenu* modify = window.menuBar()->addMenu(QStringLiteral("Modify"));
    QMenu* convert = modify->addMenu(QStringLiteral("Convert"));
    int chosen = 0;

    MenuWindow()
    {
        QAction* three = view->addAction(QStringLiteral("Polyline"));
        three->setShortcut(QKeySequence(Qt::Key_3));
        QObject::connect(three, &QAction::triggered, [this] { ++chosen; });
        convert->addAction(QStringLiteral("Part to Group"));
        window.setCentralWidget(field);
        window.show();
        window.activateWindow();
        field->setFocus();
    }
    // Opens the menu of the bar as a click on its title does.
    void open(QMenu* menu)
    {
        window.menuBar()->setActiveAction(menu->menuAction());
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
    }
};

// Regression: after a menu of the menu bar was closed with Escape, the bar kept the keys, and
// a digit typed for the field chose the menu item of that short-cut.
TEST(MenuBarEscape, EscapeGivesTheKeysBackToTheWindowsControl)
{
    pf::installEscapeClosesMenuBarMenus();
    const struct {
        const char* name;
        std::function<void(MenuWindow&)> steps;
    } rows[] = {
        {"no menu opened", [](MenuWindow&) {}},
        {"a menu closed with Escape",
         [](MenuWindow& w) {
             w.open(w.view);
             QTest::keyClick(w.view, Qt::Key_Escape);
         }},
        {"a submenu and its menu closed with Escape twice",
         [](MenuWindow& w) {
             w.open(w.modify);
             w.modify->setActiveAction(w.convert->menuAction());
             w.convert->popup(w.modify->geometry().topRight());
             ASSERT_TRUE(QTest::qWaitFor([&w] { return w.convert->isVisible(); }));
             QTest::keyClick(w.convert, Qt::Key_Escape);
             EXPECT_FALSE(w.convert->isVisible());
             EXPECT_TRUE(w.modify->isVisible()) << "the first Escape goes back to the menu";
             QTest::keyClick(w.modify, Qt::Key_Escape);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        MenuWindow w;
        ASSERT_TRUE(QTest::qWaitFor([&w] { return QApplication::focusWidget() == w.field; }));
        row.steps(w);
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }));
        EXPECT_EQ(QApplication::focusWidget(), w.field);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_3);
        EXPECT_EQ(w.field->text(), QStringLiteral("3"));
        EXPECT_EQ(w.chosen, 0);
        // The menus shown count as loops until the event loop turns at this level again, as
        // the program's does between inputs.
        QCoreApplication::processEvents();
    }
}

} // namespace
