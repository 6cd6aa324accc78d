#!/usr/bin/env python3
"""What the inspector shows for two shapes that share their size, as a user meets it, in real
windows on the X server in DISPLAY.

Starts tralm on a drawing holding the red rectangle (which shows where the empty paper is).
"7" asks a circle's size: 6 and 6, OK, and a click drops the circle below the rectangle; the
same again drops a second one further right. "x" picks the selection tool and a rectangle
dragged over the empty paper round both selects the two circles (two selected shapes, as the
session bus counts them). The inspector, read as a screen reader reads it, shows Width 6 and
Height 6, as each circle alone shows them; a third circle of 7 selected with them makes Width
and Height read "???".

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_session as ws  # noqa: E402
from accessible_tree import Tree  # noqa: E402
from window_draw_basic import (click_at, is_white, move_to,  # noqa: E402
                               red_rectangle_read_aloud, waited)
from window_draw_by_numbers import answer_palette  # noqa: E402
from window_draw_polylines import drag  # noqa: E402
from window_inspector import PANEL  # noqa: E402

SHEET = 'documents[1]/sections["section1"]'


def sizes_shown(tree):
    """The inspector's Width and Height fields' texts; None while the inspector is not on the
    accessibility bus yet. Its text fields come in the order the panel makes them: class,
    count, width, height, area, length."""
    panel = tree.window("Inspector")
    fields = tree.objects(panel, "text") if panel else []
    return (tree.text(fields[2]), tree.text(fields[3])) if len(fields) == 6 else None


def drop_circle(app, window, size, at):
    """A circle of the size by numbers, dropped with a click at the point."""
    ws.xdotool("key", "7")
    answer_palette(app, "Circle by Numbers", size, size)
    ws.xdotool("windowfocus", "--sync", window)
    move_to(*at)
    click_at(*at)


def main():
    args = ws.script_arguments()
    tool = args.tralm_script
    with red_rectangle_read_aloud(args) as (app, _, window, coarse, rgb, _):
        panel = waited("the inspector", lambda: ws.shown_window(app.pid, "Inspector"))
        ws.xdotool("windowmove", "--sync", panel, *PANEL)
        ws.xdotool("windowraise", window)
        ws.xdotool("windowfocus", "--sync", window)

        # Empty paper below the red rectangle: where the circles drop, and the corners of
        # the rectangle dragged round the first two.
        first, second, third = ((coarse[0] + dx, coarse[3] + 90) for dx in (40, 200, 360))
        corner_a = (first[0] - 80, first[1] - 60)
        corner_b = (second[0] + 80, second[1] + 60)
        for point in (first, second, third, corner_a, corner_b):
            assert is_white(rgb, *point, reach=8), f"{point} is not on empty paper"
        click_at(corner_a[0], corner_a[1])

        drop_circle(app, window, 6, first)
        waited("the first circle", lambda: ws.script(tool, "count", f"{SHEET}/circles") == "1")
        drop_circle(app, window, 6, second)
        waited("the second circle",
               lambda: ws.script(tool, "count", f"{SHEET}/circles") == "2")

        ws.xdotool("key", "x")
        drag(corner_a, corner_b)
        waited("the two circles selected",
               lambda: ws.script(tool, "count", f"{SHEET}/selectedShapes") == "2")
        tree = Tree()
        shown = waited("the inspector to show the two circles",
                       lambda: (lambda s: s if s and s != ("", "") else None)(
                           sizes_shown(tree)))
        assert shown == ("6", "6"), f"two circles of diameter 6 show {shown}"

        # A third circle, of 7, selected with them: their sizes differ now.
        drop_circle(app, window, 7, third)
        waited("the third circle",
               lambda: ws.script(tool, "count", f"{SHEET}/circles") == "3")
        ws.xdotool("key", "x")
        drag(corner_a, (third[0] + 80, third[1] + 60))
        waited("the three circles selected",
               lambda: ws.script(tool, "count", f"{SHEET}/selectedShapes") == "3")
        mixed = waited("the inspector to show the three circles",
                       lambda: (lambda s: s if s and s[0] != "6" else None)(
                           sizes_shown(tree)))
        assert mixed == ("???", "???"), f"circles of 6 and 7 show {mixed}"
        print(f"inspector sizes shared passed: {shown}, then {mixed}")


if __name__ == "__main__":
    main()
