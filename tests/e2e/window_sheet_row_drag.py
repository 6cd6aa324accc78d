#!/usr/bin/env python3
"""Rows of the line width sheet dragged with the mouse, in a real window on the X server in
DISPLAY.

Starts tralm, its toolbar ending with the line width button, on a new drawing's document (nine
line widths from 0.13 mm). Opens the line width sheet from the toolbar, clicks the empty part
of its list, adds a width of 3 and then one of 4 (Alt+A, F2, the number, Return); the new row
of 4 is selected, the last of the list. Presses on it, drags it up to the top edge of the row of 3 and lets go there; OK with
Return. Saves with Ctrl+S and quits, then reads the file back: the widths end 4, 3, and the
nine standard ones are as they were.
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_session import (file_state, run, screenshot, settled, shown_window,  # noqa: E402
                            tralm_running, wait_for, xdotool, xdotool_search)
from window_sheet_line_widths import click, read_items, toolbar_icons, window_box  # noqa: E402


def selected_row(sheet):
    """The (left, top, bottom) of the highlighted row band in the sheet's list, on the screen:
    the longest run of rows whose middle part is the selection's colour."""
    left, top, width, height = window_box(sheet)
    _, _, rgb = screenshot()

    def highlighted(p):
        return p[2] > 150 and p[2] - p[0] > 60

    band = [y for y in range(top, top + height)
            if sum(highlighted(rgb(x, y)) for x in range(left + 20, left + width // 2, 8)) >= 5]
    if not band:
        return None
    runs = [[band[0], band[0]]]
    for y in band[1:]:
        if y - runs[-1][1] <= 1:
            runs[-1][1] = y
        else:
            runs.append([y, y])
    first, last = max(runs, key=lambda r: r[1] - r[0])
    return left + width // 3, first, last


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "plan.vexo")
        run([args.fixture, "write-items", document])
        widths_before, _, _ = read_items(args.fixture, document)
        assert len(widths_before) == 9, widths_before
        run([args.fixture, "toolbar", "SelectSnaps,SelectStrokeColor,LineWidthEdit,DashEdit"],
            env=dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config")))

        with tralm_running(args, document, work) as app:
            window = wait_for("the document window", lambda: xdotool_search(app.pid))
            xdotool("windowmove", "--sync", window, 0, 0)
            xdotool("windowsize", "--sync", window, 1200, 900)
            xdotool("windowraise", window)
            xdotool("windowfocus", "--sync", window)
            wait_for("the drawing on screen", lambda: settled(lambda b: True))
            icons = wait_for("the toolbar's buttons", lambda: len(toolbar_icons(window)) >= 2 and
                             toolbar_icons(window))
            width_button = icons[-2]
            click((width_button[0] + width_button[1]) // 2, width_button[2])
            sheet = wait_for("the line width sheet", lambda: shown_window(app.pid, "Line Widths"))
            xdotool("windowsize", "--sync", sheet, 420, 700)
            xdotool("windowfocus", "--sync", sheet)
            # A click on the empty part of the list below its rows gives the sheet the keys.
            left, top, _, height = window_box(sheet)
            click(left + 60, top + height // 2 + 100)
            for width in ("3", "4"):
                rows = selected_row(sheet)
                xdotool("key", "alt+a")
                # The new row is the selected one once it shows.
                wait_for("a new row", lambda: selected_row(sheet) not in (None, rows))
                xdotool("key", "F2", "ctrl+a")
                xdotool("type", width)
                xdotool("key", "Return")

            row = wait_for("the new row selected", lambda: selected_row(sheet))
            x, row_top, row_bottom = row
            height = row_bottom - row_top + 1
            assert 10 <= height <= 60, f"a row {height} pixels high"
            start_y = (row_top + row_bottom) // 2
            # Just below the top edge of the row above: between that row and the one before.
            drop_y = row_top - height + 2
            xdotool("mousemove", "--sync", x, start_y)
            xdotool("mousedown", 1)
            for y in range(start_y - 4, drop_y - 1, -4):
                xdotool("mousemove", "--sync", x, y)
            xdotool("mousemove", "--sync", x, drop_y)
            xdotool("mouseup", 1)

            xdotool("windowfocus", "--sync", sheet)
            xdotool("key", "Return")
            wait_for("the line width sheet to close",
                     lambda: shown_window(app.pid, "Line Widths") is None)
            xdotool("windowfocus", "--sync", window)
            unsaved = file_state(document)
            xdotool("key", "ctrl+s")
            wait_for("the document to be saved", lambda: file_state(document) != unsaved)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        widths, _, _ = read_items(args.fixture, document)
        assert len(widths) == 11, widths
        assert widths[:9] == widths_before, widths
        assert abs(widths[9] - 4) < 1e-6 and abs(widths[10] - 3) < 1e-6, widths
        print(f"line width rows dragged: {widths}")


if __name__ == "__main__":
    main()
