#!/usr/bin/env python3
"""Dimensions a line and a circle and places a leader note in a real window on the X server in
DISPLAY, as a user would.

Starts tralm on a document holding one red rectangle, which shows where the empty paper is
and how the sheet lies on the screen. "1" draws a line; "!" dimensions it by three clicks,
the first two on its ends; "6" draws a circle; "%" picks the circle under the mouse and a
click places its radius dimension; "L" asks the note's text: "NOTE" and Return, then a click
at the arrow point and a double click at the text's point. Saves with Ctrl+S and quits, then
reads the saved file back: a straight dimension measuring the line's length, a radius
dimension with the circle's radius and centre, a leader note of two points saying "NOTE".
"""
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import rectangle_document  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_draw_basic import (SheetMapping, click_at, ink_near, is_white, move_to,  # noqa: E402
                               open_on_red_rectangle, red_edges, waited)
from window_draw_arcs import ring_point  # noqa: E402
from window_draw_by_numbers import palette_window  # noqa: E402
from window_session import (file_state, is_changed, read_back, screenshot,  # noqa: E402
                            settled, shown_windows, tralm_running, xdotool)


def on_screen(sheet, mm):
    """The pixel of a sheet point under the mapping."""
    return (round(sheet.px + (mm[0] - sheet.x) / sheet.mm_per_pixel),
            round(sheet.py - (mm[1] - sheet.y) / sheet.mm_per_pixel))


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document, before = rectangle_document(args, work)

        with tralm_running(args, document, work) as app:
            window, coarse, rgb, sheet, _ = open_on_red_rectangle(app, before[0])

            def remeasured():
                """The sheet's mapping now: a tool's value view may change the view's height,
                and the paper is fitted anew."""
                box = waited("the sheet to settle", lambda: settled(lambda b: True))
                _, _, shot = screenshot()
                return SheetMapping(red_edges(shot, box), before[0])

            # Places on the empty paper below the red rectangle, apart from each other.
            x0, y0 = coarse[0], coarse[3] + 40
            ends = [(x0, y0 + 60), (x0 + 150, y0 + 60)]
            centre, rim = (x0 + 260, y0 + 60), (x0 + 290, y0 + 60)
            arrow, text = (x0 + 60, y0 + 150), (x0 + 160, y0 + 130)
            # The press that opens the palette is no leader point; it lies apart from the
            # arrow point so that the next click there is no double click.
            ask = (x0 + 260, y0 + 160)
            for point in ends + [centre, rim, arrow, text, ask]:
                assert is_white(rgb, *point, reach=6), f"{point} is not on empty paper"
            ends_mm = [sheet.mm(*p) for p in ends]
            centre_mm = sheet.mm(*centre)

            # The line by its short-cut; the view takes keys once clicked.
            click_at(x0 - 20, y0)
            xdotool("key", "1")
            click_at(*ends[0])
            move_to(*ends[1])
            click_at(*ends[1])
            waited("the title to mark the new line", lambda: is_changed(window))

            # The straight dimension: on the line's two ends, then 40 pixels above.
            xdotool("key", "exclam")
            sheet = remeasured()
            a, b = (on_screen(sheet, mm) for mm in ends_mm)
            above = ((a[0] + b[0]) // 2, a[1] - 40)
            # Each click's release is where the tool takes its point: no moves in between.
            click_at(*a)
            click_at(*b)
            click_at(*above)
            waited("the dimension line drawn", lambda: ink_near(above[0] - 30, above[1], 3))

            # The circle, then its radius: the move over its outline lets the view find it
            # under the press.
            xdotool("key", "6")
            sheet = remeasured()
            c, r = on_screen(sheet, centre_mm), on_screen(sheet, sheet.mm(*rim))
            click_at(*c)
            move_to(*r)
            click_at(*r)
            radius = r[0] - c[0]
            waited("the circle drawn", lambda: ink_near(c[0], c[1] - radius, 3))
            xdotool("key", "percent")
            sheet = remeasured()
            c = on_screen(sheet, centre_mm)
            press = waited("the circle's outline", lambda: ring_point(c, radius))
            click_at(*press)
            click_at(c[0] + radius + 40, c[1] + 20)

            # The leader note: its text first, then the arrow point and the text's point.
            xdotool("key", "l")
            click_at(*ask)
            palette = waited("the text palette", lambda: palette_window(app.pid, "Leader Note"))
            xdotool("windowfocus", "--sync", palette)
            xdotool("type", "NOTE")
            xdotool("key", "Return")
            waited("the text palette to close", lambda: palette not in shown_windows(app.pid))
            xdotool("windowfocus", "--sync", window)
            click_at(*arrow)
            xdotool("mousemove", "--sync", *text)
            xdotool("click", "--repeat", 2, "--delay", 80, 1)
            waited("the leader drawn", lambda: ink_near((arrow[0] + text[0]) // 2,
                                                        (arrow[1] + text[1]) // 2, 3))

            unsaved = file_state(document)
            xdotool("key", "ctrl+s")
            waited("the document to be saved", lambda: file_state(document) != unsaved)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        shapes = read_back(args.fixture, document)[1:]
        assert [s[0] for s in shapes] == ["KRVPolygon", "KRVStraightDimension", "KRVCircle",
                                          "KRVRadiusDimension", "KRVLeaderNote"], shapes
        line, dimension, circle, radius_dimension, note = shapes
        pixel = sheet.mm_per_pixel
        length = math.dist(line[5:7], line[7:9])
        # Each end was clicked to the pixel.
        assert abs(dimension[5] - length) <= 2 * pixel, (dimension, length)
        circle_centre = (circle[1] + circle[3] / 2, circle[2] + circle[4] / 2)
        assert abs(radius_dimension[5] - circle[3] / 2) < 1e-3, (radius_dimension, circle)
        assert math.dist(radius_dimension[6:8], circle_centre) <= pixel, (radius_dimension, circle)
        assert note[5] == 2 and note[-1] == "NOTE", note
        print(f"dimensions passed: {len(shapes)} shapes at {pixel:.4f} mm a pixel")


if __name__ == "__main__":
    main()
