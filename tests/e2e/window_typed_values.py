#!/usr/bin/env python3
"""Types values while drawing in a real window on the X server in DISPLAY, as a user would.

Starts tralm on a new drawing. Presses "1", clicks once on the sheet, moves the mouse and types
"50", then Return: no palette opens, and the sheet holds one line exactly 50 mm long; a click,
a move and a click then draw a second line, so the line tool stayed current. Presses "6",
clicks, moves and types "250", then Return: no palette opens, and the sheet holds a circle of
radius 250 mm beside the two lines. The shapes are counted and measured over the session bus.
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_session as ws  # noqa: E402
from window_values_preferences import geometry  # noqa: E402

SHEET = 'documents[1]/sections["section1"]'


def shape_count(tool):
    return int(ws.script(tool, "count", f"{SHEET}/shapes"))


def click_at(x, y):
    ws.xdotool("mousemove", "--sync", x, y)
    ws.xdotool("click", "1")


def typed_value_draws(app, tool, key, start, end, typed, count):
    """The user's steps: the tool's key, a click at start, a move to end, the number typed
    (no Tab) and Return; the sheet then holds count shapes, and no window opened."""
    before = ws.shown_windows(app.pid)
    ws.xdotool("key", key)
    click_at(*start)
    ws.xdotool("mousemove", "--sync", *end)
    ws.xdotool("type", typed)
    ws.xdotool("key", "Return")
    ws.wait_for(f"shape {count}", lambda: shape_count(tool) == count)
    opened = ws.shown_windows(app.pid) - before
    assert not opened, f"windows opened while typing {typed}: {opened}"


def line_tool_stays_current(tool, start, end):
    click_at(*start)
    ws.xdotool("mousemove", "--sync", *end)
    ws.xdotool("click", "1")
    ws.wait_for("a second line", lambda: shape_count(tool) == 2)
    assert int(ws.script(tool, "count", f"{SHEET}/lines")) == 2, "the second shape is no line"


def main():
    args = ws.script_arguments()
    tool = args.tralm_script
    with tempfile.TemporaryDirectory() as work:
        with ws.tralm_untitled(args, work) as app:
            x, y, width, height = geometry(ws.untitled_window_in_front(app))
            # On the paper, which fills the middle of the window, clear of each other.
            middle = (x + width // 2, y + height // 2)
            a, b = (middle[0] - 200, middle[1] - 120), (middle[0] - 100, middle[1] - 80)
            c, d = (middle[0] - 200, middle[1] + 40), (middle[0] - 80, middle[1] + 60)
            e, f = (middle[0] + 150, middle[1]), (middle[0] + 200, middle[1] + 30)
            assert shape_count(tool) == 0, "the new drawing is not empty"

            typed_value_draws(app, tool, "1", a, b, "50", 1)
            length = float(ws.script(tool, "perimeter", f"{SHEET}/lines[1]"))
            assert abs(length - 50) < 1e-4, f"the line is {length} mm, not the 50 typed"
            line_tool_stays_current(tool, c, d)
            typed_value_draws(app, tool, "6", e, f, "250", 3)
            radius = float(ws.script(tool, "get", f"{SHEET}/circles[1]/scriptingRadius"))
            assert abs(radius - 250) < 1e-4, f"the circle's radius is {radius} mm, not 250"
            ws.script(tool, "quit", "saving=no")
            assert app.wait(timeout=60) == 0, "tralm did not end cleanly"
    print("typed values passed: a line of 50 mm, the line tool kept, a circle of radius 250 mm")


if __name__ == "__main__":
    sys.exit(main())
