#!/usr/bin/env python3
"""After Move by Numbers the handles go with the selection, as a user sees them.

Starts tralm on a document holding a red and a blue rectangle. Selects the red one by a click
on its left edge, chooses Modify ▸ Move by Numbers, types 30 and 0 with no copies and presses
Return (OK); once the red rectangle shows 30 mm to the right, clicks the blue rectangle's left
edge. The screen then shows the blue rectangle's handles and none of the red one's, neither
where it was nor where it went. (The red one's handles stayed on the screen where it went.)
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_draw_basic import (choose_menu_item, click_at, open_on_red_rectangle,  # noqa: E402
                               waited)
from window_session import (file_state, menu_titles, read_back, run, screenshot,  # noqa: E402
                            settled, shown_windows, still, titled_windows,
                            tralm_running, xdotool)

MOVE_MM = 30


def is_handle(pixel):
    """The handles' colour (0.8, 0.2, 0.2): darker than the rectangle's pure red stroke."""
    r, g, b = pixel
    return 185 <= r <= 220 and 30 <= g <= 75 and 30 <= b <= 75


def handle_pixels(box, margin):
    """How many pixels of the handles' colour lie in the screen box (left, top, right,
    bottom) grown by the margin, once the screen holds still (still), in a tuple of its own;
    None before."""
    def look(shot):
        _, _, rgb = shot
        return sum(1 for y in range(box[1] - margin, box[3] + margin)
                   for x in range(box[0] - margin, box[2] + margin) if is_handle(rgb(x, y)))

    found = still(look)
    return (found[0],) if found else None


def handles_shown(box, margin=4):
    counted = handle_pixels(box, margin)
    return bool(counted and counted[0])


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "plan.vexo")
        run([args.fixture, "write-two", document])
        red, blue = read_back(args.fixture, document)

        with tralm_running(args, document, work) as app:
            window, coarse, _, sheet, (wx, wy) = open_on_red_rectangle(app, red)

            def box_of(shape, dx=0.0):
                _, x, y, w, h = shape[:5]
                left, top = sheet.pixel(x + dx, y + h)
                right, bottom = sheet.pixel(x + w + dx, y)
                return left, top, right, bottom

            red_there, red_moved, blue_box = box_of(red), box_of(red, MOVE_MM), box_of(blue)

            xdotool("windowraise", window)
            # The select tool is current: a click on the red rectangle's left edge selects it.
            click_at(coarse[0] + 1, (coarse[1] + coarse[3]) // 2)
            waited("the red rectangle's handles", lambda: handles_shown(red_there))

            # Modify ▸ Move by Numbers: Modify is the fifth title from the right (Modify, View,
            # Panels, Line Colour, Window).
            titles = waited("the menu bar's titles",
                            lambda: [t for t in [menu_titles(screenshot(), 1200)] if len(t) >= 5])
            choose_menu_item(app, (wx, wy), titles[0][-5], "Modify", "moveByNumber")
            palette = waited("the move palette", lambda: next(
                (w for w, name in titled_windows(app.pid) if name == "Move by Numbers"), None))
            xdotool("windowfocus", "--sync", palette)
            for i, value in enumerate((str(MOVE_MM), "0", "0")):
                if i:
                    xdotool("key", "Tab")
                xdotool("key", "ctrl+a")
                xdotool("type", value)
            xdotool("key", "Return")
            waited("the move palette to close", lambda: palette not in shown_windows(app.pid))
            xdotool("windowfocus", "--sync", window)
            waited("the red rectangle 30 mm to the right",
                   lambda: settled(lambda b: abs(b[0] - (coarse[0] + MOVE_MM / sheet.mm_per_pixel))
                                   <= 3))

            # The blue rectangle by its left edge.
            click_at(blue_box[0] + 1, (blue_box[1] + blue_box[3]) // 2)
            waited("the blue rectangle's handles", lambda: handles_shown(blue_box))
            for name, place in (("where it went", red_moved), ("where it was", red_there)):
                (left,) = waited("the screen to settle", lambda: handle_pixels(place, 4))
                assert left == 0, f"{left} pixels of the red rectangle's handles {name}"

            unsaved = file_state(document)
            xdotool("key", "ctrl+s")
            waited("the document to be saved", lambda: file_state(document) != unsaved)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        moved, kept = read_back(args.fixture, document)
        assert abs(moved[1] - red[1] - MOVE_MM) < 1e-6 and moved[2:5] == red[2:5], \
            f"the red rectangle went from {red[1:5]} to {moved[1:5]}"
        assert kept[1:5] == blue[1:5], f"the blue rectangle changed: {kept}"
        print("only the blue rectangle's handles show after Move by Numbers")


if __name__ == "__main__":
    main()
