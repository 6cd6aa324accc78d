#!/usr/bin/env python3
"""The part list's preview of a part whose outline lies on its bounds, in real windows on the X
server in DISPLAY, with the user's own keys.

Starts tralm on a new drawing in a window of 700 × 600, to which a script gives a square
800 × 800 holding a circle 600 across: the user's table. As the user did: Ctrl+A, Shift+P,
"table" typed and Return make the part item; P opens the part list, moved right of the
document window (a window over another is not painted without a window manager). The list's
row "table", found over the accessibility bus, shows the part's preview, 48 pixels square:
along its middle row the square's sides, on its outermost pixels, are inked as strongly as the
circle 6 pixels inside them. (The sides were stroked on the preview's edge, half outside it,
with half the circle's ink, and the list showed the circle rather than the table.)

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from accessible_tree import TRALM_ACCESSIBLE, Tree, keep_in  # noqa: E402
from window_draw_basic import waited  # noqa: E402
from window_values_preferences import geometry  # noqa: E402
import window_session as ws  # noqa: E402

SHEET = 'documents[1]/sections["section1"]'
ICON = 48  # pixels: the side of a preview in the list
# Where the part list goes: right of the document window.
PARTS_PLACE = (720, 0)


def ink(pixel):
    """How far from white the pixel is, 0 to 255."""
    return 255 - min(pixel)


def row_cell(tree):
    """The place on the screen of the part list's cell "table"; None."""
    window = tree.window("Parts")
    cell = tree.find(window, "cell", "table") if window else None
    return tree.extents(cell) if cell else None


def sides_and_circle(cell):
    """The ink of the square's left and right sides, and of the circle 6 pixels inside each,
    along the middle row of the preview at the cell's left, once it is drawn; None before. Each
    is the sum over the pixels a stroke may spread over (two at the preview's edge, five about
    the circle), as the preview is made larger than it shows. The preview's left side is where
    the ink of both sides, 47 pixels apart, is strongest."""
    x, y, _, height = cell
    middle = y + height // 2
    found = ws.still(lambda shot: [ink(shot[2](i, middle)) for i in range(x, x + 20 + ICON)])
    if not found:
        return None
    row = found[0]
    left = max(range(20), key=lambda i: min(row[i], row[i + ICON - 1]))
    right = left + ICON - 1
    sides = (row[left] + row[left + 1], row[right] + row[right - 1])
    circles = (sum(row[left + 4:left + 9]), sum(row[right - 8:right - 3]))
    return (sides, circles) if min(circles) > 40 else None


def main():
    args = ws.script_arguments(fixture=False)
    tool = args.tralm_script
    with tempfile.TemporaryDirectory() as session:
        keep_in(session)
        with tempfile.TemporaryDirectory() as work:
            os.environ.update(TRALM_ACCESSIBLE)
            with ws.tralm_untitled(args, work) as app:
                waited("the program's bus name", lambda: ws.bus_name_owned("org.tralm.Tralm"))
                window = waited("the drawing's window",
                                lambda: ws.xdotool_search(app.pid, "Untitled"))
                ws.xdotool("windowsize", "--sync", window, 700, 600)
                ws.xdotool("windowfocus", "--sync", window)
                ws.script(tool, "make", "new=rect", f"at=ref({SHEET})",
                          "withProperties={xOrigin = -400; yOrigin = -400; "
                          "widthOfRectangle = 800; heightOfRectangle = 800;}")
                ws.script(tool, "make", "new=circle", f"at=ref({SHEET})",
                          "withProperties={xCenter = 0; yCenter = 0; scriptingRadius = 300;}")
                ws.xdotool("key", "ctrl+a")
                ws.xdotool("key", "shift+p")
                palette = waited("the Make Part palette",
                                 lambda: ws.shown_window(app.pid, "New Part"))
                waited("the name field to take the keys",
                       lambda: ws.xdotool("getwindowfocus") == palette)
                ws.xdotool("type", "table")
                ws.xdotool("key", "Return")
                waited("the palette to close", lambda: ws.shown_window(app.pid, "New Part") is None)

                ws.xdotool("windowfocus", "--sync", window)
                ws.xdotool("key", "p")
                parts = waited("the part list", lambda: ws.shown_window(app.pid, "Parts"))
                ws.xdotool("windowmove", parts, *PARTS_PLACE)
                waited("the part list moved", lambda: geometry(parts)[:2] == PARTS_PLACE)
                ws.xdotool("windowraise", parts)
                tree = Tree()
                cell = waited("the row \"table\"", lambda: row_cell(tree))
                sides, circles = waited("the preview drawn", lambda: sides_and_circle(cell))
                assert all(side >= 0.8 * circle for side, circle in zip(sides, circles)), \
                    f"the square's sides are inked {sides}, the circle beside them {circles}"

                ws.xdotool("windowfocus", "--sync", parts)
                ws.xdotool("key", "Escape")
                waited("the part list to close", lambda: ws.shown_window(app.pid, "Parts") is None)
                ws.script(tool, "quit", "saving=no")
                assert app.wait(timeout=60) == 0, "tralm did not end cleanly"
    print(f"the preview shows the table's square as the circle: sides {sides}, circle {circles}")


if __name__ == "__main__":
    sys.exit(main())
