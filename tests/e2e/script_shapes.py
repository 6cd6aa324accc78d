#!/usr/bin/env python3
"""Makes shapes in a sheet over the session bus and rebuilds one from its text form.

Starts tralm on its new document and, with tralm-script, makes a rect and a circle in the
shown sheet, fills the rect red, reads its bounds, fills the circle with a colour with alpha
given as rgb(r, g, b, a) and reads its four numbers back, makes a string and is refused a
shadow on it, reads the rect's text form (get property), and makes a shape from that text
50 mm further right. The saved copy holds the four shapes for plistlib and our own reader, the
second rect 50 mm right of the first, and the screen shows both red rects.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import os
import plistlib
import sys
import tempfile

import window_session as ws


def script(tool, *words):
    """tralm-script, which must succeed; its output."""
    reply = ws.tralm_script(tool, *words)
    assert reply.returncode == 0, reply
    return reply.stdout.strip()


def count_text(value, text):
    if isinstance(value, list):
        return sum(count_text(item, text) for item in value)
    if isinstance(value, dict):
        return sum(count_text(item, text) for item in value.values())
    return 1 if value == text else 0


def main():
    args = ws.script_arguments()
    tool = args.tralm_script

    with tempfile.TemporaryDirectory() as work:
        copy = os.path.join(work, "copy.vexo")
        with ws.tralm_untitled(args, work) as app:
            ws.wait_for("the program's bus name", lambda: ws.bus_name_owned("org.tralm.Tralm"))
            ws.wait_for("the new document's window", lambda: ws.xdotool_search(app.pid, "Untitled"))

            # The sheet, shown in the window.
            section_path = 'documents[1]/sections["section1"]'
            section = f"ref({section_path})"
            script(tool, "set", "documents[1]/scriptingCurrentSection", f"to={section}")

            rect = script(tool, "make", "new=rect", f"at={section}",
                          "withProperties={xOrigin = -60; yOrigin = -20; "
                          "widthOfRectangle = 30; heightOfRectangle = 40;}")
            assert "/rects[id:" in rect, rect
            rect_path = rect[len("ref("):-1]
            circle = script(tool, "make", "new=circle", f"at={section}",
                            "withProperties={xCenter = 0; yCenter = 60; scriptingRadius = 10;}")
            assert "/circles[id:" in circle, circle

            script(tool, "set", f"{rect_path}/scriptingFillColor", "to=rgb(65535, 0, 0)")
            bounds = script(tool, "get", f"{rect_path}/scriptingBounds")
            assert bounds.replace(" ", "") == "(-60,-20,30,40)", bounds

            # The colour with alpha takes the four numbers of rgb() and reads them back.
            circle_path = circle[len("ref("):-1]
            script(tool, "set", f"{circle_path}/scriptingFillColorWithAlpha",
                   "to=rgb(13107, 26214, 39321, 32768)")
            alpha = script(tool, "get", f"{circle_path}/scriptingFillColorWithAlpha")
            assert ws.reply_numbers(alpha) == [13107, 26214, 39321, 32768], alpha
            # A string draws no shadow: switching one on is refused, and it reads back off.
            string = script(tool, "make", "new=string", f"at={section}",
                            "withProperties={scriptingContent = Plan; xOrigin = 0; "
                            "yOrigin = -80;}")
            string_path = string[len("ref("):-1]
            refused = ws.tralm_script(tool, "set", f"{string_path}/scriptingHasShadow", "to=true")
            assert refused.returncode != 0 and "-10007" in refused.stderr, refused
            assert script(tool, "get", f"{string_path}/scriptingHasShadow") == "false"

            record = script(tool, "getProperty", rect_path)
            assert record.startswith('"') and record.endswith('"'), record
            # The record as the one element of a list, still one quoted text.
            shapes_text = '"(' + record[1:-1] + ')"'
            script(tool, "makeShapeWithText", section_path, f"withProperties={shapes_text}",
                   "xOffset=50")

            script(tool, "save", "documents[1]", f'File="{copy}"', "FileType=code(VEXO)")
            with open(copy, "rb") as drawing:
                archive = plistlib.load(drawing)
            assert count_text(archive, "KRVRectangle") == 2, "two rects in the file"
            assert count_text(archive, "KRVCircle") == 1, "one circle in the file"

            shapes = ws.read_back(args.fixture, copy)
            assert len(shapes) == 4, shapes
            rects = [s for s in shapes if s[0] == "KRVRectangle"]
            assert len(rects) == 2, shapes
            first, third = rects
            assert abs(third[1] - first[1] - 50) < 1e-6 and abs(third[2] - first[2]) < 1e-6, rects

            # Both red rects on the screen: a red area about twice as wide as high (two 30 × 40
            # rects, 50 mm apart), where one alone would be narrower than high.
            box = ws.wait_for("the two red rects",
                              lambda: ws.settled(lambda b: b[2] - b[0] > 1.5 * (b[3] - b[1])))
            assert box, box

            script(tool, "quit", "saving=no")
            assert app.wait(timeout=60) == 0, "tralm did not end cleanly"
    print("script shapes passed")


if __name__ == "__main__":
    sys.exit(main())
