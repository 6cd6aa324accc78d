#!/usr/bin/env python3
"""Creates shapes from typed sizes in a real window on the X server in DISPLAY, as a user would.

Starts tralm on a document holding one red rectangle, which shows how the sheet's
millimetres lie on the screen. "5" asks a rectangle's size: 100 and 50, OK; the rectangle
hangs on the mouse, three Tabs make the mouse its upper-right corner and a click drops it.
"7" asks a circle's size: 40 and 20, OK; Shift+Tab turns the ellipse and makes the mouse its
lower-left corner, a click drops it. "T" draws a text frame by click, move, click; "ABC" is
typed into it and a click outside ends the typing. Saves with Ctrl+S and quits, then reads
the saved file back: a 100 × 50 rectangle whose upper-right corner is where it was dropped,
a 20 × 40 ellipse whose lower-left corner is where it was dropped, a text area holding "ABC".
"""
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import rectangle_document  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_draw_basic import (SheetMapping, click_at, ink_near, is_white, move_to,  # noqa: E402
                               red_edges, waited)
from window_session import (file_state, is_changed, read_back, screenshot,  # noqa: E402
                            settled, shown_windows, titled_windows, tralm_running, xdotool,
                            xdotool_search)


def palette_window(pid, title):
    return next((window for window, name in titled_windows(pid) if name == title), None)


def answer_palette(app, title, *values):
    """Types the values into the fields of the palette that the tool opened, Tab between
    them, and presses Return (OK)."""
    palette = waited(f"the palette \"{title}\"", lambda: palette_window(app.pid, title))
    xdotool("windowfocus", "--sync", palette)
    for i, value in enumerate(values):
        if i:
            xdotool("key", "Tab")
        xdotool("key", "ctrl+a")
        xdotool("type", str(value))
    xdotool("key", "Return")
    waited(f"the palette \"{title}\" to close", lambda: palette not in shown_windows(app.pid))


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document, before = rectangle_document(args, work)

        with tralm_running(args, document, work) as app:
            window = waited("the document window", lambda: xdotool_search(app.pid))
            xdotool("windowsize", "--sync", window, 1200, 900)
            xdotool("windowfocus", "--sync", window)
            coarse = waited("the red rectangle on screen", lambda: settled(lambda b: True))
            _, _, rgb = screenshot()
            sheet = SheetMapping(red_edges(rgb, coarse), before[0])
            per_mm = 1 / sheet.mm_per_pixel

            # Places on the empty paper below the red rectangle, clear of it and of each
            # other, so that nothing snaps: the rectangle hangs left of and below its
            # corner, the ellipse right of and above its corner.
            base_x, base_y = coarse[0], coarse[3] + 30
            corner = (int(base_x + 100 * per_mm) + 10, base_y + 5)
            ellipse = (corner[0] + 30, int(base_y + 5 + 40 * per_mm))
            frame_a = (int(ellipse[0] + 20 * per_mm) + 40, base_y + 10)
            frame_b = (frame_a[0] + 100, frame_a[1] + 40)
            outside = (frame_b[0] + 40, frame_b[1] + 60)
            for point in (corner, ellipse, frame_a, frame_b, outside):
                assert is_white(rgb, *point, reach=4), \
                    f"{point} is not on empty paper ({per_mm:.2f} pixels a mm, red {coarse})"

            xdotool("windowraise", window)
            click_at(base_x - 20, base_y)
            xdotool("key", "5")
            answer_palette(app, "Rectangle by Numbers", 100, 50)
            xdotool("windowfocus", "--sync", window)
            move_to(*corner)
            for _ in range(3):
                xdotool("key", "Tab")
            click_at(*corner)
            waited("the title to mark the new rectangle", lambda: is_changed(window))
            waited("the rectangle drawn", lambda: ink_near(corner[0] - 20, corner[1], 3))

            xdotool("key", "7")
            answer_palette(app, "Circle by Numbers", 40, 20)
            xdotool("windowfocus", "--sync", window)
            move_to(*ellipse)
            xdotool("key", "shift+Tab")
            click_at(*ellipse)
            top = (int(ellipse[0] + 10 * per_mm), int(ellipse[1] - 40 * per_mm))
            waited("the ellipse drawn", lambda: ink_near(*top, 3))

            xdotool("key", "t")
            click_at(*frame_a)
            move_to(*frame_b)
            click_at(*frame_b)
            xdotool("type", "ABC")
            click_at(*outside)

            unsaved = file_state(document)
            xdotool("key", "ctrl+s")
            waited("the document to be saved", lambda: file_state(document) != unsaved)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        after = read_back(args.fixture, document)
        shapes = after[1:]
        assert [s[0] for s in shapes] == ["KRVRectangle", "KRVCircle", "KRVText"], after
        rectangle, circle, text = shapes
        # Where the clicks were, within two pixels of the sheet's mapping on screen.
        near = 2 * sheet.mm_per_pixel

        def close(got, want, what):
            assert math.dist(got, want) <= near, f"{what} at {got}, clicked at {want}"

        assert abs(rectangle[3] - 100) < 1e-6 and abs(rectangle[4] - 50) < 1e-6, rectangle
        close((rectangle[1] + rectangle[3], rectangle[2] + rectangle[4]), sheet.mm(*corner),
              "the rectangle's upper-right corner")
        assert abs(circle[3] - 20) < 1e-6 and abs(circle[4] - 40) < 1e-6, circle
        close((circle[1], circle[2]), sheet.mm(*ellipse), "the ellipse's lower-left corner")
        assert text[-1] == "ABC", f"the text holds {text[-1]!r}"
        print(f"shapes by numbers passed at {sheet.mm_per_pixel:.4f} mm a pixel")


if __name__ == "__main__":
    main()
