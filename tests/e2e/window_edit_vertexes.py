#!/usr/bin/env python3
"""Edits a polygon's vertex and a spline's anchor in a real window on the X server in
DISPLAY, as a user would.

Starts tralm on a document holding the red rectangle, a triangle and an open spline below
it. Double-clicks the triangle's edge, clicks a vertex, presses it again and drags it 10 mm
to the right, and clicks empty paper to end the editing. Double-clicks the spline's middle
anchor, clicks it, makes it a corner from the right-click menu (by its keys) and undoes that
with Ctrl+Z. Saves with Ctrl+S and quits. Then reads the saved file back: the vertex moved
10 mm (within a pixel), the spline as it was.
"""
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_draw_basic import click_at, ink_near, open_on_red_rectangle, waited  # noqa: E402
from window_draw_polylines import read_paths  # noqa: E402
from window_session import (file_state, is_changed, read_back, run,  # noqa: E402
                            shown_windows, tralm_running, xdotool)

TRIANGLE = [(-55, -50), (-25, -50), (-40, -70)]
SPLINE = [(5, -60, 5, -60, 5, -60), (25, -50, 17, -50, 33, -50), (45, -60, 45, -60, 45, -60)]
# The corner item among the enabled items of the spline's menu: the three moves, add,
# delete, bent, smooth, corner.
CORNER_STEPS = 8


# The pointer moves in the same command as the clicks that follow: xdotool's waiting move
# waits its whole timeout for a pointer that is already where it is sent.


def double_click(point):
    xdotool("mousemove", *point, "click", "--repeat", 2, "--delay", 80, 1)


def drag_from_pointer(start, end):
    """Press where the pointer is (start), move to end with the button held, release."""
    xdotool("mousedown", 1)
    steps = 5
    for i in range(1, steps + 1):
        xdotool("mousemove", "--sync", start[0] + (end[0] - start[0]) * i // steps,
                start[1] + (end[1] - start[1]) * i // steps)
    xdotool("mouseup", 1)


def click(point):
    xdotool("mousemove", *point, "click", 1)


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "plan.vexo")
        run([args.fixture, "write-edit", document])
        before = read_back(args.fixture, document)
        assert before[0][0] == "KRVRectangle", before

        with tralm_running(args, document, work) as app:
            window, coarse, rgb, sheet, _ = open_on_red_rectangle(app, before[0])

            def pixel(x, y):
                return (round(sheet.px + (x - sheet.x) / sheet.mm_per_pixel),
                        round(sheet.py - (y - sheet.y) / sheet.mm_per_pixel))

            vertex = pixel(*TRIANGLE[1])
            edge = pixel((TRIANGLE[0][0] + TRIANGLE[1][0]) / 2, TRIANGLE[0][1])
            moved = pixel(TRIANGLE[1][0] + 10, TRIANGLE[1][1])
            anchor = pixel(*SPLINE[1][:2])
            empty = pixel(-10, -80)
            waited("the triangle drawn", lambda: ink_near(*edge, 3))
            xdotool("windowraise", window)

            double_click(edge)
            click(vertex)
            drag_from_pointer(vertex, moved)
            waited("the title to mark the moved vertex", lambda: is_changed(window))
            click_at(*empty)

            double_click(anchor)
            click(anchor)
            menus = shown_windows(app.pid)
            xdotool("click", 3)
            waited("the spline's menu", lambda: shown_windows(app.pid) - menus)
            for _ in range(CORNER_STEPS):
                xdotool("key", "Down")
            xdotool("key", "Return")
            waited("the menu closed", lambda: not shown_windows(app.pid) - menus)
            xdotool("key", "ctrl+z")

            unsaved = file_state(document)
            xdotool("key", "ctrl+s")
            waited("the document to be saved", lambda: file_state(document) != unsaved)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        shapes = read_paths(args.fixture, document)
        assert [s[0] for s in shapes] == ["KRVPolygon", "KRVSpline"], shapes
        _, closed, count, *numbers = shapes[0]
        points = [tuple(numbers[i:i + 2]) for i in range(0, len(numbers), 2)]
        assert closed == 1 and count == 3, shapes[0]
        want = (TRIANGLE[1][0] + 10, TRIANGLE[1][1])
        assert math.dist(points[1], want) <= sheet.mm_per_pixel, f"vertex at {points[1]}"
        for got, kept in zip((points[0], points[2]), (TRIANGLE[0], TRIANGLE[2])):
            assert math.dist(got, kept) < 1e-6, f"an unselected vertex moved to {got}"
        _, closed, smooth, count, *numbers = shapes[1]
        assert (closed, smooth, count) == (0, 0, 3), shapes[1]
        anchors = [tuple(numbers[i:i + 6]) for i in range(0, len(numbers), 6)]
        for got, kept in zip(anchors, SPLINE):
            assert all(abs(a - b) < 1e-6 for a, b in zip(got, kept)), f"anchor {got}, not {kept}"
        print(f"vertex editing passed at {sheet.mm_per_pixel:.4f} mm a pixel")


if __name__ == "__main__":
    main()
