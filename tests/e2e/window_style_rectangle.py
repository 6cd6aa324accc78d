#!/usr/bin/env python3
"""Styling a shape through the panels as a new user would, in real windows on the X server in
DISPLAY.

Starts tralm on a new drawing (the template's line widths, dashes and hatches) holding one
rectangle outlined in red; selects it, chooses the 0.5 mm width, the dashed line and the 45°
line hatch in the inspector's pop-ups, opens the shadow panel from the inspector and turns the
shadow on; saves with Ctrl+S and quits. The saved file holds those choices; opened again, the
window draws the hatch inside the outline and the shadow beside it.

The inspector is driven where it lays out its controls (without a window manager it opens
where it is put, undecorated).
"""
import os
import sys
import tempfile
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_session import (run, save_and_quit, screenshot, settled,  # noqa: E402
                            shown_window, tralm_running, wait_for, xdotool, xdotool_search)

# Where the inspector is put, and where it lays out its pop-ups (160 × 22, rows 26 apart) and
# its shadow button (112 × 26).
PANEL = (820, 200)
WIDTH_POPUP = (80, 220)
DASH_POPUP = (80, 246)
HATCH_POPUP = (80, 298)
SHADOW_BUTTON = (128, 328)
# What the template lists, in its order; the hatch pop-up starts with "None".
WIDTH, WIDTH_ENTRY = 0.5, 4
DASH, DASH_ENTRY = "dashed", 1
HATCH, HATCH_ENTRY = "45 degree lines", 1


def choose(popup, entry):
    """Opens the pop-up and takes its entry by the keyboard, counted from the first."""
    x, y = popup
    xdotool("mousemove", "--sync", PANEL[0] + x + 80, PANEL[1] + y + 11)
    xdotool("click", 1)
    xdotool("key", "Home", *(["Down"] * entry), "Return")


def read_style(fixture, path):
    lines = [line.split() for line in run([fixture, "read-style", path]).stdout.splitlines()]
    assert len(lines) == 1, f"shapes: {lines}"
    kind, width, dash, hatch, *shadow = lines[0]
    return (kind, float(width) if width != "-" else None, urllib.parse.unquote(dash),
            urllib.parse.unquote(hatch), shadow)


def drawn_inside(box):
    """Dark pixels strictly inside the right half of the outline (panels reopened at launch may
    cover its left): the hatch's lines."""
    left, top, right, bottom = box
    _, _, rgb = screenshot()
    inner = [(x, y) for y in range(top + 6, bottom - 5, 2)
             for x in range((left + right) // 2, right - 5, 2)]
    return sum(1 for x, y in inner if max(rgb(x, y)) < 110)


def shadow_beside(box):
    """Grey pixels just right of the outline's lower half on the white sheet: the stroke's
    blurred shadow, faint but no longer white."""
    left, top, right, bottom = box
    _, _, rgb = screenshot()
    beside = [rgb(x, y) for x in range(right + 2, right + 30) for y in range((top + bottom) // 2,
                                                                             bottom + 30, 2)]
    return sum(1 for r, g, b in beside if abs(r - g) < 12 and abs(g - b) < 12 and 60 < r < 250)


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "plan.vexo")
        run([args.fixture, "write-new-rectangle", document])
        kind, width, dash, hatch, shadow = read_style(args.fixture, document)
        assert (dash, hatch, shadow) == ("-", "-", ["off"]), (width, dash, hatch, shadow)

        with tralm_running(args, document, work) as app:
            window = wait_for("the document window", lambda: xdotool_search(app.pid))
            xdotool("windowsize", "--sync", window, 800, 700)
            xdotool("windowfocus", "--sync", window)
            box = wait_for("the red outline on screen", lambda: settled(lambda b: True))
            panel = wait_for("the inspector", lambda: shown_window(app.pid, "Inspector"))
            xdotool("windowmove", "--sync", panel, *PANEL)
            xdotool("windowraise", panel)

            xdotool("mousemove", "--sync", box[0] + 1, (box[1] + box[3]) // 2)
            xdotool("click", 1)
            choose(WIDTH_POPUP, WIDTH_ENTRY)
            choose(DASH_POPUP, DASH_ENTRY)
            choose(HATCH_POPUP, HATCH_ENTRY)

            x, y = SHADOW_BUTTON
            xdotool("mousemove", "--sync", PANEL[0] + x + 56, PANEL[1] + y + 13)
            xdotool("click", 1)
            shadows = wait_for("the shadow panel", lambda: shown_window(app.pid, "Shadow"))
            xdotool("windowmove", "--sync", shadows, 820, 620)
            xdotool("windowfocus", "--sync", shadows)
            # The keyboard starts on the on/off choice; whichever it shows, Down then Up ends
            # on "Shadow".
            xdotool("key", "Down", "Up")
            wait_for("the title to mark the change",
                     lambda: xdotool("getwindowname", window).startswith("plan.vexo*"))
            save_and_quit(app, window, document)

        kind, width, dash, hatch, shadow = read_style(args.fixture, document)
        assert kind == "KRVRectangle", kind
        assert width is not None and abs(width - WIDTH) < 1e-6, f"width {width}"
        assert dash == DASH, f"dash {dash!r}"
        assert hatch == HATCH, f"hatch {hatch!r}"
        assert shadow[:1] == ["on"], f"shadow {shadow}"

        # Opened again, the window draws what the file keeps.
        with tralm_running(args, document, work) as app:
            window = wait_for("the document window", lambda: xdotool_search(app.pid))
            xdotool("windowsize", "--sync", window, 800, 700)
            box = wait_for("the red outline on screen", lambda: settled(lambda b: True))
            wait_for("the hatch inside the outline", lambda: drawn_inside(box) > 20)
            wait_for("the shadow beside the outline", lambda: shadow_beside(box) > 10)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")
        print(f"styling passed: width {width}, dash {dash}, hatch {hatch}, shadow {shadow}")


if __name__ == "__main__":
    main()
