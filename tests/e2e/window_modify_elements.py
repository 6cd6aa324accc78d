#!/usr/bin/env python3
"""Adds and moves a point of an edited polygon and bevels a corner of a rectangle in a real
window on the X server in DISPLAY, as a user would.

Starts tralm on a document holding the red rectangle and a black square below it.
Double-clicks the square's bottom side, picks "add" from its element menu (by its keys) and
clicks the middle of its right side, then clicks empty paper to end the adding. Clicks the new
point, picks the move by numbers from the menu and moves it by (10, 0); a click on empty paper
ends the editing. Then Shift+Z, the distances 5 and 5 typed into the tool's fields, and a line
dragged from the red rectangle's bottom side to its left side across the lower left corner.
Saves with Ctrl+S and quits. The saved file holds the square with a fifth point 10 mm out of
its right side and, where the rectangle was, a closed five-point polygon.
"""
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_draw_basic import click_at, ink_near, move_to, open_on_red_rectangle, waited  # noqa: E402
from window_draw_polylines import read_paths  # noqa: E402
from window_edit_vertexes import click, double_click  # noqa: E402
from window_session import (file_state, is_changed, read_back, run,  # noqa: E402
                            shown_windows, titled_windows, tralm_running, xdotool)

SQUARE = [(-55, -70), (-35, -70), (-35, -50), (-55, -50)]


def choose_from_menu(app, steps, opens_palette=False):
    """The element menu at the pointer, its enabled item after steps presses of Down; an item
    that opens a palette leaves a window of its own up."""
    menus = shown_windows(app.pid)
    xdotool("click", 3)
    waited("the element menu", lambda: shown_windows(app.pid) - menus)
    for _ in range(steps):
        xdotool("key", "Down")
    xdotool("key", "Return")
    if not opens_palette:
        waited("the menu closed", lambda: not shown_windows(app.pid) - menus)


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "plan.vexo")
        run([args.fixture, "write-elements", document])
        before = read_back(args.fixture, document)
        assert [s[0] for s in before] == ["KRVRectangle", "KRVPolygon"], before

        with tralm_running(args, document, work) as app:
            window, coarse, rgb, sheet, _ = open_on_red_rectangle(app, before[0])

            def pixel(x, y):
                return (round(sheet.px + (x - sheet.x) / sheet.mm_per_pixel),
                        round(sheet.py - (y - sheet.y) / sheet.mm_per_pixel))

            bottom = pixel(-45, -70)
            right = pixel(-35, -60)
            empty = pixel(-10, -85)
            waited("the square drawn", lambda: ink_near(*bottom, 3))
            xdotool("windowraise", window)

            # Nothing is selected yet: "add" is the menu's only enabled item.
            double_click(bottom)
            choose_from_menu(app, 1)
            click(right)
            # The click beside the square ends the adding; the editing goes on.
            click(empty)
            waited("the title to mark the new point", lambda: is_changed(window))
            click(right)
            # With a point selected the move by numbers comes first.
            choose_from_menu(app, 1, opens_palette=True)
            palette = waited("the element move palette", lambda: next(
                (w for w, name in titled_windows(app.pid) if name == "Move Elements by Numbers"),
                None))
            xdotool("windowfocus", "--sync", palette)
            for value in ("10", "0"):
                xdotool("key", "ctrl+a")
                xdotool("type", value)
                if value == "10":
                    xdotool("key", "Tab")
            xdotool("key", "Return")
            waited("the palette to close", lambda: palette not in shown_windows(app.pid))
            xdotool("windowfocus", "--sync", window)
            click(empty)

            # The corner tool; Tab from the sheet reaches its distance fields.
            xdotool("key", "shift+z")
            for _ in range(2):
                xdotool("key", "Tab")
                xdotool("key", "ctrl+a")
                xdotool("type", "5")
            xdotool("key", "Tab", "Tab")
            first = pixel(-52, -40)
            second = pixel(-60, -32)
            move_to(*first)
            click_at(*first)
            move_to(*second)
            click_at(*second)

            unsaved = file_state(document)
            xdotool("key", "ctrl+s")
            waited("the document to be saved", lambda: file_state(document) != unsaved)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        shapes = read_paths(args.fixture, document)
        assert [s[0] for s in shapes] == ["KRVPolygon", "KRVPolygon"], shapes
        _, closed, count, *numbers = shapes[0]
        points = [tuple(numbers[i:i + 2]) for i in range(0, len(numbers), 2)]
        assert closed == 1 and count == 5, shapes[0]
        assert math.dist(points[2], (-25, -60)) <= sheet.mm_per_pixel, f"point at {points[2]}"
        _, closed, count, *numbers = shapes[1]
        corners = [tuple(numbers[i:i + 2]) for i in range(0, len(numbers), 2)]
        assert closed == 1 and count == 5, shapes[1]
        for cut in ((-55, -40), (-60, -35)):
            assert any(math.dist(c, cut) < 1e-6 for c in corners), f"no corner at {cut}"
        print(f"element editing passed at {sheet.mm_per_pixel:.4f} mm a pixel")


if __name__ == "__main__":
    main()
