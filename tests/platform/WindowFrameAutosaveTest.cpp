/*
 * Checks that a window given an autosave name takes its frame from the preferences and writes
 * later moves and resizes back as the text "x y width height". A test either stores such text
 * under the name's key before making a window, or moves a shown window and looks at the text
 * afterwards. Places are computed from the primary screen's available area instead of being fixed
 * coordinates.
 */
#include "platform/WindowFrameAutosave.h"
#include "platform/UserDefaults.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Preferences of the test's own, in a file that a second UserDefaults reads as the program
// does after a restart.
struct WindowFrameAutosave : ::testing::Test {
    // The order of the members matters: the path is built from the directory and the store from
    // the path. Destruction runs the other way, so the store is gone before its directory is
    // deleted.
    QTemporaryDir directory;
    QString path = directory.filePath(QStringLiteral("preferences.ini"));
    std::unique_ptr<pf::UserDefaults> defaults = std::make_unique<pf::UserDefaults>(path);
    const QString name = QStringLiteral("KRVTestPanel");

    // A new window of the name, as the program makes its panels.
    std::unique_ptr<QWidget> makeWindow(pf::KeptFrame kept = pf::KeptFrame::PlaceAndSize)
    {
        auto window = std::make_unique<QWidget>(nullptr, Qt::Tool);
        // The size is set before the name, because setting the name applies a kept frame that a
        // later resize would overwrite. 120 by 80 is also how a test recognizes a window that was
        // left as made.
        window->resize(120, 80);
        pf::setFrameAutosaveName(*window, name, kept, *defaults);
        return window;
    }
    QString kept() const { return defaults->stringForKey(pf::frameAutosaveKey(name)); }
    // The program ends and starts again: its preferences are read from the file.
    void restart()
    {
        // Writing out has to come first: the new store is constructed, and may read the file,
        // before the assignment destroys the old one. A failed assertion leaves only this method,
        // not the test that called it.
        ASSERT_TRUE(defaults->synchronize());
        defaults = std::make_unique<pf::UserDefaults>(path);
    }
    QRect screenArea() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

TEST_F(WindowFrameAutosave, AMovedAndResizedPanelComesBackWhereItWasLeftAfterARestart)
{
    const QRect area = screenArea();
    const QPoint place = area.topLeft() + QPoint(37, 41);
    {
        // The window lives only in this block, so it is gone before restart() replaces the store
        // it was bound to.
        std::unique_ptr<QWidget> window = makeWindow();
        EXPECT_EQ(pf::frameAutosaveName(*window), name);
        window->show();
        window->move(place);
        window->resize(230, 150);
        // Window events can arrive late, so the text is polled while the event loop runs instead
        // of being read once right after the resize.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return kept() == QStringLiteral("%1 %2 230 150").arg(place.x()).arg(place.y());
        })) << kept().toStdString();
    }
    restart();
    std::unique_ptr<QWidget> again = makeWindow();
    EXPECT_EQ(again->pos(), place);
    EXPECT_EQ(again->size(), QSize(230, 150));
    again->show();
    EXPECT_EQ(again->pos(), place) << "showing keeps the place";
    EXPECT_EQ(again->size(), QSize(230, 150));
}

TEST_F(WindowFrameAutosave, AKeptFrameOffTheScreensComesBackOnScreen)
{
    const QRect area = screenArea();
    const struct {
        const char* name;
        QRect frame;
    } rows[] = {
        {"far off to the left and up", {-5000, -5000, 200, 100}},
        {"far off to the right and down", {area.right() + 3000, area.bottom() + 3000, 200, 100}},
        {"larger than the screen", {area.left(), area.top(), area.width() * 3, area.height() * 3}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The text is stored anew for each row, and the row's window is destroyed at the end of
        // the pass. The next window is therefore not taken for a second one of the same name.
        defaults->setObject(QStringLiteral("%1 %2 %3 %4")
                                .arg(row.frame.x())
                                .arg(row.frame.y())
                                .arg(row.frame.width())
                                .arg(row.frame.height()),
                            pf::frameAutosaveKey(name));
        std::unique_ptr<QWidget> window = makeWindow();
        // The whole frame must lie in the available area, not just a corner. The row three times
        // as wide and high as the screen can pass only if the window is made smaller as well as
        // moved.
        EXPECT_TRUE(area.contains(QRect(window->pos(), window->size())))
            << window->x() << " " << window->y() << " " << window->width() << "x"
            << window->height();
    }
}

TEST_F(WindowFrameAutosave, TextThatIsNoFrameLeavesTheWindowAsMade)
{
    // In turn: no text, too few numbers, no numbers, a width of zero and a negative width.
    for (const char* text : {"", "1 2 3", "a b c d", "10 10 0 50", "10 10 -4 50"}) {
        SCOPED_TRACE(text);
        defaults->setObject(QString::fromLatin1(text), pf::frameAutosaveKey(name));
        std::unique_ptr<QWidget> window = makeWindow();
        EXPECT_EQ(window->size(), QSize(120, 80));
    }
}

TEST_F(WindowFrameAutosave, ASecondWindowOfTheNameOpensOneStepOffAndKeepsNothing)
{
    const QPoint place = screenArea().topLeft() + QPoint(50, 60);
    defaults->setObject(QStringLiteral("%1 %2 300 200").arg(place.x()).arg(place.y()),
                        pf::frameAutosaveKey(name));
    std::unique_ptr<QWidget> first = makeWindow();
    first->show();
    std::unique_ptr<QWidget> second = makeWindow();
    // With the first window still open at the kept place, the second is shifted by 22 both ways:
    // from (50, 60) to (72, 82), counted from the area's corner.
    EXPECT_EQ(second->pos(), place + QPoint(22, 22));
    second->show();
    second->move(place + QPoint(100, 100));
    // Lets pending move events be delivered. Without this the kept text could look unchanged
    // merely because the move had not been handled yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(kept(), QStringLiteral("%1 %2 300 200").arg(place.x()).arg(place.y()));
}

TEST_F(WindowFrameAutosave, ASheetTakesOnlyTheKeptSize)
{
    defaults->setObject(
        QStringLiteral("%1 %2 260 170").arg(screenArea().left() + 70).arg(screenArea().top() + 80),
        pf::frameAutosaveKey(name));
    auto sheet = std::make_unique<QWidget>();
    // The sheet is given a place that differs from the kept one, (5, 6) against (70, 80), so
    // taking over the kept place would show.
    sheet->move(screenArea().topLeft() + QPoint(5, 6));
    pf::setFrameAutosaveName(*sheet, name, pf::KeptFrame::Size, *defaults);
    EXPECT_EQ(sheet->size(), QSize(260, 170));
    EXPECT_EQ(sheet->pos(), screenArea().topLeft() + QPoint(5, 6));
}

} // namespace
