#!/usr/bin/env python3
"""Each snap cell of the toolbar: its picture, its tool tip and the snapping it switches on,
checked against each other in a real window on the X server in DISPLAY.

Starts tralm on the red rectangle (-60, -40) 120 × 80 on a sheet whose grid shows every 10 mm,
its toolbar holding only the snap cells; a script adds two lines crossing at (85, 5). Each
cell is found over the accessibility bus by its tool tip, as the program's tool tip table
words it. Its picture on screen is, of the seven cells' pictures in the bundle, the one of its
tool tip's name. Then, with that cell alone switched on by clicks on the cells, the Line tool
(1) draws a line whose first click lies a pixel off the point of that kind, and the line
starts exactly there:

    Snap to corners              the rectangle's corner (-60, 40)
    Snap to the middles of lines the middle of its top edge (0, 40)
    Snap to crossings            the lines' crossing (85, 5)
    Snap to centres              the rectangle's centre (0, 0)
    Snap to lines                its top edge, at x = -30: y = 40
    Snap to the grid             the grid point (-30, -80)

"Snap to extension lines" goes with "Snap to corners", whose point its lines run through: the
line starts on the corner, and its second click, a pixel off the vertical below the corner,
ends it exactly on that vertical, x = -60.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from accessible_tree import TRALM_ACCESSIBLE, Tree, keep_in  # noqa: E402
from window_draw_basic import (BUNDLE, click_at, move_to, open_on_red_rectangle,  # noqa: E402
                               waited)
from window_pick_grid_snap import remeasured  # noqa: E402
from window_svg_rendering import png  # noqa: E402
import window_session as ws  # noqa: E402

SHEET = 'documents[1]/sections["section1"]'
KEYS = ["snapToCorner", "snapToMiddleOfLine", "snapToCrossPointOfLines", "snapToCenterOfRect",
        "snapToLine", "snapToExtensionalPoint", "snapToGrid"]
ICON = 24  # the cells' pictures are 24 × 24
CHECKED = 1 << 4  # in the first word of an accessible object's state
# The cell, the other cells on with it, where the line's first click goes and where its second
# (None: well away, on empty paper), which end of the line is looked at, the point of the kind
# there in the sheet's millimetres, and which of that end's coordinates must be the point's
# exactly (the other lies within a pixel of where the pointer was). Each click lies a pixel off
# the point it aims at, down and to the right.
ROWS = [
    ("snapToCorner", (), (-60, 40), None, "Start", (True, True)),
    ("snapToMiddleOfLine", (), (0, 40), None, "Start", (True, True)),
    ("snapToCrossPointOfLines", (), (85, 5), None, "Start", (True, True)),
    ("snapToCenterOfRect", (), (0, 0), None, "Start", (True, True)),
    ("snapToLine", (), (-30, 40), None, "Start", (False, True)),
    ("snapToExtensionalPoint", ("snapToCorner",), (-60, 40), (-60, -80), "End", (True, False)),
    ("snapToGrid", (), (-30, -80), None, "Start", (True, True)),
]


def tool_tips():
    """The tool tip of each snap cell, by its key, as the English tool tip table words it."""
    with open(os.path.join(BUNDLE, "en.lproj", "LocalizableToolTip.strings"),
              encoding="utf-8") as f:
        table = dict(re.findall(r'^"([^"]+)" = "([^"]*)";', f.read(), re.M))
    return {key: table[key] for key in KEYS}


def dark(rgb, x, y):
    return sum(rgb(x, y)) < 3 * 128


def bundle_picture(key, work):
    """The cell's picture as the bundle draws it (24 × 24 on white): its dark pixels."""
    out = os.path.join(work, key + ".png")
    subprocess.run(["rsvg-convert", "--width", str(ICON), "--height", str(ICON),
                    "--background-color", "white", "--output", out,
                    os.path.join(BUNDLE, "images", key + ".svg")], check=True)
    _, _, rgb = png(out)
    return {(x, y) for x in range(ICON) for y in range(ICON) if dark(rgb, x, y)}


def shown_picture(extents):
    """The dark pixels of the cell's middle 24 × 24 pixels on screen."""
    x, y, width, height = extents
    left, top = x + (width - ICON) // 2, y + (height - ICON) // 2
    _, _, rgb = ws.screenshot()
    return {(i, j) for i in range(ICON) for j in range(ICON) if dark(rgb, left + i, top + j)}


def likeness(shown, drawn):
    """How alike two sets of dark pixels are at their best shift of up to two pixels: the
    share they have in common."""
    best = 0
    for dx in range(-2, 3):
        for dy in range(-2, 3):
            moved = {(x + dx, y + dy) for x, y in drawn}
            best = max(best, len(shown & moved) / max(1, len(shown | moved)))
    return best


class Cells:
    """The snap cells over the accessibility bus, by key."""

    def __init__(self, tree, tips):
        self.tree = tree
        self.tips = tips
        self.paths = waited("the snap cells on the accessibility bus", self.find)

    def find(self):
        """The cells by key, looked for in the document window level by level (the toolbar
        lies near its top); None until all are found."""
        wanted = {tip: key for key, tip in self.tips.items()}
        found = {}
        frontier = [w for w in self.tree._windows() if self.tree.role(w) == "frame"]
        while frontier and len(found) < len(wanted):
            for child in self.tree._children(frontier.pop(0)):
                name = self.tree.name(child)
                if name in wanted:
                    found[wanted[name]] = child
                else:
                    frontier.append(child)
        return found if len(found) == len(wanted) else None

    def description(self, key):
        reply = self.tree._call(self.paths[key], "Get", "org.a11y.atspi.Accessible",
                                "Description", interface="org.freedesktop.DBus.Properties")
        found = re.search(r"<'(.*)'>", reply)
        return found.group(1) if found else ""

    def checked(self, key):
        reply = self.tree._call(self.paths[key], "GetState").replace("uint32", "")
        words = [int(n) for n in re.findall(r"\d+", reply)]
        return bool(words) and bool(words[0] & CHECKED)

    def switch_on_only(self, keys):
        """Clicks the cells whose state is not as wanted: those of keys on, the others off."""
        for key in KEYS:
            wanted = key in keys
            if self.checked(key) != wanted:
                click_at(*self.tree.centre(self.paths[key]))
                waited(f"\"{self.tips[key]}\" switched", lambda k=key: self.checked(k) == wanted)


def line_end(tool, count, end):
    """The start or end (as end says) of the sheet's line of that number once there is one."""
    waited("the line drawn", lambda: int(ws.script(tool, "count", f"{SHEET}/lines")) >= count)
    return tuple(float(ws.script(tool, "get", f"{SHEET}/lines[{count}]/{axis}{end}"))
                 for axis in ("x", "y"))


def main():
    args = ws.script_arguments()
    tool = args.tralm_script
    tips = tool_tips()
    with tempfile.TemporaryDirectory() as session:
        keep_in(session)
        with tempfile.TemporaryDirectory() as work:
            document, before = ws.rectangle_document(args, work, "write-grid")
            ws.run([args.fixture, "toolbar", "SelectSnaps"],
                   env=dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config")))
            with ws.tralm_running(args, document, work, **TRALM_ACCESSIBLE) as app:
                window, _, _, _, _ = open_on_red_rectangle(app, before[0])
                # Over the panels, which open on the window's left without a window manager.
                ws.xdotool("windowraise", window)
                waited("the program's bus name", lambda: ws.bus_name_owned("org.tralm.Tralm"))
                for start, end in (((70, 5), (120, 5)), ((85, -30), (85, 30))):
                    ws.script(tool, "make", "new=line", f"at=ref({SHEET})",
                              f"withProperties={{xStart = {start[0]}; yStart = {start[1]}; "
                              f"xEnd = {end[0]}; yEnd = {end[1]};}}")
                lines = int(ws.script(tool, "count", f"{SHEET}/lines"))
                cells = Cells(Tree(), tips)

                drawn = {key: bundle_picture(key, work) for key in KEYS}
                for key in KEYS:
                    assert cells.description(key) == tips[key], \
                        f"the cell of {key} tells \"{cells.description(key)}\""
                    extents = waited(f"the cell \"{tips[key]}\" on screen",
                                     lambda k=key: cells.tree.extents(cells.paths[k]))
                    # Painted: mostly the button's light face, the picture's lines dark on it.
                    shown = waited(f"the cell \"{tips[key]}\" painted",
                                   lambda: (lambda s: s if len(s) < ICON * ICON // 3 else None)(
                                       shown_picture(extents)))
                    alike = {other: likeness(shown, picture) for other, picture in drawn.items()}
                    best = max(alike, key=alike.get)
                    assert best == key, \
                        f"the cell \"{tips[key]}\" shows the picture of {best}: {alike}"

                ws.xdotool("key", "1")
                # The tool's value view may refit the paper: the sheet is measured again.
                sheet = remeasured(before[0])
                for key, others, first, second, end, exact in ROWS:
                    cells.switch_on_only((key, *others))
                    x, y = sheet.pixel(*first)
                    click_at(x + 1, y + 1)
                    if second:
                        x, y = sheet.pixel(*second)
                        move_to(x + 1, y + 1)
                        click_at(x + 1, y + 1)
                    else:
                        click_at(x + 80, y + 60)
                    lines += 1
                    found = line_end(tool, lines, end)
                    point, pointer = second or first, sheet.mm(x + 1, y + 1)
                    for axis in range(2):
                        if exact[axis]:
                            assert abs(found[axis] - point[axis]) < 1e-6, \
                                f"\"{tips[key]}\": the line's {end.lower()} is {found}, not {point}"
                        else:
                            assert abs(found[axis] - pointer[axis]) <= sheet.mm_per_pixel, \
                                f"\"{tips[key]}\": the line's {end.lower()} is {found}, the " \
                                f"pointer was at {pointer}"
                    print(f"\"{tips[key]}\" shows its picture; the line's {end.lower()} snapped "
                          f"to {found}")

                ws.script(tool, "quit", "saving=no")
                assert app.wait(timeout=60) == 0, "tralm did not end cleanly"
    print("snap cells passed")


if __name__ == "__main__":
    sys.exit(main())
