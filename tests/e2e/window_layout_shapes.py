#!/usr/bin/env python3
"""Moves, resizes and edits the layout sheet's own shapes in a real window on the X server in
DISPLAY, as a user would.

Starts tralm on a document whose layout sheet holds the red rectangle (-60, -40) 120 × 80 and
opens on the layout. Ctrl+A selects it; a drag by its left edge moves it 20 mm right and 10 mm
down; Ctrl+Z takes the move back. A drag of its upper-right handle makes it about 20 mm wider
and 10 mm taller; Ctrl+Z takes that back. "T" draws a text frame above it by click, move, click,
"note" is typed and a click beside ends the typing; "X" picks the select tool, a double click
on the text edits it in place, "Plan" replaces the text and a click beside ends the editing;
Ctrl+Z takes that back. After each step Ctrl+S saves, and plistlib reads the layout sheet's
shapes from the file: their frames and the text's characters.
"""
import os
import plistlib
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_draw_basic import (click_at, is_white, move_to, open_on_red_rectangle,  # noqa: E402
                               waited)
from window_draw_polylines import drag  # noqa: E402
from window_edit_vertexes import double_click  # noqa: E402
from window_session import (file_state, run, settled, tralm_running, xdotool)  # noqa: E402

RECTANGLE = (-60.0, -40.0, 120.0, 80.0)
# Screen pixels from a corner of the selection's bounds to the middle of its handle there.
HANDLE_INSET = 3


def archived_text(data):
    """The characters of a text area's archived text storage (a keyed archive)."""
    archive = plistlib.loads(data)
    objects = archive["$objects"]
    storage = objects[archive["$top"]["text_contets"].data]
    return objects[storage["TS_string"].data]


def layout_shapes(path):
    """The layout sheet's shapes in the saved file as (class, (x, y, width, height), text),
    the text None but for a text area. The file is a list whose third element lists the
    document's managers; the section manager's first section is the layout sheet, whose
    ninth field lists its layers, each a name followed by its shapes."""
    with open(path, "rb") as f:
        root = plistlib.load(f)
    managers = root[2]
    sections = next(m for m in managers if isinstance(m, list) and m[:1] == ["KRVSectionManager"])
    layout = sections[1][0]
    assert layout[:2] == ["KRVLayoutSectionItem", "layout"], layout[:2]
    shapes = []
    for layer in layout[8]:
        for shape in layer[1:]:
            frame = tuple(float(v) for v in shape[10].strip("{}").split(","))
            text = archived_text(shape[14]) if shape[0] == "KRVText" else None
            shapes.append((shape[0], frame, text))
    return shapes


def saved(document):
    """Ctrl+S, and the layout sheet's shapes as the saved file holds them."""
    unsaved = file_state(document)
    xdotool("key", "ctrl+s")
    waited("the document to be saved", lambda: file_state(document) != unsaved)
    return layout_shapes(document)


def assert_frame(got, want, tolerance, what):
    assert all(abs(g - w) <= tolerance for g, w in zip(got, want)), f"{what}: {got}, not {want}"


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "plan.vexo")
        run([args.fixture, "write-layout", document])
        assert layout_shapes(document) == [("KRVRectangle", RECTANGLE, None)]

        with tralm_running(args, document, work) as app:
            window, coarse, rgb, sheet, _ = open_on_red_rectangle(app, ("KRVRectangle", *RECTANGLE))
            pixel = sheet.mm_per_pixel
            x, y, width, height = RECTANGLE
            xdotool("windowraise", window)

            # Moved by its outline: 20 mm right and 10 mm down, then back with one undo. The
            # left edge is pressed a quarter of the way up, away from its handles.
            xdotool("key", "ctrl+a")
            edge = sheet.pixel(x, y + height / 4)
            drag(edge, sheet.pixel(x + 20, y + height / 4 - 10))
            waited("the rectangle to move on screen",
                   lambda: settled(lambda b: b[0] > coarse[0] + 10 and b[1] > coarse[1] + 5))
            [(_, frame, _)] = saved(document)
            assert_frame(frame, (x + 20, y - 10, width, height), pixel, "the moved rectangle")
            assert frame[2:] == (width, height), f"the move changed the size: {frame}"
            xdotool("key", "ctrl+z")
            waited("the undo to show", lambda: settled(lambda b: abs(b[0] - coarse[0]) <= 2))
            assert saved(document) == [("KRVRectangle", RECTANGLE, None)], "the move not undone"

            # Resized by its upper-right handle, a square of six screen points inside the
            # corner: about 20 mm wider and 10 mm taller, the corner where the button went up;
            # then back.
            corner = sheet.pixel(x + width, y + height)
            handle = (corner[0] - HANDLE_INSET, corner[1] + HANDLE_INSET)
            release = (handle[0] + round(20 / pixel), handle[1] - round(10 / pixel))
            drag(handle, release)
            waited("the rectangle to grow on screen",
                   lambda: settled(lambda b: b[2] > coarse[2] + 10 and b[1] < coarse[1] - 5))
            [(_, frame, _)] = saved(document)
            right, top = sheet.mm(*release)
            assert_frame(frame, (x, y, right - x, top - y), pixel, "the resized rectangle")
            xdotool("key", "ctrl+z")
            waited("the undo to show", lambda: settled(lambda b: abs(b[2] - coarse[2]) <= 2))
            assert saved(document) == [("KRVRectangle", RECTANGLE, None)], "the resize not undone"

            # A text made with the text tool above the rectangle; a click beside ends the typing.
            frame_a, frame_b = sheet.pixel(-30, 60), sheet.pixel(30, 80)
            beside = sheet.pixel(100, -80)
            for point in (frame_a, frame_b, beside):
                assert is_white(rgb, *point, reach=6), f"{point} is not on empty paper"
            xdotool("key", "t")
            click_at(*frame_a)
            move_to(*frame_b)
            click_at(*frame_b)
            xdotool("type", "note")
            click_at(*beside)
            # Once the typing has ended "x" picks the select tool rather than being typed.
            xdotool("key", "x")
            shapes = saved(document)
            assert [s[0] for s in shapes] == ["KRVRectangle", "KRVText"], shapes
            made = shapes[1]
            assert made[2] == "note", f"the new text holds {made[2]!r}"

            # A double click on the text edits it in place; a click beside ends the editing.
            double_click(sheet.pixel(0, 70))
            xdotool("type", "Plan")
            click_at(*beside)
            shapes = saved(document)
            assert shapes[1][2] == "Plan", f"the edited text holds {shapes[1][2]!r}"
            assert shapes[1][1] == made[1], f"editing moved the frame: {shapes[1][1]}"
            xdotool("key", "ctrl+z")
            shapes = saved(document)
            assert shapes[1][2] == "note", f"after the undo the text holds {shapes[1][2]!r}"
            assert shapes[0] == ("KRVRectangle", RECTANGLE, None), shapes[0]

            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")
        print(f"layout shapes passed at {pixel:.4f} mm a pixel")


if __name__ == "__main__":
    main()
