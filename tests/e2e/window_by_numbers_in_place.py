#!/usr/bin/env python3
"""Places a rectangle by numbers with a click that does not move the mouse, in a real window on
the X server in DISPLAY, with the user's own steps.

Starts tralm on a document holding one red rectangle, which shows how the sheet's millimetres
lie on the screen. The mouse rests on the empty paper below it; "5" opens Rectangle by
Numbers, Return takes the sizes it offers (OK), and one click without a move drops the
rectangle, which hangs on the mouse by its centre. Saves with Ctrl+S and quits, then reads the
saved file back: a second rectangle, centred where the click was.
"""
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_draw_basic import is_white, move_to, open_on_red_rectangle, waited  # noqa: E402
from window_session import (is_changed, read_back, rectangle_document,  # noqa: E402
                            save_and_quit, shown_windows, titled_windows, tralm_running,
                            window_arguments, xdotool)

TITLE = "Rectangle by Numbers"


def palette_window(pid):
    return next((window for window, name in titled_windows(pid) if name == TITLE), None)


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document, before = rectangle_document(args, work)

        with tralm_running(args, document, work) as app:
            window, coarse, rgb, sheet, _ = open_on_red_rectangle(app, before[0])
            # Below the red rectangle, on empty paper clear of it, so that nothing snaps.
            place = ((coarse[0] + coarse[2]) // 2, coarse[3] + 80)
            assert is_white(rgb, *place, reach=6), f"{place} is not on empty paper"
            move_to(*place)
            xdotool("key", "5")
            palette = waited(f"the palette \"{TITLE}\"", lambda: palette_window(app.pid))
            # Without a window manager the keys go nowhere until the window takes them.
            xdotool("windowfocus", "--sync", palette)
            xdotool("key", "Return")
            waited(f"the palette \"{TITLE}\" to close",
                   lambda: palette not in shown_windows(app.pid))
            xdotool("click", 1)
            waited("the title to mark the new rectangle", lambda: is_changed(window))
            save_and_quit(app, window, document)

        after = read_back(args.fixture, document)
        assert [s[0] for s in after] == ["KRVRectangle", "KRVRectangle"], after
        _, x, y, width, height = after[1][:5]
        centre = (x + width / 2, y + height / 2)
        clicked = sheet.mm(*place)
        assert math.dist(centre, clicked) <= 2 * sheet.mm_per_pixel, \
            f"the rectangle's centre at {centre}, clicked at {clicked}"
        print(f"a {width} × {height} rectangle dropped by a click in place at {clicked}")


if __name__ == "__main__":
    main()
