#!/usr/bin/env python3
"""The inspector's hatch for a new shape that can have none, as a user meets it, in real
windows on the X server in DISPLAY.

Starts tralm on a drawing holding the red rectangle (which shows where the empty paper is).
Draws a circle with "6" and two clicks below the rectangle; picks the selection tool with "x"
and clicks the circle's outline; opens the inspector's Hatch pop-up and takes "45 degree lines"
with Down and Return (the circle's hatch, read back over the session bus). Then "S" and a click start the
text tool, "ABC" and Return, and a click places the text. The inspector, read as a screen
reader reads it, then shows the new text's hatch, none, with the Hatch pop-up off, as the bus
has it; the circle keeps its hatch.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_session as ws  # noqa: E402
from accessible_tree import Tree  # noqa: E402
from window_draw_basic import (SheetMapping, click_at, is_white, move_to,  # noqa: E402
                               red_edges, red_rectangle_read_aloud, waited)
from window_draw_dimensions import on_screen  # noqa: E402
from window_inspector import PANEL  # noqa: E402
from window_letters_markers import in_palette, keys  # noqa: E402

SHEET = 'documents[1]/sections["section1"]'
HATCH = "45 degree lines"


def get(tool, path):
    """A value of the sheet; a text without the quotes it is answered in."""
    return ws.script(tool, "get", f"{SHEET}/{path}").strip('"')


def hatch_popup(tree):
    """The inspector's Hatch pop-up; None while the inspector is not on the accessibility bus
    yet. Its pop-ups come in the order the panel makes them: layer, line width, dash, hatch,
    line style."""
    panel = tree.window("Inspector")
    popups = tree.objects(panel, "combo box") if panel else []
    return popups[3] if len(popups) == 5 else None


def hatch_shown(tree):
    """The Hatch pop-up's title and whether it takes input."""
    popup = hatch_popup(tree)
    return (tree.name(popup), tree.enabled(popup)) if popup else None


def place_text(app, window, tool, start, at):
    """A text "ABC" of the Text tool: "s" and a click at the start open its palette, the text
    typed and Return, and a click places it at the point; the sheet's first text."""
    keys("s")
    in_palette(app, window, start, lambda: (
        keys("ctrl+a"), ws.xdotool("type", "ABC"), keys("Return")))
    move_to(at[0] - 10, at[1])
    click_at(*at)
    waited("the text placed", lambda: ws.script(tool, "count", f"{SHEET}/strings") == "1")


def main():
    args = ws.script_arguments()
    tool = args.tralm_script
    with red_rectangle_read_aloud(args) as (app, rectangle, window, coarse, rgb, _):
        panel = waited("the inspector", lambda: ws.shown_window(app.pid, "Inspector"))
        ws.xdotool("windowmove", "--sync", panel, *PANEL)
        ws.xdotool("windowraise", panel)
        ws.xdotool("windowfocus", "--sync", window)
        _, _, rgb = ws.screenshot()

        # Empty paper below the red rectangle: the circle's centre and rim, and the text.
        centre, rim = (coarse[0] + 80, coarse[3] + 100), (coarse[0] + 140, coarse[3] + 100)
        text_start = (coarse[0] + 260, coarse[3] + 60)
        text_at = (coarse[0] + 300, coarse[3] + 80)
        for point in (centre, rim, text_start, text_at):
            assert is_white(rgb, *point, reach=8), f"{point} is not on empty paper"

        keys("6")
        click_at(*centre)
        move_to(*rim)
        click_at(*rim)
        waited("the circle drawn", lambda: ws.script(tool, "count", f"{SHEET}/circles") == "1")

        # The circle's outline where it meets the sheet's x axis through its centre, on the
        # screen as the sheet now lies (the tool's value view may have moved it).
        box = waited("the sheet to settle", lambda: ws.settled(lambda b: True))
        _, _, shot = ws.screenshot()
        sheet = SheetMapping(red_edges(shot, box), rectangle)
        x, y, radius = (float(get(tool, f"circles[1]/{key}"))
                        for key in ("xCenter", "yCenter", "scriptingRadius"))
        keys("x")
        click_at(*on_screen(sheet, (x + radius, y)))
        waited("the circle selected",
               lambda: ws.script(tool, "count", f"{SHEET}/selectedShapes") == "1")

        tree = Tree()
        popup = waited("the inspector's Hatch pop-up", lambda: hatch_popup(tree))
        waited("the Hatch pop-up to take input", lambda: tree.enabled(popup) or None)
        where = waited("the Hatch pop-up on the screen", lambda: tree.centre(popup))
        click_at(*where)
        # The list opens on the circle's entry, None; Down steps over the separators.
        entries = waited("the pop-up's entries", lambda: [
            name for name in tree.names(popup, "list item") if name] or None)
        assert HATCH in entries, entries
        keys(*["Down"] * (entries.index(HATCH) - entries.index("None")), "Return")
        waited("the circle's hatch",
               lambda: get(tool, "circles[1]/scriptingHatchName") == HATCH)
        waited("the inspector to show it", lambda: hatch_shown(tree) == (HATCH, True))

        place_text(app, window, tool, text_start, text_at)
        assert get(tool, "strings[1]/scriptingHatchName") == "", "the text has a hatch"

        shown = waited("the inspector to show the text",
                       lambda: (lambda s: s if s and s[0] != HATCH else None)(
                           hatch_shown(tree)))
        assert shown == ("None", False), f"the inspector shows {shown} for the new text"
        assert get(tool, "circles[1]/scriptingHatchName") == HATCH
        print(f"inspector hatch for a new text passed: {shown}")


if __name__ == "__main__":
    main()
