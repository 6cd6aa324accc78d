#!/usr/bin/env python3
"""Edits two straight dimensions and two leader notes through their palettes in a real
window on the X server in DISPLAY, as a user would.

Starts tralm on a document holding the red rectangle (0, 0) 100 × 50, above it two straight
dimensions (lines at y 70 and 90 from x 0 to 60) and left of it two leader notes "A" and
"B" whose last segments run from x -100 to -60 at y 20 and -30. Selects both dimensions
(Shift+click on the second), double-clicks the first: in the plural palette Tabs to the tick
of the first space, ticks it with Space, Tabs to its field, types 5 and presses Return.
Double-clicks the first note: types "%@x%@" as its text, Tab, "20,30" into the values field,
Tab, Return. Double-clicks the second note, types "AB" and records it (Ctrl+R). The first
note's text is drawn wider than before. Saves with Ctrl+S and quits, then reads the file
back: both dimensions' first space 5, the notes' texts "20x30" and "AB", the document's
leader-note texts holding "AB" once.
"""
import os
import sys
import tempfile
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_draw_basic import open_on_red_rectangle, waited  # noqa: E402
from window_palette_shapes import closed_palette, double_click, keys, opened_palette  # noqa: E402
from window_session import (file_state, read_back, run, screenshot,  # noqa: E402
                            tralm_running, xdotool)

# Tab stops from the first control of the plural palette to the tick of the first space: the
# length's anchor, then the ticks of the length, the angle, the text, the number format, the
# style name and the two extension lines.
TICKS_BEFORE_SPACE = 8


def type_text(text):
    xdotool("type", "--delay", 30, text)


def ink_columns(rgb, box):
    """The columns of the box holding a dark pixel."""
    left, top, right, bottom = box
    return [x for x in range(left, right)
            if any(max(rgb(x, y)) < 120 for y in range(top, bottom))]


def uncovered(rgb, box):
    """The screen when the box's top row, empty paper above the text, shows no unpainted
    (pure black) window; else None."""
    left, top, right, _ = box
    covered = any(rgb(x, top) == (0, 0, 0) for x in range(left, right))
    return None if covered else rgb


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "plan.vexo")
        run([args.fixture, "write-annotations", document])
        before = read_back(args.fixture, document)
        assert [s[0] for s in before] == ["KRVRectangle", "KRVStraightDimension",
                                          "KRVStraightDimension", "KRVLeaderNote",
                                          "KRVLeaderNote"], before

        with tralm_running(args, document, work) as app:
            window, _, _, sheet, _ = open_on_red_rectangle(app, before[0])

            pixel = sheet.pixel

            xdotool("windowraise", window)
            # Above the first note's last segment, where its text is drawn.
            left, top = pixel(-105, 32)
            right, bottom = pixel(-40, 21)
            text_box = (left, top, right, bottom)
            # The unpainted floating panels may still cover it until the raise shows.
            rgb = waited("the first note uncovered",
                         lambda: uncovered(screenshot()[2], text_box))
            width_before = len(ink_columns(rgb, text_box))

            xdotool("mousemove", *pixel(30, 70), "click", 1)
            xdotool("mousemove", *pixel(30, 90), "keydown", "shift", "click", 1, "keyup", "shift")
            shown = opened_palette(app, lambda: double_click(pixel(20, 70)))
            keys(*["Tab"] * TICKS_BEFORE_SPACE, "space", "Tab", "ctrl+a", "5", "Return")
            closed_palette(app, window, shown)

            shown = opened_palette(app, lambda: double_click(pixel(-80, 20)))
            keys("ctrl+a")
            type_text("%@x%@")
            keys("Tab")
            type_text("20,30")
            keys("Tab", "Return")
            closed_palette(app, window, shown)

            waited("the first note's new text", lambda: len(
                ink_columns(screenshot()[2], text_box)) > width_before * 1.5)

            shown = opened_palette(app, lambda: double_click(pixel(-80, -30)))
            keys("ctrl+a", "A", "B", "ctrl+r")
            closed_palette(app, window, shown)

            unsaved = file_state(document)
            xdotool("key", "ctrl+s")
            waited("the document to be saved", lambda: file_state(document) != unsaved)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        lines = run([args.fixture, "read-annotations", document]).stdout.split("\n")
        read = [line.split(" ", 1) for line in lines if line.strip()]
        spaces = [float(v) for k, v in read if k == "dimension"]
        notes = [urllib.parse.unquote(v) for k, v in read if k == "note"]
        listed = [urllib.parse.unquote(v) for k, v in read if k == "listed"]
        assert spaces == [5.0, 5.0], read
        assert notes == ["20x30", "AB"], read
        assert listed == ["AB"], read
        print("dimension and leader-note palettes passed")


if __name__ == "__main__":
    main()
