#!/usr/bin/env python3
"""The line width and dash sheets used as a user would, in a real window on the X server in
DISPLAY.

Starts tralm, its toolbar ending with the line width and dash buttons, on a new drawing's
document (nine line widths from 0.13 mm, fifteen line types) with a red rectangle drawn with
the third width (0.25 mm) and the third line type (dashed spaced: 6 mm on, 9 mm off).
Selects the rectangle, opens the line width sheet from the toolbar and sets the entry it
opens on to 0.7, OK; opens the dash sheet from the toolbar, sets its segment count to 2 and
its lengths to 4 and 2, OK; saves with Ctrl+S and quits. Then reads the file back with
plistlib and with our reader: the third width is 0.7, the third dash draws 4 on, 2 off, and
every other item is as it was.
"""
import os
import plistlib
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_session import (file_state, run, screenshot, settled, shown_window,  # noqa: E402
                            tralm_running, wait_for, xdotool, xdotool_search)


def window_box(window):
    """The window's (left, top, width, height) on the screen."""
    lines = run(["xdotool", "getwindowgeometry", window]).stdout.splitlines()
    position = [line for line in lines if "Position:" in line][0].split()[1]
    size = [line for line in lines if "Geometry:" in line][0].split()[-1]
    left, top = map(int, position.split(","))
    width, height = map(int, size.split("x"))
    return left, top, width, height


def toolbar_icons(window):
    """The icons of the toolbar's strip, left to right, as (left, right, middle y): runs of
    dark columns under the menu bar. The toolbar ends with the line width and dash buttons."""
    left, top, width, _ = window_box(window)
    _, _, rgb = screenshot()
    rows = range(top + 22, top + 54)
    dark = [x for x in range(left + width - 1, left, -1)
            if any(max(rgb(x, y)) < 100 for y in rows)]
    runs = []
    for x in dark:
        if runs and runs[-1][0] - x <= 6:
            runs[-1][0] = x
        else:
            runs.append([x, x])
    return [(a, b, top + 38) for a, b in reversed(runs)]


def click(x, y):
    xdotool("mousemove", "--sync", x, y)
    xdotool("click", 1)


def read_items(fixture, path):
    lines = [line.split() for line in run([fixture, "read-items", path]).stdout.splitlines()]
    widths = [float(l[2]) for l in lines if l[0] == "width"]
    dashes = [(int(l[2]), [float(v) for v in l[3:]]) for l in lines if l[0] == "dash"]
    shapes = [(int(l[1]), int(l[2])) for l in lines if l[0] == "shape"]
    return widths, dashes, shapes


def stored_lists(root, manager):
    """The item records a manager keeps in the property-list file."""
    def walk(value):
        if isinstance(value, list):
            if value and value[0] == manager:
                yield value[1]
            else:
                for item in value:
                    yield from walk(item)
        elif isinstance(value, dict):
            for item in value.values():
                yield from walk(item)
    found = list(walk(root))
    assert len(found) == 1, f"{manager}: {len(found)} lists stored"
    return found[0]


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "plan.vexo")
        run([args.fixture, "write-items", document])
        widths_before, dashes_before, shapes = read_items(args.fixture, document)
        assert shapes == [(2, 2)], f"the fixture's rectangle: {shapes}"
        # The user has put the two editors' buttons at the end of the toolbar.
        run([args.fixture, "toolbar", "SelectSnaps,SelectStrokeColor,LineWidthEdit,DashEdit"],
            env=dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config")))

        with tralm_running(args, document, work) as app:
            window = wait_for("the document window", lambda: xdotool_search(app.pid))
            xdotool("windowmove", "--sync", window, 0, 0)
            xdotool("windowsize", "--sync", window, 1200, 900)
            xdotool("windowraise", window)
            xdotool("windowfocus", "--sync", window)
            box = wait_for("the red rectangle on screen", lambda: settled(lambda b: True))
            click(box[0] + 1, (box[1] + box[3]) // 2)

            icons = wait_for("the toolbar's buttons", lambda: len(toolbar_icons(window)) >= 2 and
                             toolbar_icons(window))
            width_button, dash_button = icons[-2], icons[-1]

            click((width_button[0] + width_button[1]) // 2, width_button[2])
            sheet = wait_for("the line width sheet", lambda: shown_window(app.pid, "Line Widths"))
            xdotool("windowfocus", "--sync", sheet)
            # The list has the keyboard, on the entry of the selected shape's width.
            xdotool("key", "F2", "ctrl+a")
            xdotool("type", "0.7")
            xdotool("key", "Return", "Return")
            wait_for("the line width sheet to close",
                     lambda: shown_window(app.pid, "Line Widths") is None)

            xdotool("windowfocus", "--sync", window)
            click((dash_button[0] + dash_button[1]) // 2, dash_button[2])
            sheet = wait_for("the dash sheet", lambda: shown_window(app.pid, "Dashes"))
            xdotool("windowfocus", "--sync", sheet)
            # From the list: its add and remove buttons, the zoom buttons, then the segment
            # count, the phase and the lengths the count shows.
            xdotool("key", "Tab", "Tab", "Tab", "Tab", "Tab", "ctrl+a")
            xdotool("type", "2")
            xdotool("key", "Tab", "Tab", "ctrl+a")
            xdotool("type", "4")
            xdotool("key", "Tab", "ctrl+a")
            xdotool("type", "2")
            xdotool("key", "Tab", "Return")
            wait_for("the dash sheet to close", lambda: shown_window(app.pid, "Dashes") is None)

            xdotool("windowfocus", "--sync", window)
            unsaved = file_state(document)
            xdotool("key", "ctrl+s")
            wait_for("the document to be saved", lambda: file_state(document) != unsaved)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        widths, dashes, shapes = read_items(args.fixture, document)
        assert shapes == [(2, 2)], f"the rectangle's items changed: {shapes}"
        assert abs(widths[2] - 0.7) < 1e-6, f"widths {widths}"
        assert widths[:2] + widths[3:] == widths_before[:2] + widths_before[3:], widths
        segment, lengths = dashes[2]
        assert segment == 2 and abs(lengths[0] - 4) < 1e-6 and abs(lengths[1] - 2) < 1e-6, dashes[2]
        assert dashes[:2] == dashes_before[:2], dashes

        with open(document, "rb") as f:
            root = plistlib.load(f)
        stored_widths = stored_lists(root, "KRVLineWidthManager")
        stored_dashes = stored_lists(root, "KRVDashManager")
        assert len(stored_widths) == 9 and len(stored_dashes) == 15, (stored_widths, stored_dashes)
        print(f"line width and dash sheets passed: widths {widths}; dash {dashes[2]}")


if __name__ == "__main__":
    main()
