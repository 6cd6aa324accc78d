#!/usr/bin/env python3
"""Edits a part, a text area and a placed picture through their palettes in a real window on
the X server in DISPLAY, as a user would.

Starts tralm on a document holding the red 100 × 50 rectangle at the origin, the part items A
(a green square) and B (a wider blue bar), a part of A at (-50, -50), a text area 40 × 20 at
(0, -50) and a yellow picture 20 × 10 at (60, -50). Double-clicks the part; its palette opens
on the item pop-up, where Down picks B; Tab and Return give OK; the screen then shows the part
in B's blue and no longer in A's green. Shift + double-clicks the text area (clicked alone
first: Shift adds to the selection); picks the bottom-left anchor ("1"), Tabs to the width,
types 60, Return. Double-clicks the picture; types 0.5 into the opacity, Return. Ctrl+Z takes
the opacity back. Saves with Ctrl+S and quits, then reads the file back: the part places B,
the text frame is 60 wide with its left edge where it was, the picture's opacity is 1.
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_draw_basic import open_on_red_rectangle, waited  # noqa: E402
from window_palette_shapes import closed_palette, keys, opened_palette  # noqa: E402
from window_session import (file_state, is_changed, read_back, run,  # noqa: E402
                            screenshot, tralm_running, xdotool)


def double_click(point, *modifiers):
    # The move goes with the clicks: a waiting move to where the pointer already is waits
    # out its whole timeout.
    for key in modifiers:
        xdotool("keydown", key)
    xdotool("mousemove", *point, "click", "--repeat", 2, "--delay", 80, 1)
    for key in modifiers:
        xdotool("keyup", key)


def values(fixture, document):
    """The sheet's extra lines as the fixture prints them: {"item": [...], "frame": [...]…}."""
    found = {}
    for line in run([fixture, "read-parts-texts", document]).stdout.splitlines():
        words = line.split()
        if words and words[0] in ("item", "frame", "fraction"):
            found.setdefault(words[0], []).append(words[1:])
    return found


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "plan.vexo")
        run([args.fixture, "write-parts-texts", document])
        before = read_back(args.fixture, document)
        assert [s[0] for s in before] == ["KRVRectangle", "KRVPart", "KRVText", "KRVImage"], before
        assert values(args.fixture, document)["item"] == [["A"]]

        with tralm_running(args, document, work) as app:
            window, _, _, sheet, _ = open_on_red_rectangle(app, before[0])

            pixel = sheet.pixel

            def palette(action):
                return opened_palette(app, action)

            def closed(windows):
                closed_palette(app, window, windows)

            def colour_near(mm, wanted):
                _, _, rgb = screenshot()
                x, y = pixel(*mm)
                return any(wanted(rgb(x + dx, y + dy)) for dx in range(-3, 4, 3)
                           for dy in range(-3, 4, 3))

            def blue(p):
                return p[2] > 180 and p[0] < 80 and p[1] < 80

            def green(p):
                return p[1] > 150 and p[0] < 80 and p[2] < 80

            xdotool("windowraise", window)
            assert colour_near((-42.5, -42.5), green)
            shown = palette(lambda: double_click(pixel(-42.5, -42.5)))
            keys("Down", "Tab", "Return")
            closed(shown)
            waited("the title to mark the change", lambda: is_changed(window))
            # B reaches past A's square: its blue shows where A left paper.
            waited("the part drawn with B", lambda: colour_near((-25, -42.5), blue))
            assert not colour_near((-42.5, -42.5), green)

            # Shift adds to the selection: the area alone is selected first, by a click far
            # enough from the double click not to count as its first click.
            xdotool("mousemove", *pixel(10, -40), "click", 1)
            shown = palette(lambda: double_click(pixel(25, -40), "shift"))
            keys("1", "Tab", "ctrl+a", "6", "0", "Return")
            closed(shown)

            shown = palette(lambda: double_click(pixel(70, -45)))
            keys("ctrl+a", "0", "period", "5", "Return")
            closed(shown)
            keys("ctrl+z")

            unsaved = file_state(document)
            xdotool("key", "ctrl+s")
            waited("the document to be saved", lambda: file_state(document) != unsaved)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        found = values(args.fixture, document)
        assert found["item"] == [["B"]], found
        frame = [float(v) for v in found["frame"][0]]
        assert all(abs(a - b) < 1e-6 for a, b in zip(frame, (0, -50, 60, 20))), frame
        assert float(found["fraction"][0][0]) == 1, found
        print("part, text area and picture palettes passed")


if __name__ == "__main__":
    main()
