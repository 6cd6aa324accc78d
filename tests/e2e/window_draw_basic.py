#!/usr/bin/env python3
"""Draws by mouse in a real window on the X server in DISPLAY, as a user would.

Starts tralm on a document holding one red rectangle, which shows how the sheet's
millimetres lie on the screen. Picks the rectangle tool with its short-cut "4" and draws a
rectangle by click, move, click; picks the line tool by its button on the tool panel, starts
a line, moves, Tabs into the length field, types 50, Tabs on and ends with Return; picks the
circle tool from the Draw menu and draws a circle; undoes and redoes that circle; saves with
Ctrl+S and quits. Then reads the saved file with plistlib and with our reader: a rectangle,
a two-point line 50 mm long and a circle, each at the places clicked, within a pixel.
"""
import contextlib
import math
import os
import plistlib
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import rectangle_document  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_session import (bus_name_owned, file_state, is_changed, menu_titles, read_back,  # noqa: E402
                            red_box, screenshot, settled, shown_windows, still, titled_windows,
                            tralm_running, wait_for, xdotool, xdotool_search)

BUNDLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bundle")


def waited(what, predicate, timeout=60.0):
    """wait_for, with the screen kept in the file TRALM_E2E_SHOT names when it times out."""
    try:
        return wait_for(what, predicate, timeout)
    except SystemExit:
        if os.environ.get("TRALM_E2E_SHOT"):
            subprocess.run(["xwd", "-root", "-silent", "-out", os.environ["TRALM_E2E_SHOT"]])
        raise


def is_red(pixel):
    r, g, b = pixel
    return r > 200 and g < 80 and b < 80


def red_edges(rgb, coarse, across=0.5, down=0.5):
    """The red rectangle's edges on screen as (left, top, right, bottom), measured pixel by
    pixel along the row and the column through its middle (or through the fractions of its
    width and height given, where nothing covers it): the middle of the outermost red pixel on
    each side, where the middle of the thin stroke round its fill lies."""
    cx = coarse[0] + int((coarse[2] - coarse[0]) * across)
    cy = coarse[1] + int((coarse[3] - coarse[1]) * down)

    def outermost(points):
        return next(i for i, p in points if is_red(rgb(*p))) + 0.5

    left = outermost([(x, (x, cy)) for x in range(coarse[0] - 4, cx)])
    right = outermost([(x, (x, cy)) for x in range(coarse[2] + 4, cx, -1)])
    top = outermost([(y, (cx, y)) for y in range(coarse[1] - 4, cy)])
    bottom = outermost([(y, (cx, y)) for y in range(coarse[3] + 4, cy, -1)])
    return left, top, right, bottom


class SheetMapping:
    """Screen pixels to section millimetres, from the red rectangle's place in both: its
    middle, which its stroke leaves where it is, and its size."""

    def __init__(self, edges, rectangle):
        _, x, y, width, height = rectangle[:5]
        left, top, right, bottom = edges
        self.mm_per_pixel = width / (right - left)
        upright = height / (bottom - top)
        assert abs(upright / self.mm_per_pixel - 1) < 0.02, (self.mm_per_pixel, upright)
        self.px, self.py = (left + right) / 2, (top + bottom) / 2
        self.x, self.y = x + width / 2, y + height / 2

    def mm(self, px, py):
        return (self.x + (px - self.px) * self.mm_per_pixel,
                self.y - (py - self.py) * self.mm_per_pixel)

    def pixel(self, x, y):
        """The screen pixel of the point in millimetres."""
        return (round(self.px + (x - self.x) / self.mm_per_pixel),
                round(self.py - (y - self.y) / self.mm_per_pixel))


def is_white(rgb, x, y, reach=12):
    return all(min(rgb(x + dx, y + dy)) > 200 for dx in (-reach, 0, reach) for dy in (-reach, 0, reach))


def tool_panel(pid, document_window):
    """The tool panel: of the program's other windows the tall narrow one. (window, left,
    top, width)."""
    best = None
    for window, _ in titled_windows(pid):
        if window == document_window:
            continue
        geometry = xdotool("getwindowgeometry", window)
        position = [line for line in geometry.splitlines() if "Position:" in line]
        size = [line for line in geometry.splitlines() if "Geometry:" in line]
        if not position or not size:
            continue
        x, y = map(int, position[0].split()[1].split(","))
        width, height = map(int, size[0].split()[-1].split("x"))
        if 64 <= width <= 400 and height > 2 * width and (best is None or height > best[4]):
            best = (window, x, y, width, height)
    return best[:4] if best else None


def tool_button_centre(panel, command):
    """The centre of the tool panel button whose group starts with the command. The buttons
    are 32-pixel squares in rows of two from the panel's top left corner; each sits at the
    left of its column, half the panel's width."""
    with open(os.path.join(BUNDLE, "toolButtonsList.plist"), "rb") as f:
        groups = plistlib.load(f)
    index = next(i for i, group in enumerate(groups) if group and group[0] == command)
    row, column = divmod(index, 2)
    return panel[1] + panel[3] // 2 * column + 16, panel[2] + 32 * row + 16


def menu_steps(menu_title, command):
    """How many Down keys reach the command's item of the added menu of that title from the
    menu just opened: one per item before it and one for itself (separators are passed over)."""
    with open(os.path.join(BUNDLE, "mainMenuAddNewItemList.plist"), "rb") as f:
        menus = plistlib.load(f)
    menu = next(m for m in menus if m.get("menuTitle") == menu_title)
    items = [i for i in menu["menuItemArray"] if i.get("menuItemTitle") != "separatorItem"]
    return 1 + next(n for n, i in enumerate(items) if i.get("menuItemTitle") == command)


def draw_menu_steps(command):
    """How many Down keys reach the command's item of the Draw menu."""
    return menu_steps("Draw", command)


def choose_menu_item(app, origin, span, menu_title, command):
    """Opens the menu of that title by a click on its span (left, right) in the menu bar of
    the window whose top left corner is at origin, and chooses the command's item with Down
    keys and Return. Answers the program's windows shown before the menu opened."""
    before_menu = shown_windows(app.pid)
    click_at(origin[0] + (span[0] + span[1]) // 2, origin[1] + 9)
    waited(f"the {menu_title} menu to open", lambda: shown_windows(app.pid) - before_menu)
    for _ in range(menu_steps(menu_title, command)):
        xdotool("key", "Down")
    xdotool("key", "Return")
    return before_menu


def click_at(x, y):
    xdotool("mousemove", "--sync", x, y)
    xdotool("click", 1)


def move_to(x, y):
    xdotool("mousemove", "--sync", x, y)
    # The loop reads moves as they come; a second one a pixel away and back makes sure the
    # last position the tool sees is this one.
    xdotool("mousemove", "--sync", x + 1, y)
    xdotool("mousemove", "--sync", x, y)


def ink_near(x, y, reach=3):
    _, _, rgb = screenshot()
    return any(max(rgb(x + dx, y + dy)) < 120 for dx in range(-reach, reach + 1)
               for dy in range(-reach, reach + 1))


def value_view_look(window, wx, wy, shot=None):
    """One look at the window's bottom strip, under the sheet's scroll bar, in shot (a
    screenshot; a new one when None): the first thing drawn right of the tool's name (its
    upper-left corner) and the strip's pixels there; None while the strip holds only the
    name."""
    geometry = xdotool("getwindowgeometry", window)
    size = [line for line in geometry.splitlines() if "Geometry:" in line][0]
    bottom = wy + int(size.split()[-1].split("x")[1])
    _, _, rgb = shot or screenshot()
    background = rgb(wx + 230, bottom - 3)
    top = bottom - 3
    while top > wy and rgb(wx + 230, top - 1) == background:
        top -= 1
    columns = [[rgb(x, y) for y in range(top, bottom)] for x in range(wx + 236, wx + 700)]
    for i, column in enumerate(columns):
        drawn = [j for j, pixel in enumerate(column) if pixel != background]
        if drawn:
            return (wx + 236 + i, top + min(drawn)), columns
    return None


def value_view(window, wx, wy):
    """The current tool's value view as drawn: (its upper-left corner, its pixels). It is the
    first thing drawn right of the tool's name in the window's bottom strip; None before it
    shows (the strip holds only the name then). It is read once the screen holds still
    (still), so that a window caught halfway through its repainting does not count."""
    found = still(lambda shot: value_view_look(window, wx, wy, shot))
    return found[0] if found else None


def settled_red_rectangle():
    """The red rectangle's coarse box once it has settled, and the screen's pixels showing it
    there; None while it moves."""
    coarse = settled(lambda b: True)
    if not coarse:
        return None
    shot = screenshot()
    return (coarse, shot[2]) if red_box(shot) == coarse else None


def open_on_red_rectangle(app, rectangle):
    """The program's document window sized to 1200 × 900 and focused, once the red rectangle
    (as the fixture reads it back) shows: the window, the rectangle's coarse box on screen,
    the screen's pixels, the sheet's mapping and the window's place on the screen."""
    window = waited("the document window", lambda: xdotool_search(app.pid))
    xdotool("windowsize", "--sync", window, 1200, 900)
    xdotool("windowfocus", "--sync", window)
    geometry = xdotool("getwindowgeometry", window)
    position = [line for line in geometry.splitlines() if "Position:" in line][0]
    wx, wy = map(int, position.split()[1].split(","))
    # The window opens smaller: its new bottom corner stays black until the program has drawn
    # the window at its new size, and the sheet fitted to it.
    waited("the window drawn at its new size",
           lambda: max(screenshot()[2](wx + 1195, wy + 895)) > 0)
    coarse, rgb = waited("the red rectangle on screen", settled_red_rectangle)
    sheet = SheetMapping(red_edges(rgb, coarse), rectangle)
    return window, coarse, rgb, sheet, (wx, wy)


@contextlib.contextmanager
def red_rectangle_on_the_bus(args, work, mode="write", **env):
    """tralm on a document of the fixture's red rectangle (written by the fixture's mode),
    opened as open_on_red_rectangle opens it, once the program's name is on the session bus:
    (app, the rectangle as the fixture reads it back, the window, the rectangle's coarse box,
    the screen's pixels, the window's place on the screen). The environment's further
    variables go to the program."""
    document, before = rectangle_document(args, work, mode)
    with tralm_running(args, document, work, **env) as app:
        window, coarse, rgb, _, place = open_on_red_rectangle(app, before[0])
        wait_for("the program's bus name", lambda: bus_name_owned("org.tralm.Tralm"))
        yield app, before[0], window, coarse, rgb, place


@contextlib.contextmanager
def red_rectangle_read_aloud(args):
    """red_rectangle_on_the_bus in folders of its own, the program also on the accessibility
    bus (whose socket stays in one of them): what that yields."""
    from accessible_tree import TRALM_ACCESSIBLE, keep_in
    with tempfile.TemporaryDirectory() as session:
        keep_in(session)
        with tempfile.TemporaryDirectory() as work, \
                red_rectangle_on_the_bus(args, work, **TRALM_ACCESSIBLE) as shown:
            yield shown


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document, before = rectangle_document(args, work)

        with tralm_running(args, document, work) as app:
            window, coarse, rgb, sheet, (wx, wy) = open_on_red_rectangle(app, before[0])

            # The rectangle tool by its short-cut; the view takes keys once clicked, on the
            # empty paper below the red rectangle.
            xdotool("windowraise", window)
            click_at(coarse[0] - 20, coarse[3] + 60)
            xdotool("key", "4")
            # The tool's values show in the strip under the sheet, which gives them room: the
            # sheet moves on the screen, and is measured again once it shows there.
            waited("the rectangle tool's values", lambda: value_view(window, wx, wy))
            coarse, rgb = waited("the red rectangle to settle", settled_red_rectangle)
            sheet = SheetMapping(red_edges(rgb, coarse), before[0])

            # Places on the empty paper below the red rectangle, clear of it and of each
            # other, so that nothing snaps.
            base_x, base_y = coarse[0], coarse[3] + 40
            a = (base_x, base_y)
            b = (base_x + 80, base_y + 50)
            c = (base_x + 130, base_y + 20)
            d = (base_x + 230, base_y + 90)
            e = (base_x + 400, base_y + 60)
            f = (base_x + 430, base_y + 100)
            for point in (a, b, c, d, e, f):
                assert is_white(rgb, *point), f"{point} is not on empty paper"

            click_at(*a)
            move_to(*b)
            click_at(*b)
            waited("the title to mark the new rectangle", lambda: is_changed(window))
            waited("the rectangle drawn", lambda: ink_near(b[0], (a[1] + b[1]) // 2))

            # The line tool by its button on the tool panel. Its values take the rectangle
            # tool's place under the sheet once the switch is told: a line begun before that
            # takes Tab into the rectangle tool's fields.
            rectangle_values = waited("the rectangle tool's values to stay",
                                      lambda: value_view(window, wx, wy))
            panel = waited("the tool panel", lambda: tool_panel(app.pid, window))
            # Nothing keeps windows apart without a window manager: the panel lies under the
            # document window's left side until it is raised.
            xdotool("windowraise", panel[0])
            button = tool_button_centre(panel, "createLineByMouse")
            click_at(*button)
            waited("the line tool's values", lambda: value_view(window, wx, wy) not in
                   (None, rectangle_values))
            xdotool("windowfocus", "--sync", window)
            click_at(*c)
            move_to(*d)
            xdotool("key", "Tab")
            xdotool("type", "50")
            xdotool("key", "Tab")
            xdotool("key", "Return")
            waited("the line drawn", lambda: ink_near((c[0] + d[0]) // 2, (c[1] + d[1]) // 2, 6))

            # The circle tool from the Draw menu, by keys in the opened menu.
            xdotool("windowraise", window)
            titles = menu_titles(screenshot(), 1200)
            assert len(titles) >= 6, f"menu bar titles: {titles}"
            draw = titles[-6]
            before_menu = shown_windows(app.pid)
            click_at(wx + (draw[0] + draw[1]) // 2, wy + 9)
            menu = waited("the Draw menu to open", lambda: shown_windows(app.pid) - before_menu)
            for _ in range(draw_menu_steps("createCircleByMouseCenterAndRadius")):
                xdotool("key", "Down")
            xdotool("key", "Return")
            # The open menu holds the pointer: a click made before the program has taken the
            # Return and closed it goes to the menu, not to the sheet.
            waited("the Draw menu to close", lambda: not (shown_windows(app.pid) & menu))
            xdotool("windowfocus", "--sync", window)
            click_at(*e)
            move_to(*f)
            click_at(*f)
            radius = math.dist(e, f)
            on_circle = (e[0], e[1] - int(round(radius)))
            waited("the circle drawn", lambda: ink_near(*on_circle, 4))
            xdotool("key", "ctrl+z")
            waited("the undo to take the circle away", lambda: not ink_near(*on_circle, 4))
            xdotool("key", "ctrl+shift+z")
            waited("the redo to bring the circle back", lambda: ink_near(*on_circle, 4))

            unsaved = file_state(document)
            xdotool("key", "ctrl+s")
            waited("the document to be saved", lambda: file_state(document) != unsaved)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        with open(document, "rb") as f_:
            root = plistlib.load(f_)
        assert isinstance(root, list) and len(root) == 5, "the saved file is no document"
        after = read_back(args.fixture, document)
        shapes = after[1:]
        assert [s[0] for s in shapes] == ["KRVRectangle", "KRVPolygon", "KRVCircle"], after
        # The rectangle's size, within a pixel, against the sheet's scale on screen as the
        # red rectangle shows it; the other shapes' places, within a pixel, against the
        # rectangle's corner, where the first click was, at the scale the rectangle gives.
        rectangle, line, circle = shapes
        pixel = sheet.mm_per_pixel
        (ax, ay), (bx, by) = sheet.mm(*a), sheet.mm(*b)
        for got, want, what in ((rectangle[3], abs(bx - ax), "width"),
                                (rectangle[4], abs(by - ay), "height")):
            assert abs(got - want) <= pixel, f"rectangle {what} {got} mm, clicked {want} mm"
        scale = rectangle[3] / abs(b[0] - a[0])
        corner = (rectangle[1], rectangle[2] + rectangle[4])

        def clicked(point):
            return (corner[0] + (point[0] - a[0]) * scale, corner[1] - (point[1] - a[1]) * scale)

        def close(got, want, what):
            assert math.dist(got, want) <= scale, f"{what} at {got}, clicked at {want}"

        assert len(line) == 9, f"the line has no two points: {line}"
        start, end = line[5:7], line[7:9]
        close(start, clicked(c), "line start")
        assert abs(math.dist(start, end) - 50) < 0.01, f"the line is {math.dist(start, end)} mm"
        centre = (circle[1] + circle[3] / 2, circle[2] + circle[4] / 2)
        close(centre, clicked(e), "circle centre")
        radius = math.dist(clicked(e), clicked(f))
        assert abs(circle[3] / 2 - radius) <= scale, f"circle radius {circle[3] / 2}, clicked {radius}"
        print(f"drawing passed: {len(shapes)} shapes at {scale:.4f} mm a pixel")


if __name__ == "__main__":
    main()
