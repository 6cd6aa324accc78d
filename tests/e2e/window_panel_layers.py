#!/usr/bin/env python3
"""The layer and shadow panels used as a user would, in real windows on the X server in DISPLAY.

Starts tralm on a document with the layers A (blue) and B (green) and a rectangle on each;
in the layer panel double-clicks B's name, renames it "walls" in the edit sheet and switches
its snapping off; selects A's red rectangle, opens the shadow panel from the Panels menu,
switches the shadow on and sets its length to 5 and its angle to 90; drags A's row by its
name below the last row of the layer panel; saves with Ctrl+S and quits. Then reads the saved
file back with plistlib and with our reader: the layers are stored "walls" first, then A; the
layer "walls" does not snap, and the rectangle casts a shadow 5 mm straight up, (0, 5).
"""
import contextlib
import os
import plistlib
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import (choose_panels_menu_item, run, save_and_quit, settled,  # noqa: E402
                            shown_window, shown_windows, tralm_running, wait_for, xdotool,
                            xdotool_search)

SNAP_FLAG = 0x80000000


def place(window, x, y, width, height):
    """Without a window manager every window opens at the screen's corner: put it elsewhere."""
    xdotool("windowmove", "--sync", window, x, y)
    xdotool("windowsize", "--sync", window, width, height)
    xdotool("windowraise", window)


# The layer panel's table, as it lays itself out: 4 pixels in from the panel's edges, a header
# of 22 pixels, rows of 20; the columns "c", the name (what is left), "v", "s" and "e" of 22
# pixels each, and the shape count of 50.
PANEL = (820, 60, 340, 240)
MARGIN, HEADER, ROW, MARK, COUNT = 4, 22, 20, 22, 50


def layer_cell(row, column):
    """The screen point at the middle of a cell of the layer panel's table."""
    x0, y0, width, _ = PANEL
    name_left = x0 + MARGIN + MARK
    name_right = x0 + width - MARGIN - 3 * MARK - COUNT
    y = y0 + MARGIN + HEADER + ROW * row + ROW // 2
    if column == "c":
        return x0 + MARGIN + MARK // 2, y
    if column == "name":
        return (name_left + name_right) // 2, y
    return name_right + MARK * ["v", "s", "e"].index(column) + MARK // 2, y


def layer_panel_renames_b_and_switches_its_snapping(app, document_window):
    """Nothing shows the panels' contents on this bare X server (without a window manager Qt
    leaves the floating panels unpainted), so the panel is driven where its table lays out
    its cells, and the saved file tells what it did."""
    panel = wait_for("the layer panel", lambda: shown_window(app.pid, "Layers"))
    place(panel, *PANEL)
    xdotool("mousemove", "--sync", *layer_cell(1, "name"))
    xdotool("click", "--repeat", 2, "--delay", 80, 1)
    sheet = wait_for("the layer's edit sheet", lambda: shown_window(app.pid, "Layer"))
    xdotool("windowfocus", "--sync", sheet)
    xdotool("key", "ctrl+a")
    xdotool("type", "walls")
    xdotool("key", "Return")
    wait_for("the edit sheet to close", lambda: shown_window(app.pid, "Layer") is None)
    wait_for("the title to mark the renamed layer",
             lambda: xdotool("getwindowname", document_window).startswith("plan.vexo*"))
    xdotool("windowraise", panel)
    xdotool("mousemove", "--sync", *layer_cell(1, "s"))
    xdotool("click", 1)


def shadow_panel_gives_the_rectangle_a_shadow(app, document_window):
    xdotool("windowraise", document_window)
    xdotool("windowfocus", "--sync", document_window)
    box = wait_for("A's red rectangle on screen", lambda: settled(lambda b: True))
    xdotool("mousemove", "--sync", box[0] + 1, (box[1] + box[3]) // 2)
    xdotool("click", 1)

    # The fifth item of the Panels menu shows the shadow panel.
    choose_panels_menu_item(document_window, 5)
    panel = wait_for("the shadow panel", lambda: shown_window(app.pid, "Shadow"))
    place(panel, 820, 320, 300, 260)
    xdotool("windowfocus", "--sync", panel)
    # The keyboard starts on the on/off pop-up, which shows "no shadow" for the rectangle;
    # from there Tab goes to the colour, the blur radius, the length and the angle.
    xdotool("key", "Up")
    xdotool("key", "Tab", "Tab", "Tab", "ctrl+a")
    xdotool("type", "5")
    xdotool("key", "Tab", "ctrl+a")
    xdotool("type", "90")
    xdotool("key", "Tab")


def layer_panel_drags_a_below_walls(app):
    """A press on A's name, moved with the button held into the empty space below the last
    row and released there: the platform's own drag, from the table into itself.

    The drag finds the window under the pointer from the screen's windows as the program
    handles each move, which on a busy machine is well after the move was made: the row's
    picture is seen to follow the pointer and to go at the drop before anything else is
    raised over the panel."""
    panel = shown_window(app.pid, "Layers")
    xdotool("windowraise", panel)
    start, end = layer_cell(0, "name"), layer_cell(3, "name")
    before = shown_windows(app.pid)
    xdotool("mousemove", "--sync", *start)
    xdotool("mousedown", 1)
    steps = 8
    picture = set()
    for i in range(1, steps + 1):
        xdotool("mousemove", "--sync", start[0], start[1] + (end[1] - start[1]) * i // steps)
        if i == steps // 2:
            picture = wait_for("the row's picture to follow the pointer",
                               lambda: shown_windows(app.pid) - before)
    xdotool("mouseup", 1)
    wait_for("the row to be dropped", lambda: not (shown_windows(app.pid) & picture))


@contextlib.contextmanager
def on_layers_drawing(args, work):
    """tralm on the fixture's drawing of layers, saved in the work folder, its document window
    sized to 1200 × 900: (the program, the window, the drawing's path)."""
    document = os.path.join(work, "plan.vexo")
    run([args.fixture, "write-layers", document])
    with tralm_running(args, document, work) as app:
        window = wait_for("the document window", lambda: xdotool_search(app.pid))
        xdotool("windowsize", "--sync", window, 1200, 900)
        yield app, window, document


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        with on_layers_drawing(args, work) as (app, window, document):
            xdotool("windowfocus", "--sync", window)
            wait_for("the sheet on screen", lambda: settled(lambda b: True))
            layer_panel_renames_b_and_switches_its_snapping(app, window)
            shadow_panel_gives_the_rectangle_a_shadow(app, window)
            layer_panel_drags_a_below_walls(app)
            save_and_quit(app, window, document)

        with open(document, "rb") as f:
            root = plistlib.load(f)

        def layer_arrays(value):
            if isinstance(value, list):
                if value and value[0] == "KRVLayerManager":
                    yield from value[1]
                else:
                    for item in value:
                        yield from layer_arrays(item)
            elif isinstance(value, dict):
                for item in value.values():
                    yield from layer_arrays(item)

        stored = {entry[0]: entry[4] for entry in layer_arrays(root)}
        assert list(stored) == ["walls", "A"], f"layers stored: {list(stored)}"
        assert not stored["walls"] & SNAP_FLAG and stored["A"] & SNAP_FLAG, stored

        lines = [line.split() for line in run([args.fixture, "read-layers", document]).stdout.splitlines()]
        layers = {l[1]: int(l[2]) for l in lines if l[0] == "layer"}
        assert not layers["walls"] & SNAP_FLAG, layers
        shapes = {l[1]: (int(l[2]), float(l[3]), float(l[4])) for l in lines if l[0] == "shape"}
        shadowed, width, height = shapes["A"]
        assert shadowed == 1, f"A's rectangle has no shadow: {shapes}"
        assert abs(width) < 1e-6 and abs(height - 5) < 1e-6, f"shadow offset ({width}, {height})"
        assert shapes["walls"][0] == 0, f"the other rectangle got a shadow: {shapes}"
        print(f"layer panel passed: layers {layers}; shadow ({width}, {height})")


if __name__ == "__main__":
    main()
