#!/usr/bin/env python3
"""Draws a wall, a room, a door and an insulation wave by mouse in a real window on the X
server in DISPLAY, as a user would.

Starts tralm on a document holding one red rectangle, which shows how the sheet's
millimetres lie on the screen. Picks the double line tool with "2", clicks, moves 100 mm to
the right and clicks; picks the double polygon tool with Alt+3, clicks a corner of a square
room, presses "1" for one shape, clicks the other three corners and then the first again,
inside the close square; picks the door tool with "D" and clicks two jambs and a side; picks
the insulation tool with "I" and clicks, moves and clicks. Saves with Ctrl+S and quits. Then
reads the saved file back: two two-point polygons 20 mm apart, one polygon with one inside
line, a two-point leaf and an arc about its hinge, and a spline wave.
"""
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import rectangle_document  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_draw_basic import (SheetMapping, click_at, ink_near, is_white,  # noqa: E402
                               move_to, open_on_red_rectangle, red_edges, waited)
from window_session import (file_state, is_changed, read_back, run,  # noqa: E402
                            still, tralm_running, xdotool)


def red_box_near(shot, box, margin=30):
    """The bounding box of the strongly red pixels within the margin round the box: the red
    rectangle, without the red handles of a figure selected beside it."""
    width, height, rgb = shot
    found = None
    for y in range(max(0, box[1] - margin), min(height, box[3] + margin), 2):
        for x in range(max(0, box[0] - margin), min(width, box[2] + margin), 2):
            r, g, b = rgb(x, y)
            if r > 200 and g < 80 and b < 80:
                found = ([x, y, x, y] if found is None else
                         [min(found[0], x), min(found[1], y), max(found[2], x), max(found[3], y)])
    return found


def sheet_now(rectangle, coarse):
    """The sheet's mapping and the rectangle's box once the red rectangle stands still: a new
    tool's value view may change the height of the sheet's view, which then fits the paper
    anew."""
    def settled():
        found = still(lambda shot: red_box_near(shot, coarse))
        return found if found and found[0] else None

    box, (_, _, rgb) = waited("the sheet to settle", settled)
    return SheetMapping(red_edges(rgb, box), rectangle), rgb, box


def pixel(sheet, x, y):
    """The screen pixel of the section point (x, y) in millimetres."""
    return (round(sheet.px + (x - sheet.x) / sheet.mm_per_pixel),
            round(sheet.py - (y - sheet.y) / sheet.mm_per_pixel))


def on_paper(sheet, rgb, *points):
    for x, y in points:
        at = pixel(sheet, x, y)
        assert is_white(rgb, *at, reach=4), f"({x}, {y}) mm at {at} is not on empty paper"
    return [pixel(sheet, x, y) for x, y in points]


def move_and_click(x, y):
    """A move to the point that the tool follows, then a click there. The click does not
    move the pointer again: a synchronous move to where the pointer already is waits in vain
    for the move."""
    move_to(x, y)
    xdotool("click", 1)


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document, before = rectangle_document(args, work)
        rectangle = before[0]

        with tralm_running(args, document, work) as app:
            # The red rectangle spans -60..60 by -40..40 mm; each figure has paper of its own
            # around it, so that nothing snaps to another.
            window, coarse, _, _, _ = open_on_red_rectangle(app, rectangle)
            xdotool("windowraise", window)
            sheet, rgb, coarse = sheet_now(rectangle, coarse)
            click_at(*pixel(sheet, -100, -90))

            # A wall: the double line tool, 20 mm wide, centred on the picked line.
            xdotool("key", "2")
            sheet, rgb, coarse = sheet_now(rectangle, coarse)
            start, end = on_paper(sheet, rgb, (-120, -60), (-20, -60))
            click_at(*start)
            move_and_click(*end)
            waited("the title to mark the new wall", lambda: is_changed(window))
            waited("the wall drawn", lambda: ink_near(*pixel(sheet, -70, -50)))

            # A room, clockwise on the sheet, as one shape with "1".
            xdotool("key", "alt+3")
            sheet, rgb, coarse = sheet_now(rectangle, coarse)
            room = on_paper(sheet, rgb, (80, -20), (80, 20), (120, 20), (120, -20))
            click_at(*room[0])
            xdotool("key", "1")
            for corner in (*room[1:], room[0]):
                move_and_click(*corner)
            waited("the room drawn", lambda: ink_near(*pixel(sheet, 70, 0)))

            # A door in an opening from (-130, 0) to (-80, 0), opening ahead and to the left.
            xdotool("key", "d")
            sheet, rgb, coarse = sheet_now(rectangle, coarse)
            first, second, side = on_paper(sheet, rgb, (-130, 0), (-80, 0), (-72, 8))
            click_at(*first)
            move_and_click(*second)
            move_and_click(*side)
            waited("the door drawn", lambda: ink_near(*pixel(sheet, -80, 25)))

            # An insulation wave along a band 50 mm thick, centred on the picked line.
            xdotool("key", "i")
            sheet, rgb, coarse = sheet_now(rectangle, coarse)
            start, end = on_paper(sheet, rgb, (-50, 70), (10, 70))
            click_at(*start)
            move_and_click(*end)
            waited("the wave drawn", lambda: ink_near(*pixel(sheet, -40, 95)))

            unsaved = file_state(document)
            xdotool("key", "ctrl+s")
            waited("the document to be saved", lambda: file_state(document) != unsaved)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        shapes = read_back(args.fixture, document)
        classes = [s[0] for s in shapes]
        assert classes == ["KRVRectangle", "KRVPolygon", "KRVPolygon", "KRVPolygon",
                           "KRVPolygon", "KRVArc", "KRVSpline"], classes

        def points(shape):
            numbers = shape[5:]
            return [tuple(numbers[i:i + 2]) for i in range(0, len(numbers), 2)]

        # The wall: two parallel two-point lines 20 mm apart.
        wall = [points(s) for s in shapes[1:3]]
        assert all(len(line) == 2 for line in wall), wall
        (a0, a1), (b0, b1) = wall
        assert abs(math.dist(a0, b0) - 20) < 1e-6 and abs(math.dist(a1, b1) - 20) < 1e-6, wall

        # The room: one shape with one inside line.
        holes = [line.split() for line in run([args.fixture, "read-holes", document]).stdout
                 .split("\n") if line.strip()]
        assert holes[3] == ["KRVPolygon", "1"], holes

        # The door: the leaf from the hinge, the swing about it.
        leaf, swing = points(shapes[4]), points(shapes[5])
        assert len(leaf) == 2, leaf
        assert math.dist(leaf[0], swing[0]) < 1e-6, (leaf, swing)
        print("walls passed")


if __name__ == "__main__":
    main()
