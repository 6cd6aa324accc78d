#!/usr/bin/env python3
"""The tool panel's line width pop-up follows the main document, in real windows on the X
server in DISPLAY.

Opens two documents, the first listing three line widths and the second five, the second
width current in both. With the second window main, chooses the last entry of the tool
panel's line width pop-up by keys (click, End, Return) and draws a rectangle; raises the
first window and draws another; saves both. Read back, the second file's rectangle has its
fifth width and the first file's its own current (second) width: a choice in one document
never reaches the other, and neither file names a width it does not list.
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_session import (file_state, run, screenshot,  # noqa: E402
                            titled_windows, tralm_running, wait_for, xdotool,
                            xdotool_search)


def geometry(window):
    """(left, top, width, height) of a window on the screen."""
    lines = xdotool("getwindowgeometry", window).splitlines()
    position = [line for line in lines if "Position:" in line][0].split()[1]
    size = [line for line in lines if "Geometry:" in line][0].split()[-1]
    left, top = map(int, position.split(","))
    width, height = map(int, size.split("x"))
    return left, top, width, height


def tool_panel(pid, documents):
    """The tool panel: of the program's other windows the tall narrow one."""
    best = None
    for window, _ in titled_windows(pid):
        if window in documents:
            continue
        try:
            box = geometry(window)
        except (IndexError, ValueError):
            continue
        if 64 <= box[2] <= 400 and box[3] > 2 * box[2] and (best is None or box[3] > best[1][3]):
            best = (window, box)
    return best


def popup_centre(box):
    """The centre of the panel's line width pop-up: the last three boxes on the panel are the
    line width, dash and hatch pop-ups, top to bottom. They draw no frame until the pointer is
    over them, and what one shows may be too faint to find (a thin dash), but each shows its
    dark arrow near the panel's right edge: bottom up the hatch's, the dash's, the width's."""
    left, top, width, height = box
    _, _, rgb = screenshot()
    columns = range(left + width - 22, left + width - 6)
    dark = [y for y in range(top + height - 1, top + height // 2, -1)
            if any(max(rgb(x, y)) < 120 for x in columns)]
    runs = []
    for y in dark:
        if runs and runs[-1][1] - y <= 2:
            runs[-1][1] = y
        else:
            runs.append([y, y])
    if len(runs) < 3:
        return None
    bottom, top_of_arrow = runs[2]
    return left + width // 2, (bottom + top_of_arrow) // 2


def click_at(x, y):
    xdotool("mousemove", "--sync", x, y)
    xdotool("click", 1)


def draw_rectangle(window):
    """Picks the rectangle tool by its key and draws one in the middle of the window."""
    left, top, width, height = geometry(window)
    xdotool("windowraise", window)
    xdotool("windowfocus", "--sync", window)
    cx, cy = left + width // 2, top + height // 2
    click_at(cx - 150, cy + 120)
    xdotool("key", "4")
    click_at(cx - 60, cy - 40)
    xdotool("mousemove", "--sync", cx + 40, cy + 30)
    click_at(cx + 41, cy + 30)
    wait_for("the rectangle to mark the document changed",
             lambda: "* \u2014" in xdotool("getwindowname", window))


def save(window, document):
    xdotool("windowraise", window)
    xdotool("windowfocus", "--sync", window)
    unsaved = file_state(document)
    xdotool("key", "ctrl+s")
    wait_for(f"{os.path.basename(document)} saved", lambda: file_state(document) != unsaved)


def read_items(fixture, path):
    lines = [line.split() for line in run([fixture, "read-items", path]).stdout.splitlines()]
    widths = [float(l[2]) for l in lines if l[0] == "width"]
    shapes = [int(l[1]) for l in lines if l[0] == "shape"]
    return widths, shapes


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        first = os.path.join(work, "first.vexo")
        second = os.path.join(work, "second.vexo")
        run([args.fixture, "write-three-widths", first])
        run([args.fixture, "write-five-widths", second])

        with tralm_running(args, [first, second], work) as app:
            windows = [wait_for(f"the window of {name}",
                                lambda name=name: xdotool_search(app.pid, name))
                       for name in ("first.vexo", "second.vexo")]
            for window in windows:
                xdotool("windowmove", "--sync", window, 300, 0)
                xdotool("windowsize", "--sync", window, 900, 700)
            panel, (px, py, pw, ph) = wait_for("the tool panel",
                                               lambda: tool_panel(app.pid, windows))
            xdotool("windowmove", "--sync", panel, 0, 0)

            # The second document's window becomes main; the panel's pop-ups follow it.
            xdotool("windowraise", windows[1])
            xdotool("windowfocus", "--sync", windows[1])
            xdotool("windowraise", panel)
            x, y = wait_for("the panel drawn", lambda: popup_centre(geometry(panel)))
            click_at(x, y)
            xdotool("key", "End", "Return")
            draw_rectangle(windows[1])
            draw_rectangle(windows[0])
            save(windows[1], second)
            save(windows[0], first)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        widths, shapes = read_items(args.fixture, second)
        assert len(widths) == 5 and shapes == [4], f"second: widths {widths}, shapes {shapes}"
        widths, shapes = read_items(args.fixture, first)
        assert len(widths) == 3 and shapes == [1], f"first: widths {widths}, shapes {shapes}"
        print("tool panel line width pop-up passed: each document's rectangle has its own width")


if __name__ == "__main__":
    main()
