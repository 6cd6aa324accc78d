#!/usr/bin/env python3
"""Makes shapes with texts over the session bus, edits them, and takes the last edit back
through the Edit menu.

Starts tralm on its new document and, with tralm-script, makes a polygon, a spline of three
anchors, a string "Plan", a straight dimension and a red text area "Hello world" in the shown
sheet; replaces every "o" of the text area by "0" (two of them) and inserts a point into the
polygon; then opens the Edit menu by keys and chooses Undo, which takes the insertion back;
and saves a copy. Our reader finds the five shapes, "Hell0 w0rld" in the text area and the
polygon with its three points; the screen shows the text inside the text area's red frame.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import os
import sys
import tempfile

import window_session as ws

POLYGON = [(-80, 60), (-40, 60), (-40, 90)]
# Anchor order: point and outgoing control, incoming control, point, outgoing control,
# incoming control and point.
SPLINE = [(0, 60), (10, 80), (30, 80), (40, 60), (50, 40), (70, 40), (80, 60)]


def coordinates(points):
    xs = ", ".join(str(x) for x, _ in points)
    ys = ", ".join(str(y) for _, y in points)
    return f"xCoordinate = ({xs}); yCoordinate = ({ys});"


def dark_inside(box):
    """Whether dark ink (the text) shows inside the box, clear of its outline by 4 pixels."""
    _, _, rgb = ws.screenshot()
    left, top, right, bottom = box
    return sum(max(rgb(x, y)) < 100
               for y in range(top + 4, bottom - 3) for x in range(left + 4, right - 3)) > 20


def choose_undo_from_edit_menu(app, window):
    """Opens the Edit menu from the keyboard and chooses its first item, Undo.

    Alt alone puts the menu bar under the keyboard on its first title (Tralm); Right twice
    reaches Edit (after File), and Down opens it on its first item."""
    ws.xdotool("windowraise", window)
    ws.xdotool("windowfocus", "--sync", window)
    before = ws.shown_windows(app.pid)
    ws.xdotool("key", "alt")
    ws.xdotool("key", "Right", "Right", "Down")
    ws.wait_for("the Edit menu to open", lambda: ws.shown_windows(app.pid) - before)
    ws.xdotool("key", "Return")


def main():
    args = ws.script_arguments()
    tool = args.tralm_script

    def script(*words):
        return ws.script(tool, *words)

    with tempfile.TemporaryDirectory() as work:
        copy = os.path.join(work, "copy.vexo")
        with ws.tralm_untitled(args, work) as app:
            ws.wait_for("the program's bus name", lambda: ws.bus_name_owned("org.tralm.Tralm"))
            window = ws.wait_for("the new document's window",
                                 lambda: ws.xdotool_search(app.pid, "Untitled"))
            section = 'ref(documents[1]/sections["section1"])'
            script("set", "documents[1]/scriptingCurrentSection", f"to={section}")

            def make(kind, properties):
                made = script("make", f'new="{kind}"', f"at={section}",
                              "withProperties={" + properties + "}")
                assert made.startswith("ref(") and "[id:" in made, made
                return made[len("ref("):-1]

            polygon = make("polygon", coordinates(POLYGON))
            make("spline", coordinates(SPLINE))
            make("string", "scriptingContent = Plan; xOrigin = 0; yOrigin = 100;")
            make("straight dim", "xFirst = 0; yFirst = -60; xSecond = 100; ySecond = -60; "
                                 "xThird = 100; yThird = -40; scriptingDistance = 10;")
            area = make("text area", 'scriptingTextContent = "Hello world"; '
                                     "xOrigin = -60; yOrigin = -20; "
                                     "widthOfRectangle = 80; heightOfRectangle = 30;")
            script("set", f"{area}/scriptingFillColor", "to=rgb(65535, 0, 0)")

            assert script("replaceString", area, "targetString=o", "withString=0") == "2"
            script("insertPoint", polygon, "withPoint=(-60, 75)", "at=1")
            points = f"{polygon}/scriptingCountOfPoints"
            assert script("get", points) == "4", "the point was not inserted"

            choose_undo_from_edit_menu(app, window)
            ws.wait_for("the undo to take the point back", lambda: script("get", points) == "3")
            text = script("get", f"{area}/scriptingTextContent")
            assert text == '"Hell0 w0rld"', text

            # The text on screen: dark ink inside the text area's red fill.
            box = ws.wait_for("the red text area", lambda: ws.settled(lambda b: True))
            assert dark_inside(box), f"no text inside the text area at {box}"

            script("save", "documents[1]", f'File="{copy}"', "FileType=code(VEXO)")
            script("quit", "saving=no")
            assert app.wait(timeout=60) == 0, "tralm did not end cleanly"

        shapes = ws.read_back(args.fixture, copy)
        kinds = sorted(s[0] for s in shapes)
        assert kinds == sorted(["KRVPolygon", "KRVSpline", "KRVLetter", "KRVStraightDimension",
                                "KRVText"]), shapes
        by_kind = {s[0]: s for s in shapes}
        assert by_kind["KRVText"][-1] == "Hell0 w0rld", by_kind["KRVText"]
        assert by_kind["KRVLetter"][-1] == "Plan", by_kind["KRVLetter"]
        corners = by_kind["KRVPolygon"][5:]
        assert corners == tuple(c for point in POLYGON for c in point), by_kind["KRVPolygon"]
    print("script texts passed")


if __name__ == "__main__":
    sys.exit(main())
