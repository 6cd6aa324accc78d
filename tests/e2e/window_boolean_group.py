#!/usr/bin/env python3
"""Cuts the holes of two grouped circles out of a plate in a real window on the X server in
DISPLAY, as a user would.

Starts tralm on a new drawing. Presses 6 and draws two circles, each by a click at its centre,
a move and 5 typed with Return; presses Ctrl+A and G: one group of the two circles. Presses 4
and draws a rectangle round them: a click, a move, 100, Tab, 50 and Return. Presses X, clicks
the outline of a circle (the group), Shift-clicks the rectangle's and presses Shift+S: one
spline takes the place of both, the plate with the circles' two holes, 5000 - 2 pi 25 =
4842.92 mm² (the group used to be thrown away and the rectangle come back whole). Ctrl+Z
brings back the group and the rectangle. The drawing is read over the session bus and from
copies a script saves.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_session as ws  # noqa: E402
from window_boolean import on_ink  # noqa: E402
from window_draw_basic import click_at, move_to, waited  # noqa: E402
from window_values_preferences import geometry  # noqa: E402

SHEET = 'documents[1]/sections["section1"]'


def main():
    args = ws.script_arguments()
    tool = args.tralm_script

    def script(*words):
        return ws.script(tool, *words)

    def count(kind="shapes"):
        return int(script("count", f"{SHEET}/{kind}"))

    def number(path):
        return float(script("get", f"{SHEET}/{path}"))

    with tempfile.TemporaryDirectory() as work:

        def records(name):
            """Each shape of a copy of the drawing: (class, holes, area)."""
            copy = os.path.join(work, name)
            script("save", "documents[1]", f'File="{copy}"', "FileType=code(VEXO)")
            lines = ws.run([args.fixture, "read-areas", copy]).stdout.split("\n")
            return [(w[0], int(w[1]), float(w[2])) for w in (line.split() for line in lines) if w]

        with ws.tralm_untitled(args, work) as app:
            x, y, width, height = geometry(ws.untitled_window_in_front(app))
            middle = (x + width // 2, y + height // 2)
            assert count() == 0, "the new drawing is not empty"

            # Two circles of radius 5, their centres clicked 60 pixels apart.
            ws.xdotool("key", "6")
            centres = [(middle[0] - 30, middle[1]), (middle[0] + 30, middle[1])]
            for n, centre in enumerate(centres, 1):
                click_at(*centre)
                ws.xdotool("mousemove", "--sync", centre[0] + 25, centre[1])
                ws.xdotool("type", "5")
                ws.xdotool("key", "Return")
                waited(f"circle {n}", lambda: count() == n)
            circles = [(number(f"circles[{n}]/xCenter"), number(f"circles[{n}]/yCenter"))
                       for n in (1, 2)]
            for n in (1, 2):
                assert abs(number(f"circles[{n}]/scriptingRadius") - 5) < 1e-6, circles
            apart = circles[1][0] - circles[0][0]
            mm = apart / (centres[1][0] - centres[0][0])
            assert 10 < apart < 80, f"the circles lie {apart} mm apart: the paper is not as fitted"

            ws.xdotool("key", "ctrl+a")
            ws.xdotool("key", "g")
            waited("the group", lambda: count("groups") == 1 and count() == 1)

            # A rectangle of 100 x 50 from a lower left corner that leaves the circles inside:
            # the mouse moves up and right from it.
            corner_mm = (circles[0][0] - (100 - apart) / 2, circles[0][1] - 25)
            corner = (round(centres[0][0] - (circles[0][0] - corner_mm[0]) / mm),
                      round(centres[0][1] + (circles[0][1] - corner_mm[1]) / mm))
            ws.xdotool("key", "4")
            click_at(*corner)
            ws.xdotool("mousemove", "--sync", corner[0] + 60, corner[1] - 30)
            ws.xdotool("type", "100")
            ws.xdotool("key", "Tab")
            ws.xdotool("type", "50")
            ws.xdotool("key", "Return")
            waited("the rectangle", lambda: count() == 2)
            left, bottom = number("rects[1]/xOrigin"), number("rects[1]/yOrigin")
            size = (number("rects[1]/widthOfRectangle"), number("rects[1]/heightOfRectangle"))
            assert math.dist(size, (100, 50)) < 1e-9, size
            assert all(left + 5 < cx < left + 95 and bottom + 5 < cy < bottom + 45
                       for cx, cy in circles), (left, bottom, circles)
            before = records("before.vexo")
            assert [(c, h) for c, h, _ in before] == [("KRVGroup", 0), ("KRVRectangle", 0)], before

            # The group by a circle's outline below its centre, then the rectangle by its left
            # edge a quarter of the way up, clear of the handles.
            ws.xdotool("key", "x")
            move_to(middle[0], corner[1] + 40)
            r = 5 / mm
            group_point = on_ink((centres[0][0] - round(r * math.cos(math.pi / 4)),
                                  centres[0][1] + round(r * math.sin(math.pi / 4))), reach=6)
            plate_point = on_ink((corner[0], corner[1] - round(12.5 / mm)), reach=6)
            click_at(*group_point)
            ws.xdotool("mousemove", "--sync", *plate_point)
            ws.xdotool("keydown", "shift")
            ws.xdotool("click", 1)
            ws.xdotool("keyup", "shift")
            ws.xdotool("key", "shift+s")
            waited("the subtraction", lambda: count() == 1)
            after = records("after.vexo")
            assert [(c, h) for c, h, _ in after] == [("KRVSpline", 2)], after
            area = after[0][2]
            # The circles' outlines are cubics, their areas 0.03 % over a true circle's.
            assert abs(area - (5000 - 2 * math.pi * 25)) < 0.1, f"the plate is {area} mm²"

            ws.xdotool("key", "ctrl+z")
            waited("the undo", lambda: count() == 2)
            undone = records("undone.vexo")
            assert [(c, h) for c, h, _ in undone] == [("KRVGroup", 0), ("KRVRectangle", 0)], undone
            assert count("groups") == 1 and number("rects[1]/xOrigin") == left

            script("quit", "saving=no")
            assert app.wait(timeout=60) == 0, "tralm did not end cleanly"
    print(f"grouped circles cut out of a plate: {area:.2f} mm² with two holes")


if __name__ == "__main__":
    sys.exit(main())
