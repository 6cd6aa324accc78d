#!/usr/bin/env python3
"""Opens a palette under the pointer and moves between its fields with the mouse's forward
button, in a real window on the X server in DISPLAY, as a user would.

Starts tralm on a document holding one red rectangle. With the pointer on the paper, "5" asks
a rectangle's size: the palette opens with its OK button centred under the pointer (read from
the screen: the button's edges around the pointer). 30 goes into the width, the forward mouse
button (X button 9) moves the focus to the height, 20 goes there, and a click on OK, still
under the pointer, ends the palette; a click on the paper drops the rectangle. Saves with
Ctrl+S and quits, then reads the saved file back: a 30 × 20 rectangle beside the red one.
"""
import argparse
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_draw_basic import (click_at, is_white, move_to, open_on_red_rectangle,  # noqa: E402
                               waited)
from window_session import (file_state, is_changed, read_back, run, screenshot,  # noqa: E402
                            shown_window, tralm_running, xdotool)

TITLE = "Rectangle by Numbers"


def button_box(rgb, x, y, reach=120):
    """The edges of the push button whose face holds (x, y): the first pixels left, right,
    above and below that stand out from the face, looked for clear of the centred title."""
    def edge(px, py, dx, dy, face):
        for step in range(1, reach):
            pixel = rgb(px + dx * step, py + dy * step)
            if max(abs(a - b) for a, b in zip(pixel, face)) > 40:
                return px + dx * step if dx else py + dy * step
        return None

    row = y + 7          # below the title's letters
    column = x + 18      # right of them
    left = edge(x, row, -1, 0, rgb(x, row))
    right = edge(x, row, 1, 0, rgb(x, row))
    top = edge(column, y, 0, -1, rgb(column, y))
    bottom = edge(column, y, 0, 1, rgb(column, y))
    if None in (left, right, top, bottom):
        return None
    return left, top, right, bottom


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tralm", required=True)
    parser.add_argument("--fixture", required=True)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "plan.vexo")
        run([args.fixture, "write", document])
        before = read_back(args.fixture, document)
        assert len(before) == 1 and before[0][0] == "KRVRectangle", before

        with tralm_running(args, document, work) as app:
            window, coarse, rgb, _, _ = open_on_red_rectangle(app, before[0])
            pointer = (600, 500)
            drop = (coarse[0] + 150, coarse[3] + 60)
            for place in (pointer, drop):
                assert is_white(rgb, *place, reach=4), f"{place} is not on empty paper"

            move_to(*pointer)
            xdotool("key", "5")
            palette = waited(f"the palette \"{TITLE}\"", lambda: shown_window(app.pid, TITLE))

            def ok_centre():
                _, _, shot = screenshot()
                box = button_box(shot, *pointer)
                return box and ((box[0] + box[2]) / 2, (box[1] + box[3]) / 2, box)
            cx, cy, box = waited("the palette drawn", ok_centre, timeout=20)
            assert abs(cx - pointer[0]) <= 3 and abs(cy - pointer[1]) <= 3, \
                f"OK spans {box}: its centre ({cx}, {cy}) is not under the pointer {pointer}"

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
            app.wait(timeout=30)

        after = read_back(args.fixture, document)
        assert [s[0] for s in after] == ["KRVRectangle", "KRVRectangle"], after
        width, height = after[1][3], after[1][4]
        assert abs(width - 30) < 1e-6 and abs(height - 20) < 1e-6, after[1]
    print("ok")


if __name__ == "__main__":
    main()
