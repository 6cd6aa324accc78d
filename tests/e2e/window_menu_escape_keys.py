#!/usr/bin/env python3
"""Digits typed for a tool's field after a menu was closed with Escape, in a real window on the
X server in DISPLAY, with the user's own steps.

Starts tralm on a drawing of the red rectangle and, right of it, an open black line; a click
selects the line. What the strip under the sheet shows for Offset (Shift+X) and Copy in a Row
(Shift+C) before anything is typed is looked at first. Then, as the user did each time:

    the View menu opened and closed with Escape, Shift+X, 3
    the View menu opened and closed with Escape, Shift+C, 3
    Shift+X, the Modify menu's Convert submenu opened and both closed with Escape, 5

Each digit goes into the field of the tool chosen, as it does without the menu: the strip
keeps the tool's name, its field shows something else and no window opens. (The menu bar kept
the keys after the menu closed, and a digit chose the tool or palette of that short-cut, 5
Rectangle by Numbers, wherever the tool had been chosen before the menu opened.) Between the
rows Escape gives the keys back to the sheet and X chooses the select tool, as a user starting
over does.
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_draw_basic import click_at, open_on_red_rectangle, value_view_look, waited  # noqa: E402
from window_session import (menu_titles, read_back, run, screenshot, shown_windows,  # noqa: E402
                            still, tralm_running, wait_to_end, window_arguments, xdotool)

# Where the fixture's line lies, in the sheet's millimetres: from (70, 0) to (120, 0).
LINE_POINT = (95, 0)


def tool_name(window, wx, wy, shot):
    """The pixels of the window's bottom strip under the sheet left of where a value view
    starts: the current tool's name."""
    geometry = xdotool("getwindowgeometry", window)
    size = [line for line in geometry.splitlines() if "Geometry:" in line][0]
    bottom = wy + int(size.split()[-1].split("x")[1])
    _, _, rgb = shot
    return tuple(tuple(rgb(x, y) for y in range(bottom - 14, bottom - 2))
                 for x in range(wx + 2, wx + 230))


def opened(app, before, what):
    """Waits for a window (a menu) shown since before; answers the windows shown now."""
    return waited(what, lambda: shown_windows(app.pid) - before and shown_windows(app.pid))


def closed(app, shown, what):
    waited(what, lambda: shown_windows(app.pid) == shown)


def view_menu_closed_with_escape(app, wx, wy, titles):
    shown = shown_windows(app.pid)
    view = titles[-4]
    click_at(wx + (view[0] + view[1]) // 2, wy + 9)
    opened(app, shown, "the View menu")
    xdotool("key", "Escape")
    closed(app, shown, "the View menu to close")


def convert_menu_closed_with_escape_twice(app, wx, wy, titles):
    shown = shown_windows(app.pid)
    modify = titles[-5]
    click_at(wx + (modify[0] + modify[1]) // 2, wy + 9)
    menu = opened(app, shown, "the Modify menu")
    # Convert is the menu's last item but one (Convert, Delete).
    xdotool("key", "Up", "Up", "Right")
    opened(app, menu, "the Convert submenu")
    xdotool("key", "Escape")
    closed(app, menu, "the Convert submenu to close")
    xdotool("key", "Escape")
    closed(app, shown, "the Modify menu to close")


def typed_into_the_field(app, window, wx, wy, before, digit):
    """Types the digit; once the program has taken it, the strip keeps the tool's name, its
    field shows something else, and no window (a palette) has opened. (The field's cursor
    blinks once it has the keys: only the name is awaited still.)"""
    name, view = before
    shown = shown_windows(app.pid)
    xdotool("type", digit)
    found = waited(f"{digit} taken", lambda: still(lambda shot: tool_name(window, wx, wy, shot)))
    assert shown_windows(app.pid) == shown, f"{digit} opened a window"
    assert found[0] == name, f"{digit} chose another tool"
    assert value_view_look(window, wx, wy, found[1]) != view, f"{digit} is not in the field"


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "plan.vexo")
        run([args.fixture, "write-inspector", document])
        shapes = read_back(args.fixture, document)
        assert [s[0] for s in shapes] == ["KRVRectangle", "KRVPolygon"], shapes

        with tralm_running(args, document, work) as app:
            window, _, _, sheet, (wx, wy) = open_on_red_rectangle(app, shapes[0])
            # Over the panels, which open on the window's left without a window manager.
            xdotool("windowraise", window)
            titles = waited("the menu bar's titles", lambda: [
                t for t in [menu_titles(screenshot(), 1200)] if len(t) >= 5])[0]
            click_at(*sheet.pixel(*LINE_POINT))

            def tool_strip(with_view=True):
                """The strip, (the tool's name, its value view), once the screen holds still
                and the strip shows a value view (or none, with_view false); None before."""
                found = still(lambda shot: (tool_name(window, wx, wy, shot),
                                            value_view_look(window, wx, wy, shot)))
                if not found or bool(found[0][1]) != with_view:
                    return None
                return found[0]

            def select_tool():
                """The keys back to the sheet and the select tool, as a user starting over."""
                xdotool("key", "Escape")
                xdotool("key", "x")
                waited("the select tool", lambda: tool_strip(with_view=False))

            # What the strip shows for each tool before anything is typed into its field.
            fields = {}
            for tool in ("shift+x", "shift+c"):
                xdotool("key", tool)
                fields[tool] = waited(f"{tool}: the tool's field", tool_strip)
                select_tool()

            rows = (
                ("View menu, Escape, Shift+X, 3", view_menu_closed_with_escape, "shift+x", "3"),
                ("View menu, Escape, Shift+C, 3", view_menu_closed_with_escape, "shift+c", "3"),
                ("Shift+X, Modify ▸ Convert, Escape twice, 5", None, "shift+x", "5"),
            )
            for number, (name, menu, tool, digit) in enumerate(rows):
                if number:
                    select_tool()
                if menu:
                    menu(app, wx, wy, titles)
                    xdotool("key", tool)
                else:
                    xdotool("key", tool)
                    convert_menu_closed_with_escape_twice(app, wx, wy, titles)
                typed_into_the_field(app, window, wx, wy, fields[tool], digit)
                print(f"{name}: the digit went into the field")

            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")


if __name__ == "__main__":
    main()
