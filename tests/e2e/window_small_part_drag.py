#!/usr/bin/env python3
"""Drags small parts by a corner at 50 %, in a real window on the X server in DISPLAY, with the
user's own steps.

Starts tralm on a drawing of the red 100 × 50 rectangle, a green part 4 × 3 mm at (-30, -30)
and one 32 × 24 mm at (20, -60), and zooms to 50 % over the session bus (fitView), as the user
did. For each part: selected over the bus, a press on the upper-left corner pixel of its
handles (which on the small part reach beyond it),
dragged 40 pixels right and 20 down, moves it, and it stays selected. Saves with Ctrl+S and
quits, then reads the file back: both parts moved as dragged, neither resized.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_session as ws  # noqa: E402
from window_draw_basic import move_to, waited  # noqa: E402
from window_parts_palettes import ASIDE, sheet_shown  # noqa: E402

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


def drag_part_by_its_corner(tool, sheet, part, index):
    """Selects the part (over the bus: a click on it just before the press would make the
    press the second click of a double click, which edits it), presses on the upper-left
    corner pixel of its handles and drags 40 pixels right and 20 down; the pixel pressed."""
    before = block(tool, index, "xOrigin")
    _, x, y, width, height = part[:5]
    centre = sheet.pixel(x + width / 2, y + height / 2)
    _, _, rgb = ws.screenshot()
    green = pixels_of(rgb, centre, 30, [GREEN])
    assert green, f"no green part drawn near {centre}"
    middle = (sum(p[0] for p in green) // len(green), sum(p[1] for p in green) // len(green))
    ws.script(tool, "replaceSelectedShapes", f"{SHEET}/blocks[{index}]")

    def handles_shown():
        _, _, shot = ws.screenshot()
        return pixels_of(shot, middle, 30, [HANDLE])

    shown = waited("the part's handles", handles_shown)
    left, top = min(p[0] for p in shown), min(p[1] for p in shown)
    corner = min(shown, key=lambda p: (p[0] - left) ** 2 + (p[1] - top) ** 2)
    ws.xdotool("mousemove", "--sync", *corner)
    ws.xdotool("mousedown", 1)
    for step in range(1, 5):
        move_to(corner[0] + 10 * step, corner[1] + 5 * step)
    ws.xdotool("mouseup", 1)

    def moved_and_selected():
        return (block(tool, index, "xOrigin") != before
                and block(tool, index, "scriptingIsSelected") == "true")

    waited(f"the part dragged from {middle}, still selected", moved_and_selected)
    return corner


def block(tool, index, key):
    """A property of the sheet's part (a block to scripts) by its place among them."""
    return ws.script(tool, "get", f"{SHEET}/blocks[{index}]/{key}")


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
            window = waited("the document window", lambda: ws.xdotool_search(app.pid))
            for title, place in ASIDE.items():
                panel = waited(f"the {title} panel", lambda t=title: ws.shown_window(app.pid, t))
                ws.xdotool("windowmove", "--sync", panel, *place)
            size = (960, 720)
            ws.xdotool("windowsize", "--sync", window, *size)
            ws.xdotool("windowfocus", "--sync", window)
            waited("the program's bus name", lambda: ws.bus_name_owned("org.tralm.Tralm"))
            fit_view_at_half(tool, sheet_shown(rectangle, size), (0, -20))

            def at_half():
                shown = sheet_shown(rectangle, size)
                return shown if abs(zoom_of(shown) / ZOOM - 1) < 0.01 else None

            sheet = waited(f"the sheet at {ZOOM:.0%}", at_half)
            corners = [drag_part_by_its_corner(tool, sheet, part, index)
                       for index, part in enumerate(parts, 1)]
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
