#!/usr/bin/env python3
"""Opens a palette under the pointer and moves between its fields with the mouse's forward
button, in a real window on the X server in DISPLAY, as a user would.

Starts tralm on a document holding one red rectangle. With the pointer over the document
window, "5" asks a rectangle's size: the palette opens with its OK button under the pointer.
30 goes into the width, the forward mouse button (X button 9) moves the focus to the height, 20
goes there, and a left click where the pointer still is presses OK; a click on the paper drops
the rectangle. Saves with
Ctrl+S and quits, then reads the saved file back: a 30 × 20 rectangle beside the red one.
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import rectangle_document  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_draw_basic import (click_at, is_white, move_to, open_on_red_rectangle,  # noqa: E402
                               waited)
from window_session import (file_state, is_changed, read_back, shown_window,  # noqa: E402
                            tralm_running, xdotool)

TITLE = "Rectangle by Numbers"


def geometry(window):
    shell = dict(line.split("=", 1) for line in
                 xdotool("getwindowgeometry", "--shell", window).splitlines() if "=" in line)
    return int(shell["X"]), int(shell["Y"]), int(shell["WIDTH"]), int(shell["HEIGHT"])


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document, before = rectangle_document(args, work)

        with tralm_running(args, document, work) as app:
            window, coarse, rgb, _, _ = open_on_red_rectangle(app, before[0])
            # Over the document window (the red rectangle lies there; the palette opens on it).
            pointer = (600, 500)
            drop = (coarse[0] + 150, coarse[3] + 60)
            assert is_white(rgb, *drop, reach=4), f"{drop} is not on empty paper"

            move_to(*pointer)
            xdotool("key", "5")
            palette = waited(f"the palette \"{TITLE}\"", lambda: shown_window(app.pid, TITLE))

            # Dialogs are not painted under a bare X server, so the button cannot be read from
            # the screen: the pointer lies in the palette's bottom row, where OK is, and the
            # left click below, made without moving, is what ends the palette with OK.
            px, py, pw, ph = geometry(palette)
            assert px + pw // 2 < pointer[0] < px + pw and py + ph // 2 < pointer[1] < py + ph, \
                f"the pointer {pointer} is not over the palette's OK corner ({px}, {py}, {pw}, {ph})"

            xdotool("windowfocus", "--sync", palette)
            xdotool("key", "ctrl+a")
            xdotool("type", "30")
            xdotool("click", 9)
            xdotool("key", "ctrl+a")
            xdotool("type", "20")
            xdotool("click", 1)
            waited(f"the palette \"{TITLE}\" to close", lambda: not shown_window(app.pid, TITLE))

            xdotool("windowfocus", "--sync", window)
            move_to(*drop)
            click_at(*drop)
            waited("the title to mark the new rectangle", lambda: is_changed(window))
            unsaved = file_state(document)
            xdotool("key", "ctrl+s")
            waited("the document to be saved", lambda: file_state(document) != unsaved)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        after = read_back(args.fixture, document)
        assert [s[0] for s in after] == ["KRVRectangle", "KRVRectangle"], after
        width, height = after[1][3], after[1][4]
        assert abs(width - 30) < 1e-6 and abs(height - 20) < 1e-6, after[1]
    print("ok")


if __name__ == "__main__":
    main()
