#!/usr/bin/env python3
"""The hatch and style sheets used as a user would, in a real window on the X server in
DISPLAY.

Starts tralm, its toolbar ending with the hatch and style buttons, on a document with two
rectangles. Selects both, opens the hatch sheet, adds a hatch, names it "brick", OK; opens
the style sheet, adds a style, OK; opens the hatch sheet again and imports every hatch of a
second drawing, then cancels the sheet (the import stays); saves with Ctrl+S and quits. Then
reads the file back with plistlib and with our reader: a hatch "brick" that both rectangles
name, one style more, and the imported hatches.
"""
import os
import plistlib
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_session import (file_state, run, settled, shown_window,  # noqa: E402
                            tralm_running, wait_for, xdotool, xdotool_search)
from window_sheet_line_widths import click, toolbar_icons  # noqa: E402


def read_hatches(fixture, path):
    lines = [line.split(" ", 1) for line in run([fixture, "read-hatches", path]).stdout.splitlines()]
    hatches = [rest for kind, rest in lines if kind == "hatch"]
    styles = [int(rest) for kind, rest in lines if kind == "styles"][0]
    shapes = [rest for kind, rest in lines if kind == "shape"]
    return hatches, styles, shapes


def stored_names(root, manager):
    """The first element of each item record a manager keeps in the property-list file."""
    def walk(value):
        if isinstance(value, list):
            if value and value[0] == manager:
                yield value[1]
            else:
                for item in value:
                    yield from walk(item)
        elif isinstance(value, dict):
            for item in value.values():
                yield from walk(item)
    return list(walk(root))


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "plan.vexo")
        other = os.path.join(work, "patterns.vexo")
        run([args.fixture, "write-two", document])
        run([args.fixture, "write-hatches", other])
        hatches_before, styles_before, _ = read_hatches(args.fixture, document)
        run([args.fixture, "toolbar", "SelectSnaps,SelectStrokeColor,HatchEdit,StyleEdit"],
            env=dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config")))

        with tralm_running(args, document, work) as app:
            window = wait_for("the document window", lambda: xdotool_search(app.pid))
            xdotool("windowmove", "--sync", window, 0, 0)
            xdotool("windowsize", "--sync", window, 1200, 900)
            xdotool("windowraise", window)
            xdotool("windowfocus", "--sync", window)
            box = wait_for("the red rectangle on screen", lambda: settled(lambda b: True))
            # The blue one has the red one's left edge, 15 to 40 mm below it.
            mm = (box[2] - box[0]) / 120
            click(box[0] + 1, (box[1] + box[3]) // 2)
            xdotool("mousemove", "--sync", box[0] + 1, int(box[3] + 27 * mm))
            xdotool("keydown", "shift")
            xdotool("click", 1)
            xdotool("keyup", "shift")

            icons = wait_for("the toolbar's buttons", lambda: len(toolbar_icons(window)) >= 2 and
                             toolbar_icons(window))
            hatch_button, style_button = icons[-2], icons[-1]

            click((hatch_button[0] + hatch_button[1]) // 2, hatch_button[2])
            sheet = wait_for("the hatch sheet", lambda: shown_window(app.pid, "Hatches"))
            xdotool("windowfocus", "--sync", sheet)
            # The list has the keyboard; the add button follows it.
            xdotool("key", "Tab", "space", "alt+n", "ctrl+a")
            xdotool("type", "brick")
            xdotool("key", "Return")
            wait_for("the hatch sheet to close", lambda: shown_window(app.pid, "Hatches") is None)

            xdotool("windowfocus", "--sync", window)
            click((style_button[0] + style_button[1]) // 2, style_button[2])
            sheet = wait_for("the style sheet", lambda: shown_window(app.pid, "Styles"))
            xdotool("windowfocus", "--sync", sheet)
            xdotool("key", "Tab", "space", "Return")
            wait_for("the style sheet to close", lambda: shown_window(app.pid, "Styles") is None)

            xdotool("windowfocus", "--sync", window)
            click((hatch_button[0] + hatch_button[1]) // 2, hatch_button[2])
            sheet = wait_for("the hatch sheet", lambda: shown_window(app.pid, "Hatches"))
            xdotool("windowfocus", "--sync", sheet)
            # The list, then its add, remove and import buttons.
            xdotool("key", "Tab", "Tab", "Tab", "space")
            chooser = wait_for("the open panel", lambda: shown_window(app.pid, "Import"))
            xdotool("windowfocus", "--sync", chooser)
            xdotool("type", other)
            xdotool("key", "Return")
            chooser = wait_for("the import list", lambda: shown_window(app.pid, "Import Hatches"))
            xdotool("windowfocus", "--sync", chooser)
            xdotool("key", "ctrl+a", "Return")
            wait_for("the import list to close",
                     lambda: shown_window(app.pid, "Import Hatches") is None)
            sheet = wait_for("the hatch sheet", lambda: shown_window(app.pid, "Hatches"))
            xdotool("windowfocus", "--sync", sheet)
            xdotool("key", "Escape")
            wait_for("the hatch sheet to close", lambda: shown_window(app.pid, "Hatches") is None)

            xdotool("windowfocus", "--sync", window)
            unsaved = file_state(document)
            xdotool("key", "ctrl+s")
            wait_for("the document to be saved", lambda: file_state(document) != unsaved)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        hatches, styles, shapes = read_hatches(args.fixture, document)
        assert hatches == hatches_before + ["brick", "cross", "dots"], hatches
        assert shapes == ["brick", "brick"], shapes
        assert styles == styles_before + 1, (styles, styles_before)

        with open(document, "rb") as f:
            root = plistlib.load(f)
        stored = [record[0] for records in stored_names(root, "KRVHatchManager")
                  for record in records]
        assert stored == hatches, (stored, hatches)
        print(f"hatch and style sheets passed: hatches {hatches}; styles {styles}")


if __name__ == "__main__":
    main()
