#!/usr/bin/env python3
"""Turns, mirrors and groups shapes in a real window on the X server in DISPLAY, as a user would.

Starts tralm on a document holding a red rectangle and a triangle. Selects both with Ctrl+A,
picks the rotation tool with "R" and clicks the centre, a start point and an end point a
quarter turn from it; picks the mirror tool with Shift+Y and draws a vertical line, Alt held
at its second click, which leaves mirrored copies, selected; groups them with "G"; undoes and
redoes the grouping; saves with Ctrl+S and quits. Then reads the saved file back: the two
originals turned about the centre, each corner within a pixel of where the clicks put it,
and one group holding their mirror images.
"""
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_draw_basic import (click_at, is_white, move_to, open_on_red_rectangle,  # noqa: E402
                               waited)
from window_session import file_state, is_changed, read_back, run, tralm_running, xdotool  # noqa: E402,E501


def read_groups(fixture, path):
    """The sheet's shapes as (class, numbers…), a group's children as a list after its own."""
    shapes = []
    for line in run([fixture, "read-groups", path]).stdout.split("\n"):
        words = line.split()
        if not words:
            continue
        if words[0] == "children":
            shapes[-1] = (*shapes[-1], [])
        elif words[0] == "child":
            shapes[-1][-1].append((words[1], *map(float, words[2:])))
        else:
            shapes.append((words[0], *map(float, words[1:])))
    return shapes


def turned(point, centre, degrees):
    a = math.radians(degrees)
    dx, dy = point[0] - centre[0], point[1] - centre[1]
    return (centre[0] + dx * math.cos(a) - dy * math.sin(a),
            centre[1] + dx * math.sin(a) + dy * math.cos(a))


def box(points):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys)


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "plan.vexo")
        run([args.fixture, "write-transform", document])
        before = read_back(args.fixture, document)
        assert [s[0] for s in before] == ["KRVRectangle", "KRVPolygon"], before

        with tralm_running(args, document, work) as app:
            window, coarse, rgb, sheet, _ = open_on_red_rectangle(app, before[0])
            scale = sheet.mm_per_pixel
            # The rectangle's middle, and places on empty paper around it.
            cx, cy = round(sheet.px), round(sheet.py)
            start, end = (cx + 300, cy - 200), (cx - 200, cy - 300)
            line_top, line_bottom = (cx + 300, cy - 250), (cx + 300, cy - 40)
            focus = (coarse[0] - 30, coarse[3] + 30)
            for point in (start, end, line_top, line_bottom, focus):
                assert is_white(rgb, *point, reach=6), f"{point} is not on empty paper"

            xdotool("windowraise", window)
            click_at(*focus)
            xdotool("key", "ctrl+a")
            xdotool("key", "r")
            click_at(cx, cy)
            # A second move to where the pointer already is would wait for a move that
            # never comes: the click follows the move at once.
            move_to(*start)
            xdotool("click", 1)
            move_to(*end)
            xdotool("click", 1)
            waited("the title to mark the turn", lambda: is_changed(window))

            xdotool("key", "shift+y")
            click_at(*line_top)
            move_to(*line_bottom)
            xdotool("keydown", "alt")
            xdotool("click", 1)
            xdotool("keyup", "alt")
            xdotool("key", "g")
            xdotool("key", "ctrl+z")
            xdotool("key", "ctrl+shift+z")

            unsaved = file_state(document)
            xdotool("key", "ctrl+s")
            waited("the document to be saved", lambda: file_state(document) != unsaved)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        shapes = read_groups(args.fixture, document)
        assert [s[0] for s in shapes] == ["KRVRectangle", "KRVPolygon", "KRVGroup"], shapes
        rectangle, triangle, group = shapes
        centre = sheet.mm(cx, cy)
        (sx, sy), (ex, ey) = sheet.mm(*start), sheet.mm(*end)
        angle = (math.degrees(math.atan2(ey - centre[1], ex - centre[0])
                              - math.atan2(sy - centre[1], sx - centre[0])))
        assert abs(angle - 90) < 2, angle
        mirror_x = sheet.mm(*line_top)[0]

        def close(got, want, what, pixels=1):
            assert math.dist(got, want) <= pixels * scale, f"{what} at {got}, not {want}"

        _, x, y, w, h = before[0][:5]
        corners = [turned(p, centre, angle) for p in ((x, y), (x + w, y), (x, y + h), (x + w, y + h))]
        bx, by, bw, bh = box(corners)
        close(rectangle[1:3], (bx, by), "the turned rectangle's corner")
        close(rectangle[3:5], (bw, bh), "the turned rectangle's size")
        points = [turned(before[1][5 + 2 * i:7 + 2 * i], centre, angle) for i in range(3)]
        for i, want in enumerate(points):
            close(triangle[5 + 2 * i:7 + 2 * i], want, f"triangle point {i}")

        children = {child[0]: child for child in group[-1]}
        assert sorted(children) == ["KRVPolygon", "KRVRectangle"], group
        # A mirror image lies twice as far from where it should as the mirror line does: the
        # line is placed within a pixel, its images within two.
        close(children["KRVRectangle"][1:3], (2 * mirror_x - bx - bw, by), "the mirrored corner",
              pixels=2)
        for i, (px, py) in enumerate(points):
            close(children["KRVPolygon"][5 + 2 * i:7 + 2 * i], (2 * mirror_x - px, py),
                  f"mirrored point {i}", pixels=2)
        print("transform commands passed")


if __name__ == "__main__":
    main()
