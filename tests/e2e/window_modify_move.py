#!/usr/bin/env python3
"""Moves and copies a shape in a real window on the X server in DISPLAY, as a user would.

Starts tralm on a document holding a red and a blue rectangle. Selects the red one, "M" picks
the move tool: a click on empty paper, a move 20 mm to the right and a click move it there.
Shift+M asks the move by numbers: 0 and 10 with 2 copies, Return. Undoes and redoes that with
the Edit menu's keys, saves with Ctrl+S and quits, then reads the saved file back: the red
rectangle 20 mm to the right of where it was, the blue one where it was, and two copies of
the red one 10 and 20 mm above it.
"""
import os
import plistlib
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_draw_basic import (click_at, is_white, move_to, open_on_red_rectangle,  # noqa: E402
                               waited)
from window_session import (file_state, is_changed, read_back, run, shown_windows,  # noqa: E402
                            titled_windows, xdotool)
from window_session import tralm_running  # noqa: E402


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "plan.vexo")
        run([args.fixture, "write-two", document])
        before = read_back(args.fixture, document)
        assert [s[0] for s in before] == ["KRVRectangle"] * 2, before
        red, blue = before

        with tralm_running(args, document, work) as app:
            window, coarse, rgb, sheet, _ = open_on_red_rectangle(app, red)
            per_mm = 1 / sheet.mm_per_pixel
            # Empty paper below the red rectangle's right end, clear of the blue one, so
            # that neither click snaps.
            start = (coarse[2] - 30, coarse[3] + 40)
            end = (start[0] + round(20 * per_mm), start[1])
            for point in (start, end):
                assert is_white(rgb, *point, reach=6), f"{point} is not on empty paper"

            xdotool("windowraise", window)
            # The select tool is current: a click on the red rectangle's left edge selects it.
            click_at(coarse[0] + 1, (coarse[1] + coarse[3]) // 2)
            xdotool("key", "m")
            click_at(*start)
            move_to(*end)
            click_at(*end)
            waited("the title to mark the move", lambda: is_changed(window))

            xdotool("key", "shift+m")
            palette = waited("the move palette", lambda: next(
                (w for w, name in titled_windows(app.pid) if name == "Move by Numbers"), None))
            xdotool("windowfocus", "--sync", palette)
            for value in ("0", "10", "2"):
                xdotool("key", "ctrl+a")
                xdotool("type", value)
                if value != "2":
                    xdotool("key", "Tab")
            xdotool("key", "Return")
            waited("the move palette to close", lambda: palette not in shown_windows(app.pid))
            xdotool("windowfocus", "--sync", window)
            xdotool("key", "ctrl+z")
            xdotool("key", "ctrl+shift+z")

            unsaved = file_state(document)
            xdotool("key", "ctrl+s")
            waited("the document to be saved", lambda: file_state(document) != unsaved)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        with open(document, "rb") as saved:
            root = plistlib.load(saved)
        assert isinstance(root, list) and len(root) == 5, "the saved file is no document"
        after = read_back(args.fixture, document)
        assert [s[0] for s in after] == ["KRVRectangle"] * 4, after
        moved, kept, first, second = after
        pixel = sheet.mm_per_pixel
        assert abs(moved[1] - red[1] - 20) <= pixel and abs(moved[2] - red[2]) <= pixel, \
            f"the red rectangle moved from {red[1:3]} to {moved[1:3]}, not 20 mm right"
        assert kept[1:5] == blue[1:5], f"the blue rectangle moved: {kept}"
        for copy, up in ((first, 10), (second, 20)):
            assert abs(copy[1] - moved[1]) < 1e-6 and abs(copy[2] - moved[2] - up) < 1e-6, \
                f"a copy at {copy[1:3]}, not {up} mm above {moved[1:3]}"
        print(f"moving and copying passed at {pixel:.4f} mm a pixel")


if __name__ == "__main__":
    main()
