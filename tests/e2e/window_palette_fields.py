#!/usr/bin/env python3
"""Number palettes as a user opens and types into them, in a real window on the X server in
DISPLAY, with a fresh settings folder; the shapes are measured over the session bus, and what
the palettes show (dialogs are not painted on the bare X server) is read through the
accessibility bus.

Rectangle by Numbers on first use: "5", 40 typed and nothing else: the Width field reads 40;
Tab, 10, Return and a click place a 40 × 10 rectangle. "5" again: 1e1, Tab, 2E1, Return and a click
make a 10 × 20 rectangle. Move by Numbers on the red rectangle made 30 × 20: Shift+M, a click
into Y, 5 typed over its text, Return: the rectangle moves 5 up; Shift+M again and 7 typed:
the 7 goes into X, the first field, and Return moves it 7 across (and 5 up again, the Y field
keeping its figure). The offset tool: Shift+X, 1e1 typed and a click beside the rectangle grow
it by 10 on every side. Scale: Shift+T, 2e0 typed over the Horizontal factor, Return: the
rectangle is twice as wide. Rectangle by Numbers moved into the bottom right corner of the
screen: abc typed and Return: the note saying what Width takes lies wholly on the screen.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from accessible_tree import TRALM_ACCESSIBLE, Tree, keep_in  # noqa: E402
from window_draw_basic import click_at, red_rectangle_on_the_bus, waited  # noqa: E402
from window_draw_by_numbers import palette_window  # noqa: E402
from window_refused_values import (bounds, click_control, note_saying,  # noqa: E402
                                   red_box_settled, select_red, shape_count, size_is)
import window_session as ws  # noqa: E402

SHEET = 'documents[1]/sections["section1"]'


def open_palette(app, tree, title):
    """The palette the key opened, given the keyboard as a window manager gives it to a new
    window: (its window, its object on the accessibility bus)."""
    window = waited(f"the palette {title!r}", lambda: palette_window(app.pid, title))
    ws.xdotool("windowfocus", "--sync", window)
    return window, waited("the palette on the accessibility bus", lambda: tree.window(title))


def closed(app, title):
    waited(f"the palette {title!r} to close", lambda: not palette_window(app.pid, title))


def field_text(tree, palette, name):
    return tree.text(waited(f"the field {name!r}", lambda: tree.find(palette, "text", name)))


def moved_by(tool, before, dx, dy):
    x, y, _, _ = bounds(tool, 1)
    return abs(x - before[0] - dx) < 1e-6 and abs(y - before[1] - dy) < 1e-6


def rectangles_by_numbers(app, tool, tree, window, box):
    """The first use of Rectangle by Numbers types over its Width; exponents are numbers."""
    title = "Rectangle by Numbers"
    ws.xdotool("key", "5")
    _, palette = open_palette(app, tree, title)
    ws.xdotool("type", "40")
    width = waited("the typing in Width", lambda: (lambda text: text if "40" in text else None)(
        field_text(tree, palette, "Width") or ""))
    assert width == "40", f"Width reads {width!r} after 40 was typed into the new palette"
    # A height of its own keeps the rectangle clear of the red one.
    ws.xdotool("key", "Tab")
    ws.xdotool("type", "10")
    ws.xdotool("key", "Return")
    closed(app, title)
    ws.xdotool("windowfocus", "--sync", window)
    click_at(box[0], box[3] + 60)
    waited("the 40 × 10 rectangle", lambda: shape_count(tool) == 2)
    assert size_is(tool, 2, 40, 10), bounds(tool, 2)

    ws.xdotool("key", "5")
    open_palette(app, tree, title)
    ws.xdotool("type", "1e1")
    ws.xdotool("key", "Tab")
    ws.xdotool("type", "2E1")
    ws.xdotool("key", "Return")
    closed(app, title)
    ws.xdotool("windowfocus", "--sync", window)
    click_at(box[2] + 60, box[3] + 60)
    waited("the 1e1 × 2E1 rectangle", lambda: shape_count(tool) == 3)
    assert size_is(tool, 3, 10, 20), bounds(tool, 3)


def move_by_numbers(app, tool, tree, window):
    """Move by Numbers opens again on X, whichever field was used last."""
    title = "Move by Numbers"
    select_red(red_box_settled())
    before = bounds(tool, 1)
    ws.xdotool("key", "shift+m")
    _, palette = open_palette(app, tree, title)
    click_control(tree, palette, "text", "Y")
    ws.xdotool("key", "ctrl+a")
    ws.xdotool("type", "5")
    ws.xdotool("key", "Return")
    closed(app, title)
    waited("the move 5 up", lambda: moved_by(tool, before, 0, 5))

    ws.xdotool("windowfocus", "--sync", window)
    ws.xdotool("key", "shift+m")
    open_palette(app, tree, title)
    ws.xdotool("type", "7")
    ws.xdotool("key", "Return")
    closed(app, title)
    waited("the move 7 across and 5 up", lambda: moved_by(tool, before, 7, 10))


def offset_and_scale(app, tool, tree, window):
    """1e1 is an offset and 2e0 a factor."""
    ws.script(tool, "set", f"{SHEET}/shapes[1]/widthOfRectangle", "to=30")
    ws.script(tool, "set", f"{SHEET}/shapes[1]/heightOfRectangle", "to=20")
    waited("the red rectangle made 30 × 20", lambda: size_is(tool, 1, 30, 20))
    ws.xdotool("windowfocus", "--sync", window)
    select_red(red_box_settled())
    ws.xdotool("key", "shift+x")
    box = red_box_settled()
    beside = (box[0] - 40, (box[1] + box[3]) // 2)
    ws.xdotool("mousemove", "--sync", *beside)
    ws.xdotool("type", "1e1")
    click_at(*beside)
    waited("the offset by 1e1", lambda: size_is(tool, 1, 50, 40))
    assert not tree.notes(), f"a note shows: {tree.notes()}"

    select_red(red_box_settled())
    title = "Scale"
    ws.xdotool("key", "shift+t")
    open_palette(app, tree, title)
    ws.xdotool("type", "2e0")
    ws.xdotool("key", "Return")
    closed(app, title)
    waited("the scale by 2e0 across", lambda: size_is(tool, 1, 100, 40))


def note_in_the_corner(app, tree, window):
    """The note of a field in a palette in the screen's bottom right corner stays on it."""
    title = "Rectangle by Numbers"
    ws.xdotool("windowfocus", "--sync", window)
    ws.xdotool("key", "5")
    shown, _ = open_palette(app, tree, title)
    screen_width, screen_height = map(int, ws.xdotool("getdisplaygeometry").split())
    size = re.search(r"Geometry:\s*(\d+)x(\d+)", ws.xdotool("getwindowgeometry", shown))
    width, height = int(size.group(1)), int(size.group(2))
    ws.xdotool("windowmove", "--sync", shown, screen_width - width, screen_height - height)
    ws.xdotool("windowfocus", "--sync", shown)
    ws.xdotool("type", "abc")
    ws.xdotool("key", "Return")
    note_saying(tree, "from 0.0001 to 1000000")
    x, y, w, h = waited("the note's place", tree.note_extents)
    assert 0 <= x and x + w <= screen_width and 0 <= y and y + h <= screen_height, \
        f"the note at {x},{y} {w}x{h} passes the edge of the {screen_width}x{screen_height} screen"
    ws.xdotool("key", "Escape")
    closed(app, title)
    print(f"the note at {x},{y} {w}x{h} on the {screen_width}x{screen_height} screen")


def main():
    args = ws.script_arguments()
    tool = args.tralm_script
    with tempfile.TemporaryDirectory() as session, tempfile.TemporaryDirectory() as work:
        keep_in(session)
        with red_rectangle_on_the_bus(args, work, **TRALM_ACCESSIBLE) as (app, _, window, box,
                                                                         _, _):
            tree = Tree()
            rectangles_by_numbers(app, tool, tree, window, box)
            move_by_numbers(app, tool, tree, window)
            offset_and_scale(app, tool, tree, window)
            note_in_the_corner(app, tree, window)
            ws.script(tool, "quit", "saving=no")
            assert app.wait(timeout=60) == 0, "tralm did not end cleanly"
    print("palette fields passed: typed over on opening, every notation taken, notes on screen")


if __name__ == "__main__":
    sys.exit(main())
