#!/usr/bin/env python3
"""Draws a polygon, a Bezier path and a star by mouse in a real window on the X server in
DISPLAY, as a user would.

Starts tralm on a document holding one red rectangle, which shows how the sheet's
millimetres lie on the screen. Picks the polyline tool with its short-cut "3", clicks four
points and then inside the close square around the first; picks the Bezier tool by its
button on the tool panel, clicks the first anchor, presses and drags for the second and
double-clicks the third; picks the star from the Draw menu, clicks the centre and then 20 mm
to the right. Saves with Ctrl+S and quits. Then reads the saved file back: a closed polygon
of four points at the places clicked, a spline of three anchors whose second anchor's
handles mirror each other, and a star of ten points whose first vertex lies 20 mm right of
its centre, each within a pixel.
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
                               is_white, move_to, open_on_red_rectangle, red_edges,
                               tool_button_centre, tool_panel, waited)
from window_session import (file_state, is_changed, menu_titles, run,  # noqa: E402
                            screenshot, settled, tralm_running, xdotool)


def read_paths(fixture, path):
    """The polygons and splines of the saved sheet: (class, numbers...) per shape."""
    lines = run([fixture, "read-paths", path]).stdout.split("\n")
    return [(s[0], *map(float, s[1:])) for s in (line.split() for line in lines if line.strip())]


def star_places(rectangle):
    """The sheet's mapping and the star's centre, once the red rectangle stands still; none
    while it moves."""
    coarse = settled(lambda b: True)
    if not coarse:
        return None
    _, _, rgb = screenshot()
    centre = (coarse[0] + 420, coarse[3] + 90)
    assert is_white(rgb, *centre, reach=6), f"{centre} is not on empty paper"
    return SheetMapping(red_edges(rgb, coarse), rectangle), centre


def drag(start, end):
    """Press at start, move to end with the button held, release there."""
    xdotool("mousemove", "--sync", *start)
    xdotool("mousedown", 1)
    steps = 6
    for i in range(1, steps + 1):
        xdotool("mousemove", "--sync", start[0] + (end[0] - start[0]) * i // steps,
                start[1] + (end[1] - start[1]) * i // steps)
    xdotool("mouseup", 1)


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document, before = rectangle_document(args, work)

        with tralm_running(args, document, work) as app:
            window, coarse, rgb, sheet, (wx, wy) = open_on_red_rectangle(app, before[0])

            # Places on the empty paper below the red rectangle, far enough apart that
            # nothing snaps to anything drawn before.
            bx, by = coarse[0], coarse[3] + 40
            polygon = [(bx, by), (bx + 110, by + 10), (bx + 90, by + 90), (bx + 10, by + 70)]
            first, second, dragged, third = ((bx + 170, by + 80), (bx + 240, by + 20),
                                            (bx + 275, by + 45), (bx + 330, by + 80))
            for point in (*polygon, first, second, dragged, third):
                assert is_white(rgb, *point, reach=6), f"{point} is not on empty paper"

            # The polyline tool by its short-cut; the view takes keys once clicked.
            xdotool("windowraise", window)
            click_at(polygon[0][0] - 20, polygon[0][1] - 20)
            xdotool("key", "3")
            for point in polygon:
                click_at(*point)
            # Inside the close square around the start, a pixel off it.
            click_at(polygon[0][0] + 1, polygon[0][1])
            waited("the title to mark the new polygon", lambda: is_changed(window))
            closing = ((polygon[0][0] + polygon[3][0]) // 2, (polygon[0][1] + polygon[3][1]) // 2)
            waited("the closing edge drawn", lambda: ink_near(*closing, 4))

            # The Bezier tool by its button on the tool panel.
            panel = waited("the tool panel", lambda: tool_panel(app.pid, window))
            xdotool("windowraise", panel[0])
            button = tool_button_centre(panel, "createBezierPath")
            click_at(*button)
            xdotool("windowfocus", "--sync", window)
            click_at(*first)
            drag(second, dragged)
            xdotool("mousemove", "--sync", *third)
            xdotool("click", "--repeat", 2, "--delay", 80, 1)
            waited("the Bezier path drawn", lambda: ink_near(*second, 4))

            # The star from the Draw menu, by keys in the opened menu.
            xdotool("windowraise", window)
            titles = menu_titles(screenshot(), 1200)
            assert len(titles) >= 6, f"menu bar titles: {titles}"
            choose_menu_item(app, (wx, wy), titles[-6], "Draw", "createShapeOfStarByMouse")
            xdotool("windowfocus", "--sync", window)
            # The star's value view is taller than the Bezier tool's: the sheet's view is
            # shorter and fits the paper anew, so the sheet is measured again.
            star_sheet, centre = waited("the sheet to settle", lambda: star_places(before[0]))
            reach = round(20 / star_sheet.mm_per_pixel)
            vertex = (centre[0] + reach, centre[1])
            click_at(*centre)
            move_to(*vertex)
            click_at(*vertex)
            # The middle of the star's first edge: its vertexes lie under the new
            # selection's handles.
            edge = (centre[0] + round(reach * (1 + 0.38 * math.cos(math.radians(36))) / 2),
                    centre[1] + round(reach * 0.38 * math.sin(math.radians(36)) / 2))
            waited("the star drawn", lambda: ink_near(*edge, 3))

            unsaved = file_state(document)
            xdotool("key", "ctrl+s")
            waited("the document to be saved", lambda: file_state(document) != unsaved)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        shapes = read_paths(args.fixture, document)
        assert [s[0] for s in shapes] == ["KRVPolygon", "KRVSpline", "KRVPolygon"], shapes
        pixel = sheet.mm_per_pixel

        def close(got, want, what, tolerance=pixel):
            assert math.dist(got, want) <= tolerance, f"{what} at {got}, want {want}"

        def pairs(numbers):
            return [tuple(numbers[i:i + 2]) for i in range(0, len(numbers), 2)]

        # The polygon: closed, its four points where they were clicked (the mapping from the
        # red rectangle is itself good to half a pixel).
        _, closed, count, *numbers = shapes[0]
        assert closed == 1 and count == 4, f"polygon closed {closed}, {count} points"
        for got, clicked in zip(pairs(numbers), polygon):
            close(got, sheet.mm(*clicked), "polygon point", 1.5 * pixel)

        # The spline: open, three anchors; the second's handles mirror each other through it,
        # the one dragged where the drag ended.
        _, closed, smooth, count, *numbers = shapes[1]
        assert closed == 0 and count == 3, f"spline closed {closed}, {count} anchors"
        anchors = [pairs(numbers[i:i + 6]) for i in range(0, len(numbers), 6)]
        for (point, _, _), clicked in zip(anchors, (first, second, third)):
            close(point, sheet.mm(*clicked), "anchor", 1.5 * pixel)
        point, control1, control2 = anchors[1]
        close(control2, sheet.mm(*dragged), "dragged handle", 1.5 * pixel)
        mirrored = (2 * point[0] - control2[0], 2 * point[1] - control2[1])
        close(control1, mirrored, "mirrored handle", 0.01)
        assert math.dist(control2, point) > 10 * pixel, "the drag left the handle on its anchor"

        # The star: ten points, the outer ones round its centre, the first 20 mm to its right.
        _, closed, count, *numbers = shapes[2]
        assert closed == 1 and count == 10, f"star closed {closed}, {count} points"
        points = pairs(numbers)
        outer = points[0::2]
        middle = (sum(p[0] for p in outer) / 5, sum(p[1] for p in outer) / 5)
        close(middle, star_sheet.mm(*centre), "star centre", 1.5 * star_sheet.mm_per_pixel)
        close(points[0], (middle[0] + 20, middle[1]), "first vertex", star_sheet.mm_per_pixel)
        print(f"polylines passed at {pixel:.4f} mm a pixel")


if __name__ == "__main__":
    main()
