#!/usr/bin/env python3
"""Part items, parts and the section sheet used as a user would, in a real window on the X
server in DISPLAY.

Starts tralm on a document with two rectangles, selects both with a dragged rectangle, makes
the part item "door" of them with Shift+P (name typed, third mode: a part takes their
place), OK; places a second part of "door" with P (the list opens on it), a move and a
click; opens the section sheet from the Panels menu, renames the sheet "Plan" and sets its
origin's x to 10, OK; saves with Ctrl+S and quits. Then reads the file back with plistlib
and with our reader: the part item "door" holds two rectangles, two parts place it, and the
sheet "Plan" has its origin at x 10.
"""
import os
import plistlib
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_draw_basic import (choose_menu_item, click_at, move_to,  # noqa: E402
                               open_on_red_rectangle, waited)
from window_session import (file_state, is_changed, menu_titles, read_back, run,  # noqa: E402
                            screenshot, shown_window, tralm_running, xdotool)


def read_parts(fixture, path):
    lines = [line.split() for line in run([fixture, "read-parts", path]).stdout.splitlines()]
    items = [(l[1], l[3:]) for l in lines if l[0] == "item"]
    sections = [(l[1], float(l[2])) for l in lines if l[0] == "section"]
    parts = [l[1] for l in lines if l[0] == "part"]
    return items, sections, parts


def answer(app, title, *keys):
    """Focuses the window of that title once it shows, presses the keys, and waits for it to
    close."""
    window = waited(f"the window \"{title}\"", lambda: shown_window(app.pid, title))
    xdotool("windowfocus", "--sync", window)
    xdotool("key", *keys[0])
    for step in keys[1:]:
        if isinstance(step, str):
            xdotool("type", step)
        else:
            xdotool("key", *step)
    waited(f"the window \"{title}\" to close", lambda: shown_window(app.pid, title) is None)


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "plan.vexo")
        run([args.fixture, "write-two", document])
        before = read_back(args.fixture, document)
        assert [s[0] for s in before] == ["KRVRectangle"] * 2, before

        with tralm_running(args, document, work) as app:
            window, _, _, sheet, (wx, wy) = open_on_red_rectangle(app, before[0])
            per_mm = 1 / sheet.mm_per_pixel

            def screen(x, y):
                return (round(sheet.px + (x - sheet.x) * per_mm),
                        round(sheet.py - (y - sheet.y) * per_mm))

            xdotool("windowraise", window)
            # Both rectangles: (-60, -40) to (60, 40) and (-60, -80) to (-30, -55).
            move_to(*screen(-75, 50))
            xdotool("mousedown", 1)
            move_to(*screen(75, -95))
            xdotool("mouseup", 1)

            xdotool("key", "shift+p")
            # The name, then the third mode, back to the name and Return for OK.
            answer(app, "New Part", ["ctrl+a"], "door", ["Tab", "Down", "Down", "shift+Tab"],
                   ["Return"])
            waited("the title to mark the new part", lambda: is_changed(window))

            xdotool("windowfocus", "--sync", window)
            xdotool("key", "p")
            # The list opens on the one part item.
            answer(app, "Parts", ["Return"])
            xdotool("windowfocus", "--sync", window)
            place = screen(120, 0)
            move_to(*place)
            click_at(*place)

            xdotool("windowraise", window)
            # The section sheet from the Panels menu; the sheet starts in the name field, the
            # origin's x follows it.
            choose_menu_item(app, (wx, wy), menu_titles(screenshot(), 1200)[-3], "Panels",
                             "showSectionItemEditPalette")
            answer(app, "Section", ["Tab", "ctrl+a"], "10", ["shift+Tab", "ctrl+a"], "Plan",
                   ["Return"])

            xdotool("windowfocus", "--sync", window)
            unsaved = file_state(document)
            xdotool("key", "ctrl+s")
            waited("the document to be saved", lambda: file_state(document) != unsaved)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        items, sections, parts = read_parts(args.fixture, document)
        assert items == [("door", ["KRVRectangle", "KRVRectangle"])], items
        assert ("Plan", 10.0) in sections, sections
        assert parts == ["door", "door"], parts

        with open(document, "rb") as f:
            root = plistlib.load(f)
        texts = set()

        def walk(value):
            if isinstance(value, str):
                texts.add(value)
            elif isinstance(value, list):
                for item in value:
                    walk(item)
            elif isinstance(value, dict):
                for item in value.values():
                    walk(item)
        walk(root)
        assert {"door", "Plan"} <= texts, "the stored file lacks the part item or the sheet"
        print(f"parts and sections passed: {items}, {sections}, {parts}")


if __name__ == "__main__":
    main()
