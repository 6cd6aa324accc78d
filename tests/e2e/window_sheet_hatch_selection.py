#!/usr/bin/env python3
"""The hatch sheet given a selection that holds dimensions, as a user meets it, in a real
window on the X server in DISPLAY.

Starts tralm, its toolbar ending with the hatch button, on a drawing of the red rectangle,
two straight dimensions and two leader notes. Ctrl+A selects them all; the hatch sheet adds a
hatch, names it "wood45", OK; Ctrl+S and the window closed. Read back with our reader: the
rectangle draws "wood45", and the dimensions and notes, which draw no hatch, name none (they
once kept "wood45" in their records while the inspector showed none).
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_session import (file_state, run, settled, shown_window,  # noqa: E402
                            tralm_running, wait_for, xdotool, xdotool_search)
from window_sheet_hatches import read_hatches  # noqa: E402
from window_sheet_line_widths import click, toolbar_icons  # noqa: E402


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "plan.vexo")
        run([args.fixture, "write-annotations", document])
        run([args.fixture, "toolbar", "SelectSnaps,SelectStrokeColor,HatchEdit"],
            env=dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config")))
        _, _, shapes_before = read_hatches(args.fixture, document)
        assert shapes_before == ["-"] * 5, shapes_before

        with tralm_running(args, document, work) as app:
            window = wait_for("the document window", lambda: xdotool_search(app.pid))
            xdotool("windowmove", "--sync", window, 0, 0)
            xdotool("windowsize", "--sync", window, 1200, 900)
            xdotool("windowraise", window)
            xdotool("windowfocus", "--sync", window)
            wait_for("the red rectangle on screen", lambda: settled(lambda b: True))
            xdotool("key", "ctrl+a")

            icons = wait_for("the toolbar's buttons", lambda: len(toolbar_icons(window)) >= 3 and
                             toolbar_icons(window))
            hatch_button = icons[-1]
            click((hatch_button[0] + hatch_button[1]) // 2, hatch_button[2])
            sheet = wait_for("the hatch sheet", lambda: shown_window(app.pid, "Hatches"))
            xdotool("windowfocus", "--sync", sheet)
            # The list has the keyboard; the add button follows it.
            xdotool("key", "Tab", "space", "alt+n", "ctrl+a")
            xdotool("type", "wood45")
            xdotool("key", "Return")
            wait_for("the hatch sheet to close", lambda: shown_window(app.pid, "Hatches") is None)

            xdotool("windowfocus", "--sync", window)
            unsaved = file_state(document)
            xdotool("key", "ctrl+s")
            wait_for("the document to be saved", lambda: file_state(document) != unsaved)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        hatches, _, shapes = read_hatches(args.fixture, document)
        assert "wood45" in hatches, hatches
        # The rectangle, then the two dimensions and the two leader notes.
        assert shapes == ["wood45", "-", "-", "-", "-"], shapes
        print(f"hatch sheet on a selection with dimensions passed: {shapes}")


if __name__ == "__main__":
    main()
