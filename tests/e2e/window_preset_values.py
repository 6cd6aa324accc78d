#!/usr/bin/env python3
"""Steps through a document's preset sizes with the mouse wheel in a real window on the X
server in DISPLAY, as a user would.

Starts tralm on a document holding one red rectangle whose own preset rectangle sizes are 40
and 50, before the application's 30, 45, 60 …: the list offers 30, 40, 45, 50 …. "5" asks a rectangle's size; the width field is emptied and one wheel step up over
the palette shows the list beside the field (30 preselected, the step chooses 40) and writes
40 into the field; the list is gone a moment later. 20 for the height, Return (OK), a click
drops the rectangle. Saves with Ctrl+S and quits, then reads the saved file back: a 40 × 20
rectangle beside the red one.
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import rectangle_document  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_draw_basic import click_at, move_to, open_on_red_rectangle, waited  # noqa: E402
from window_session import (file_state, is_changed, read_back,  # noqa: E402
                            shown_window, tralm_running, xdotool)


def visible_windows(pid):
    """Every shown window of the process, titled or not."""
    result = set()
    for criterion in (["--name", ".*"], ["--class", ".*"], ["--classname", ".*"]):
        result.update(subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid),
                                      *criterion], capture_output=True, text=True).stdout.split())
    return result


def geometry(window):
    shell = dict(line.split("=", 1) for line in
                 xdotool("getwindowgeometry", "--shell", window).splitlines() if "=" in line)
    return int(shell["X"]), int(shell["Y"]), int(shell["WIDTH"]), int(shell["HEIGHT"])


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document, before = rectangle_document(args, work, "write-presets")

        with tralm_running(args, document, work) as app:
            window, coarse, _, _, _ = open_on_red_rectangle(app, before[0])
            # Empty paper below the red rectangle, where nothing snaps.
            drop = (coarse[0] + 150, coarse[3] + 60)

            click_at(coarse[0] - 20, coarse[3] + 30)
            xdotool("key", "5")
            title = "Rectangle by Numbers"
            palette = waited(f"the palette \"{title}\"", lambda: shown_window(app.pid, title))
            xdotool("windowfocus", "--sync", palette)
            xdotool("key", "ctrl+a", "BackSpace")

            others = visible_windows(app.pid)
            px, py, pw, ph = geometry(palette)
            xdotool("mousemove", "--sync", px + pw // 2, py + ph - 8)
            xdotool("click", 4)
            shown = waited("the list of preset sizes",
                           lambda: visible_windows(app.pid) - others - {palette})
            list_window = next(iter(shown))
            lx, ly, lw, lh = geometry(list_window)
            assert px < lx < px + pw + 4, f"the list at x {lx}, the palette from {px} to {px + pw}"
            assert ly < py + ph and ly + lh > py, f"the list at y {ly}..{ly + lh}, palette {py}"
            # It closes by itself, nothing more sent (how soon is the field's unit test's to
            # tell: a busy machine stretches any time taken here).
            waited("the list to close by itself",
                   lambda: list_window not in visible_windows(app.pid))

            xdotool("key", "Tab")
            xdotool("type", "20")
            xdotool("key", "Return")
            waited(f"the palette \"{title}\" to close", lambda: not shown_window(app.pid, title))
            xdotool("windowfocus", "--sync", window)
            move_to(*drop)
            click_at(*drop)
            waited("the title to mark the new rectangle", lambda: is_changed(window))

            unsaved = file_state(document)
            xdotool("key", "ctrl+s")
            waited("the document to be saved", lambda: file_state(document) != unsaved)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        after = read_back(args.fixture, document)
        assert [s[0] for s in after] == ["KRVRectangle", "KRVRectangle"], after
        width, height = after[1][3], after[1][4]
        assert abs(width - 40) < 1e-6 and abs(height - 20) < 1e-6, after[1]
    print("ok")


if __name__ == "__main__":
    main()
