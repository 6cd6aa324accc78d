#!/usr/bin/env python3
"""The selection as keys and a locked layer leave it, in real windows on the X server in
DISPLAY.

Starts tralm on a document with the layers A (current) and B, a red rectangle on A and a yellow
one on B. Selects the red rectangle with a click, opens the Edit menu, closes it with Escape
and presses Delete: the rectangle goes. Then selects the yellow rectangle with a click, locks
B in the layer panel (its "e" cell) and drags the yellow rectangle: it stays where it was.
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_panel_layers import PANEL, layer_cell, on_layers_drawing, place  # noqa: E402
from window_session import window_arguments  # noqa: E402
from window_session import (is_changed, menu_titles, near, red_box,  # noqa: E402
                            screenshot, settled, shown_window, shown_windows, wait_for, xdotool)


def is_yellow(r, g, b):
    return r > 200 and g > 200 and b < 80


def red():
    return settled(lambda b: True)


def yellow():
    return settled(lambda b: True, red=is_yellow)


def no_red():
    return red_box(screenshot()) is None and red_box(screenshot()) is None


def delete_after_the_edit_menu(app, window):
    """The Delete key deletes the selection once a menu has been opened and closed with
    Escape, as it does after a click on the sheet."""
    box = wait_for("the red rectangle on screen", red)
    xdotool("mousemove", "--sync", box[0] + 1, (box[1] + box[3]) // 2)
    xdotool("click", 1)
    titles = menu_titles(screenshot(), 1200)
    # Tralm, File, Edit, Draw, Modify, View, Panels, LineColor, Window; a panel may lie over
    # the bar's left end, so the titles are counted from the right.
    assert len(titles) >= 7, f"menu bar titles: {titles}"
    edit = titles[-7]
    before = shown_windows(app.pid)
    xdotool("mousemove", "--sync", (edit[0] + edit[1]) // 2, 9)
    xdotool("click", 1)
    opened = wait_for("the Edit menu to open", lambda: shown_windows(app.pid) - before)
    xdotool("key", "Escape")
    wait_for("the menu to close", lambda: not (shown_windows(app.pid) & opened))
    xdotool("key", "Delete")
    wait_for("Delete to take the red rectangle away", no_red)
    assert is_changed(window), "the deletion left the document unchanged"


def locked_layer_keeps_its_selected_shape(app, window):
    """A shape selected before its layer is locked is not moved by a drag."""
    xdotool("windowraise", window)
    xdotool("windowfocus", "--sync", window)
    box = wait_for("the yellow rectangle on screen", yellow)
    left, middle = box[0] + 1, (box[1] + box[3]) // 2
    xdotool("mousemove", "--sync", left, middle)
    xdotool("click", 1)
    xdotool("windowraise", shown_window(app.pid, "Layers"))
    xdotool("mousemove", "--sync", *layer_cell(1, "e"))
    xdotool("click", 1)
    xdotool("windowraise", window)
    xdotool("windowfocus", "--sync", window)
    xdotool("mousemove", "--sync", left, middle)
    xdotool("mousedown", 1)
    for step in range(1, 9):
        xdotool("mousemove", "--sync", left + 8 * step, middle + 8 * step)
    xdotool("mouseup", 1)
    after = wait_for("the yellow rectangle after the drag", yellow)
    assert near(after, box), f"the locked layer's rectangle moved from {box} to {after}"


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        with on_layers_drawing(args, work) as (app, window, _):
            # The panels open over the menu bar's left end: the layer panel goes aside, and
            # the window is raised over the others.
            place(wait_for("the layer panel", lambda: shown_window(app.pid, "Layers")), *PANEL)
            xdotool("windowraise", window)
            xdotool("windowfocus", "--sync", window)
            delete_after_the_edit_menu(app, window)
            locked_layer_keeps_its_selected_shape(app, window)
            assert app.poll() is None, "the program ended"
        print("the Delete key and the locked layer passed")


if __name__ == "__main__":
    main()
