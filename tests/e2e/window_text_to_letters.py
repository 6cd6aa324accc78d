#!/usr/bin/env python3
"""Convert ▸ Text to Letters for a text of the Text tool, as a user meets it, in real windows on
the X server in DISPLAY.

Starts tralm on a drawing holding the red rectangle (which shows where the empty paper is).
"s" and a click start the Text tool, "ABC" and Return, and a click places the text; "x" picks
the selection tool and a rectangle dragged round the text selects it alone. The Modify menu,
opened by a click on its title, and its Convert submenu, opened with Up, Up and Right, show
"Text to Letters" unavailable, as a screen reader reads the menu: a text of the Text tool is one
line of letters already and has nothing to convert. Escape closes the menus; the drawing
still holds the text and no group.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_session as ws  # noqa: E402
from accessible_tree import Tree  # noqa: E402
from window_draw_basic import click_at, is_white, red_rectangle_read_aloud, waited  # noqa: E402
from window_draw_polylines import drag  # noqa: E402
from window_inspector_hatch import SHEET, place_text  # noqa: E402
from window_letters_markers import keys  # noqa: E402

ITEM = "Text to Letters"


def main():
    args = ws.script_arguments()
    tool = args.tralm_script
    with red_rectangle_read_aloud(args) as (app, _, window, coarse, rgb, (wx, wy)):
        ws.xdotool("windowraise", window)
        ws.xdotool("windowfocus", "--sync", window)
        # Empty paper below the red rectangle: the text, and the corners of the rectangle
        # dragged round it.
        text_start = (coarse[0] + 60, coarse[3] + 60)
        text_at = (coarse[0] + 100, coarse[3] + 80)
        corner_a = (text_at[0] - 60, text_at[1] - 50)
        corner_b = (text_at[0] + 160, text_at[1] + 50)
        for point in (text_start, text_at, corner_a, corner_b):
            assert is_white(rgb, *point, reach=8), f"{point} is not on empty paper"

        place_text(app, window, tool, text_start, text_at)

        keys("x")
        drag(corner_a, corner_b)
        waited("the text selected alone",
               lambda: ws.script(tool, "count", f"{SHEET}/selectedShapes") == "1")

        ws.xdotool("windowraise", window)
        titles = waited("the menu bar's titles", lambda: [
            t for t in [ws.menu_titles(ws.screenshot(), 1200)] if len(t) >= 5])
        modify = titles[0][-5]
        before_menu = ws.shown_windows(app.pid)
        click_at(wx + (modify[0] + modify[1]) // 2, wy + 9)
        waited("the Modify menu to open", lambda: ws.shown_windows(app.pid) - before_menu)
        keys("Up", "Up", "Right")
        tree = Tree()
        item = waited(f"the item {ITEM!r} on the accessibility bus",
                      lambda: tree.find_anywhere("menu item", ITEM))
        waited(f"the item {ITEM!r} shown",
               lambda: tree.extents(item) and tree.extents(item)[2] > 0)
        assert not tree.enabled(item), f"{ITEM} is offered for a text of the Text tool"
        keys("Escape", "Escape")
        waited("the menus to close", lambda: not (ws.shown_windows(app.pid) - before_menu))

        assert ws.script(tool, "count", f"{SHEET}/strings") == "1", "the text is gone"
        assert ws.script(tool, "count", f"{SHEET}/groups") == "0", "a group was made"
        print(f"{ITEM} unavailable for a text of the Text tool passed")


if __name__ == "__main__":
    main()
