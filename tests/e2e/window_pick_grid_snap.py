#!/usr/bin/env python3
"""Dimensions a circle's radius with "Snap to the grid" on, in a real window on the X server in
DISPLAY, as a user would.

Starts tralm on a drawing holding the red rectangle (which shows how the sheet's millimetres lie
on the screen) on a sheet whose grid shows every 10 mm, its toolbar ending with the snap cells.
Turns on "Snap to the grid", the last cell; draws a circle with "6" (its centre and rim snap to
grid points); presses "%", clicks exactly on the circle's outline up and to the left of its
centre (a point the grid snap would move 6 mm inside the circle), then clicks outside. Counted
over the session bus, the sheet then holds one radius dimension, beside the rectangle and the
circle.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import contextlib
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_session as ws  # noqa: E402
from window_draw_basic import (SheetMapping, click_at, is_white, move_to,  # noqa: E402
                               open_on_red_rectangle, red_edges, waited)
from window_draw_dimensions import on_screen  # noqa: E402
from window_sheet_line_widths import toolbar_icons  # noqa: E402

SHEET = 'documents[1]/sections["section1"]'
GRID = 10  # mm, as the fixture's sheet has it


def on_grid(mm):
    """The grid point a point snaps to: the nearest, halves upwards."""
    return tuple(math.floor(v / GRID + 0.5) * GRID for v in mm)


def remeasured(rectangle):
    """The sheet's mapping once the screen has settled."""
    box = ws.wait_for("the sheet to settle", lambda: ws.settled(lambda b: True))
    _, _, shot = ws.screenshot()
    return SheetMapping(red_edges(shot, box), rectangle)


def outline_point(centre, radius):
    """The darkest pixel on the way from the centre up and to the left, near the radius: the
    circle's thin outline, smoothed across two pixels on the slant."""
    _, _, rgb = ws.screenshot()
    along = [(round(centre[0] - t * math.sqrt(0.5)), round(centre[1] - t * math.sqrt(0.5)))
             for t in range(radius - 6, radius + 7)]
    darkest = min(along, key=lambda p: sum(rgb(*p)))
    return darkest if max(rgb(*darkest)) < 200 else None


def counted(tool, elements):
    return int(ws.script(tool, "count", f"{SHEET}/{elements}"))


@contextlib.contextmanager
def on_grid_sheet(args, work):
    """tralm on the red rectangle on a sheet whose grid shows every 10 mm, its toolbar ending
    with the snap cells, once its name is on the session bus: (the rectangle as the fixture
    reads it back, the window, the rectangle's coarse box, the screen's pixels, the sheet's
    mapping)."""
    document, before = ws.rectangle_document(args, work, "write-grid")
    ws.run([args.fixture, "toolbar", "SelectStrokeColor,SelectSnaps"],
           env=dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config")))
    with ws.tralm_running(args, document, work) as app:
        window, coarse, rgb, sheet, _ = open_on_red_rectangle(app, before[0])
        ws.wait_for("the program's bus name", lambda: ws.bus_name_owned("org.tralm.Tralm"))
        yield before, window, coarse, rgb, sheet


def main():
    args = ws.script_arguments()
    tool = args.tralm_script

    with tempfile.TemporaryDirectory() as work:
        with on_grid_sheet(args, work) as (before, window, coarse, rgb, sheet):
            assert counted(tool, "shapes") == 1

            # Empty paper below the red rectangle for the circle and the click beside it.
            x0, y0 = coarse[0] + 60, coarse[3] + 90
            focus = (x0 - 90, y0)
            for point in ((x0, y0), (x0 + 80, y0), (x0 + 120, y0 + 30), focus):
                assert is_white(rgb, *point, reach=6), f"{point} is not on empty paper"
            # The view takes keys once clicked.
            click_at(*focus)

            # "Snap to the grid": the last snap cell, which ends the toolbar.
            grid_cell = waited("the toolbar's buttons", lambda: toolbar_icons(window))[-1]
            click_at((grid_cell[0] + grid_cell[1]) // 2, grid_cell[2])

            # The circle, its centre on a grid point and its rim two grid points right of it.
            # The tool's value view changes the view's height, and the paper is fitted anew.
            ws.xdotool("key", "6")
            sheet = remeasured(before[0])
            centre_mm = on_grid(sheet.mm(x0, y0))
            radius_mm = 2 * GRID
            centre = on_screen(sheet, centre_mm)
            rim = on_screen(sheet, (centre_mm[0] + radius_mm, centre_mm[1]))
            click_at(*centre)
            move_to(*rim)
            click_at(*rim)
            waited("the circle drawn", lambda: counted(tool, "circles") == 1)

            # Its radius: exactly on the outline, up and to the left of the centre, where the
            # grid point lies 6 mm inside the circle; then outside.
            ws.xdotool("key", "percent")
            sheet = remeasured(before[0])
            c = on_screen(sheet, centre_mm)
            radius = round(radius_mm / sheet.mm_per_pixel)
            press = waited("the circle's outline", lambda: outline_point(c, radius))
            click_at(*press)
            click_at(c[0] + radius + 40, c[1] + 30)
            waited("the radius dimension", lambda: counted(tool, "radiusDims") == 1)
            assert counted(tool, "shapes") == 3
            print(f"picking under grid snap passed: radius {radius_mm} mm, "
                  f"{sheet.mm_per_pixel:.4f} mm a pixel")


if __name__ == "__main__":
    main()
