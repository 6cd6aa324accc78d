#!/usr/bin/env python3
"""Edits a rectangle and a line through their palettes in a real window on the X server in
DISPLAY, as a user would.

Starts tralm on a document holding a red 100 × 50 rectangle at the origin and a line from
(0, 0) to (10, 0). Double-clicks the rectangle's right edge; in its palette picks the centre
anchor ("5"), Tabs to the width, types 60 and presses Return. Double-clicks the line; Tabs
past the anchor and the angle to the length, types 20 and presses Return. Double-clicks the
rectangle again, types 70 into the width and leaves with Escape, which cancels. Presses the
right arrow key (the selection moves) and Ctrl+Z: the move is undone, which needs the
document's undo working again after the Escape. Saves with Ctrl+S and quits, then reads the
file back: the rectangle at (20, 0) 60 × 50, the line ending at (20, 0).
"""
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_draw_basic import open_on_red_rectangle, waited  # noqa: E402
from window_session import (file_state, is_changed, read_back, run,  # noqa: E402
                            shown_windows, tralm_running, xdotool)


def double_click(point):
    # The move goes with the clicks: a waiting move to where the pointer already is waits
    # out its whole timeout.
    xdotool("mousemove", *point, "click", "--repeat", 2, "--delay", 80, 1)


def keys(*names):
    for name in names:
        xdotool("key", name)


def opened_palette(app, action):
    """Runs the action (a double click) and waits for the palette it opens: the windows
    shown before it."""
    windows = shown_windows(app.pid)
    action()
    waited("the palette", lambda: shown_windows(app.pid) - windows)
    return windows


def closed_palette(app, window, windows):
    """Waits for the palette to close and gives the document window the keys again."""
    waited("the palette closed", lambda: not shown_windows(app.pid) - windows)
    # Without a window manager the keys go nowhere until the window takes them.
    xdotool("windowfocus", "--sync", window)


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "plan.vexo")
        run([args.fixture, "write-palette", document])
        before = read_back(args.fixture, document)
        assert [s[0] for s in before] == ["KRVRectangle", "KRVPolygon"], before

        with tralm_running(args, document, work) as app:
            window, _, _, sheet, _ = open_on_red_rectangle(app, before[0])

            def pixel(x, y):
                return (round(sheet.px + (x - sheet.x) / sheet.mm_per_pixel),
                        round(sheet.py - (y - sheet.y) / sheet.mm_per_pixel))

            def palette(action):
                return opened_palette(app, action)

            def closed(windows):
                closed_palette(app, window, windows)

            xdotool("windowraise", window)
            shown = palette(lambda: double_click(pixel(100, 25)))
            keys("5", "Tab", "ctrl+a", "6", "0", "Return")
            closed(shown)
            waited("the title to mark the change", lambda: is_changed(window))

            shown = palette(lambda: double_click(pixel(5, 0)))
            keys("Tab", "Tab", "ctrl+a", "2", "0", "Return")
            closed(shown)

            shown = palette(lambda: double_click(pixel(80, 25)))
            keys("Tab", "ctrl+a", "7", "0", "Escape")
            closed(shown)
            keys("Right", "ctrl+z")

            unsaved = file_state(document)
            xdotool("key", "ctrl+s")
            waited("the document to be saved", lambda: file_state(document) != unsaved)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        shapes = read_back(args.fixture, document)
        assert [s[0] for s in shapes] == ["KRVRectangle", "KRVPolygon"], shapes
        rectangle = [float(v) for v in shapes[0][1:5]]
        assert all(abs(a - b) < 1e-6 for a, b in zip(rectangle, (20, 0, 60, 50))), rectangle
        line = [float(v) for v in shapes[1][5:9]]
        assert math.dist(line[:2], (0, 0)) < 1e-6 and math.dist(line[2:], (20, 0)) < 1e-6, line
        print("palette editing passed")


if __name__ == "__main__":
    main()
