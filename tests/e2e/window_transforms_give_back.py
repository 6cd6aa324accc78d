#!/usr/bin/env python3
"""Steps that must give the drawing back, replayed in a real window on the X server in DISPLAY
with the user's own keys, the drawing read over the session bus.

Starts tralm on a drawing of the fixture's red rectangle, which a script takes away.
1. Group and ungroup: a script makes a circle at x -1.081179402825569 of radius 8.444604148 and
   a rectangle off the grid; Ctrl+A, G, Shift+G. Both read as before (they once came back
   rounded to six decimals, -1.08118 and 8.444604).
2. Redo of a scale: a script makes a diameter dimension of 8 about (0, 0) and scales it by 1.75
   about (3, -4); Ctrl+Z, Ctrl+Shift+Z, Ctrl+Z, Ctrl+Shift+Z. The text "14" stands where the
   scale put it after each Redo (it once stood a digit further left), "8" where it stood after
   each Undo.
3. Quarter turns: the sheet at 1:10, a script makes a rectangle 800 × 720 at (0, 0) and a
   straight dimension along its bottom and its left side; Ctrl+A, G, then F four times: every
   member is back where it was, within 1e-9 mm (the rectangle once ended at (3.94, 0.06)). Then
   F and Rotate by Numbers (Shift+R) with -90 and Return: back again (it once moved by
   (-17.43, 18.43)). Ctrl+Z, Ctrl+Shift+Z twice give exactly the drawing before and after that
   last turn.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_draw_basic import red_rectangle_on_the_bus, waited  # noqa: E402
from window_draw_by_numbers import palette_window  # noqa: E402
import window_session as ws  # noqa: E402

SHEET = 'documents[1]/sections["section1"]'


def main():
    args = ws.script_arguments()
    tool = args.tralm_script

    def script(*words):
        return ws.script(tool, *words)

    def count(kind="shapes"):
        return int(script("count", f"{SHEET}/{kind}"))

    def values(path, keys):
        return [float(script("get", f"{SHEET}/{path}/{key}")) for key in keys]

    def make(kind, properties):
        script("make", f"new={kind}", f"at=ref({SHEET})", f"withProperties={{{properties}}}")

    def clear_sheet():
        while count():
            script("delete", f"{SHEET}/shapes[1]")

    def keys_to(window, *keys):
        ws.xdotool("windowfocus", "--sync", window)
        for key in keys:
            ws.xdotool("key", key)

    with tempfile.TemporaryDirectory() as work, \
            red_rectangle_on_the_bus(args, work) as (app, _, window, _, _, _):
        clear_sheet()

        # 1. Group and ungroup.
        make("circle", "xCenter = -1.081179402825569; yCenter = 3.3333333333333335; "
                       "scriptingRadius = 8.444604148;")
        make("rect", "xOrigin = 20.123456789012345; yOrigin = -7.777777777777777; "
                     "widthOfRectangle = 13.131313131313131; heightOfRectangle = 6.02214076;")
        circle_keys = ("xCenter", "yCenter", "scriptingRadius")
        rect_keys = ("xOrigin", "yOrigin", "widthOfRectangle", "heightOfRectangle")
        made = values("circles[1]", circle_keys), values("rects[1]", rect_keys)
        keys_to(window, "ctrl+a", "g")
        waited("the group", lambda: count("groups") == 1 and count() == 1)
        keys_to(window, "ctrl+a", "shift+g")
        waited("the ungrouped shapes", lambda: count("groups") == 0 and count() == 2)
        ungrouped = values("circles[1]", circle_keys), values("rects[1]", rect_keys)
        assert ungrouped == made, f"grouping and ungrouping moved {made} to {ungrouped}"
        clear_sheet()

        # 2. Redo of a scale.
        make('"diameter dim"', "xCenter = 0; yCenter = 0; scriptingDiameter = 8;")
        dimension = "diameterDims[1]"
        text_origin = ("xOrigin", "yOrigin")
        unscaled = values(dimension, text_origin)
        script("scale", f"{SHEET}/{dimension}", "power=1.75", "xCenter=3", "yCenter=-4")
        scaled = values(dimension, text_origin)
        content = script("get", f"{SHEET}/{dimension}/scriptingContent")
        assert content == "14", f"the scaled diameter reads {content}"
        for step in (1, 2):
            keys_to(window, "ctrl+z")
            got = waited(f"Undo {step}", lambda: (lambda v: v if v != scaled else None)(
                values(dimension, text_origin)))
            assert got == unscaled, f"Undo {step}: the text at {got}, not {unscaled}"
            keys_to(window, "ctrl+shift+z")
            got = waited(f"Redo {step}", lambda: (lambda v: v if v != unscaled else None)(
                values(dimension, text_origin)))
            assert got == scaled, f"Redo {step}: the text at {got}, not {scaled} as scaled"
        clear_sheet()

        # 3. Quarter turns of a group holding dimensions, on a sheet at 1:10.
        script("set", f"{SHEET}/scriptingScale", "to=10")
        make("rect", "xOrigin = 0; yOrigin = 0; widthOfRectangle = 800; heightOfRectangle = 720;")
        make('"straight dim"', "xFirst = 0; yFirst = 0; xSecond = 800; ySecond = 0; "
                               "xThird = 0; yThird = -100; scriptingDistance = 800; "
                               "scriptingDirection = 0;")
        make('"straight dim"', "xFirst = 0; yFirst = 720; xSecond = 0; ySecond = 0; "
                               "xThird = -100; yThird = 720; scriptingDistance = 720; "
                               "scriptingDirection = 270;")
        keys_to(window, "ctrl+a", "g")
        waited("the group", lambda: count("groups") == 1 and count() == 1)
        group = "groups[1]"
        dimension_keys = ("xFirst", "yFirst", "xSecond", "ySecond", "xThird", "yThird")

        def members():
            return (values(f"{group}/rects[1]", rect_keys)
                    + values(f"{group}/straightDims[1]", dimension_keys)
                    + values(f"{group}/straightDims[2]", dimension_keys))

        def bounds():
            return script("get", f"{SHEET}/{group}/scriptingBounds")

        def turned(what, keys):
            """The members once the keys have turned the group."""
            was = bounds()
            keys()
            waited(f"the group to turn by {what}", lambda: bounds() != was)
            return members()

        def off_by(got, want):
            return max(abs(g - w) for g, w in zip(got, want))

        start = members()
        for n in range(1, 5):
            got = turned(f"F {n}", lambda: keys_to(window, "f"))
        assert off_by(got, start) < 1e-9, \
            f"four quarter turns left the members {off_by(got, start)} mm off: {got}"

        turned("F", lambda: keys_to(window, "f"))

        def rotate_by_numbers():
            keys_to(window, "shift+r")
            palette = waited("the palette", lambda: palette_window(app.pid, "Rotate by Numbers"))
            ws.xdotool("windowfocus", "--sync", palette)
            ws.xdotool("key", "ctrl+a")
            ws.xdotool("type", "--", "-90")
            ws.xdotool("key", "Return")
            waited("the palette to close",
                   lambda: palette not in ws.shown_windows(app.pid))

        before_last = members()
        after_last = turned("Rotate by Numbers -90", rotate_by_numbers)
        assert off_by(after_last, start) < 1e-9, \
            f"a quarter turn and its opposite left the members {off_by(after_last, start)} " \
            f"mm off: {after_last}"

        for step in (1, 2):
            got = turned(f"Undo {step}", lambda: keys_to(window, "ctrl+z"))
            assert got == before_last, f"Undo {step} gave {got}, not {before_last}"
            got = turned(f"Redo {step}", lambda: keys_to(window, "ctrl+shift+z"))
            assert got == after_last, f"Redo {step} gave {got}, not {after_last}"

        script("quit", "saving=no")
        assert app.wait(timeout=60) == 0, "tralm did not end cleanly"
    print("group and ungroup, Redo of a scale and quarter turns gave the drawing back")


if __name__ == "__main__":
    sys.exit(main())
