#!/usr/bin/env python3
"""Places a leader note in a real window on the X server in DISPLAY with the user's own steps,
and measures it over the session bus.

Starts tralm on a document holding one red rectangle, which shows how the sheet's millimetres
lie on the screen. Presses L, clicks the sheet, types "Kitchen" and Return in the palette that
asks for the text, clicks the arrow point and double-clicks where the text should go. Over the
bus: one leader note saying "Kitchen", its first point at the arrow click and its last at the
double click, and its text beyond that last point, turned along the leader. On the screen: the
text's ink beside the double-clicked end and none beside the arrow.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_draw_basic import (SheetMapping, click_at, is_white,  # noqa: E402
                               red_edges, red_rectangle_on_the_bus, waited)
from window_draw_by_numbers import palette_window  # noqa: E402
import window_session as ws  # noqa: E402

SHEET = 'documents[1]/sections["section1"]'



def ink_in(rgb, left, top, right, bottom):
    """The dark pixels of the screen box."""
    return [(x, y) for x in range(left, right + 1) for y in range(top, bottom + 1)
            if max(rgb(x, y)) < 120]


def main():
    args = ws.script_arguments()
    tool = args.tralm_script
    with tempfile.TemporaryDirectory() as work:
        with red_rectangle_on_the_bus(args, work) as (app, red, window, coarse, rgb, place):
            # Empty paper below the red rectangle: where the sheet is clicked to start, the
            # arrow point and the text's point, a leader rising to the right.
            x0, y0 = coarse[0], coarse[3] + 40
            ask = (x0 + 300, y0 + 160)
            arrow, text = (x0 + 40, y0 + 150), (x0 + 200, y0 + 110)
            for point in (ask, arrow, text, (text[0] + 120, text[1])):
                assert is_white(rgb, *point, reach=6), f"{point} is not on empty paper"

            ws.xdotool("key", "l")
            click_at(*ask)
            palette = waited("the text palette", lambda: palette_window(app.pid, "Leader Note"))
            # No window manager gives the palette the keyboard.
            ws.xdotool("windowfocus", "--sync", palette)
            ws.xdotool("type", "Kitchen")
            ws.xdotool("key", "Return")
            waited("the text palette to close",
                   lambda: palette not in ws.shown_windows(app.pid))
            ws.xdotool("windowfocus", "--sync", window)
            click_at(*arrow)
            ws.xdotool("mousemove", "--sync", *text)
            ws.xdotool("click", "--repeat", 2, "--delay", 80, 1)
            waited("the note", lambda: ws.script(tool, "count", f"{SHEET}/labels") == "1")

            # The sheet as it lies now: the tool's value view may have refitted the paper.
            box = waited("the screen to settle", lambda: ws.settled(lambda b: True))
            _, _, rgb = ws.screenshot()
            sheet = SheetMapping(red_edges(rgb, box), red)
            label = f"{SHEET}/labels[1]"
            assert ws.script(tool, "get", f"{label}/scriptingContent") == "Kitchen"
            xs = ws.reply_numbers(ws.script(tool, "get", f"{label}/xCoordinate"))
            ys = ws.reply_numbers(ws.script(tool, "get", f"{label}/yCoordinate"))
            assert len(xs) == len(ys) == 2, (xs, ys)
            first, last = (xs[0], ys[0]), (xs[1], ys[1])
            pixel = sheet.mm_per_pixel
            # The clicks were made before the refit: measured against the first mapping's
            # points they agree within the refit's step, a few pixels.
            along = (last[0] - first[0], last[1] - first[1])
            length = math.hypot(*along)
            clicked = math.dist(arrow, text) * pixel
            assert abs(length - clicked) < 4 * pixel, (first, last, clicked)
            assert along[0] > 0 and along[1] > 0, "the arrow at the first click, lower left"

            # The text beyond the last point: the note's bounds reach past it along the leader.
            left, bottom, width, height = ws.reply_numbers(ws.script(tool, "get",
                                                            f"{label}/scriptingBounds"))
            corners = [(left, bottom), (left + width, bottom), (left, bottom + height),
                       (left + width, bottom + height)]
            unit = (along[0] / length, along[1] / length)
            reach = max((cx - last[0]) * unit[0] + (cy - last[1]) * unit[1] for cx, cy in corners)
            assert reach > 5, f"the text does not reach past the double-clicked end: {reach} mm"

            # On the screen: ink of the text beyond the double-clicked end, above the leader's
            # line carried on; none above the leader next to the arrow, where the text stood.
            end, start = sheet.pixel(*last), sheet.pixel(*first)
            beyond = ink_in(rgb, end[0] + 4, end[1] - 40, end[0] + 90, end[1] - 2)
            assert len(beyond) > 20, f"no text beside the double-clicked end {end}"
            by_arrow = ink_in(rgb, start[0] + 12, start[1] - 40, start[0] + 70, start[1] - 22)
            assert not by_arrow, f"ink beside the arrow {start}: {by_arrow[:5]}"

            ws.script(tool, "quit", "saving=no")
            assert app.wait(timeout=60) == 0, "tralm did not end cleanly"
    print("leader note passed")


if __name__ == "__main__":
    sys.exit(main())
