#!/usr/bin/env python3
"""Places a one-line text and a point marker from their palettes in a real window on the X
server in DISPLAY, and edits the marker, as a user would.

Starts tralm on a document holding one red rectangle, which shows how the sheet's millimetres
lie on the screen. "S" and a click start the text tool: "No.%@" into the text field, Tab, "12"
into the fill-in field, Tab (the text becomes "No.12"), Return; a click places the text where
the button comes up. "9" and a click start the marker tool: the third figure (two Down keys in
its picture pop-up), Tab, scale 2, Return; a click places the marker where the button goes
down, and it shows there. A double click on the marker opens its palette: Tab, scale 3, Return.
Saves with Ctrl+S and quits, then reads the file back: a letter "No.12" at its click and a
marker of figure 3, scale 3 at its click.
"""
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import rectangle_document  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_draw_basic import (SheetMapping, click_at, is_white, move_to, red_edges,  # noqa: E402
                               waited)
from window_session import (file_state, run, screenshot, settled, shown_windows,  # noqa: E402
                            tralm_running, wait_for, xdotool, xdotool_search)


def keys(*names):
    for name in names:
        xdotool("key", name)


def double_clicked_palette(app, point):
    """Double-clicks the point until a window opens, and answers it: on a busy machine the two
    clicks can reach the program further apart than a double click, as two single clicks."""
    for _ in range(3):
        before = shown_windows(app.pid)
        xdotool("mousemove", "--sync", point[0] + 1, point[1])
        xdotool("mousemove", point[0], point[1], "click", "--repeat", 2, "--delay", 80, 1)
        try:
            return wait_for("the palette", lambda: next(iter(shown_windows(app.pid) - before),
                                                        None), timeout=15)
        except SystemExit:
            pass
    return waited("the marker's palette", lambda: None, timeout=0)


def in_palette(app, window, start, action):
    """Clicks the start point, which opens the tool's palette, runs the action there and waits
    for the palette to close."""
    before = shown_windows(app.pid)
    click_at(*start)
    palette = waited("the palette", lambda: next(iter(shown_windows(app.pid) - before), None))
    xdotool("windowfocus", "--sync", palette)
    action()
    waited("the palette to close", lambda: palette not in shown_windows(app.pid))
    # Without a window manager the keys go nowhere until the window takes them.
    xdotool("windowfocus", "--sync", window)


def marked_near(x, y, reach=4):
    """Whether anything is drawn on the white paper near the point, in any colour (the marker
    takes the document's current one)."""
    _, _, rgb = screenshot()
    return any(min(rgb(x + dx, y + dy)) < 150 for dx in range(-reach, reach + 1)
               for dy in range(-reach, reach + 1))


def read_marks(fixture, path):
    lines = run([fixture, "read-marks", path]).stdout.split("\n")
    return [line.split() for line in lines if line.strip()]


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document, before = rectangle_document(args, work)
        rectangle = before[0]

        with tralm_running(args, document, work) as app:
            window = waited("the document window", lambda: xdotool_search(app.pid))
            xdotool("windowsize", "--sync", window, 1200, 900)
            xdotool("windowfocus", "--sync", window)
            coarse = waited("the red rectangle on screen", lambda: settled(lambda b: True))
            _, _, rgb = screenshot()
            sheet = SheetMapping(red_edges(rgb, coarse), rectangle)

            # Empty paper below the red rectangle, clear of it and of each other.
            base_x, base_y = coarse[0], coarse[3] + 40
            letter_start, letter_at = (base_x, base_y), (base_x + 60, base_y + 30)
            marker_start, marker_at = (base_x + 200, base_y), (base_x + 260, base_y + 40)
            for point in (letter_start, letter_at, marker_start, marker_at):
                assert is_white(rgb, *point), f"{point} is not on empty paper"
            xdotool("windowraise", window)

            keys("s")
            in_palette(app, window, letter_start, lambda: (
                keys("ctrl+a"), xdotool("type", "No.%@"), keys("Tab"),
                xdotool("type", "12"), keys("Tab", "Return")))
            move_to(letter_at[0] - 10, letter_at[1])
            click_at(*letter_at)

            keys("9")
            in_palette(app, window, marker_start,
                       lambda: keys("Down", "Down", "Tab", "ctrl+a", "2", "Return"))
            move_to(marker_at[0] - 10, marker_at[1])
            click_at(*marker_at)
            waited("the marker drawn where clicked", lambda: marked_near(*marker_at))

            # The selection tool, then the marker's palette by a double click on it.
            keys("x")
            palette = double_clicked_palette(app, marker_at)
            xdotool("windowfocus", "--sync", palette)
            keys("Tab", "ctrl+a", "3", "Return")
            waited("the marker's palette to close", lambda: palette not in shown_windows(app.pid))
            xdotool("windowfocus", "--sync", window)

            unsaved = file_state(document)
            keys("ctrl+s")
            waited("the document to be saved", lambda: file_state(document) != unsaved)
            keys("ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        marks = read_marks(args.fixture, document)
        assert [m[0] for m in marks] == ["KRVLetter", "KRVMarker"], marks
        letter, marker = marks
        near = 2 * sheet.mm_per_pixel

        def close(got, want, what):
            assert math.dist(got, want) <= near, f"{what} at {got}, clicked at {want}"

        assert letter[3] == "No.12", letter
        close((float(letter[1]), float(letter[2])), sheet.mm(*letter_at), "the letter")
        assert int(marker[3]) == 3 and abs(float(marker[4]) - 3) < 1e-6, marker
        close((float(marker[1]), float(marker[2])), sheet.mm(*marker_at), "the marker")
        print(f"letters and markers passed at {sheet.mm_per_pixel:.4f} mm a pixel")


if __name__ == "__main__":
    main()
