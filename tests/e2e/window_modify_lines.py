#!/usr/bin/env python3
"""Tidies a double-line crossing and connects two polylines in a real window on the X server in
DISPLAY, as a user would.

Starts tralm on a document holding the red rectangle (which shows how the sheet's millimetres
lie on the screen), two double lines crossing right of it and two open polylines above it
that meet at one end. Picks the junction tool from the Lines submenu of the Modify menu and
drags a rectangle over the crossing; selects both polylines, picks the connect tool from the
same submenu and drags a rectangle round their touching ends. Undoes and redoes the
connection, saving after each step and reading the file back: eight lines clear of the
crossing square, and the two polylines become one of three points.
"""
import os
import plistlib
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_boolean import on_ink  # noqa: E402
from window_draw_basic import BUNDLE, click_at, open_on_red_rectangle, waited  # noqa: E402
from window_session import (file_state, is_changed, menu_titles, read_back, run,  # noqa: E402
                            screenshot, shown_windows, tralm_running, xdotool)


def polygons(fixture, document):
    """The polygons of the saved sheet, each a list of its points."""
    lines = run([fixture, "read-paths", document]).stdout.split("\n")
    found = []
    for words in (line.split() for line in lines if line.strip()):
        if words[0] == "KRVPolygon":
            numbers = list(map(float, words[3:]))
            found.append([tuple(numbers[i:i + 2]) for i in range(0, len(numbers), 2)])
    return found


def lines_submenu_steps(command):
    """Down keys that reach the command in the Lines submenu once it has opened with its first
    item active."""
    with open(os.path.join(BUNDLE, "mainMenuAddNewItemList.plist"), "rb") as f:
        menus = plistlib.load(f)
    modify = next(m for m in menus if m.get("menuTitle") == "Modify")
    lines = next(i for i in modify["menuItemArray"] if i.get("menuItemTitle") == "Lines")
    names = [i["menuItemTitle"] for i in lines["menuItemArray"]]
    return names.index(command)


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "plan.vexo")
        run([args.fixture, "write-lines", document])
        red = read_back(args.fixture, document)[0]
        assert red[0] == "KRVRectangle", red
        assert len(polygons(args.fixture, document)) == 6

        with tralm_running(args, document, work) as app:
            window, coarse, _, sheet, (wx, wy) = open_on_red_rectangle(app, red)

            def px(x, y):
                return (round(sheet.px + (x - sheet.x) / sheet.mm_per_pixel),
                        round(sheet.py - (y - sheet.y) / sheet.mm_per_pixel))

            def drag(corner, opposite):
                """A rectangle dragged with the button held, section millimetres."""
                start, end = px(*corner), px(*opposite)
                xdotool("mousemove", "--sync", *start)
                xdotool("mousedown", 1)
                for i in range(1, 5):
                    xdotool("mousemove", "--sync", start[0] + (end[0] - start[0]) * i // 4,
                            start[1] + (end[1] - start[1]) * i // 4)
                xdotool("mouseup", 1)

            def lines_tool(command):
                """The command from the Lines submenu, the first item of the Modify menu."""
                xdotool("windowraise", window)
                titles = menu_titles(screenshot(), 1200)
                assert len(titles) >= 5, f"menu bar titles: {titles}"
                modify = titles[-5]
                before_menu = shown_windows(app.pid)
                click_at(wx + (modify[0] + modify[1]) // 2, wy + 9)
                waited("the Modify menu to open", lambda: shown_windows(app.pid) - before_menu)
                xdotool("key", "Down")
                xdotool("key", "Right")
                for _ in range(lines_submenu_steps(command)):
                    xdotool("key", "Down")
                xdotool("key", "Return")
                waited("the menus to close", lambda: not (shown_windows(app.pid) - before_menu))
                xdotool("windowfocus", "--sync", window)

            def saved(what):
                """The polygons of the file once the step has marked the document changed."""
                waited(f"the title to mark {what}", lambda: is_changed(window))
                before = file_state(document)
                xdotool("key", "ctrl+s")
                waited(f"the document to be saved after {what}",
                       lambda: file_state(document) != before)
                return polygons(args.fixture, document)

            # The view takes keys once clicked: empty paper left of the crossing.
            click_at(*px(65, -35))
            lines_tool("adjustDoubleLineByMouseRect")
            drag((80, 15), (100, -5))
            tidied = saved("the junction")
            crossing = [p for p in tidied if all(x >= 70 for x, _ in p)]
            assert len(crossing) == 8, f"after the junction: {tidied}"
            for (x1, y1), (x2, y2) in crossing:
                middle = ((x1 + x2) / 2, (y1 + y2) / 2)
                assert not (84.5 < middle[0] < 95.5 and -0.5 < middle[1] < 10.5), crossing

            xdotool("key", "x")
            click_at(*on_ink(px(-20, 55)))
            xdotool("mousemove", "--sync", *on_ink(px(15, 65)))
            xdotool("keydown", "shift")
            xdotool("click", 1)
            xdotool("keyup", "shift")
            lines_tool("connectSelectedShapesByMouseRect")
            drag((-3, 58), (3, 52))

            def connected(shapes):
                joined = [p for p in shapes if len(p) == 3]
                return len(shapes) == 9 and len(joined) == 1 and \
                    [tuple(round(v) for v in p) for p in joined[0]] == [(-40, 55), (0, 55), (30, 75)]

            shapes = saved("the connection")
            assert connected(shapes), f"after the connection: {shapes}"
            xdotool("key", "ctrl+z")
            shapes = saved("undoing the connection")
            assert len(shapes) == 10 and not connected(shapes), f"after the undo: {shapes}"
            xdotool("key", "ctrl+shift+z")
            shapes = saved("redoing the connection")
            assert connected(shapes), f"after the redo: {shapes}"

            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")
        print("lines meeting lines passed")


if __name__ == "__main__":
    main()
