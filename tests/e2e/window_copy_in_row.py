#!/usr/bin/env python3
"""Copies a shape in a row in a real window on the X server in DISPLAY with the user's own
steps, and measures the copies over the session bus.

Starts tralm on a sheet at 1/50 holding a red room of 6 m by 4 m, which shows how the sheet's
millimetres lie on the screen. Draws two overlapping rectangles and unites them (Shift+A), then
a rectangle with a smaller one inside it and takes the inner from the outer (Shift+S): the
subtraction's result is selected. Then, as the user did: Shift+C, 3 typed with the pointer on
the sheet (no click into the Copies field), Tab, and two clicks on empty paper 100 pixels apart
downwards. Over the bus: three new polygons, each the selected shape's outline and hole moved
by one more step, the step being a third of the way between the two clicks in the sheet's
millimetres, nothing else changed; one Ctrl+Z leaves every shape as it was before the copies.
The Copies field then reads 3 and the pitch fields the step (their text read from the X
selection a triple-click makes).

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_boolean import draw_rectangle, select_in_order  # noqa: E402
from window_draw_basic import (SheetMapping, click_at, is_white,  # noqa: E402
                               red_edges, red_rectangle_on_the_bus, waited)
import window_session as ws  # noqa: E402
from x_selection import primary_selection  # noqa: E402

SHEET = 'documents[1]/sections["section1"]'



def drawing(tool):
    """Each shape of the sheet as (class, outline points, hole count), in the sheet's order."""
    shapes = []
    for i in range(1, int(ws.script(tool, "count", f"{SHEET}/shapes")) + 1):
        shape = f"{SHEET}/shapes[{i}]"
        kind = ws.script(tool, "get", f"{shape}/scriptingClassName")
        if kind == "polygon":
            xs = ws.reply_numbers(ws.script(tool, "get", f"{shape}/xCoordinate"))
            ys = ws.reply_numbers(ws.script(tool, "get", f"{shape}/yCoordinate"))
            holes = int(ws.script(tool, "get", f"{shape}/scriptingCountOfInsides"))
            shapes.append((kind, list(zip(xs, ys)), holes))
        else:
            bounds = ws.script(tool, "get", f"{shape}/scriptingBounds")
            shapes.append((kind, ws.reply_numbers(bounds), 0))
    return shapes


def value_fields(window_box):
    """The middles of the value view's text fields (Copies, Horizontal Pitch, Vertical Pitch):
    the white boxes along the window's bottom edge, left to right; the switch between them is
    too narrow to count."""
    left, top, width, height = window_box
    _, _, rgb = ws.screenshot()
    for y in range(top + height - 4, top + height - 60, -1):
        fields, run = [], 0
        for x in range(left + 60, left + width):
            if rgb(x, y) == (255, 255, 255):
                run += 1
                continue
            if run >= 40:
                fields.append((x - run // 2, y))
            run = 0
        if len(fields) == 3:
            return fields
    sys.exit("no Copies and pitch fields along the window's bottom edge")


def fields_texts(fields):
    """The texts of the fields, each selected whole by a triple-click and read from the X
    selection once it has changed: the fields must show different texts."""
    texts = []
    for field in fields:
        ws.xdotool("mousemove", "--sync", *field)
        ws.xdotool("click", "--repeat", 3, "--delay", 60, 1)
        before = texts[-1] if texts else None
        texts.append(waited("the field's text selected",
                            lambda: (lambda text: text if text != before else None)(
                                primary_selection())))
    return texts


def main():
    args = ws.script_arguments()
    tool = args.tralm_script
    with tempfile.TemporaryDirectory() as work:
        with red_rectangle_on_the_bus(args, work, "write-room") as (app, red, window, coarse,
                                                                      rgb, place):
            count = lambda: int(ws.script(tool, "count", f"{SHEET}/shapes"))  # noqa: E731
            selected = lambda: ws.script(tool, "get", f"{SHEET}/selectedShapes")  # noqa: E731

            # Empty paper below the red rectangle; the view takes keys once clicked.
            x, y = coarse[0], coarse[3] + 60
            ws.xdotool("windowraise", window)
            click_at(x - 30, y - 30)
            draw_rectangle((x, y), (x + 120, y + 90))
            draw_rectangle((x + 60, y + 45), (x + 180, y + 135))
            waited("two rectangles", lambda: count() == 3)
            select_in_order((x + 30, y), (x + 150, y + 135))
            waited("both rectangles selected", lambda: selected().count("/rects[") == 2)
            ws.xdotool("key", "shift+a")
            waited("the union", lambda: count() == 2)
            draw_rectangle((x + 300, y), (x + 460, y + 140))
            draw_rectangle((x + 340, y + 40), (x + 420, y + 100))
            waited("two more rectangles", lambda: count() == 4)
            select_in_order((x + 360, y + 40), (x + 340, y))
            waited("both rectangles selected", lambda: selected().count("/rects[") == 2)
            ws.xdotool("key", "shift+s")
            waited("the subtraction", lambda: count() == 3)
            assert selected().count("ref(") == 1 and "/polygons[" in selected(), selected()
            drawn = drawing(tool)
            kinds = [shape[0] for shape in drawn]
            assert kinds == ["rect", "polygon", "polygon"], drawn
            union, ring = drawn[1], drawn[2]
            assert len(union[1]) == 8 and ring[2] == 1, drawn

            # The tool's value view shows along the window's bottom and may refit the paper:
            # the sheet is measured again before the clicks.
            ws.xdotool("key", "shift+c")
            geometry = ws.xdotool("getwindowgeometry", window)
            size = [line for line in geometry.splitlines() if "Geometry:" in line][0]
            width, height = map(int, size.split()[-1].split("x"))
            fields = value_fields((place[0], place[1], width, height))
            box = waited("the paper refitted", lambda: ws.settled(lambda b: True))
            _, _, rgb = ws.screenshot()
            sheet = SheetMapping(red_edges(rgb, box), red)
            # Clicks on empty paper right of the red room, 100 pixels apart downwards.
            first = (box[2] + 120, box[1] + 10)
            second = (first[0], first[1] + 100)
            for point in (first, second):
                assert is_white(rgb, *point, reach=8), f"{point} is not on empty paper"

            ws.xdotool("type", "3")
            ws.xdotool("key", "Tab")
            click_at(*first)
            click_at(*second)
            waited("the copies", lambda: count() == 6)

            copied = drawing(tool)
            assert copied[:3] == drawn, "the shapes that were there stay as they were"
            start, end = sheet.mm(*first), sheet.mm(*second)
            expected = ((end[0] - start[0]) / 3, (end[1] - start[1]) / 3)
            # Each copy is the ring moved by one more step; the steps agree with the clicks
            # within what snapping a click to the nearest pixel can give.
            outline = ring[1]
            step = None
            for k, (kind, points, holes) in enumerate(copied[3:], start=1):
                assert kind == "polygon" and holes == 1, copied[k + 2]
                assert len(points) == len(outline), copied[k + 2]
                moved = (points[0][0] - outline[0][0], points[0][1] - outline[0][1])
                for p, q in zip(points, outline):
                    assert math.dist(p, (q[0] + moved[0], q[1] + moved[1])) < 1e-6, (k, p, q)
                if step is None:
                    step = moved
                assert math.dist(moved, (k * step[0], k * step[1])) < 1e-6, (k, moved, step)
            tolerance = 2 * sheet.mm_per_pixel / 3
            assert math.dist(step, expected) < tolerance, (step, expected)

            # One Undo: the drawing as it was before the copies.
            ws.xdotool("key", "ctrl+z")
            waited("the copies undone", lambda: count() == 3)
            assert drawing(tool) == drawn, "one Undo leaves every shape where it was"

            # What the value view shows: the copy count typed and the step of the copies.
            copies, pitch_x, pitch_y = fields_texts(fields)
            assert copies == "3", copies
            shown = (float(pitch_x), float(pitch_y))
            assert math.dist(shown, step) < 1e-3, (shown, step)

            ws.script(tool, "quit", "saving=no")
            assert app.wait(timeout=60) == 0, "tralm did not end cleanly"
    print(f"copy in a row passed: a step of {step[0]:.3f}, {step[1]:.3f} mm")


if __name__ == "__main__":
    sys.exit(main())
