#!/usr/bin/env python3
"""Groups shapes of two layers, saves, opens the drawing again and ungroups it, in real windows
on the X server in DISPLAY with the user's own keys, and reads the layers over the session bus.

Starts tralm on a drawing of the layers A (current) and B with a red rectangle on A and a
yellow one on B, in the property-list form and then in the keyed form. As the user did: Ctrl+A,
G, Ctrl+S, and the window closed (Ctrl+Q, the program's only window); the drawing opened again
(tralm on the file), Ctrl+A, Shift+G. Over the bus each rectangle must be back on its own layer:
the red one on A, the yellow one on B (the yellow one once went to A, the group's layer).

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_draw_basic import waited  # noqa: E402
import window_session as ws  # noqa: E402

SHEET = 'documents[1]/sections["section1"]'


def layers_by_colour(tool):
    """The layer of each shape of the sheet, by its fill colour's name."""
    names = {"rgb(65535, 0, 0)": "red", "rgb(65535, 65535, 0)": "yellow"}
    count = int(ws.script(tool, "count", f"{SHEET}/shapes"))
    layers = {}
    for i in range(1, count + 1):
        shape = f"{SHEET}/shapes[{i}]"
        colour = ws.script(tool, "get", f"{shape}/scriptingFillColor")
        layer = ws.script(tool, "get", f"{shape}/scriptingLayerName")
        layers[names.get(colour, colour)] = layer.strip('"')
    return layers


def shown(app, document):
    """The document window, sized and given the keyboard once the drawing shows and the
    program's name is on the bus."""
    window = waited("the document window",
                    lambda: ws.xdotool_search(app.pid, os.path.basename(document)))
    ws.xdotool("windowsize", "--sync", window, 1200, 900)
    ws.xdotool("windowfocus", "--sync", window)
    waited("the program's bus name", lambda: ws.bus_name_owned("org.tralm.Tralm"))
    waited("the drawing on screen", lambda: ws.settled(lambda b: True))
    return window


def main():
    args = ws.script_arguments()
    tool = args.tralm_script
    for form in (".vexo", ".vebu"):
        with tempfile.TemporaryDirectory() as work:
            document = os.path.join(work, "plan" + form)
            ws.run([args.fixture, "write-layers", document])

            with ws.tralm_running(args, document, work) as app:
                shown(app, document)
                before = layers_by_colour(tool)
                assert before == {"red": "A", "yellow": "B"}, before
                ws.xdotool("key", "ctrl+a")
                ws.xdotool("key", "g")
                waited("the group", lambda: ws.script(tool, "count", f"{SHEET}/groups") == "1")
                unsaved = ws.file_state(document)
                ws.xdotool("key", "ctrl+s")
                waited("the drawing saved", lambda: ws.file_state(document) != unsaved)
                ws.xdotool("key", "ctrl+q")
                assert ws.wait_to_end(app, "Ctrl+Q") == 0, "tralm did not end cleanly"

            with ws.tralm_running(args, document, work) as app:
                shown(app, document)
                ws.xdotool("key", "ctrl+a")
                ws.xdotool("key", "shift+g")
                waited("the group taken apart",
                       lambda: ws.script(tool, "count", f"{SHEET}/shapes") == "2")
                layers = layers_by_colour(tool)
                assert layers == {"red": "A", "yellow": "B"}, \
                    f"{form}: after Ungroup the rectangles lie on {layers}, not on their own layers"
                ws.script(tool, "quit", "saving=no")
                assert app.wait(timeout=60) == 0, "tralm did not end cleanly"
        print(f"{form}: each member back on its own layer")
    print("group layers passed")


if __name__ == "__main__":
    sys.exit(main())
