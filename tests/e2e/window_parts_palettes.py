#!/usr/bin/env python3
"""The part palettes and their questions, and a small part dragged by its corner, in real
windows on the X server in DISPLAY, with the user's own steps; the dialogs (which the bare X
server does not paint) are found and read through the accessibility bus.

Starts tralm on a drawing of the red 100 × 50 rectangle, the part items A and B and a part of
A, 15 mm square, at (-50, -50), the window sized so that the paper shows at 90 %. A click
selects the red rectangle; Shift+P opens Make Part: "Tree" typed, a click on the second mode
(keep the shapes) and one on OK make the part item "Tree". Shift+P again, "Tree" typed and
Return: the name typed replaced the one offered, so the alert "this name is already used"
comes, with the keys, over the palette that asked: above it in the X server's stacking and
transient for it (by which a window manager keeps it above). Return closes the alert and
Escape the palette. P opens the part list; a click on its Import… opens the open panel, where
a second drawing's path and Return open the import list, with the keys, over the part list;
Escape closes it, and Escape the part list. X, a click selects A's part, and a press on its
upper-left corner, dragged 40 pixels right and 20 down, moves it. Saves with Ctrl+S and quits,
then reads the file back: the part items A, B and Tree, and the part moved as dragged.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from accessible_tree import TRALM_ACCESSIBLE, Tree, keep_in  # noqa: E402
from window_draw_basic import SheetMapping, click_at, move_to, red_edges, waited  # noqa: E402
from window_exchange import new_window  # noqa: E402
from window_parts_sections import read_parts  # noqa: E402
from window_refused_values import click_control  # noqa: E402
from x_stacking import stacking_order, transient_for  # noqa: E402
import window_session as ws  # noqa: E402

# The paper fitted to the window shows at this zoom, as the user's did.
ZOOM = 0.9
POINTS_PER_MM = 72 / 25.4
# Where the panels that open with the program are put, right of the document window (nothing
# moves them aside without a window manager).
ASIDE = {"Layers": (980, 0), "Tools": (1170, 270), "Inspector": (980, 650)}


def over(app, dialog, owner, what):
    """The dialog has the keys and lies over the window that opened it."""
    waited(f"{what} to take the keys", lambda: ws.xdotool("getwindowfocus") == dialog)
    order = stacking_order()
    assert order.index(dialog) > order.index(owner), f"{what} lies below the window that opened it"
    waited(f"{what} transient for the window that opened it",
           lambda: transient_for(dialog) == owner)


def red_rectangle_within(width, height):
    """The red rectangle's coarse box within the screen's top left width × height (the
    document window, clear of the panels' red colour buttons) once it has settled, and the
    screen's pixels showing it there; None while it moves."""
    found = ws.still(lambda shot: ws.red_box((width, height, shot[2])))
    return (found[0], found[1][2]) if found and found[0] else None


def sheet_shown(rectangle, size):
    """The sheet's mapping, from the red rectangle (as the fixture reads it back) in the
    document window of that size."""
    coarse, rgb = waited("the red rectangle to settle", lambda: red_rectangle_within(*size))
    return SheetMapping(red_edges(rgb, coarse), rectangle)


def sheet_at_zoom(window, rectangle):
    """Sizes the window, which keeps the paper fitted, until the sheet shows at ZOOM: the
    sheet's mapping and the window's size then."""
    size = (960, 720)
    ws.xdotool("windowsize", "--sync", window, *size)
    for _ in range(4):
        sheet = sheet_shown(rectangle, size)
        zoom = 1 / sheet.mm_per_pixel / POINTS_PER_MM
        if abs(zoom / ZOOM - 1) < 0.01:
            return sheet, size
        size = (round(size[0] * ZOOM / zoom), round(size[1] * ZOOM / zoom))
        ws.xdotool("windowsize", "--sync", window, *size)
    raise SystemExit(f"the sheet shows at {zoom:.3f}, not {ZOOM}")


def make_part_palette(app, window):
    """Shift+P in the document window: the Make Part palette, once its name field has the
    keys."""
    ws.xdotool("windowfocus", "--sync", window)
    ws.xdotool("key", "shift+p")
    palette = waited("the Make Part palette", lambda: ws.shown_window(app.pid, "New Part"))
    waited("the name field to take the keys", lambda: ws.xdotool("getwindowfocus") == palette)
    return palette


def accessible_window(tree, title):
    return waited(f"the window {title!r} on the accessibility bus", lambda: tree.window(title))


def make_part_asks_over_its_palette(app, window, tree):
    make_part_palette(app, window)
    # The name, then clicks on the second mode and on OK.
    ws.xdotool("type", "Tree")
    shown = accessible_window(tree, "New Part")
    click_control(tree, shown, "radio button", "Keep the shapes")
    click_control(tree, shown, "push button", "OK")
    waited("the palette to close", lambda: ws.shown_window(app.pid, "New Part") is None)
    waited("the title to mark the new part item", lambda: ws.is_changed(window))

    palette = make_part_palette(app, window)
    before = ws.shown_windows(app.pid)
    ws.xdotool("type", "Tree")
    ws.xdotool("key", "Return")
    alert = waited("the alert", lambda: new_window(app, before))
    over(app, alert, palette, "the alert")
    texts = tree.alert_texts()
    assert any("this name is already used" in text for text in texts), texts
    ws.xdotool("key", "Return")
    waited("the alert to close", lambda: alert not in ws.shown_windows(app.pid))
    # Without a window manager the keys go nowhere until the window takes them.
    ws.xdotool("windowfocus", "--sync", palette)
    ws.xdotool("key", "Escape")
    waited("the palette to close", lambda: ws.shown_window(app.pid, "New Part") is None)


def import_list_opens_over_the_part_list(app, window, tree, other):
    ws.xdotool("windowfocus", "--sync", window)
    ws.xdotool("key", "p")
    parts = waited("the part list", lambda: ws.shown_window(app.pid, "Parts"))
    click_control(tree, accessible_window(tree, "Parts"), "push button", "Import…")
    chooser = waited("the open panel", lambda: ws.shown_window(app.pid, "Import"))
    waited("the open panel to take the keys", lambda: ws.xdotool("getwindowfocus") == chooser)
    ws.xdotool("type", other)
    ws.xdotool("key", "Return")
    imported = waited("the import list", lambda: ws.shown_window(app.pid, "Import Parts"))
    over(app, imported, parts, "the import list")
    ws.xdotool("key", "Escape")
    waited("the import list to close", lambda: ws.shown_window(app.pid, "Import Parts") is None)
    ws.xdotool("windowfocus", "--sync", parts)
    ws.xdotool("key", "Escape")
    waited("the part list to close", lambda: ws.shown_window(app.pid, "Parts") is None)


def main():
    args = ws.script_arguments()
    with tempfile.TemporaryDirectory() as session:
        keep_in(session)
        with tempfile.TemporaryDirectory() as work:
            document = os.path.join(work, "plan.vexo")
            other = os.path.join(work, "other.vexo")
            ws.run([args.fixture, "write-parts-texts", document])
            ws.run([args.fixture, "write-parts-texts", other])
            before = ws.read_back(args.fixture, document)
            part = next(s for s in before if s[0] == "KRVPart")

            with ws.tralm_running(args, document, work, **TRALM_ACCESSIBLE) as app:
                window = waited("the document window", lambda: ws.xdotool_search(app.pid))
                for title, place in ASIDE.items():
                    panel = waited(f"the {title} panel",
                                   lambda t=title: ws.shown_window(app.pid, t))
                    ws.xdotool("windowmove", "--sync", panel, *place)
                ws.xdotool("windowfocus", "--sync", window)
                sheet, size = sheet_at_zoom(window, before[0])
                tree = Tree()

                click_at(*sheet.pixel(0, 25))
                make_part_asks_over_its_palette(app, window, tree)
                import_list_opens_over_the_part_list(app, window, tree, other)

                # Back to the select tool (X); a click on the part selects it, and a press two
                # pixels inside its upper-left corner, on the corner's square, drags it.
                ws.xdotool("windowfocus", "--sync", window)
                ws.xdotool("key", "x")
                sheet = sheet_shown(before[0], size)
                click_at(*sheet.pixel(part[1] + 7.5, part[2] + 7.5))
                left, top = sheet.pixel(part[1], part[2] + part[4])
                press = (left + 2, top + 2)
                ws.xdotool("mousemove", "--sync", *press)
                ws.xdotool("mousedown", 1)
                for step in range(1, 5):
                    move_to(press[0] + 10 * step, press[1] + 5 * step)
                ws.xdotool("mouseup", 1)
                ws.save_and_quit(app, window, document)

            items = [name for name, _ in read_parts(args.fixture, document)[0]]
            assert sorted(items) == ["A", "B", "Tree"], f"part items: {items}"
            moved = next(s for s in ws.read_back(args.fixture, document) if s[0] == "KRVPart")
            want = (part[1] + 40 * sheet.mm_per_pixel, part[2] - 20 * sheet.mm_per_pixel)
            assert all(abs(got - w) <= sheet.mm_per_pixel for got, w in zip(moved[1:3], want)), \
                f"the part at {moved[1:3]}, dragged to {want}"
            assert moved[3:5] == part[3:5], f"the part was resized: {moved}"
    print(f"part palettes passed: items {items}; the part dragged from {part[1:3]} to "
          f"{moved[1:3]}")


if __name__ == "__main__":
    sys.exit(main())
