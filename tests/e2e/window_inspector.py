#!/usr/bin/env python3
"""The inspector panel used as a user would, in real windows on the X server in DISPLAY.

Starts tralm on a document with a red rectangle and a black line; selects the rectangle,
presses the inspector's fill well, drags to cell (2, 3) of the colour grid that pops up and
releases there, and sees the well show that colour; chooses the second dash; presses
Shift+P, which the drawing takes (Make Part asks for the part's name), and cancels; saves with
Ctrl+S and quits. Then reads the saved file back: the rectangle's fill is colour 23 of the
grid's list and its dash the second item, and the line kept no fill.

The panel is driven where it lays out its controls (without a window manager it opens where
it is put, undecorated).
"""
import os
import plistlib
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_session import (file_state, run, screenshot, settled, shown_window,  # noqa: E402
                            shown_windows, tralm_running, wait_for, xdotool, xdotool_search)

# Where the panel is put, and where it lays out its controls (its rows are 26 pixels apart
# from y 8, the controls from x 80): the fill well (44 × 24) at (80, 190), the dash pop-up
# (160 × 22) at (80, 246).
PANEL = (820, 200)
FILL_WELL = (80, 190, 44, 24)
DASH_POPUP = (80, 246, 160, 22)
# The colour grid's cells are 14 pixels square; it hangs from the well's centre.
CELL = 14


def list_colour(index):
    bundle = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bundle")
    with open(os.path.join(bundle, "colorButton.plist"), "rb") as f:
        text = plistlib.load(f)[index]
    return [float(v) for v in text.strip("() ").split(",")]


def pick_fill_from_grid(row, column):
    x, y, width, height = FILL_WELL
    # The well's centre as the widget takes it: (width - 1) // 2, (height - 1) // 2.
    centre = (PANEL[0] + x + (width - 1) // 2, PANEL[1] + y + (height - 1) // 2)
    xdotool("mousemove", "--sync", *centre)
    xdotool("mousedown", 1)
    target = (centre[0] + column * CELL + CELL // 2, centre[1] + row * CELL + CELL // 2)
    xdotool("mousemove", "--sync", target[0] - 5, target[1])
    xdotool("mousemove", "--sync", *target)
    xdotool("mouseup", 1)


def well_shows(colour):
    """The fill well's middle on screen, once it is that colour (0 to 1 a channel)."""
    x, y, width, height = FILL_WELL
    _, _, rgb = screenshot()
    shown = rgb(PANEL[0] + x + width // 2, PANEL[1] + y + height // 2)
    return shown if all(abs(s - round(c * 255)) <= 3 for s, c in zip(shown, colour)) else None


def choose_second_dash(panel):
    x, y, width, height = DASH_POPUP
    xdotool("mousemove", "--sync", PANEL[0] + x + width // 2, PANEL[1] + y + height // 2)
    xdotool("click", 1)
    # The list opens on the rectangle's entry, the first; Down and Return take the second.
    xdotool("key", "Down", "Return")


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "plan.vexo")
        run([args.fixture, "write-inspector", document])

        with tralm_running(args, document, work) as app:
            window = wait_for("the document window", lambda: xdotool_search(app.pid))
            xdotool("windowsize", "--sync", window, 800, 700)
            xdotool("windowfocus", "--sync", window)
            box = wait_for("the red rectangle on screen", lambda: settled(lambda b: True))
            panel = wait_for("the inspector", lambda: shown_window(app.pid, "Inspector"))
            xdotool("windowmove", "--sync", panel, *PANEL)
            xdotool("windowraise", panel)

            xdotool("mousemove", "--sync", box[0] + 1, (box[1] + box[3]) // 2)
            xdotool("click", 1)
            pick_fill_from_grid(2, 3)
            wait_for("the fill well to show colour 23", lambda: well_shows(list_colour(23)))
            choose_second_dash(panel)

            # The choice gives the keys back to the drawing: Shift+P (Make Part, with the
            # rectangle selected) asks for the part's name at once; its Cancel (past the name
            # and the kind of part) leaves it unmade.
            before = shown_windows(app.pid)
            xdotool("key", "shift+p")
            entry = wait_for("the part's name entry",
                             lambda: next(iter(shown_windows(app.pid) - before), None))
            wait_for("the name entry to take the keys",
                     lambda: xdotool("getwindowfocus") == entry)
            xdotool("key", "Tab", "Tab", "space")
            wait_for("the name entry to close", lambda: entry not in shown_windows(app.pid))

            xdotool("windowraise", window)
            xdotool("windowfocus", "--sync", window)
            wait_for("the title to mark the change",
                     lambda: xdotool("getwindowname", window).startswith("plan.vexo*"))
            unsaved = file_state(document)
            xdotool("key", "ctrl+s")
            wait_for("the document to be saved", lambda: file_state(document) != unsaved)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        lines = [line.split() for line in run([args.fixture, "read-fills", document]).stdout.splitlines()]
        shapes = {line[0]: (line[1], int(line[2])) for line in lines}
        assert set(shapes) == {"KRVRectangle", "KRVPolygon"}, f"shapes: {shapes}"
        fill, dash = shapes["KRVRectangle"]
        expected = list_colour(23)
        got = [float(v) for v in fill.strip("()").split(",")]
        assert all(abs(a - b) < 0.006 for a, b in zip(got, expected)), f"fill {got}, want {expected}"
        assert dash == 1, f"the rectangle's dash is item {dash}, not the second"
        assert shapes["KRVPolygon"][0] == "none", f"the line got a fill: {shapes}"
        print(f"inspector passed: fill {got}, dash {dash}")


if __name__ == "__main__":
    main()
