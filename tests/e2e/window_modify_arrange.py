#!/usr/bin/env python3
"""Aligns and distributes shapes, steps a dimension's text, and adds and removes a sheet in a
real window on the X server in DISPLAY, as a user would.

Starts tralm on a document holding three rectangles standing on different heights and a
straight dimension above them. Clicks the dimension, presses the tool panel's more-decimals
button twice and Ctrl+Up for a larger text; drags a rectangle around the three rectangles,
picks the arrange tool with Shift+H, clicks the "Bottom" cell of its value view, tabs to the
horizontal gap, types 5 and Return. Adds a sheet from the section menu, shows it, removes it
from the same menu and confirms with OK. Saves with Ctrl+S and quits, then reads the saved
file back: the rectangles on one bottom line 5 mm apart, the dimension's pattern with two
decimals and its text half a point larger, the sheets as before.
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_draw_basic import (click_at, move_to, open_on_red_rectangle,  # noqa: E402
                               tool_button_centre, tool_panel, value_view, waited)
from window_session import (file_state, is_changed, read_back, run, screenshot,  # noqa: E402
                            section_menu_button, shown_windows, tralm_running, xdotool)


def read_texts(fixture, path):
    """(sheet names, [(pattern, points)] of the straight dimensions)."""
    sheets, dimensions = [], []
    for line in run([fixture, "read-texts", path]).stdout.split("\n"):
        words = line.split()
        if words and words[0] == "sheet":
            sheets.append(" ".join(words[1:]))
        elif words and words[0] == "dimension":
            dimensions.append((words[1], float(words[2])))
    return sheets, dimensions


def changed_box(before, after, left, top, right, bottom):
    """The box (left, top, right, bottom) of the pixels that differ between the two
    screenshots inside the area; None when none do."""
    xs, ys = [], []
    for y in range(top, bottom):
        for x in range(left, right):
            if before(x, y) != after(x, y):
                xs.append(x)
                ys.append(y)
    return (min(xs), min(ys), max(xs), max(ys)) if xs else None


def last_tab_end(rgb, left, right, y):
    """The right end of the last section tab on the row y through the tabs, between left
    and right: the rightmost pixel unlike the bar's background at the row's right end."""
    background = rgb(right - 1, y)
    return max((x for x in range(left, right) if rgb(x, y) != background), default=left)


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "plan.vexo")
        run([args.fixture, "write-arrange", document])
        before = read_back(args.fixture, document)
        assert [s[0] for s in before] == ["KRVRectangle"] * 3 + ["KRVStraightDimension"], before
        sheets_before, dimensions = read_texts(args.fixture, document)
        assert len(dimensions) == 1, dimensions
        pattern, points = dimensions[0]
        assert "." not in pattern, pattern

        with tralm_running(args, document, work) as app:
            window, coarse, _, sheet, (wx, wy) = open_on_red_rectangle(app, before[0])
            per_mm = 1 / sheet.mm_per_pixel

            def screen(x, y):
                return (round(sheet.px + (x - sheet.x) * per_mm),
                        round(sheet.py - (y - sheet.y) * per_mm))

            xdotool("windowraise", window)
            # The dimension line, clear of its text's middle.
            click_at(*screen(-52, 70))
            panel = waited("the tool panel", lambda: tool_panel(app.pid, window))
            xdotool("windowraise", panel[0])
            button = tool_button_centre(panel, "increaseDecimalPlace")
            click_at(*button)
            waited("the title to mark the new format", lambda: is_changed(window))
            xdotool("click", 1)
            xdotool("windowraise", window)
            xdotool("windowfocus", "--sync", window)
            xdotool("key", "ctrl+Up")

            # A rectangle dragged on empty paper around the three rectangles only.
            start, end = screen(-70, 30), screen(65, -50)
            move_to(*start)
            xdotool("mousedown", 1)
            move_to(*end)
            xdotool("mouseup", 1)

            # The value view shows in the command box under the sheet, right of the tool's name.
            xdotool("key", "shift+h")
            matrix, _ = waited("the arrange tool's value view", lambda: value_view(window, wx, wy))
            # Six cells of 56 × 20 pixels, the horizontal alignments above the vertical ones:
            # "Bottom" is the lower right one.
            click_at(matrix[0] + 2 * 56 + 28, matrix[1] + 30)
            xdotool("key", "Tab")
            xdotool("key", "Tab")
            xdotool("key", "ctrl+a")
            xdotool("type", "5")
            xdotool("key", "Return")

            x, y = section_menu_button(window, coarse[1])
            _, _, tabs_before = screenshot()
            # The new tab is the last one, right of the tabs there are now: changes left of
            # their end (the section button under the pointer, a tab losing the selection)
            # show before it.
            tabs_end = last_tab_end(tabs_before, x + 20, wx + 1200, y)
            click_at(x, y)
            xdotool("key", "Down", "Return")
            tab = waited("the new sheet's tab", lambda: changed_box(
                tabs_before, screenshot()[2], tabs_end + 1, y - 8, wx + 1200, y + 8))
            click_at(tab[2] - 15, y)
            # Windows counted before the menu opens: the menu is none of the question's.
            menu_before = shown_windows(app.pid)
            click_at(x, y)
            menu = waited("the section menu to open", lambda: shown_windows(app.pid) - menu_before)
            xdotool("key", "Down", "Down", "Return")
            question = waited("the question before removing",
                              lambda: shown_windows(app.pid) - menu_before - menu)
            xdotool("key", "Return")
            waited("the question to close", lambda: not (shown_windows(app.pid) & question))

            unsaved = file_state(document)
            xdotool("windowfocus", "--sync", window)
            xdotool("key", "ctrl+s")
            waited("the document to be saved", lambda: file_state(document) != unsaved)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        after = read_back(args.fixture, document)
        rectangles = sorted((s for s in after if s[0] == "KRVRectangle"), key=lambda s: s[1])
        assert len(rectangles) == 3, after
        bottom = min(s[2] for s in before if s[0] == "KRVRectangle")
        for r in rectangles:
            assert abs(r[2] - bottom) < 1e-6, f"not on the bottom line {bottom}: {rectangles}"
        for left, right in zip(rectangles, rectangles[1:]):
            assert abs(right[1] - (left[1] + left[3]) - 5) < 1e-6, f"not 5 mm apart: {rectangles}"
        sheets, dimensions = read_texts(args.fixture, document)
        assert sheets == sheets_before, (sheets, sheets_before)
        last = max(pattern.rfind("0"), pattern.rfind("#"))
        assert dimensions[0][0] == pattern[:last + 1] + ".00" + pattern[last + 1:], dimensions
        new_points = dimensions[0][1]
        assert abs(new_points - points - 0.5) < 1e-4, (points, new_points)
        print("arrange and text steps passed")


if __name__ == "__main__":
    main()
