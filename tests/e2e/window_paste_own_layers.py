#!/usr/bin/env python3
"""Pastes shapes on their own layers into another drawing, in real windows on the X server in
DISPLAY with the user's own keys, and reads the layers over the session bus.

Starts tralm on a new drawing, to which a script gives the layers wall, text and furn (before
the template's "0") and a rectangle on each, drawn in the order wall, furn, text. As the user
did: Ctrl+A, Ctrl+C, Ctrl+N for a second drawing, Ctrl+V there, and in the question where the
shapes go, Down to "Paste on the layers of the shapes" and Return. The second drawing's layers
must read 0, wall, text, furn: its own, then the new ones in the first drawing's order (they
came in the order of the shapes, furn before text).

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_draw_basic import waited  # noqa: E402
import window_session as ws  # noqa: E402

SOURCE = 'documents["Untitled"]'
TARGET = 'documents["Untitled 2"]'


def layer_names(tool, document):
    count = int(ws.script(tool, "count", f"{document}/layers"))
    return [ws.script(tool, "get", f"{document}/layers[{i}]/scriptingLayerName").strip('"')
            for i in range(1, count + 1)]


def new_window(app, before):
    return waited("a new window", lambda: next(iter(ws.shown_windows(app.pid) - before), None))


def main():
    args = ws.script_arguments()
    tool = args.tralm_script
    with tempfile.TemporaryDirectory() as work:
        with ws.tralm_untitled(args, work) as app:
            waited("the program's bus name", lambda: ws.bus_name_owned("org.tralm.Tralm"))
            window = waited("the drawing's window", lambda: ws.xdotool_search(app.pid, "Untitled"))
            ws.xdotool("windowsize", "--sync", window, 1000, 800)
            ws.xdotool("windowfocus", "--sync", window)
            # Each new layer goes first: the last made leads the list.
            for name in ("furn", "text", "wall"):
                ws.script(tool, "make", "new=layer", f"at=ref({SOURCE}/layers)",
                          f"withProperties={{scriptingLayerName = {name};}}")
            assert layer_names(tool, SOURCE) == ["wall", "text", "furn", "0"], \
                layer_names(tool, SOURCE)
            sheet = f'{SOURCE}/sections["section1"]'
            for x, name in ((-100, "wall"), (0, "furn"), (100, "text")):
                ws.script(tool, "make", "new=rect", f"at=ref({sheet})",
                          f"withProperties={{xOrigin = {x}; yOrigin = 0; widthOfRectangle = 40; "
                          f"heightOfRectangle = 30; scriptingLayerName = {name};}}")

            ws.xdotool("key", "ctrl+a")
            ws.xdotool("key", "ctrl+c")
            ws.xdotool("key", "ctrl+n")
            target = waited("the second drawing's window",
                            lambda: ws.xdotool_search(app.pid, "Untitled 2"))
            ws.xdotool("windowfocus", "--sync", target)
            shown = ws.shown_windows(app.pid)
            ws.xdotool("key", "ctrl+v")
            question = new_window(app, shown)
            ws.xdotool("windowfocus", "--sync", question)
            ws.xdotool("key", "Down")
            ws.xdotool("key", "Return")
            waited("the pasted shapes",
                   lambda: ws.script(tool, "count", f'{TARGET}/sections["section1"]/shapes')
                   == "3")
            layers = layer_names(tool, TARGET)
            assert layers == ["0", "wall", "text", "furn"], \
                f"the second drawing's layers read {layers}"

            ws.script(tool, "quit", "saving=no")
            assert app.wait(timeout=60) == 0, "tralm did not end cleanly"
    print("pasted layers in the copied drawing's order")


if __name__ == "__main__":
    sys.exit(main())
