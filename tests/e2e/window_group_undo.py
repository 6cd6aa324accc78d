#!/usr/bin/env python3
"""Turns a group of a text and a line in a real window on the X server in DISPLAY with the
user's own steps, undoes and redoes the turn, and reads the text over the session bus.

Starts tralm on a document holding one red rectangle, which shows how the sheet's millimetres
lie on the screen. Presses S and clicks the paper: "Ab" into the text field, Tab twice to the
font size, 14, Return; a click places the text. Presses 1 and draws a line under it with two
clicks. Presses X and drags a band round both, presses G, and chooses Modify > Rotate by
Numbers: 15 into the angle, Return (about the centre of the selection). Then Ctrl+Z,
Ctrl+Shift+Z, Ctrl+Z, Ctrl+Shift+Z: over the bus the text reads angle 15, 0, 15, 0, 15 and size
14 throughout (it once went 15, 105, 195, 285, 15 and grew to 41.3). Then a script turns the
group by 15 degrees and Ctrl+Z and Ctrl+Shift+Z take the text to 15 and back to 30 degrees.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_draw_basic import (SheetMapping, click_at, is_white, menu_steps,  # noqa: E402
                               move_to, red_edges, red_rectangle_on_the_bus, waited)
from window_draw_by_numbers import palette_window  # noqa: E402
import window_session as ws  # noqa: E402

SHEET = 'documents[1]/sections["section1"]'
GROUP = f"{SHEET}/groups[1]"
TEXT = f"{GROUP}/strings[1]"


def main():
    args = ws.script_arguments()
    tool = args.tralm_script

    def script(*words):
        return ws.script(tool, *words)

    def text_state():
        """The text's angle and font size, as the bus reads them."""
        angle = float(script("get", f"{TEXT}/scriptingStringAngle"))
        size = float(script("get", f"{TEXT}/scriptingFont").strip('"').rsplit(" ", 1)[1])
        return angle, size

    def answer_palette(title, keys):
        palette = waited(f'the palette "{title}"', lambda: palette_window(app.pid, title))
        # No window manager gives the palette the keyboard.
        ws.xdotool("windowfocus", "--sync", palette)
        keys()
        waited(f'the palette "{title}" to close',
               lambda: palette not in ws.shown_windows(app.pid))
        ws.xdotool("windowfocus", "--sync", window)

    def turned_to(angle, after):
        """The text's state once the step has changed its angle from what it was; the step
        must leave it at the angle given and at size 14."""
        state = waited(f"the text to turn {after}",
                       lambda: (lambda s: s if abs(s[0] - previous[0]) > 1e-3 else None)(
                           text_state()))
        assert abs(state[0] - angle) < 1e-3, f"{after}: the text's angle is {state[0]}, not {angle}"
        assert abs(state[1] - 14) < 1e-3, f"{after}: the text's size is {state[1]}, not 14"
        return state

    with tempfile.TemporaryDirectory() as work:
        with red_rectangle_on_the_bus(args, work) as (app, red, window, coarse, rgb, place):
            wx, wy = place
            # Empty paper below the red rectangle: where the text tool is started and the text
            # placed, and the line's ends under it.
            x0, y0 = coarse[0], coarse[3] + 40
            text_start, text_at = (x0 + 260, y0), (x0 + 60, y0 + 40)
            line_from, line_to = (x0 + 30, y0 + 80), (x0 + 180, y0 + 80)
            for point in (text_start, text_at, line_from, line_to):
                assert is_white(rgb, *point, reach=6), f"{point} is not on empty paper"

            ws.xdotool("key", "s")
            click_at(*text_start)
            answer_palette("Text", lambda: (
                ws.xdotool("key", "ctrl+a"), ws.xdotool("type", "Ab"),
                ws.xdotool("key", "Tab", "Tab", "ctrl+a"), ws.xdotool("type", "14"),
                ws.xdotool("key", "Return")))
            move_to(text_at[0] - 10, text_at[1])
            click_at(*text_at)
            waited("the text", lambda: script("count", f"{SHEET}/strings") == "1")

            ws.xdotool("key", "1")
            click_at(*line_from)
            move_to(*line_to)
            click_at(*line_to)
            waited("the line", lambda: script("count", f"{SHEET}/lines") == "1")

            # A band round both, where the bus places them on the paper as it lay at the start.
            ws.xdotool("key", "x")
            box = waited("the screen to settle", lambda: ws.settled(lambda b: True))
            # The text and the line are drawn in the document's red too, below the rectangle.
            assert box[:3] == coarse[:3], f"the paper moved: {box} against {coarse}"
            sheet = SheetMapping(red_edges(rgb, coarse), red)
            corners = []
            for kind in ("strings", "lines"):
                left, bottom, width, height = ws.reply_numbers(
                    script("get", f"{SHEET}/{kind}[1]/scriptingBounds"))
                corners += [sheet.pixel(left, bottom), sheet.pixel(left + width, bottom + height)]
            start = (min(x for x, _ in corners) - 15, min(y for _, y in corners) - 15)
            end = (max(x for x, _ in corners) + 15, max(y for _, y in corners) + 15)
            assert start[1] > coarse[3], f"the band {start} reaches the red rectangle {coarse}"
            ws.xdotool("mousemove", "--sync", *start)
            ws.xdotool("mousedown", 1)
            for step in range(1, 9):
                ws.xdotool("mousemove", "--sync", start[0] + (end[0] - start[0]) * step // 8,
                           start[1] + (end[1] - start[1]) * step // 8)
            ws.xdotool("mouseup", 1)
            waited("both selected", lambda: script("count", f"{SHEET}/selectedShapes") == "2")
            ws.xdotool("key", "g")
            waited("the group", lambda: script("count", f"{SHEET}/groups") == "1")
            previous = text_state()
            assert previous == (0, 14), f"the text before the turn: {previous}"

            ws.xdotool("windowraise", window)
            titles = ws.menu_titles(ws.screenshot(), 1200)
            assert len(titles) >= 5, f"menu bar titles: {titles}"
            modify = titles[-5]
            before_menu = ws.shown_windows(app.pid)
            click_at(wx + (modify[0] + modify[1]) // 2, wy + 9)
            menu = waited("the Modify menu to open",
                          lambda: ws.shown_windows(app.pid) - before_menu)
            for _ in range(menu_steps("Modify", "rotateByNumber")):
                ws.xdotool("key", "Down")
            ws.xdotool("key", "Return")
            waited("the Modify menu to close", lambda: not (ws.shown_windows(app.pid) & menu))
            answer_palette("Rotate by Numbers", lambda: (
                ws.xdotool("key", "ctrl+a"), ws.xdotool("type", "15"),
                ws.xdotool("key", "Return")))
            previous = turned_to(15, "by the palette")

            for key, angle in (("ctrl+z", 0), ("ctrl+shift+z", 15), ("ctrl+z", 0),
                               ("ctrl+shift+z", 15)):
                ws.xdotool("key", key)
                previous = turned_to(angle, f"after {key}")

            # The same turn by a script, undone and redone in the window.
            script("rotate", GROUP, "angle=15")
            previous = turned_to(30, "by the script")
            ws.xdotool("windowfocus", "--sync", window)
            for key, angle in (("ctrl+z", 15), ("ctrl+shift+z", 30)):
                ws.xdotool("key", key)
                previous = turned_to(angle, f"after the script and {key}")

            script("quit", "saving=no")
            assert app.wait(timeout=60) == 0, "tralm did not end cleanly"
    print("group undo passed")


if __name__ == "__main__":
    sys.exit(main())
