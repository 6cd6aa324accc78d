#!/usr/bin/env python3
"""Values typed where they cannot be taken, and Return in a sheet's number field, in a real
window on the X server in DISPLAY, with the user's own steps; the shapes are measured over the
session bus, and what the windows show (dialogs are not painted on the bare X server) is read
through the accessibility bus.

The offset tool on the red rectangle made 30 × 20 over the bus: a click on it selects it,
Shift+X, -20 typed, Tab and a click beside it: the offset would turn it inside out, so an alert
says it failed and the rectangle stays 30 × 20. Then 1e308 typed and a click beside it: the
field refuses it with a note giving its range, and the rectangle stays; 5 in its place and a
click grow it by 5. Copy in a Row: Shift+C,
1000 typed, Tab: the Copies field refuses it with a note giving its range; two clicks copy
nothing.

Rectangle by Numbers: 5, 12 and 20 (Tab between them), Return, a click places it. Then 5 again;
for each of abc, nan, 1e308 and -1e9: typed into Width, a click into Height, where 21 is typed,
and a click on OK: the Width field says what it takes and OK does nothing; 13 into Width and
Return make a 13 × 21 rectangle. Scale: the red rectangle selected, Shift+T, 0 typed into
Horizontal, a click into Vertical, OK: the note says what the field takes, nothing changes,
and Cancel closes the palette; Shift+T, 0 into Vertical, OK, then Escape closes it. Section ▸
Edit Section…, Tab to Scale X, 50 and Return: the sheet closes and the saved section is at
1/50.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from accessible_tree import TRALM_ACCESSIBLE, Tree, keep_in  # noqa: E402
from window_draw_basic import click_at, red_rectangle_on_the_bus, waited  # noqa: E402
from window_draw_by_numbers import answer_palette, palette_window  # noqa: E402
import window_session as ws  # noqa: E402

SHEET = 'documents[1]/sections["section1"]'


def bounds(tool, index):
    return ws.reply_numbers(ws.script(tool, "get", f"{SHEET}/shapes[{index}]/scriptingBounds"))


def shape_count(tool):
    return int(ws.script(tool, "count", f"{SHEET}/shapes"))


def size_is(tool, index, width, height):
    _, _, w, h = bounds(tool, index)
    return abs(w - width) < 1e-6 and abs(h - height) < 1e-6


def red_box_settled():
    """The red rectangle's box once the drawing stopped moving (a tool's value view may refit
    the paper)."""
    return waited("the drawing settled", lambda: ws.settled(lambda b: True))


def select_red(box):
    """The select tool, and a click on the red rectangle's left edge."""
    ws.xdotool("key", "x")
    box = red_box_settled()
    click_at(box[0], (box[1] + box[3]) // 2)
    return box


def note_saying(tree, words):
    """Waits for a field's note holding the words; its text."""
    return waited(f"a note saying {words!r}",
                  lambda: next((n for n in tree.notes() if words in n), None))


def no_alert(tree):
    assert not tree.alert_texts(), f"an alert shows: {tree.alert_texts()}"


def offset_and_copies(args, tool, work):
    with red_rectangle_on_the_bus(args, work, **TRALM_ACCESSIBLE) as (app, _, window, _, _, _):
        tree = Tree()
        ws.script(tool, "set", f"{SHEET}/shapes[1]/widthOfRectangle", "to=30")
        ws.script(tool, "set", f"{SHEET}/shapes[1]/heightOfRectangle", "to=20")
        waited("the red rectangle made 30 × 20", lambda: size_is(tool, 1, 30, 20))
        select_red(red_box_settled())

        # The offset inward past the size.
        ws.xdotool("key", "shift+x")
        box = red_box_settled()
        beside = (box[0] - 40, (box[1] + box[3]) // 2)
        ws.xdotool("mousemove", "--sync", *beside)
        ws.xdotool("type", "--", "-20")
        ws.xdotool("key", "Tab")
        before = ws.shown_windows(app.pid)
        click_at(*beside)
        alert = waited("the alert that the offset failed", tree.alert_texts)
        assert any("The offset could not be made." in text for text in alert), alert
        for shown in ws.shown_windows(app.pid) - before:
            ws.xdotool("windowfocus", "--sync", shown)
        ws.xdotool("key", "Return")
        waited("the alert to close", lambda: not tree.alert_texts())
        assert size_is(tool, 1, 30, 20), f"offset by -20: {bounds(tool, 1)}"

        # A distance no double holds.
        ws.xdotool("windowfocus", "--sync", window)
        ws.xdotool("mousemove", "--sync", *beside)
        ws.xdotool("type", "1e308")
        click_at(*beside)
        note = note_saying(tree, "from -1000000 to 1000000")
        no_alert(tree)
        assert size_is(tool, 1, 30, 20), f"offset by 1e308: {bounds(tool, 1)}"
        print(f"offset: {note}")
        # Put right, the distance is the one typed.
        ws.xdotool("key", "ctrl+a")
        ws.xdotool("type", "5")
        click_at(*beside)
        waited("the offset by 5", lambda: size_is(tool, 1, 40, 30))

        # Copies beyond the most the field takes.
        ws.xdotool("key", "shift+c")
        box = red_box_settled()
        ws.xdotool("mousemove", "--sync", box[0] - 40, box[3] + 40)
        ws.xdotool("type", "1000")
        ws.xdotool("key", "Tab")
        note = note_saying(tree, "from 1 to 999")
        click_at(box[0] - 40, box[3] + 40)
        click_at(box[0] - 40, box[3] + 140)
        assert shape_count(tool) == 1, f"{shape_count(tool)} shapes after 1000 copies"
        print(f"copy in a row: {note}")
        ws.script(tool, "quit", "saving=no")
        assert app.wait(timeout=60) == 0, "tralm did not end cleanly"


def click_control(tree, palette, role, name):
    path = waited(f"the {role} {name!r}", lambda: tree.find(palette, role, name))
    click_at(*waited(f"the place of {name!r}", lambda: tree.centre(path)))


def palettes_and_sheet(args, tool, work):
    with red_rectangle_on_the_bus(args, work, **TRALM_ACCESSIBLE) as (app, _, window, box, _, _):
        tree = Tree()
        # Rectangle by Numbers: 12 × 20 first, placed on the paper below the red rectangle.
        ws.xdotool("key", "5")
        answer_palette(app, "Rectangle by Numbers", 12, 20)
        ws.xdotool("windowfocus", "--sync", window)
        click_at(box[0], box[3] + 60)
        waited("the 12 × 20 rectangle", lambda: shape_count(tool) == 2)
        assert size_is(tool, 2, 12, 20), bounds(tool, 2)

        ws.xdotool("key", "5")
        title = "Rectangle by Numbers"
        waited(f"the palette {title!r}", lambda: palette_window(app.pid, title))
        palette = waited("the palette on the accessibility bus", lambda: tree.window(title))
        for typed in ("abc", "nan", "1e308", "-1e9"):
            click_control(tree, palette, "text", "Width")
            ws.xdotool("key", "ctrl+a")
            ws.xdotool("type", "--", typed)
            click_control(tree, palette, "text", "Height")
            note = note_saying(tree, "from 0.0001 to 1000000")
            ws.xdotool("key", "ctrl+a")
            ws.xdotool("type", "21")
            click_control(tree, palette, "push button", "OK")
            assert palette_window(app.pid, title), f"OK closed the palette with {typed}"
        print(f"rectangle by numbers: {note}")
        click_control(tree, palette, "text", "Width")
        ws.xdotool("key", "ctrl+a")
        ws.xdotool("type", "13")
        ws.xdotool("key", "Return")
        waited("the palette to close", lambda: not palette_window(app.pid, title))
        ws.xdotool("windowfocus", "--sync", window)
        click_at(box[2], box[3] + 60)
        waited("the 13 × 21 rectangle", lambda: shape_count(tool) == 3)
        assert size_is(tool, 3, 13, 21), bounds(tool, 3)

        # Scale: a factor of 0 in either field.
        red = bounds(tool, 1)
        title = "Scale"
        for field, leave in (("Horizontal", "Cancel"), ("Vertical", "Escape")):
            box = select_red(red_box_settled())
            ws.xdotool("key", "shift+t")
            waited(f"the palette {title!r}", lambda: palette_window(app.pid, title))
            palette = waited("the palette on the accessibility bus", lambda: tree.window(title))
            click_control(tree, palette, "text", field)
            ws.xdotool("key", "ctrl+a")
            ws.xdotool("type", "0")
            if field == "Horizontal":
                click_control(tree, palette, "text", "Vertical")
            click_control(tree, palette, "push button", "OK")
            note = note_saying(tree, "other than 0")
            assert palette_window(app.pid, title), "OK closed the palette with a factor of 0"
            if leave == "Cancel":
                click_control(tree, palette, "push button", "Cancel")
            else:
                ws.xdotool("key", "Escape")
            waited(f"{leave} to close the palette", lambda: not palette_window(app.pid, title))
            assert bounds(tool, 1) == red, f"scaled by 0 in {field}: {bounds(tool, 1)}"
            ws.xdotool("windowfocus", "--sync", window)
        print(f"scale: {note}")

        # Return in the section sheet's Scale X field.
        ws.xdotool("windowraise", window)
        box = red_box_settled()
        x, y = ws.section_menu_button(window, box[1])
        before = ws.shown_windows(app.pid)
        ws.xdotool("mousemove", "--sync", x, y)
        ws.xdotool("click", 1)
        waited("the section menu to open", lambda: ws.shown_windows(app.pid) - before)
        ws.xdotool("key", "Down", "Down", "Down", "Return")
        sheet = waited("the section sheet", lambda: ws.shown_window(app.pid, "Section"))
        ws.xdotool("windowfocus", "--sync", sheet)
        # From the name: the origin, the position, the angle, then Scale X.
        ws.xdotool("key", *["Tab"] * 6, "ctrl+a")
        ws.xdotool("type", "50")
        ws.xdotool("key", "Return")
        waited("Return to close the sheet", lambda: ws.shown_window(app.pid, "Section") is None)
        ws.xdotool("windowfocus", "--sync", window)
        document = os.path.join(work, "plan.vexo")
        unsaved = ws.file_state(document)
        ws.xdotool("key", "ctrl+s")
        waited("the document to be saved", lambda: ws.file_state(document) != unsaved)
        ws.script(tool, "quit", "saving=no")
        assert app.wait(timeout=60) == 0, "tralm did not end cleanly"
    scale = [line for line in ws.run([args.fixture, "read-closed", document]).stdout.split("\n")
             if line.startswith("scale ")]
    assert scale == ["scale 50"], f"the saved section: {scale}"


def main():
    args = ws.script_arguments()
    tool = args.tralm_script
    with tempfile.TemporaryDirectory() as session:
        keep_in(session)
        with tempfile.TemporaryDirectory() as work:
            offset_and_copies(args, tool, work)
        with tempfile.TemporaryDirectory() as work:
            palettes_and_sheet(args, tool, work)
    print("refused values passed: each refused where typed, with its range; Return ends the sheet")


if __name__ == "__main__":
    sys.exit(main())
