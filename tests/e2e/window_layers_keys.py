#!/usr/bin/env python3
"""A click in the layer panel gives the keys back to the drawing, in real windows on the X
server in DISPLAY, with the user's own steps: no click on the drawing in between.

Starts tralm on the drawing of the layers A (blue, current) and B (green), a red rectangle on
A at the left and a yellow one on B at the right. A click on the red rectangle selects it and
Ctrl+C copies it. In the layer panel: a click on B's current mark, then Right moves the red
rectangle by the arrow key step; a click on A's snap tick, then Ctrl+V pastes the copy; a click
on A's lock tick, then 4 and click, move, click on the empty paper draw a rectangle. Saves
with Ctrl+S and quits, then reads the file back: the red rectangle 5 mm further right, the
pasted copy and the new rectangle on B, which the clicks made current, and A neither snapping
nor editable.
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_draw_basic import SheetMapping, click_at, move_to, red_edges, waited  # noqa: E402
from window_panel_layers import PANEL, SNAP_FLAG, layer_cell, on_layers_drawing  # noqa: E402
from window_panel_layers import place  # noqa: E402
from window_session import (is_changed, read_back, run, save_and_quit, screenshot,  # noqa: E402
                            settled, shown_window, xdotool)

EDITABLE_FLAG = 0x20000000
# "strokeByArrowKey", registered: millimetres at the sheet's scale of 1.
ARROW_STEP = 5


def layers_and_shapes(fixture, document):
    """The layers' flag words by name, and the sheet's shapes as (layer, x, y, width,
    height)."""
    lines = [line.split() for line in run([fixture, "read-layers", document]).stdout.splitlines()]
    flags = {l[1]: int(l[2]) for l in lines if l[0] == "layer"}
    layers = [l[1] for l in lines if l[0] == "shape"]
    boxes = [s[1:5] for s in read_back(fixture, document)]
    assert len(layers) == len(boxes), (layers, boxes)
    return flags, [(layer, *box) for layer, box in zip(layers, boxes)]


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        with on_layers_drawing(args, work) as (app, window, document):
            # The red rectangle lies left of the yellow one.
            red = min(read_back(args.fixture, document), key=lambda shape: shape[1])
            xdotool("windowfocus", "--sync", window)
            coarse = waited("the red rectangle on screen", lambda: settled(lambda b: True))
            sheet = SheetMapping(red_edges(screenshot()[2], coarse), red)
            panel = waited("the layer panel", lambda: shown_window(app.pid, "Layers"))
            place(panel, *PANEL)

            # A click on the rectangle's left edge, where it is hit.
            click_at(coarse[0] + 1, (coarse[1] + coarse[3]) // 2)
            xdotool("key", "ctrl+c")

            # B's current mark, then at once the arrow key.
            xdotool("windowraise", panel)
            click_at(*layer_cell(1, "c"))
            xdotool("key", "Right")
            half_a_step = ARROW_STEP / 2 / sheet.mm_per_pixel
            waited("the red rectangle moved by the arrow key",
                   lambda: settled(lambda b: b[0] > coarse[0] + half_a_step))
            waited("the title to mark the change", lambda: is_changed(window))

            # A's snap tick, then the paste.
            xdotool("windowraise", panel)
            click_at(*layer_cell(0, "s"))
            xdotool("key", "ctrl+v")
            # The copy comes where the red rectangle was before it moved.
            waited("the pasted copy", lambda: settled(lambda b: b[0] <= coarse[0] + 1))

            # A's lock tick, then the rectangle tool and its clicks on the paper below.
            xdotool("windowraise", panel)
            click_at(*layer_cell(0, "e"))
            xdotool("key", "4")
            start, end = sheet.pixel(-40, -60), sheet.pixel(0, -80)
            click_at(*start)
            move_to(*end)
            click_at(*end)
            save_and_quit(app, window, document)

        flags, shapes = layers_and_shapes(args.fixture, document)
        assert not flags["A"] & SNAP_FLAG and not flags["A"] & EDITABLE_FLAG, flags
        moved = next(s for s in shapes if s[0] == "A")
        assert abs(moved[1] - (red[1] + ARROW_STEP)) < 1e-6 and moved[2:] == tuple(red[2:5]), \
            f"the red rectangle at {moved}, was {red}"
        on_b = [s for s in shapes if s[0] == "B"]
        assert len(on_b) == 3, f"B holds {on_b}: the paste or the drawn rectangle is missing"
        drawn = next((s for s in on_b if s[2] < -55), None)
        assert drawn and abs(drawn[3] - 40) < 1 and abs(drawn[4] - 20) < 1, \
            f"no 40 × 20 rectangle drawn below: {on_b}"
        print(f"layer panel keys passed: {shapes}")


if __name__ == "__main__":
    main()
