#!/usr/bin/env python3
"""Combines two drawn shapes in a real window on the X server in DISPLAY, as a user would.

Starts tralm on a document holding one red rectangle. Draws two overlapping rectangles with
the rectangle tool, picks the select tool, clicks the first rectangle's edge and Shift-clicks
the second's, and presses Shift+A: one polygon takes their place, selected (Delete takes it
away; undoing the deletion brings it back). Ctrl+Z then brings back both rectangles. Then
draws a rectangle and a smaller one inside it, selects the inner one first and the outer one
with Shift, and presses Shift+S: the outer rectangle without the inner one, a ring with a
hole. Each step is saved with Ctrl+S and read back from the file.

Then starts tralm again with application defaults whose "defaultGLOperation" is NO (the
other engine), draws two overlapping circles, selects both and presses Shift+I: one lens
spline between their crossing points takes their place, selected; Ctrl+Z brings back both
circles exactly as they were saved. Then draws a line beside the first circle, selects that
circle, takes the cut-off tool by the short-cut the user gave it (Shift+K) and clicks the
line: two splines, the circle's halves on either side of the line, take its place; Ctrl+Z
brings the circle back.
"""
import math
import os
import plistlib
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_draw_basic import click_at, ink_near, move_to, waited  # noqa: E402
from window_session import (file_state, is_changed, run, screenshot, settled,  # noqa: E402
                            tralm_running, xdotool, xdotool_search)


def shapes_in(fixture, document):
    """(class, holes) of each shape of the saved sheet, in order."""
    lines = run([fixture, "read-holes", document]).stdout.split("\n")
    return [(words[0], int(words[1])) for words in (line.split() for line in lines) if words]


def click_here():
    """A click where move_to left the pointer: a move to where it already is never reports
    back, and xdotool's --sync waits it out."""
    xdotool("click", 1)


def draw_rectangle(top_left, bottom_right):
    xdotool("key", "4")
    click_at(*top_left)
    move_to(*bottom_right)
    click_here()


def on_ink(point, reach=4):
    """The stroke nearest to the point, looked for along the row and the column through it:
    a click there hits the shape whose edge it is."""
    _, _, rgb = screenshot()
    x, y = point
    for d in range(reach + 1):
        for p in ((x, y - d), (x, y + d), (x - d, y), (x + d, y)):
            if max(rgb(*p)) < 120:
                return p
    sys.exit(f"no stroke near {point}")


def select_in_order(first, second):
    """The select tool; the shape whose edge is at the first point clicked, the second's
    added with Shift."""
    xdotool("key", "x")
    # The tool's change may change the command box and refit the paper: the strokes are
    # looked for once the drawing has stopped moving.
    waited("the drawing settled", lambda: settled(lambda b: True))
    first, second = on_ink(first), on_ink(second)
    click_at(*first)
    xdotool("mousemove", "--sync", *second)
    xdotool("keydown", "shift")
    xdotool("click", 1)
    xdotool("keyup", "shift")


def shape_lines(fixture, document, mode):
    """The fixture's lines for the saved sheet, each split into words."""
    lines = run([fixture, mode, document]).stdout.split("\n")
    return [line.split() for line in lines if line.strip()]


def bundle_with_other_engine(work):
    """A bundle folder like the program's own whose application defaults choose the other
    engine ("defaultGLOperation" NO)."""
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bundle")
    bundle = os.path.join(work, "bundle")
    os.mkdir(bundle)
    for name in os.listdir(source):
        if name != "applicationDefault.plist":
            os.symlink(os.path.abspath(os.path.join(source, name)), os.path.join(bundle, name))
    with open(os.path.join(source, "applicationDefault.plist"), "rb") as f:
        defaults = plistlib.load(f)
    defaults["defaultGLOperation"] = False
    with open(os.path.join(bundle, "applicationDefault.plist"), "wb") as f:
        plistlib.dump(defaults, f)
    return bundle


def saver(args, window, document):
    def step(what):
        """Waits for the step to mark the document changed, saves it and reads the sheet
        back from the file."""
        waited(f"the title to mark {what}", lambda: is_changed(window))
        before = file_state(document)
        xdotool("key", "ctrl+s")
        waited(f"the document to be saved after {what}", lambda: file_state(document) != before)
        return shape_lines(args.fixture, document, "read")
    return step


def circles_on_the_other_engine(args, work):
    # A folder of its own: the window is found by the document's name.
    work = os.path.join(work, "other-engine")
    os.mkdir(work)
    document = os.path.join(work, "plan.vexo")
    run([args.fixture, "write", document])
    run([args.fixture, "shortcut", "cutoffOperation=⇧K"],
        env=dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config")))
    with tralm_running(args, document, work, TRALM_BUNDLE_DIR=bundle_with_other_engine(work)) as app:
        window = waited("the document window", lambda: xdotool_search(app.pid))
        xdotool("windowsize", "--sync", window, 1200, 900)
        xdotool("windowfocus", "--sync", window)
        coarse = waited("the red rectangle on screen", lambda: settled(lambda b: True))
        xdotool("windowraise", window)
        step = saver(args, window, document)

        x, y = coarse[0] + 80, coarse[3] + 120
        click_at(x - 60, y - 100)
        radius, apart = 60, 70
        for centre in ((x, y), (x + apart, y)):
            xdotool("key", "6")
            click_at(*centre)
            move_to(centre[0] + radius, centre[1])
            click_here()
        circles = step("two circles")
        assert [s[0] for s in circles] == ["KRVRectangle", "KRVCircle", "KRVCircle"], circles

        # Each circle by a point of its outline away from the other, found along a row (a
        # click may have snapped a little off), once the circle tool's guide lines through
        # the mouse have gone with the tool.
        xdotool("key", "x")
        move_to(x, y + radius + 40)

        def without_guides(point):
            """The screen once the drawing tool's guide lines through the point have gone."""
            def shot():
                rgb = screenshot()[2]
                return rgb if max(rgb(*point)) >= 120 else None
            return waited("the drawing tool's guides gone", shot)

        rgb = without_guides((x - radius - 20, y))

        def first_ink(xs, row):
            return next((p, row) for p in xs if max(rgb(p, row)) < 120)

        # A row above the centres, clear of the selected circle's handles.
        row = y - radius // 2
        select_in_order(first_ink(range(x - radius - 20, x), row),
                        first_ink(range(x + apart + radius + 20, x + apart, -1), row))
        xdotool("key", "shift+i")
        lens = step("the intersection")
        assert [s[0] for s in lens] == ["KRVRectangle", "KRVSpline"], lens
        # Where the circles cross, from the saved circles: the lens runs between those
        # points and lies inside both circles, where they lay (not turned).
        (cx1, cy1, r1), (cx2, cy2, r2) = [
            (float(s[1]) + float(s[3]) / 2, float(s[2]) + float(s[4]) / 2, float(s[3]) / 2)
            for s in circles[1:]]
        d = math.dist((cx1, cy1), (cx2, cy2))
        along = (d * d + r1 * r1 - r2 * r2) / (2 * d)
        half = math.sqrt(r1 * r1 - along * along)
        ux, uy = (cx2 - cx1) / d, (cy2 - cy1) / d
        crossings = [(cx1 + along * ux - s * half * uy, cy1 + along * uy + s * half * ux)
                     for s in (1, -1)]
        path = shape_lines(args.fixture, document, "read-paths")
        assert len(path) == 1 and path[0][0] == "KRVSpline", path
        values = list(map(float, path[0][4:]))
        anchors = [tuple(values[i:i + 2]) for i in range(0, len(values), 6)]
        tolerance = 1e-3 * r1
        for crossing in crossings:
            assert any(math.dist(a, crossing) < tolerance for a in anchors), (crossing, anchors)
        for a in anchors:
            assert math.dist(a, (cx1, cy1)) < r1 + tolerance, (a, circles)
            assert math.dist(a, (cx2, cy2)) < r2 + tolerance, (a, circles)

        # The lens is what is selected: Delete takes it away. Undoing the deletion and the
        # intersection brings back the circles.
        xdotool("key", "Delete")
        assert [s[0] for s in step("the deletion")] == ["KRVRectangle"]
        xdotool("key", "ctrl+z")
        xdotool("key", "ctrl+z")
        assert step("undoing the deletion and the intersection") == circles

        # A line on empty paper left of the first circle, pointing into it.
        guide = [(x - radius - 50, y + 25), (x - radius + 10, y + 25)]
        xdotool("key", "1")
        for point in guide:
            move_to(*point)
            click_here()
        waited("the line drawn", lambda: ink_near(guide[0][0] + 30, guide[0][1], 2))
        xdotool("key", "x")
        move_to(x, y + radius + 40)
        rgb = without_guides((guide[1][0], y - radius - 15))
        click_at(*on_ink(first_ink(range(x - radius - 20, x), row)))
        xdotool("key", "shift+k")
        on_guide = (x - radius - 30, y + 25)
        move_to(*on_guide)
        click_here()
        cut = step("the cut")
        assert [s[0] for s in cut] == ["KRVRectangle", "KRVCircle", "KRVPolygon", "KRVSpline",
                                       "KRVSpline"], cut
        # The halves meet on the line and together span the circle.
        line_y = (float(cut[2][6]) + float(cut[2][8])) / 2
        below, above = sorted(([float(v) for v in s[1:5]] for s in cut[3:]), key=lambda b: b[1])
        near = 0.01 * 2 * r1
        assert abs(below[1] + below[3] - line_y) < near and abs(above[1] - line_y) < near, cut
        assert abs(min(below[0], above[0]) - (cx1 - r1)) < near, (cut, circles)
        assert abs(below[1] - (cy1 - r1)) < near and abs(above[1] + above[3] - (cy1 + r1)) < near
        xdotool("key", "ctrl+z")
        lined = step("undoing the cut")
        assert lined[:3] == circles and lined[3][0] == "KRVPolygon", lined

        xdotool("key", "ctrl+q")
        wait_to_end(app, "Ctrl+Q")


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        circles_on_the_other_engine(args, work)
        document = os.path.join(work, "plan.vexo")
        run([args.fixture, "write", document])
        assert shapes_in(args.fixture, document) == [("KRVRectangle", 0)]

        with tralm_running(args, document, work) as app:
            window = waited("the document window", lambda: xdotool_search(app.pid))
            xdotool("windowsize", "--sync", window, 1200, 900)
            xdotool("windowfocus", "--sync", window)
            coarse = waited("the red rectangle on screen", lambda: settled(lambda b: True))
            xdotool("windowraise", window)

            def step(what, expected):
                """Waits for the step to mark the document changed, saves it and reads the
                sheet back from the file."""
                waited(f"the title to mark {what}", lambda: is_changed(window))
                before = file_state(document)
                xdotool("key", "ctrl+s")
                waited(f"the document to be saved after {what}",
                       lambda: file_state(document) != before)
                got = shapes_in(args.fixture, document)
                assert got == expected, f"after {what}: {got}, not {expected}"

            red = [("KRVRectangle", 0)]
            # Empty paper below the red rectangle; the view takes keys once clicked.
            x, y = coarse[0], coarse[3] + 60
            click_at(x - 30, y - 30)
            a, b = (x, y), (x + 120, y + 90)
            c, d = (x + 60, y + 45), (x + 180, y + 135)
            draw_rectangle(a, b)
            draw_rectangle(c, d)
            step("two rectangles", red + [("KRVRectangle", 0)] * 2)

            # Points on each rectangle's edge that lie outside the other one.
            select_in_order((x + 30, y), (x + 150, y + 135))
            xdotool("key", "shift+a")
            united = red + [("KRVPolygon", 0)]
            step("the union", united)
            # The union is what is selected: Delete takes it away, and its undo back.
            xdotool("key", "Delete")
            step("the deletion", red)
            xdotool("key", "ctrl+z")
            step("undoing the deletion", united)
            xdotool("key", "ctrl+z")
            step("undoing the union", red + [("KRVRectangle", 0)] * 2)

            # A rectangle and a smaller one drawn inside it, on paper of their own.
            e, f = (x + 300, y), (x + 460, y + 140)
            g, h = (x + 340, y + 40), (x + 420, y + 100)
            draw_rectangle(e, f)
            draw_rectangle(g, h)
            step("two more rectangles", red + [("KRVRectangle", 0)] * 4)
            select_in_order((x + 360, y + 40), (x + 340, y))
            xdotool("key", "shift+s")
            step("the subtraction", red + [("KRVRectangle", 0)] * 2 + [("KRVPolygon", 1)])

            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")
        print("boolean commands passed")


if __name__ == "__main__":
    main()
