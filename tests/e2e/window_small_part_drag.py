#!/usr/bin/env python3
"""Drags small parts by a corner at 50 %, in a real window on the X server in DISPLAY, with the
user's own steps.

Starts tralm on a drawing of the red 100 × 50 rectangle, a green part 4 × 3 mm at (-30, -30)
and one 32 × 24 mm at (20, -60), and zooms to 50 % over the session bus (fitView), as the user
did. For each part: a click on it selects it; a press on the corner pixel of what shows it
selected (its upper-left corner, where the handle squares of the small part reach beyond it),
dragged 40 pixels right and 20 down, moves it, and it stays selected. Saves with Ctrl+S and
quits, then reads the file back: both parts moved as dragged, neither resized.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_session as ws  # noqa: E402
from window_draw_basic import (SheetMapping, click_at, move_to, open_on_red_rectangle,  # noqa: E402
                               red_edges, waited)

SHEET = 'documents[1]/sections["section1"]'
ZOOM = 0.5
POINTS_PER_MM = 72 / 25.4
GREEN = (0, 204, 0)
# The handles' colour (0.8, 0.2, 0.2).
HANDLE = (204, 51, 51)


def near_colour(pixel, colour, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


def pixels_of(rgb, centre, reach, colours):
    """The pixels within reach of the centre drawn fully in one of the colours (a pixel an
    edge only crosses is a blend of the colour and the paper)."""
    cx, cy = centre
    return [(x, y) for y in range(cy - reach, cy + reach + 1)
            for x in range(cx - reach, cx + reach + 1)
            if any(near_colour(rgb(x, y), colour) for colour in colours)]


def sheet_mapping(rectangle):
    """The sheet's mapping from the red rectangle, once the drawing has settled."""
    coarse = waited("the red rectangle to settle", lambda: ws.settled(lambda b: True))
    _, _, rgb = ws.screenshot()
    return SheetMapping(red_edges(rgb, coarse), rectangle)


def zoom_of(sheet):
    return 1 / sheet.mm_per_pixel / POINTS_PER_MM


def fit_view_at_half(tool, sheet, centre):
    """fitView with a rect about the centre that fills the view at ZOOM: the visible rect
    scaled by the zoom shown over ZOOM."""
    visible = [float(n) for n in re.findall(r"-?\d+(?:\.\d+)?(?:e-?\d+)?",
                                            ws.script(tool, "get",
                                                      f"{SHEET}/scriptingVisibleRect"))]
    assert len(visible) == 4, visible
    grow = zoom_of(sheet) / ZOOM
    width, height = visible[2] * grow, visible[3] * grow
    rect = (centre[0] - width / 2, centre[1] - height / 2, width, height)
    ws.script(tool, "fitView", SHEET, "WithRect=(%s)" % ", ".join(f"{v:.6f}" for v in rect))


def drag_part_by_its_corner(sheet, part):
    """Selects the part with a click on it, presses on the upper-left corner pixel of what
    shows it selected and drags 40 pixels right and 20 down; the pixel pressed."""
    _, x, y, width, height = part[:5]
    centre = sheet.pixel(x + width / 2, y + height / 2)
    _, _, rgb = ws.screenshot()
    green = pixels_of(rgb, centre, 30, [GREEN])
    assert green, f"no green part drawn near {centre}"
    middle = (sum(p[0] for p in green) // len(green), sum(p[1] for p in green) // len(green))
    click_at(*middle)

    def shown_selected():
        _, _, shot = ws.screenshot()
        handles = pixels_of(shot, middle, 30, [HANDLE])
        return pixels_of(shot, middle, 30, [HANDLE, GREEN]) if handles else None

    shown = waited("the part's handles", shown_selected)
    left, top = min(p[0] for p in shown), min(p[1] for p in shown)
    corner = min(shown, key=lambda p: (p[0] - left) ** 2 + (p[1] - top) ** 2)
    ws.xdotool("mousemove", "--sync", *corner)
    ws.xdotool("mousedown", 1)
    for step in range(1, 5):
        move_to(corner[0] + 10 * step, corner[1] + 5 * step)
    ws.xdotool("mouseup", 1)
    moved = (middle[0] + 40, middle[1] + 20)
    reach = max(middle[0] - left, middle[1] - top) + 4

    def selected_there():
        _, _, shot = ws.screenshot()
        return pixels_of(shot, moved, 2, [GREEN]) and pixels_of(shot, moved, reach, [HANDLE])

    waited(f"the part dragged from {middle} to {moved}, still selected", selected_there)
    return corner


def main():
    args = ws.script_arguments()
    tool = args.tralm_script
    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "plan.vexo")
        ws.run([args.fixture, "write-small-parts", document])
        before = ws.read_back(args.fixture, document)
        rectangle = before[0]
        parts = [s for s in before if s[0] == "KRVPart"]
        assert len(parts) == 2, before

        with ws.tralm_running(args, document, work) as app:
            window, _, _, fitted, _ = open_on_red_rectangle(app, rectangle)
            waited("the program's bus name", lambda: ws.bus_name_owned("org.tralm.Tralm"))
            fit_view_at_half(tool, fitted, (0, -20))

            def at_half():
                shown = sheet_mapping(rectangle)
                return shown if abs(zoom_of(shown) / ZOOM - 1) < 0.01 else None

            sheet = waited(f"the sheet at {ZOOM:.0%}", at_half)
            corners = [drag_part_by_its_corner(sheet, part) for part in parts]
            ws.save_and_quit(app, window, document)

        after = [s for s in ws.read_back(args.fixture, document) if s[0] == "KRVPart"]
        for part, moved in zip(parts, after):
            want = (part[1] + 40 * sheet.mm_per_pixel, part[2] - 20 * sheet.mm_per_pixel)
            assert all(abs(got - w) <= sheet.mm_per_pixel for got, w in zip(moved[1:3], want)), \
                f"the part at {moved[1:3]}, dragged from {part[1:3]} to {want}"
            assert moved[3:5] == part[3:5], f"the part was resized: {moved}"
    print(f"small parts dragged by their corners at {zoom_of(sheet):.3f}: pressed at {corners}")


if __name__ == "__main__":
    sys.exit(main())
