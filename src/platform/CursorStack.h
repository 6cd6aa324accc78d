#pragma once

#include <QCursor>

#include <optional>

namespace pf {

// The application's cursor stack: the cursor on top shows over every window of the
// application until it is popped. Tools push their cursor when they become current and
// push a cursor of their own for the length of a gesture (the open hand of a pan).
//
// Kept on Qt's override-cursor stack; only the entries pushed here are popped here.
class CursorStack {
public:
    // Pushes the cursor and shows it.
    static void push(const QCursor& cursor);
    // Pops the top cursor and shows the one below; nothing on an empty stack.
    static void pop();
    // Pops the top cursor only while it is still this one: a loop that pushed it leaves
    // alone a cursor someone else pushed meanwhile.
    static void popIfCurrent(const QCursor& cursor);
    // Shows the cursor in place of the top one, without pushing (remembered as the current
    // cursor when the stack is empty).
    static void set(const QCursor& cursor);
    // The cursor shown: the top of the stack, else the one last set; none for the system's
    // own arrow.
    static std::optional<QCursor> currentCursor();
    static int depth();
    // The same cursor: the same shape, and for a bitmap cursor the same image.
    static bool isSameCursor(const QCursor& a, const QCursor& b);
};

} // namespace pf
