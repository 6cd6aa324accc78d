#!/usr/bin/env python3
"""Copies and pastes two overlapping squares in a real window on the X server in DISPLAY with
the user's own steps, and reads the sheet's shapes over the session bus.

Starts tralm on a drawing of a red filled square 100 × 100 and a blue one over it, 50 mm up
and to the right. As the user did: a click on the blue square's outline, Shift and a click on
the red one's, Ctrl+C, Ctrl+V. The copies must stack as the squares do: over the bus the
sheet's shapes read red, blue, red, blue (the copies once came in blue under red, the order
they were selected in).

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_draw_basic import SheetMapping, click_at, is_red, waited  # noqa: E402
import window_session as ws  # noqa: E402

SHEET = 'documents[1]/sections["section1"]'
# The red square as the fixture's "write-stacked" places it: (class, x, y, width, height).
RED = ("KRVRectangle", -75.0, -75.0, 100.0, 100.0)


def red_square_edges(rgb, coarse):
    """The red square's edges on screen (left, top, right, bottom), measured along the row a
    quarter of its height from its bottom and the column a quarter of its width from its
    left, where the blue square does not cover it: the middle of the outermost red pixel."""
    row = coarse[1] + 3 * (coarse[3] - coarse[1]) // 4
    column = coarse[0] + (coarse[2] - coarse[0]) // 4

    def outermost(points):
        return next(i for i, p in points if is_red(rgb(*p))) + 0.5

    left = outermost([(x, (x, row)) for x in range(coarse[0] - 4, column)])
    right = outermost([(x, (x, row)) for x in range(coarse[2] + 4, column, -1)])
    top = outermost([(y, (column, y)) for y in range(coarse[1] - 4, row)])
    bottom = outermost([(y, (column, y)) for y in range(coarse[3] + 4, row, -1)])
    return left, top, right, bottom


def fill_colours(tool):
    """The fill colour of each shape of the sheet, in the sheet's order, by name."""
    names = {"rgb(65535, 0, 0)": "red", "rgb(0, 0, 65535)": "blue"}
    count = int(ws.script(tool, "count", f"{SHEET}/shapes"))
    return [names.get(ws.script(tool, "get", f"{SHEET}/shapes[{i}]/scriptingFillColor"), "other")
            for i in range(1, count + 1)]


def main():
    args = ws.script_arguments()
    tool = args.tralm_script
    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "plan.vexo")
        ws.run([args.fixture, "write-stacked", document])
        with ws.tralm_running(args, document, work) as app:
            window = waited("the document window", lambda: ws.xdotool_search(app.pid))
            ws.xdotool("windowsize", "--sync", window, 1200, 900)
            ws.xdotool("windowfocus", "--sync", window)
            waited("the program's bus name", lambda: ws.bus_name_owned("org.tralm.Tralm"))
            coarse = waited("the red square on screen", lambda: ws.settled(lambda b: True))
            _, _, rgb = ws.screenshot()
            sheet = SheetMapping(red_square_edges(rgb, coarse), RED)
            assert fill_colours(tool) == ["red", "blue"], fill_colours(tool)

            # The blue square's outline at the middle of its right edge, the red one's at the
            # middle of its left edge: neither under the other square.
            click_at(*sheet.pixel(75, 25))
            ws.xdotool("mousemove", "--sync", *sheet.pixel(-75, -25))
            ws.xdotool("keydown", "shift")
            ws.xdotool("click", 1)
            ws.xdotool("keyup", "shift")
            waited("both squares selected",
                   lambda: ws.script(tool, "count", f"{SHEET}/selectedShapes") == "2")
            ws.xdotool("key", "ctrl+c")
            ws.xdotool("key", "ctrl+v")
            waited("the copies", lambda: ws.script(tool, "count", f"{SHEET}/shapes") == "4")
            colours = fill_colours(tool)
            assert colours == ["red", "blue", "red", "blue"], \
                f"the sheet's shapes read {colours}: the copies do not stack as the squares do"

            ws.script(tool, "quit", "saving=no")
            assert app.wait(timeout=60) == 0, "tralm did not end cleanly"
    print("paste stacking passed")


if __name__ == "__main__":
    sys.exit(main())
