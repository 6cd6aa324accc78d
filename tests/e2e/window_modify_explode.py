#!/usr/bin/env python3
"""Explodes a dimension and puts arrows on a line in a real window on the X server in DISPLAY,
as a user would.

Starts tralm, its toolbar ending with the arrows button, on a document holding the red
rectangle (which shows how the sheet's millimetres lie on the screen), a straight dimension
and an open line above it, and a placed part below it. Selects the dimension and picks
"dimension to shapes" from the Convert submenu of the Modify menu; selects the line, opens the
arrow sheet from the toolbar and takes its defaults with OK; saves and quits. Our reader then
finds a group of six children where the dimension was, the part as it was, and a group of the
line and two wedge polygons at its ends.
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
                            screenshot, shown_window, shown_windows, tralm_running, xdotool)
from window_sheet_line_widths import toolbar_icons  # noqa: E402


def groups(fixture, document):
    """The shapes of the saved sheet as (words, [child words])."""
    found = []
    for words in (l.split() for l in run([fixture, "read-groups", document]).stdout.splitlines()):
        if not words:
            continue
        if words[0] == "child":
            found[-1][1].append(words[1:])
        elif words[0] != "children":
            found.append((words, []))
    return found


def convert_steps(command, unavailable=()):
    """Down keys that reach the command in the Convert submenu once it has opened with its
    first item active (all of them take a selected shape, but for the unavailable ones)."""
    with open(os.path.join(BUNDLE, "mainMenuAddNewItemList.plist"), "rb") as f:
        menus = plistlib.load(f)
    modify = next(m for m in menus if m.get("menuTitle") == "Modify")
    convert = next(i for i in modify["menuItemArray"] if i.get("menuItemTitle") == "Convert")
    # The keys pass over separators and items that are unavailable.
    items = [i["menuItemTitle"] for i in convert["menuItemArray"]
             if i["menuItemTitle"] != "separatorItem" and i["menuItemTitle"] not in unavailable]
    return items.index(command)


def choose_convert_item(app, modify, origin, command, unavailable=()):
    """Opens the Modify menu by its title's span (left, right) in the menu bar of the window
    whose top left corner is at origin, and chooses the command in its Convert submenu, the
    menu's last but one, passing over the items unavailable for the selection. Answers the
    program's windows shown before the menu opened."""
    before_menu = shown_windows(app.pid)
    click_at(origin[0] + (modify[0] + modify[1]) // 2, origin[1] + 9)
    waited("the Modify menu to open", lambda: shown_windows(app.pid) - before_menu)
    xdotool("key", "Up", "Up", "Right")
    for _ in range(convert_steps(command, unavailable)):
        xdotool("key", "Down")
    xdotool("key", "Return")
    return before_menu


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "plan.vexo")
        run([args.fixture, "write-explode", document])
        red = read_back(args.fixture, document)[0]
        before = groups(args.fixture, document)
        assert [s[0][0] for s in before] == ["KRVRectangle", "KRVStraightDimension",
                                             "KRVPolygon", "KRVPart"], before
        run([args.fixture, "toolbar", "SelectSnaps,SelectStrokeColor,ShowAttachArrows"],
            env=dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config")))

        with tralm_running(args, document, work) as app:
            window, _, _, sheet, (wx, wy) = open_on_red_rectangle(app, red)

            def px(x, y):
                return (round(sheet.px + (x - sheet.x) / sheet.mm_per_pixel),
                        round(sheet.py - (y - sheet.y) / sheet.mm_per_pixel))

            # The dimension's line, then the Convert submenu, the Modify menu's last but one.
            xdotool("key", "x")
            click_at(*on_ink(px(-25, 70)))
            xdotool("windowraise", window)
            titles = waited("the menu bar's titles",
                            lambda: [t for t in [menu_titles(screenshot(), 1200)] if len(t) >= 5])
            # A dimension is no text area: Text to Letters is unavailable.
            before_menu = choose_convert_item(app, titles[0][-5], (wx, wy),
                                              "convertDimensionToShapes",
                                              unavailable=("convertTextToLetters",))
            waited("the menus to close", lambda: not (shown_windows(app.pid) - before_menu))
            xdotool("windowfocus", "--sync", window)
            waited("the title to mark the change", lambda: is_changed(window))

            click_at(*on_ink(px(40, 60)))
            arrows = waited("the toolbar's buttons", lambda: toolbar_icons(window))[-1]
            click_at((arrows[0] + arrows[1]) // 2, arrows[2])
            sheet_window = waited("the arrow sheet", lambda: shown_window(app.pid, "Attach Arrows"))
            xdotool("windowfocus", "--sync", sheet_window)
            xdotool("key", "Return")
            waited("the arrow sheet to close",
                   lambda: shown_window(app.pid, "Attach Arrows") is None)

            xdotool("windowfocus", "--sync", window)
            unsaved = file_state(document)
            xdotool("key", "ctrl+s")
            waited("the document to be saved", lambda: file_state(document) != unsaved)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        after = groups(args.fixture, document)
        kinds = [s[0][0] for s in after]
        assert kinds.count("KRVGroup") == 2 and "KRVStraightDimension" not in kinds, after
        part = [s for s in after if s[0][0] == "KRVPart"]
        assert part == [s for s in before if s[0][0] == "KRVPart"], after
        exploded = next(children for words, children in after
                        if words[0] == "KRVGroup" and len(children) == 6)
        assert [c[0] for c in exploded][-1] == "KRVLetter", exploded
        arrowed = next(children for words, children in after
                       if words[0] == "KRVGroup" and len(children) == 3)
        assert [c[0] for c in arrowed] == ["KRVPolygon"] * 3, arrowed
        line, start, end = ([float(v) for v in c[1:]] for c in arrowed)
        assert line[4:] == [20, 60, 60, 60], line
        assert start[0] < 25 and end[0] + end[2] > 55, (start, end)
        print("exploding and arrows passed")


if __name__ == "__main__":
    main()
