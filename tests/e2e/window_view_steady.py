#!/usr/bin/env python3
"""The sheet stays put under the pointer while the bottom of the window changes, and the
wheel zooms about the pointer, in a real window on the X server in DISPLAY, as a user would.

Starts tralm on a document holding one red rectangle, whose edges on the screen show the zoom
and which point of the sheet lies under each pixel. With the pointer over the rectangle,
picks the line tool with "1" (its fields come into the command box); picks the radius
dimension tool with "%" and clicks the empty paper (the status line tells there is no circle
or arc there); picks the line tool again (the message goes). The rectangle stays where it was,
as large as it was, to the pixel. Then turns the wheel three notches up over one point of the
rectangle: the rectangle grows 1.25 × 1.25 × 1.25 times and the point of the sheet under the
pointer stays under it, within a pixel. Last, picks the selection tool with "x", selects the
rectangle by a click on its edge, opens the New Part dialog with Shift+P and closes it with
Escape.
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import rectangle_document  # noqa: E402
from window_draw_basic import (SheetMapping, click_at, move_to, open_on_red_rectangle,  # noqa: E402
                               red_edges, waited)
from window_parts_sections import answer  # noqa: E402
from window_session import (red_box, screenshot, still, tralm_running,  # noqa: E402
                            xdotool)

WIDTH, HEIGHT = 1200, 900
# Zoom factor of one wheel notch up.
NOTCH = 1.25


def edges_now():
    """The red rectangle's edges once the screen holds still (still); None."""
    def look(shot):
        box = red_box(shot)
        return red_edges(shot[2], box) if box else None

    found = still(look)
    return found[0] if found else None


def bottom_strip(place, rows=80):
    """The pixels of the bottom of the window (command box and status line), every other one."""
    wx, wy = place
    _, _, rgb = screenshot()
    return tuple(rgb(x, y) for y in range(wy + HEIGHT - rows, wy + HEIGHT, 2)
                 for x in range(wx, wx + WIDTH, 2))


def status_text_shown(place):
    """Whether dark text shows at the left of the window's bottom line, the status line."""
    wx, wy = place
    _, _, rgb = screenshot()
    return any(max(rgb(x, y)) < 100 for y in range(wy + HEIGHT - 18, wy + HEIGHT - 2)
               for x in range(wx + 4, wx + 300))


def same_edges(a, b):
    return all(abs(p - q) <= 1 for p, q in zip(a, b))


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document, before = rectangle_document(args, work)
        rectangle = before[0]

        with tralm_running(args, document, work) as app:
            _, _, _, _, place = open_on_red_rectangle(app, rectangle)
            start = waited("the sheet to be drawn", edges_now)
            left, top, right, bottom = start
            # A point of the rectangle off its middle: a zoom about the middle would keep it
            # there even when it zoomed about another point.
            pointer = (round(left + (right - left) / 4), round(top + (bottom - top) / 3))
            move_to(*pointer)

            # The line tool's fields come into the command box.
            strip = bottom_strip(place)
            xdotool("key", "1")
            waited("the line tool's fields", lambda: bottom_strip(place) != strip)
            after = waited("the sheet to be drawn", edges_now)
            assert same_edges(after, start), f"a tool's fields moved the sheet: {start} → {after}"

            # A click of the radius dimension tool on the empty paper below the rectangle.
            xdotool("key", "percent")
            click_at(pointer[0], round(bottom + 40))
            waited("the status line's message", lambda: status_text_shown(place))
            after = waited("the sheet to be drawn", edges_now)
            assert same_edges(after, start), f"a message moved the sheet: {start} → {after}"

            # Another tool takes the message away.
            xdotool("key", "1")
            waited("the message to go", lambda: not status_text_shown(place))
            after = waited("the sheet to be drawn", edges_now)
            assert same_edges(after, start), f"the message's going moved the sheet: {after}"

            # Three notches of the wheel up over one point of the rectangle.
            sheet = SheetMapping(start, rectangle)
            under = sheet.mm(*pointer)
            move_to(*pointer)
            for _ in range(3):
                xdotool("click", 4)
            grown = NOTCH ** 3 * (right - left)

            def zoomed_in():
                edges = edges_now()
                return edges if edges and abs((edges[2] - edges[0]) / grown - 1) < 0.01 else None

            zoomed = waited("the zoom of three notches", zoomed_in)
            sheet = SheetMapping(zoomed, rectangle)
            now = sheet.pixel(*under)
            assert abs(now[0] - pointer[0]) <= 1 and abs(now[1] - pointer[1]) <= 1, \
                f"the point under the pointer moved from {pointer} to {now}"

            # Escape closes the New Part dialog, as its Cancel button does.
            xdotool("key", "x")
            left, top, right, bottom = zoomed
            click_at(round(left) + 1, round((top + bottom) / 2))
            xdotool("key", "shift+p")
            answer(app, "New Part", ["Escape"])


if __name__ == "__main__":
    main()
