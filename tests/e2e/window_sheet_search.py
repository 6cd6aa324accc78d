#!/usr/bin/env python3
"""The shape search sheet used as a user would, in a real window on the X server in DISPLAY.

Starts tralm on a document holding three rectangles and two circles, with the search sheet
on Shift+F. Clicks the sheet, opens the search sheet, goes by Tab to the value of its first
row (the kind, "="), picks the circle kind (titled "Circle") by typing and presses Return, which is "Select"; cuts the
selection with Ctrl+X, saves with Ctrl+S and quits. Then reads the file back with plistlib
and with our reader: three rectangles and no circle.
"""
import os
import plistlib
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_session import (file_state, read_back, run, settled, shown_window,  # noqa: E402
                            tralm_running, wait_for, xdotool, xdotool_search)

SHEET_TITLE = "Search"


def class_names(value):
    """The class names that begin the positional records of the property-list file."""
    if isinstance(value, list):
        if value and isinstance(value[0], str) and value[0].startswith("KRV"):
            yield value[0]
        for item in value:
            yield from class_names(item)
    elif isinstance(value, dict):
        for item in value.values():
            yield from class_names(item)


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "plan.vexo")
        run([args.fixture, "write-search", document])
        before = [s[0] for s in read_back(args.fixture, document)]
        assert sorted(before) == ["KRVCircle"] * 2 + ["KRVRectangle"] * 3, before
        run([args.fixture, "shortcut", "showPredicatePalette=⇧F"],
            env=dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config")))

        with tralm_running(args, document, work) as app:
            window = wait_for("the document window", lambda: xdotool_search(app.pid))
            xdotool("windowmove", "--sync", window, 0, 0)
            xdotool("windowsize", "--sync", window, 1200, 900)
            xdotool("windowraise", window)
            xdotool("windowfocus", "--sync", window)
            box = wait_for("the red rectangle on screen", lambda: settled(lambda b: True))
            # Paper left of the red rectangle: the view takes the keys, nothing selected.
            xdotool("mousemove", "--sync", max(box[0] - 40, 5), (box[1] + box[3]) // 2,
                    "click", 1)
            xdotool("key", "shift+f")
            sheet = wait_for("the search sheet", lambda: shown_window(app.pid, SHEET_TITLE))
            xdotool("windowfocus", "--sync", sheet)
            # From the target: the compound row's pop-up and +, the row's key and operator,
            # then its value.
            xdotool("key", "Tab", "Tab", "Tab", "Tab", "Tab")
            xdotool("type", "Ci")
            xdotool("key", "Return")
            wait_for("the search sheet to close",
                     lambda: shown_window(app.pid, SHEET_TITLE) is None)

            xdotool("windowfocus", "--sync", window)
            xdotool("key", "ctrl+x")
            unsaved = file_state(document)
            xdotool("key", "ctrl+s")
            wait_for("the document to be saved", lambda: file_state(document) != unsaved)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        after = [s[0] for s in read_back(args.fixture, document)]
        assert after == ["KRVRectangle"] * 3, after
        with open(document, "rb") as f:
            root = plistlib.load(f)
        assert isinstance(root, list) and len(root) == 5, "the saved file is no document"
        stored = list(class_names(root))
        assert stored.count("KRVRectangle") == 3 and "KRVCircle" not in stored, stored
        print(f"search sheet passed: {after}")


if __name__ == "__main__":
    main()
