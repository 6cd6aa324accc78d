#!/usr/bin/env python3
"""Draws a line with "Snap to the grid" on a sheet turned by 30 degrees, in a real window on
the X server in DISPLAY, as the user who reported it did.

Starts tralm on a drawing holding the red rectangle (120 by 80 mm about the sheet's origin) on
a sheet whose grid shows every 10 mm, its toolbar ending with the snap cells, and turns the
sheet by 30 degrees over the session bus (scriptingAngle). Clicks the paper, turns on "Snap to
the grid" (the last cell), presses "1" and clicks twice below the rectangle, each click a few
millimetres off a grid point. The line's ends, read over the bus, are grid points of the
sheet's own axes; on the screen the grid is drawn along those axes: the middle of every grid
segment round the line is grey, the middle of every cell white.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_session as ws  # noqa: E402
from window_draw_basic import click_at, move_to, waited  # noqa: E402
from window_pick_grid_snap import on_grid_sheet  # noqa: E402
from window_sheet_line_widths import toolbar_icons  # noqa: E402

SHEET = 'documents[1]/sections["section1"]'
ANGLE = 30


class TurnedSheet:
    """Section millimetres to screen pixels on the turned sheet: the red rectangle, centred on
    the sheet's origin, shows where the origin is; the scale is the unturned sheet's."""

    def __init__(self, mm_per_pixel, centre, turn):
        self.mm_per_pixel, self.centre, self.turn = mm_per_pixel, centre, math.radians(turn)

    def pixel(self, x, y):
        c, s = math.cos(self.turn), math.sin(self.turn)
        return (round(self.centre[0] + (x * c - y * s) / self.mm_per_pixel),
                round(self.centre[1] - (x * s + y * c) / self.mm_per_pixel))


def is_red(pixel):
    r, g, b = pixel
    return r > 180 and g < 90 and b < 90


def around(rgb, point, reach=1):
    return [rgb(point[0] + dx, point[1] + dy)
            for dx in range(-reach, reach + 1) for dy in range(-reach, reach + 1)]


def grey_near(rgb, point):
    """A pixel of the light grey grid (neither paper nor ink) at the point or beside it."""
    return any(150 < min(p) < 248 and max(p) - min(p) < 12 for p in around(rgb, point))


def white_round(rgb, point):
    return all(min(p) > 250 for p in around(rgb, point))


def main():
    args = ws.script_arguments()
    tool = args.tralm_script

    with tempfile.TemporaryDirectory() as work:
        with on_grid_sheet(args, work) as (_, window, _, _, sheet):
            ws.script(tool, "set", f"{SHEET}/scriptingAngle", f"to={ANGLE}")
            waited("the sheet turned",
                   lambda: float(ws.script(tool, "get", f"{SHEET}/scriptingAngle")) == ANGLE)

            # The turned rectangle's box is centred where the sheet's origin shows; which way
            # it turned on the screen is read off its corner.
            box = waited("the turned sheet to settle", lambda: ws.settled(lambda b: True))
            _, _, rgb = ws.screenshot()
            centre = ((box[0] + box[2]) / 2, (box[1] + box[3]) / 2)
            turned = [TurnedSheet(sheet.mm_per_pixel, centre, turn) for turn in (ANGLE, -ANGLE)]
            turned = [t for t in turned if any(is_red(p) for p in around(rgb, t.pixel(60, 40), 2))]
            assert len(turned) == 1, "the rectangle's corner is not where the sheet's turn puts it"
            mapping = turned[0]

            # The paper below the rectangle: the line's clicks, a few millimetres off the grid
            # points (-50, -60) and (40, -60), and a click beside them.
            first, second = mapping.pixel(-47.5, -62.5), mapping.pixel(37.5, -57.5)
            focus = mapping.pixel(80, -60)
            for point in (first, second, focus):
                assert all(min(p) > 200 for p in around(rgb, point, 6)), \
                    f"{point} is not on the paper: {around(rgb, point, 6)}"
            click_at(*focus)
            grid_cell = waited("the toolbar's buttons", lambda: toolbar_icons(window))[-1]
            click_at((grid_cell[0] + grid_cell[1]) // 2, grid_cell[2])

            ws.xdotool("key", "1")
            click_at(*first)
            move_to(*second)
            click_at(*second)
            waited("the line drawn",
                   lambda: ws.script(tool, "count", f"{SHEET}/lines") == "1")
            ends = [round(float(ws.script(tool, "get", f"{SHEET}/lines[1]/{key}")), 6)
                    for key in ("xStart", "yStart", "xEnd", "yEnd")]
            assert ends == [-50, -60, 40, -60], f"the line's ends {ends} are off the grid"

            waited("the sheet to settle", lambda: ws.settled(lambda b: True))
            _, _, rgb = ws.screenshot()
            for x in range(-50, 40, 10):
                for y in (-70, -50):
                    segment = mapping.pixel(x + 5, y)
                    assert grey_near(rgb, segment), \
                        f"no grid drawn at ({x + 5}, {y}) mm, pixel {segment}"
                    cell = mapping.pixel(x + 5, y + 5)
                    assert white_round(rgb, cell), \
                        f"the grid crosses the cell's middle ({x + 5}, {y + 5}) mm, pixel {cell}"
            print(f"grid of a sheet turned by {ANGLE} degrees passed: line {ends}")


if __name__ == "__main__":
    main()
