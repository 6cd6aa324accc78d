#!/usr/bin/env python3
"""Mirrors a part with a copy in a real window on the X server in DISPLAY with the user's own
keys and clicks, and reads the copy over the session bus.

Starts tralm on a drawing at 1:50 whose red room shows how the sheet's millimetres lie on the
screen; a script makes the hinge's circle (7, 82.5, 35 × 35) and rectangle (2, 80, 8 × 40) and
takes the room away. As the user did: Ctrl+A, Shift+P, "hinge" typed, "Replace the shapes by a
part" and OK: a part of the hinge at (2, 80). Shift+Y, a click on the vertical line x = 400
and a second one below it with Alt held: a mirrored copy. Over the bus the copy keeps angle 0
with the x ratio -1 and covers (758, 80, 40 × 40), where the mirror takes the hinge (it once
read angle 180, ratios 1, and covered (758, 40)). Then Ctrl+Z, Ctrl+Shift+Z, Ctrl+Z,
Ctrl+Shift+Z: the sheet's records, saved by a script after each, are those before and after
the mirror, exactly.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import os
import plistlib
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from accessible_tree import TRALM_ACCESSIBLE, Tree, keep_in  # noqa: E402
from window_draw_basic import (SheetMapping, click_at, is_white, move_to,  # noqa: E402
                               red_edges, red_rectangle_on_the_bus, waited)
from window_refused_values import click_control  # noqa: E402
import window_session as ws  # noqa: E402

SHEET = 'documents[1]/sections["section1"]'


def sheet_records(path):
    """The shape records of "section1" in a ".vexo" drawing, layer by layer: the sheet's
    ninth field lists its layers, each a name followed by its shapes."""
    with open(path, "rb") as f:
        root = plistlib.load(f)
    sections = next(m for m in root[2][1:] if isinstance(m, list) and m[0] == "KRVSectionManager")
    sheet = next(s for s in sections[1] if s[1] == "section1")
    return sheet[8]


def main():
    args = ws.script_arguments()
    tool = args.tralm_script

    def script(*words):
        return ws.script(tool, *words)

    def count(kind="shapes"):
        return int(script("count", f"{SHEET}/{kind}"))

    def numbers(path):
        return ws.reply_numbers(script("get", f"{SHEET}/{path}"))

    def number(path):
        return float(script("get", f"{SHEET}/{path}"))

    with tempfile.TemporaryDirectory() as session:
        keep_in(session)
        with tempfile.TemporaryDirectory() as work, red_rectangle_on_the_bus(
                args, work, "write-room", **TRALM_ACCESSIBLE) as (app, red, window, coarse, rgb,
                                                                  _):
            saved = 0

            def records():
                nonlocal saved
                saved += 1
                copy = os.path.join(work, f"copy{saved}.vexo")
                script("save", "documents[1]", f'File="{copy}"', "FileType=code(VEXO)")
                return sheet_records(copy)

            sheet = SheetMapping(red_edges(rgb, coarse), red)
            script("make", "new=circle", f"at=ref({SHEET})",
                   "withProperties={xCenter = 24.5; yCenter = 100; scriptingRadius = 17.5;}")
            script("make", "new=rect", f"at=ref({SHEET})",
                   "withProperties={xOrigin = 2; yOrigin = 80; widthOfRectangle = 8; "
                   "heightOfRectangle = 40;}")
            script("delete", f"{SHEET}/rects[1]")
            waited("the hinge's two shapes", lambda: count() == 2)

            ws.xdotool("windowfocus", "--sync", window)
            ws.xdotool("key", "ctrl+a")
            ws.xdotool("key", "shift+p")
            palette = waited("the Make Part palette", lambda: ws.shown_window(app.pid, "New Part"))
            waited("the name field to take the keys",
                   lambda: ws.xdotool("getwindowfocus") == palette)
            ws.xdotool("type", "hinge")
            tree = Tree()
            shown = waited("the palette on the accessibility bus", lambda: tree.window("New Part"))
            click_control(tree, shown, "radio button", "Replace the shapes by a part")
            click_control(tree, shown, "push button", "OK")
            waited("the palette to close", lambda: ws.shown_window(app.pid, "New Part") is None)
            waited("the part", lambda: count("blocks") == 1 and count() == 1)
            left, bottom, width, height = numbers("blocks[1]/scriptingBounds")
            assert max(abs(left - 2), abs(bottom - 80), abs(width - 40), abs(height - 40)) < 1e-9, \
                f"the part covers {(left, bottom, width, height)}"
            before = records()

            # The mirror line: two clicks on x = 400, the second below the first, on paper the
            # room left empty.
            top, below = sheet.pixel(400, 300), sheet.pixel(400, -300)
            waited("the mirror line's paper to show empty", lambda: all(
                is_white(ws.screenshot()[2], *point, reach=4) for point in (top, below)))
            ws.xdotool("windowfocus", "--sync", window)
            ws.xdotool("key", "shift+y")
            click_at(*top)
            move_to(*below)
            ws.xdotool("keydown", "alt")
            ws.xdotool("click", 1)
            ws.xdotool("keyup", "alt")
            waited("the mirrored copy", lambda: count("blocks") == 2)

            angle = number("blocks[2]/scriptingRotationAngle")
            ratios = number("blocks[2]/scriptingXRatio"), number("blocks[2]/scriptingYRatio")
            left, bottom, width, height = numbers("blocks[2]/scriptingBounds")
            assert (angle, ratios) == (0, (-1, 1)), \
                f"the copy turned rather than mirrored: angle {angle}, ratios {ratios}"
            assert max(abs(bottom - 80), abs(width - 40), abs(height - 40)) < 1e-9, \
                f"the copy covers {(left, bottom, width, height)}, not (758, 80, 40, 40)"
            # The line lies where the clicks put it, within a pixel: its image of x = 42 too.
            line_x = sheet.mm(*top)[0]
            assert abs(left - (2 * line_x - 42)) <= 2 * sheet.mm_per_pixel, \
                f"the copy's left edge at {left}, the line at {line_x}"
            after = records()
            assert after != before

            for step in range(2):
                ws.xdotool("key", "ctrl+z")
                waited(f"Undo {step + 1}", lambda: count("blocks") == 1)
                assert records() == before, f"Undo {step + 1} gave another sheet"
                ws.xdotool("key", "ctrl+shift+z")
                waited(f"Redo {step + 1}", lambda: count("blocks") == 2)
                assert records() == after, f"Redo {step + 1} gave another sheet"

            script("quit", "saving=no")
            assert app.wait(timeout=60) == 0, "tralm did not end cleanly"
    print(f"the hinge mirrored across x = {line_x:.1f}: its copy covers "
          f"({left:.1f}, {bottom:.1f}, {width:.0f} × {height:.0f}), x ratio -1")


if __name__ == "__main__":
    sys.exit(main())
