#!/usr/bin/env python3
"""Draws arcs, an ellipse arc and a tangent line by mouse in a real window on the X server in
DISPLAY, as a user would.

Starts tralm on a document holding one red rectangle, which shows where the empty paper is.
Picks the three-point arc tool in the tool panel (held on the arc button, the row of arc
tools opens; the short-cut "⇧8" cannot be typed, Shift+8 gives "*") and draws an arc by three
clicks; picks the ellipse arc tool from the Draw menu and gives the axis by two clicks, then
the width, the start and the end; draws a circle with the short-cut "6"; picks the tangent
line tool in the tool panel (held on the line button), presses on the circle and clicks a
free point. Saves with Ctrl+S and quits, then reads the saved file with our reader: the arc's
centre, start and end where the clicks put them (within a pixel), an ellipse arc with finite
angles, and a line whose first end lies on the circle at a right angle to its radius.
"""
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import rectangle_document  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_draw_basic import (SheetMapping, choose_menu_item, click_at, ink_near,  # noqa: E402
                               is_white, move_to, red_edges, tool_button_centre, tool_panel,
                               waited)
from window_session import (file_state, is_changed, menu_titles, read_back,  # noqa: E402
                            screenshot, settled, shown_windows, tralm_running, xdotool,
                            xdotool_search)


def pick_from_button_row(app, panel, group_first, index):
    """Holds the tool panel's button of the group until its row of tools opens, then
    releases on the row's cell of that index: the row's top left corner lies at the middle
    of the button, its cells 32 pixels square."""
    bx, by = tool_button_centre(panel, group_first)
    before = shown_windows(app.pid)
    xdotool("mousemove", "--sync", bx, by)
    xdotool("mousedown", 1)
    waited("the row of tools to open", lambda: shown_windows(app.pid) - before)
    cell = (bx + 32 * index + 16, by + 16)
    xdotool("mousemove", "--sync", cell[0], cell[1])
    xdotool("mousemove", "--sync", cell[0] + 1, cell[1])
    xdotool("mousemove", "--sync", cell[0], cell[1])
    xdotool("mouseup", 1)
    waited("the row of tools to close", lambda: not (shown_windows(app.pid) - before))


def circle_centre(a, b, c):
    """The centre of the circle through three points."""
    ax, ay = a
    bx, by = b
    cx, cy = c
    d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by))
    ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) +
          (cx * cx + cy * cy) * (ay - by)) / d
    uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) +
          (cx * cx + cy * cy) * (bx - ax)) / d
    return ux, uy


def ring_point(centre, radius):
    """The first dark pixel from the centre up and to the left, near the radius."""
    _, _, rgb = screenshot()
    for t in range(radius - 8, radius + 9):
        p = (round(centre[0] - t * math.sqrt(0.5)), round(centre[1] - t * math.sqrt(0.5)))
        if max(rgb(*p)) < 120:
            return p
    return None


def tangent_points(centre, radius, point):
    """Where the two tangents from the point touch the circle."""
    dx, dy = centre[0] - point[0], centre[1] - point[1]
    d = math.hypot(dx, dy)
    towards, spread = math.atan2(dy, dx), math.asin(radius / d)
    length = math.sqrt(d * d - radius * radius)
    return [(point[0] + length * math.cos(towards + s), point[1] + length * math.sin(towards + s))
            for s in (spread, -spread)]


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document, before = rectangle_document(args, work)

        with tralm_running(args, document, work) as app:
            window = waited("the document window", lambda: xdotool_search(app.pid))
            xdotool("windowsize", "--sync", window, 1200, 900)
            xdotool("windowfocus", "--sync", window)
            coarse = waited("the red rectangle on screen", lambda: settled(lambda b: True))
            _, _, rgb = screenshot()
            sheet = SheetMapping(red_edges(rgb, coarse), before[0])
            geometry = xdotool("getwindowgeometry", window)
            position = [line for line in geometry.splitlines() if "Position:" in line][0]
            wx, wy = map(int, position.split()[1].split(","))

            # Places on the empty paper below the red rectangle, apart from each other, so
            # that nothing snaps.
            x0, y0 = coarse[0], coarse[3] + 40
            arc = [(x0, y0 + 80), (x0 + 50, y0 + 30), (x0 + 100, y0 + 80)]
            axis = [(x0 + 140, y0 + 50), (x0 + 260, y0 + 50)]
            width, start, end = (x0 + 200, y0 + 75), (x0 + 200, y0 + 20), (x0 + 280, y0 + 50)
            centre, rim = (x0 + 340, y0 + 60), (x0 + 370, y0 + 60)
            radius = rim[0] - centre[0]
            on_circle = (centre[0], centre[1] - radius)
            free = (x0 + 430, y0 + 100)
            for point in arc + axis + [width, start, end, centre, rim, free]:
                assert is_white(rgb, *point, reach=8), f"{point} is not on empty paper"

            panel = waited("the tool panel", lambda: tool_panel(app.pid, window))
            # Nothing keeps windows apart without a window manager: the panel lies under the
            # document window's left side until it is raised.
            xdotool("windowraise", panel[0])
            pick_from_button_row(app, panel, "createArcByMouseOnAngle", 1)
            xdotool("windowfocus", "--sync", window)
            click_at(*arc[0])
            click_at(*arc[1])
            move_to(*arc[2])
            click_at(*arc[2])
            waited("the title to mark the new arc", lambda: is_changed(window))
            waited("the arc drawn", lambda: ink_near(*arc[1], 3))

            # The ellipse arc tool from the Draw menu, by keys in the opened menu.
            xdotool("windowraise", window)
            titles = menu_titles(screenshot(), 1200)
            assert len(titles) >= 6, f"menu bar titles: {titles}"
            before_menu = choose_menu_item(app, (wx, wy), titles[-6], "Draw",
                                           "createEllipseArcByMouse")
            waited("the Draw menu to close", lambda: not (shown_windows(app.pid) - before_menu))
            xdotool("windowfocus", "--sync", window)
            click_at(*axis[0])
            move_to(*axis[1])
            click_at(*axis[1])
            for point in (width, start, end):
                move_to(*point)
                click_at(*point)
            waited("the ellipse arc drawn", lambda: ink_near(*width, 3))

            # A circle by its short-cut (the view has the keys since the clicks), then the
            # tangent line from the circle to a point.
            xdotool("key", "6")
            click_at(*centre)
            move_to(*rim)
            click_at(*rim)
            waited("the circle drawn", lambda: ink_near(*on_circle, 3))
            xdotool("windowraise", panel[0])
            pick_from_button_row(app, panel, "createLineByMouse", 3)
            xdotool("windowfocus", "--sync", window)
            # The move over the circle lets the view find it under the press: on its outline
            # up and to the left, clear of the handles of the selected circle, where the
            # screen shows it now.
            press = waited("the circle's outline", lambda: ring_point(centre, radius))
            move_to(*press)
            click_at(*press)
            move_to(*free)
            click_at(*free)
            middles = [(round((t[0] + free[0]) / 2), round((t[1] + free[1]) / 2))
                       for t in tangent_points(centre, radius, free)]
            waited("the tangent line drawn", lambda: any(ink_near(*m, 6) for m in middles))

            unsaved = file_state(document)
            xdotool("key", "ctrl+s")
            waited("the document to be saved", lambda: file_state(document) != unsaved)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        after = read_back(args.fixture, document)
        shapes = after[1:]
        assert [s[0] for s in shapes] == ["KRVArc", "KRVEllipseArc", "KRVCircle",
                                          "KRVPolygon"], after
        drawn_arc, ellipse_arc, circle, line = shapes
        pixel = sheet.mm_per_pixel
        # The arc's start is the first click: the other places against it, at the sheet's
        # scale on screen.
        assert len(drawn_arc) == 11, f"the arc has no centre, start and end: {drawn_arc}"
        arc_centre, arc_start, arc_end = drawn_arc[5:7], drawn_arc[7:9], drawn_arc[9:11]
        assert math.dist(arc_start, sheet.mm(*arc[0])) <= 2 * pixel, (arc_start, sheet.mm(*arc[0]))

        def clicked(point):
            return (arc_start[0] + (point[0] - arc[0][0]) * pixel,
                    arc_start[1] - (point[1] - arc[0][1]) * pixel)

        def close(got, want, what):
            assert math.dist(got, want) <= pixel, f"{what} at {got}, clicked at {want}"

        close(arc_end, clicked(arc[2]), "arc end")
        close(arc_centre, clicked(circle_centre(*arc)), "arc centre")

        assert len(ellipse_arc) == 7, f"the ellipse arc has no angles: {ellipse_arc}"
        assert all(math.isfinite(a) for a in ellipse_arc[5:7]), ellipse_arc
        assert ellipse_arc[3] > 0 and ellipse_arc[4] > 0, ellipse_arc

        # The circle as saved: choosing a tool from the panel's row can nudge the selected
        # circle, so its centre is not held against the click here.
        circle_mm = (circle[1] + circle[3] / 2, circle[2] + circle[4] / 2)
        circle_radius = circle[3] / 2
        assert abs(circle_radius - radius * pixel) <= pixel, (circle_radius, radius * pixel)
        assert len(line) == 9, f"the line has no two points: {line}"
        touch, other = line[5:7], line[7:9]
        close(other, clicked(free), "line end")
        # The reader prints six digits: a thousandth of a millimetre is what they hold.
        assert abs(math.dist(touch, circle_mm) - circle_radius) < 1e-3, (touch, circle_mm)
        radial = (touch[0] - circle_mm[0], touch[1] - circle_mm[1])
        along = (other[0] - touch[0], other[1] - touch[1])
        cosine = (radial[0] * along[0] + radial[1] * along[1]) / (
            math.hypot(*radial) * math.hypot(*along))
        assert abs(cosine) < 1e-3, f"the line meets the radius at cos {cosine}"
        print(f"arcs passed: {len(shapes)} shapes at {pixel:.4f} mm a pixel")


if __name__ == "__main__":
    main()
