#!/usr/bin/env python3
"""Picks shapes with the tools that pick them, in a real window on the X server in DISPLAY, as
a user would.

Starts tralm on a sheet at 1/3 holding the red rectangle (which shows how the sheet's
millimetres lie on the screen), a circle, a quarter arc and two lines meeting in a corner.
"%" (the radius dimension) highlights what lies under the pointer: over the circle and over
the arc the red highlight runs along the circle and the arc, not along the chord between
their handles. Then Shift+J (Join Lines by Clicks): a click on the vertical line at
y = -170, a move, a click on the horizontal line at x = -260. Saves with Ctrl+S and reads the
file back: the vertical line lost its part below the corner and the horizontal line, whose
end already was at the corner, is whole.
"""
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_draw_basic import (SheetMapping, click_at, is_red, move_to,  # noqa: E402
                               open_on_red_rectangle, red_edges, waited)
from window_modify_lines import polygons  # noqa: E402
from window_session import (file_state, is_changed, read_back, run, screenshot,  # noqa: E402
                            settled, tralm_running, xdotool)

CIRCLE = (150, -150, 50)  # centre x, y and radius, millimetres
ARC = (150, 100, 60)  # the quarter from 0 to 90 degrees
VERTICAL = [(-300, -180), (-300, -120)]
HORIZONTAL = [(-300, -140), (-240, -140)]


def red_near(rgb, point, reach=3):
    x, y = point
    return any(is_red(rgb(x + dx, y + dy)) for dx in range(-reach, reach + 1)
               for dy in range(-reach, reach + 1))


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "plan.vexo")
        run([args.fixture, "write-picks", document])
        red = read_back(args.fixture, document)[0]
        assert red[0] == "KRVRectangle", red
        assert polygons(args.fixture, document) == [HORIZONTAL, VERTICAL]

        with tralm_running(args, document, work) as app:
            window, coarse, _, sheet, _ = open_on_red_rectangle(app, red)

            def remeasured():
                """The sheet's mapping now: a tool's value view may change the view's height,
                and the paper is fitted anew."""
                box = waited("the sheet to settle", lambda: settled(lambda b: True))
                _, _, shot = screenshot()
                return SheetMapping(red_edges(shot, box), red)

            def at(centre, radius, degrees):
                """The pixel of the point at the angle on the circle (millimetres)."""
                a = math.radians(degrees)
                return sheet.pixel(centre[0] + radius * math.cos(a),
                                   centre[1] + radius * math.sin(a))

            def highlighted_along(shape, hovered, along, chord):
                """Hovers over the shape's outline at the angle; once the highlight shows at
                every angle along it, no red may lie on the chord between its handles (the top
                and right of a circle, the ends of an arc)."""
                centre, radius = shape[:2], shape[2]
                move_to(*at(centre, radius, hovered))

                def shown():
                    _, _, rgb = screenshot()
                    return rgb if all(red_near(rgb, at(centre, radius, a)) for a in along) else None

                rgb = waited(f"the highlight along {along}", shown)
                ends = [sheet.pixel(*p) for p in chord]
                middle = ((ends[0][0] + ends[1][0]) // 2, (ends[0][1] + ends[1][1]) // 2)
                assert not red_near(rgb, middle), f"a chord from {ends[0]} to {ends[1]}"

            # The view takes keys once clicked: empty paper left of the red rectangle.
            click_at(coarse[0] - 40, (coarse[1] + coarse[3]) // 2)
            xdotool("key", "percent")
            sheet = remeasured()
            cx, cy, r = CIRCLE
            highlighted_along(CIRCLE, 200, [0, 90, 180, 270, 200],
                              [(cx, cy + r), (cx + r, cy)])
            ax, ay, r = ARC
            highlighted_along(ARC, 45, [5, 45, 85], [(ax + r, ay), (ax, ay + r)])
            _, _, rgb = screenshot()
            assert not red_near(rgb, at(ARC[:2], r, 180)), "the arc's highlight left its sweep"

            # The join, as the user did it: Shift+J, a click on the vertical line at y = -170,
            # a move, a click on the horizontal line at x = -260.
            xdotool("key", "shift+j")
            sheet = remeasured()
            start, end = sheet.pixel(-300, -170), sheet.pixel(-260, -140)
            click_at(*start)
            for i in range(1, 4):
                xdotool("mousemove", "--sync", start[0] + (end[0] - start[0]) * i // 4,
                        start[1] + (end[1] - start[1]) * i // 4)
            click_at(*end)

            waited("the title to mark the join", lambda: is_changed(window))
            before = file_state(document)
            xdotool("key", "ctrl+s")
            waited("the document to be saved", lambda: file_state(document) != before)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        joined = polygons(args.fixture, document)
        assert joined == [HORIZONTAL, [(-300, -140), (-300, -120)]], joined
        print("picking tools passed")


if __name__ == "__main__":
    main()
