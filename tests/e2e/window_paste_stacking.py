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
from window_draw_basic import SheetMapping, click_at, red_edges, waited  # noqa: E402
import window_session as ws  # noqa: E402

SHEET = 'documents[1]/sections["section1"]'
# The red square as the fixture's "write-stacked" places it: (class, x, y, width, height).
RED = ("KRVRectangle", -75.0, -75.0, 100.0, 100.0)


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
            # Measured a quarter of the way in from the red square's lower left corner, where
            # the blue square does not cover it.
            sheet = SheetMapping(red_edges(rgb, coarse, across=0.25, down=0.75), RED)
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
