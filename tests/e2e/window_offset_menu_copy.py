#!/usr/bin/env python3
"""The "copy" of the Offset tool's context menu, in a real window on the X server in DISPLAY,
with the user's own steps.

Starts tralm on a document holding the red rectangle, 120 × 80 at (-60, -40). A click on its
left edge selects it; Shift+X chooses Offset (its distance starts at 10); a right click on
empty paper below the rectangle shows Offset's own menu, whose one item, "copy", Down and Return
choose. Saved with Ctrl+S and read back: the rectangle as it was, and its copy 10 larger on
every side, (-70, -50) 140 × 100. (The menu shown was the general menu of the selection, which
has no "copy".)
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_draw_basic import click_at, open_on_red_rectangle, waited  # noqa: E402
from window_session import (file_state, read_back, rectangle_document,  # noqa: E402
                            shown_windows, tralm_running, wait_to_end, window_arguments,
                            xdotool)

DISTANCE = 10  # mm, where the Offset tool's distance starts


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document, before = rectangle_document(args, work)
        _, x, y, width, height = before[0]

        with tralm_running(args, document, work) as app:
            window, coarse, _, sheet, _ = open_on_red_rectangle(app, before[0])
            click_at(coarse[0] + 1, (coarse[1] + coarse[3]) // 2)
            xdotool("key", "shift+x")
            xdotool("mousemove", "--sync", *sheet.pixel(x + width / 2, y - 20))
            shown = shown_windows(app.pid)
            xdotool("click", 3)
            waited("the context menu", lambda: shown_windows(app.pid) - shown)
            xdotool("key", "Down")
            xdotool("key", "Return")
            waited("the menu to close", lambda: shown_windows(app.pid) == shown)

            unsaved = file_state(document)
            xdotool("key", "ctrl+s")
            waited("the document to be saved", lambda: file_state(document) != unsaved)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        after = read_back(args.fixture, document)
        grown = ("KRVRectangle", x - DISTANCE, y - DISTANCE, width + 2 * DISTANCE,
                 height + 2 * DISTANCE)
        assert len(after) == 2, f"the sheet holds {after}"
        for shape, expected in zip(after, (before[0], grown)):
            assert shape[0] == expected[0] and all(
                abs(a - b) < 1e-6 for a, b in zip(shape[1:], expected[1:])), \
                f"the sheet holds {after}, not the rectangle and its copy {grown}"
        print(f"Offset's copy from its menu: {after[1]}")


if __name__ == "__main__":
    main()
