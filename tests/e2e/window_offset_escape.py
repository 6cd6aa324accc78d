#!/usr/bin/env python3
"""Escape in the Offset tool's Distance field gives the keys back to the drawing, in a real
window on the X server in DISPLAY, with the user's own steps.

Starts tralm on a document holding one red rectangle. Shift+X chooses Offset, whose Distance
field shows in the strip under the sheet; "5" typed on the sheet goes into that field, Escape
gives the keys back to the drawing, and X chooses the select tool: the strip no longer shows
Offset's field (X typed into it made it "5x", and the Offset tool stayed).
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_draw_basic import (open_on_red_rectangle, value_view, value_view_look,  # noqa: E402
                               waited)
from window_session import (rectangle_document, still, tralm_running,  # noqa: E402
                            wait_to_end, window_arguments, xdotool)


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document, before = rectangle_document(args, work)

        with tralm_running(args, document, work) as app:
            window, _, _, _, (wx, wy) = open_on_red_rectangle(app, before[0])
            xdotool("key", "shift+x")
            waited("Offset's Distance field under the sheet", lambda: value_view(window, wx, wy))
            xdotool("type", "5")
            xdotool("key", "Escape")
            xdotool("key", "x")

            # The field's cursor blinks while it has the keys: the strip is empty only when
            # every look while the screen holds still finds nothing right of the tool's name.
            def strip_empty():
                found = still(lambda shot: value_view_look(window, wx, wy, shot) is None)
                return bool(found and found[0])

            waited("the select tool, whose strip shows no field", strip_empty)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")
        print("Escape gave the keys back: X chose the select tool")


if __name__ == "__main__":
    main()
