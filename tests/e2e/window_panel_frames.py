#!/usr/bin/env python3
"""Windows kept where the user left them across a restart, in real windows on the X server in
DISPLAY.

Starts tralm, with settings of its own, on a document holding the red rectangle; the
inspector and the layer panel open with it. The inspector (of a fixed size) is moved, the
layer panel and the document window moved and sized; quit. Started again on the same
document: each opens where it was left, the layer panel and the document window at the size
they were given.
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import rectangle_document, window_arguments  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_draw_basic import waited  # noqa: E402
from window_session import (settled, shown_window, tralm_running, xdotool,  # noqa: E402
                            xdotool_search)

def geometry(window):
    shell = dict(line.split("=", 1) for line in
                 xdotool("getwindowgeometry", "--shell", window).splitlines() if "=" in line)
    return int(shell["X"]), int(shell["Y"]), int(shell["WIDTH"]), int(shell["HEIGHT"])


def placed(window, x, y, width, height):
    xdotool("windowsize", "--sync", window, width, height)
    xdotool("windowmove", "--sync", window, x, y)
    return waited(f"the window at {x},{y} {width}x{height}",
                  lambda: geometry(window) == (x, y, width, height) or None)


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document, _ = rectangle_document(args, work)

        with tralm_running(args, document, work) as app:
            window = waited("the document window", lambda: xdotool_search(app.pid))
            xdotool("windowfocus", "--sync", window)
            waited("the red rectangle on screen", lambda: settled(lambda b: True))
            inspector = waited("the inspector", lambda: shown_window(app.pid, "Inspector"))
            layers = waited("the layer panel", lambda: shown_window(app.pid, "Layers"))
            _, _, width, height = geometry(inspector)
            inspector_frame = (610, 140, width, height)
            placed(inspector, *inspector_frame)
            layers_frame = (660, 420, 340, 300)
            placed(layers, *layers_frame)
            window_frame = (40, 30, 900, 700)
            placed(window, *window_frame)
            xdotool("windowfocus", "--sync", window)
            xdotool("key", "ctrl+q")
            assert wait_to_end(app, "Ctrl+Q") == 0

        with tralm_running(args, document, work) as app:
            window = waited("the document window", lambda: xdotool_search(app.pid))
            inspector = waited("the inspector", lambda: shown_window(app.pid, "Inspector"))
            layers = waited("the layer panel", lambda: shown_window(app.pid, "Layers"))
            waited("the inspector where it was left",
                   lambda: geometry(inspector) == inspector_frame or None)
            waited("the layer panel where it was left",
                   lambda: geometry(layers) == layers_frame or None)
            waited("the document window where it was left",
                   lambda: geometry(window) == window_frame or None)
            xdotool("windowfocus", "--sync", window)
            xdotool("key", "ctrl+q")
            assert wait_to_end(app, "Ctrl+Q") == 0
    print("window frames passed")


if __name__ == "__main__":
    main()
