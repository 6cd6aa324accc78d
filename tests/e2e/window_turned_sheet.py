#!/usr/bin/env python3
"""Draws on a sheet turned by 90 degrees in a real window on the X server in DISPLAY, as the
user who reported it did.

Starts tralm on a document holding one red rectangle (120 by 80 mm about the sheet's origin)
and turns its sheet by 90 degrees over the session bus (scriptingAngle); the rectangle then
stands upright and shows how the sheet's millimetres lie on the screen. Right of it, presses
"1", clicks, moves the mouse one way and then another and clicks: the rubber line shows whole
from the click to the mouse and nothing stays of where it was. Below that, presses "!",
clicks two points level across the screen, moves the mouse above them twice and clicks: the
dimension being placed shows whole, nothing stays of its first place, and its text reads
upright above its line. Left of the rectangle, presses "L", clicks the sheet, types "NOTE"
and Return in the palette that asks for the text, clicks the arrow point, moves up and then
level to the right of the arrow and double-clicks there: the leader's leg shows whole and
leaves nothing, and the text reads upright above the leg beyond its end. Then presses "x",
clicks the dimension's line and Shift-clicks the leader's leg: the handles show at every
point of both; and presses Right twice: where the two were, nothing stays, and their handles
show where they went.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_draw_basic import (click_at, move_to, red_edges,  # noqa: E402
                               red_rectangle_on_the_bus, waited)
from window_draw_by_numbers import palette_window  # noqa: E402
import window_session as ws  # noqa: E402

SHEET = 'documents[1]/sections["section1"]'
# A look that should come true comes true within this, once the program has painted.
LOOK_SECONDS = 20


class TurnedSheet:
    """Screen pixels of the sheet turned by 90 degrees, from the red rectangle's edges: the
    section's x runs up the screen, its y to the left."""

    def __init__(self, rgb, coarse):
        left, top, right, bottom = red_edges(rgb, coarse)
        self.left, self.top, self.right, self.bottom = left, top, right, bottom
        self.unit = right - left  # 80 mm of the section's y
        self.per_mm = self.unit / 80
        self.cx, self.cy = (left + right) / 2, (top + bottom) / 2

    def pixel(self, x, y):
        """The screen pixel of the section point (x, y) in millimetres."""
        return round(self.cx - y * self.per_mm), round(self.cy - x * self.per_mm)

    def at(self, u, v, edge="right"):
        """The pixel u rectangle widths right of its right (or left) edge and v widths below
        its top."""
        x0 = self.right if edge == "right" else self.left
        return round(x0 + u * self.unit), round(self.top + v * self.unit)


def sheet_now():
    """The sheet as the screen shows it once it has stopped moving (a tool's value view may
    have changed the view's height and the paper been fitted anew). The rectangle is found by
    its pure red, which the handles' red (a fifth green and blue) does not match."""
    def pure(r, g, b):
        return r > 200 and g < 20 and b < 20
    box = waited("the screen to settle", lambda: ws.settled(lambda b: True, red=pure))
    _, _, rgb = ws.screenshot()
    return TurnedSheet(rgb, box)


def is_ink(pixel):
    """Anything drawn on the white paper: black lines and text, the light blue of a figure
    being drawn."""
    return min(pixel) < 170


def is_handle(pixel):
    r, g, b = pixel
    return r > 160 and 20 < g < 100 and 20 < b < 100


def near(rgb, point, test, reach):
    x, y = point
    return any(test(rgb(x + dx, y + dy)) for dx in range(-reach, reach + 1)
               for dy in range(-reach, reach + 1))


def along(a, b, start=0.05, end=0.95, step=0.05):
    """Points of the segment from a to b between the fractions."""
    count = int(round((end - start) / step))
    return [(round(a[0] + (b[0] - a[0]) * (start + i * step)),
             round(a[1] + (b[1] - a[1]) * (start + i * step))) for i in range(count + 1)]


def shows(what, wanted):
    """Waits until every (point, test, reach, expected) of the list holds on the screen."""
    def check():
        _, _, rgb = ws.screenshot()
        wrong = [p for p, test, reach, expected in wanted() if near(rgb, p, test, reach) != expected]
        return not wrong or None
    waited(what, check, timeout=LOOK_SECONDS)


def drawn(points, reach=2):
    return [(p, is_ink, reach, True) for p in points]


def clear(points, reach=1):
    return [(p, is_ink, reach, False) for p in points]


def main():
    args = ws.script_arguments()
    tool = args.tralm_script
    with tempfile.TemporaryDirectory() as work:
        with red_rectangle_on_the_bus(args, work) as (app, red, window, coarse, rgb, place):
            ws.script(tool, "set", f"{SHEET}/scriptingAngle", "to=90")
            waited("the rectangle to stand upright",
                   lambda: ws.settled(lambda b: b[3] - b[1] > b[2] - b[0]))

            # The line: a click, the mouse to one point and then another, a click.
            ws.xdotool("key", "1")
            sheet = sheet_now()
            a, b, c = sheet.at(0.2, 0.1), sheet.at(1.1, 0.35), sheet.at(0.5, 0.6)
            click_at(*a)
            move_to(*b)
            shows("the rubber line whole", lambda: drawn(along(a, b)))
            move_to(*c)
            shows("the rubber line moved, nothing left",
                  lambda: drawn(along(a, c)) + clear(along(a, b, 0.3)))
            click_at(*c)
            waited("the line", lambda: ws.script(tool, "count", f"{SHEET}/lines") == "1")

            # The dimension: two clicks level across the screen, the mouse above them twice.
            ws.xdotool("key", "exclam")
            sheet = sheet_now()
            p0, p1 = sheet.at(0.2, 1.3), sheet.at(1.1, 1.3)
            first, second = sheet.at(0.65, 1.15), sheet.at(0.65, 0.95)
            click_at(*p0)
            click_at(*p1)
            move_to(*first)
            shows("the dimension being placed whole",
                  lambda: drawn(along((p0[0], first[1]), (p1[0], first[1]))))
            move_to(*second)
            shows("the dimension moved, nothing left",
                  lambda: drawn(along((p0[0], second[1]), (p1[0], second[1])))
                  + clear(along((p0[0], first[1]), (p1[0], first[1]), 0.1, 0.9)))
            click_at(*second)
            waited("the dimension", lambda: ws.script(tool, "count", f"{SHEET}/straightDims") == "1")

            # The leader note: its text, then the arrow point, up, and level to its end.
            ws.xdotool("key", "l")
            sheet = sheet_now()
            ask = sheet.at(-0.5, 1.45, "left")
            click_at(*ask)
            palette = waited("the text palette", lambda: palette_window(app.pid, "Leader Note"))
            ws.xdotool("windowfocus", "--sync", palette)
            ws.xdotool("type", "NOTE")
            ws.xdotool("key", "Return")
            waited("the text palette to close", lambda: palette not in ws.shown_windows(app.pid))
            ws.xdotool("windowfocus", "--sync", window)
            arrow, up, end = (sheet.at(-0.9, 1.3, "left"), sheet.at(-0.6, 1.0, "left"),
                              sheet.at(-0.4, 1.3, "left"))
            click_at(*arrow)
            move_to(*up)
            shows("the leader's leg whole", lambda: drawn(along(arrow, up, 0.1)))
            move_to(*end)
            shows("the leader's leg moved, nothing left",
                  lambda: drawn(along(arrow, end, 0.1)) + clear(along(arrow, up, 0.3)))
            ws.xdotool("mousemove", "--sync", *end)
            ws.xdotool("click", "--repeat", 2, "--delay", 80, 1)
            waited("the note", lambda: ws.script(tool, "count", f"{SHEET}/labels") == "1")

            # Where the two lie on the sheet now, from the program, and their texts upright:
            # above the dimension's line and above the leader's leg beyond its end.
            def dimension_points():
                path = f"{SHEET}/straightDims[1]"
                first = [float(ws.script(tool, "get", f"{path}/{k}"))
                         for k in ("xFirst", "yFirst", "xSecond", "ySecond", "xThird", "yThird")]
                p, q, r = first[0:2], first[2:4], first[4:6]
                return [p, q, r, [r[0] + q[0] - p[0], r[1] + q[1] - p[1]]]

            def note_points():
                label = f"{SHEET}/labels[1]"
                xs = ws.reply_numbers(ws.script(tool, "get", f"{label}/xCoordinate"))
                ys = ws.reply_numbers(ws.script(tool, "get", f"{label}/yCoordinate"))
                return list(zip(xs, ys))

            sheet = sheet_now()
            dims = [sheet.pixel(*p) for p in dimension_points()]
            notes = [sheet.pixel(*p) for p in note_points()]
            assert len(notes) == 2, notes
            assert abs(dims[2][1] - dims[3][1]) <= 1, f"the dimension line is not level: {dims}"
            middle = ((dims[2][0] + dims[3][0]) // 2, dims[2][1])
            shows("the dimension's text upright above its line",
                  lambda: [((middle[0], middle[1] - 12), is_ink, 9, True)]
                  + clear([(middle[0] + dx, middle[1] + dy) for dx in range(-10, 11, 4)
                           for dy in range(5, 24, 3)], 0))
            last = notes[1]
            shows("the note's text upright above its leg beyond its end",
                  lambda: [((last[0] + 22, last[1] - 12), is_ink, 9, True)]
                  + clear([(last[0] + dx, last[1] + dy) for dx in range(6, 40, 4)
                           for dy in range(5, 24, 3)], 0))

            # Both selected: their handles at every point. Then two steps to the right.
            ws.xdotool("key", "x")
            sheet = sheet_now()
            dims = [sheet.pixel(*p) for p in dimension_points()]
            notes = [sheet.pixel(*p) for p in note_points()]
            click_at(dims[2][0] + (dims[3][0] - dims[2][0]) // 4, dims[2][1])
            ws.xdotool("mousemove", "--sync", *along(notes[0], notes[1], 0.5, 0.5)[0])
            ws.xdotool("keydown", "shift")
            ws.xdotool("click", 1)
            ws.xdotool("keyup", "shift")
            shows("the handles of the dimension and the note",
                  lambda: [(p, is_handle, 4, True) for p in dims + notes])

            before_dims, before_notes = dims, notes
            ws.xdotool("key", "Right")
            ws.xdotool("key", "Right")
            waited("the move", lambda: sheet.pixel(*note_points()[0]) != before_notes[0])
            sheet = sheet_now()
            dims = [sheet.pixel(*p) for p in dimension_points()]
            notes = [sheet.pixel(*p) for p in note_points()]
            shows("the handles where the two went, nothing where they were",
                  lambda: [(p, is_handle, 4, True) for p in dims + notes]
                  + [(p, is_handle, 4, False) for p in before_dims + before_notes]
                  + clear(before_dims[:2] + before_notes)
                  + clear(along(before_dims[2], before_dims[3], 0.15, 0.85))
                  + clear(along(before_notes[0], before_notes[1], 0.15, 0.85)))

            ws.script(tool, "quit", "saving=no")
            assert app.wait(timeout=60) == 0, "tralm did not end cleanly"
    print("turned sheet passed")


if __name__ == "__main__":
    sys.exit(main())
