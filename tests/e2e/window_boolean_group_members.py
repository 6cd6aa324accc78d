#!/usr/bin/env python3
"""Unites a group of a rectangle and a line with a rectangle in a real window on the X server
in DISPLAY, as a user would, and compares the stored records of the drawing at each step.

Starts tralm on a new drawing; a script makes a rectangle 50 x 50 at (0, 0) and a line
(0, 80)-(100, 80). Ctrl+A and G group them; a script makes a rectangle 50 x 50 at (25, 25).
Ctrl+A selects both and Shift+A unites them: a polygon of 4375 mm² takes the place of the two
rectangles, and the group stays with the line, whose record is the one it had (the line used
to vanish with the group). Ctrl+Z and Ctrl+Shift+Z, twice, give back the records before and
after exactly. The records are read with plistlib from copies a script saves.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import os
import plistlib
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import flange_drawing  # noqa: E402
import window_session as ws  # noqa: E402
from window_draw_basic import waited  # noqa: E402

SHEET = 'documents[1]/sections["section1"]'


def records_of_class(record, class_name):
    """The records of the class inside a record, at any depth."""
    found = []
    if isinstance(record, list):
        if record and record[0] == class_name:
            found.append(record)
        for element in record:
            found += records_of_class(element, class_name)
    return found


def main():
    args = ws.script_arguments()
    tool = args.tralm_script

    def script(*words):
        return ws.script(tool, *words)

    def count(kind):
        return int(script("count", f"{SHEET}/{kind}"))

    with tempfile.TemporaryDirectory() as work:
        saved = 0

        def records():
            """The shape records of the sheet's layer in a copy of the drawing."""
            nonlocal saved
            saved += 1
            copy = os.path.join(work, f"copy{saved}.vexo")
            script("save", "documents[1]", f'File="{copy}"', "FileType=code(VEXO)")
            with open(copy, "rb") as f:
                return flange_drawing.sheet_layer(plistlib.load(f))[1:]

        with ws.tralm_untitled(args, work) as app:
            ws.untitled_window_in_front(app)
            sheet = f"ref({SHEET})"
            script("make", "new=rect", f"at={sheet}",
                   "withProperties={xOrigin = 0; yOrigin = 0; widthOfRectangle = 50; "
                   "heightOfRectangle = 50;}")
            script("make", "new=line", f"at={sheet}",
                   "withProperties={xStart = 0; yStart = 80; xEnd = 100; yEnd = 80;}")
            waited("the rectangle and the line", lambda: count("shapes") == 2)

            ws.xdotool("key", "ctrl+a")
            ws.xdotool("key", "g")
            waited("the group", lambda: count("groups") == 1 and count("shapes") == 1)
            script("make", "new=rect", f"at={sheet}",
                   "withProperties={xOrigin = 25; yOrigin = 25; widthOfRectangle = 50; "
                   "heightOfRectangle = 50;}")
            waited("the second rectangle", lambda: count("rects") == 1)
            before = records()
            assert [r[0] for r in before] == ["KRVGroup", "KRVRectangle"], before
            line = records_of_class(before[0], "KRVPolygon")
            assert len(line) == 1, before[0]

            ws.xdotool("key", "ctrl+a")
            ws.xdotool("key", "shift+a")
            waited("the union", lambda: count("rects") == 0)
            after = records()
            assert [r[0] for r in after] == ["KRVGroup", "KRVPolygon"], after
            assert records_of_class(after[0], "KRVRectangle") == [], "the rectangle stayed"
            assert records_of_class(after[0], "KRVPolygon") == line, (
                f"the group's line is now {records_of_class(after[0], 'KRVPolygon')}, "
                f"not {line}")
            areas = ws.run([args.fixture, "read-areas",
                            os.path.join(work, f"copy{saved}.vexo")]).stdout.split("\n")
            polygon = [w for w in (a.split() for a in areas) if w and w[0] == "KRVPolygon"]
            assert len(polygon) == 1 and abs(float(polygon[0][2]) - 4375) < 1e-6, areas

            for round in (1, 2):
                ws.xdotool("key", "ctrl+z")
                waited(f"undo {round}", lambda: count("rects") == 1)
                assert records() == before, f"undo {round} did not give back the drawing"
                ws.xdotool("key", "ctrl+shift+z")
                waited(f"redo {round}", lambda: count("rects") == 0)
                assert records() == after, f"redo {round} did not give back the union"

            script("quit", "saving=no")
            assert app.wait(timeout=60) == 0, "tralm did not end cleanly"
    print("the group keeps its line through the union, its undo and its redo")


if __name__ == "__main__":
    sys.exit(main())
