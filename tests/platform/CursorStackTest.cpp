/*
 * Checks that pf::CursorStack keeps nested cursors and shows the top one as the application's
 * override cursor. push adds a cursor, set swaps the top without changing the depth, and pop
 * uncovers the one below. The stack is shared by the process, so the first test insists on finding
 * it empty and leaves it so.
 */
#include "platform/CursorStack.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

namespace {

Qt::CursorShape shownShape()
{
    const auto cursor = pf::CursorStack::currentCursor();
    // BlankCursor stands for no cursor; the tests push other shapes, so the two cannot be
    // confused.
    return cursor ? cursor->shape() : Qt::BlankCursor;
}

TEST(CursorStack, PushPopAndSetShowTheTopCursor)
{
    const int base = pf::CursorStack::depth();
    ASSERT_EQ(base, 0) << "no test leaves cursors behind";
    pf::CursorStack::pop();
    EXPECT_EQ(pf::CursorStack::depth(), 0) << "popping an empty stack does nothing";

    pf::CursorStack::push(QCursor(Qt::CrossCursor));
    pf::CursorStack::push(QCursor(Qt::OpenHandCursor));
    EXPECT_EQ(shownShape(), Qt::OpenHandCursor);
    ASSERT_TRUE(QGuiApplication::overrideCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::OpenHandCursor);

    pf::CursorStack::set(QCursor(Qt::WaitCursor));
    EXPECT_EQ(shownShape(), Qt::WaitCursor);
    EXPECT_EQ(pf::CursorStack::depth(), 2) << "set does not push";

    pf::CursorStack::pop();
    EXPECT_EQ(shownShape(), Qt::CrossCursor);
    pf::CursorStack::pop();
    EXPECT_EQ(pf::CursorStack::depth(), 0);
    // The override has to go with the last cursor, or widgets would not show their own again.
    EXPECT_FALSE(QGuiApplication::overrideCursor());
}

TEST(CursorStack, BitmapCursorsAreTheSameOnlyWithTheSameImage)
{
    QPixmap first(8, 8);
    first.fill(Qt::red);
    QPixmap second(8, 8);
    second.fill(Qt::blue);
    // Both bitmaps have the same size and the same shape value, BitmapCursor, so only the pixels
    // or the hot spot can tell such cursors apart.
    const QCursor a(first, 1, 1);
    EXPECT_TRUE(pf::CursorStack::isSameCursor(a, a));
    EXPECT_FALSE(pf::CursorStack::isSameCursor(a, QCursor(second, 1, 1)));
    EXPECT_FALSE(pf::CursorStack::isSameCursor(a, QCursor(first, 2, 2)));
    EXPECT_TRUE(pf::CursorStack::isSameCursor(QCursor(Qt::CrossCursor), QCursor(Qt::CrossCursor)));
    EXPECT_FALSE(pf::CursorStack::isSameCursor(QCursor(Qt::CrossCursor), QCursor(Qt::ArrowCursor)));
}

} // namespace
