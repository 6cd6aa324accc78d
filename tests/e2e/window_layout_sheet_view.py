#!/usr/bin/env python3
"""Moving a placed sheet on the layout, as a user does, in a real window on the X server in
DISPLAY: the sheet's own tab keeps its view.

Starts tralm on a document of two sheets, the first holding the red rectangle, opened on the
layout, where both sheets lie. A click on the red rectangle's edge selects its sheet and a
double click shows the sheet's own tab; the red rectangle's place there is noted. A click on the
layout's tab goes back; a drag from the red rectangle's edge moves the sheet 120 pixels right
and 60 down on the layout. A click on the sheet's tab shows it again: its red rectangle is
where it was, not moved off by the drag. Ctrl+Z there takes the move back: on the layout the
rectangle is back in its place, and the sheet's own view still shows it where it was.
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_draw_basic import click_at, red_edges, waited  # noqa: E402
from window_draw_polylines import drag  # noqa: E402
from window_edit_vertexes import double_click  # noqa: E402
from window_exchange import on_screen  # noqa: E402
from window_session import (file_state, run, screenshot,  # noqa: E402
                            selected_section_tab, settled, tralm_running, xdotool)

DRAG = (120, 60)


def near(box, other, reach=2):
    return all(abs(a - b) <= reach for a, b in zip(box, other))


def centre(box):
    return (box[0] + box[2]) // 2, (box[1] + box[3]) // 2


def shown_tab(window, sheet_top):
    """The selected section tab on screen; None while none is drawn selected yet."""
    try:
        return selected_section_tab(window, sheet_top)
    except AssertionError:
        return None


def show_tab(window, tab, sheet_top):
    """Clicks the tab (its box on screen) and waits until it is the selected one."""
    click_at(*centre(tab))
    waited("the tab to be shown",
           lambda: (lambda shown: shown and near(shown, tab, 3))(shown_tab(window, sheet_top)))


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "plan.vexo")
        run([args.fixture, "write-sections", document])

        with tralm_running(args, document, work) as app:
            window, on_layout = on_screen(app, "plan.vexo")
            xdotool("windowraise", window)
            sheet_top = on_layout[1]
            layout_tab = waited("the layout's tab", lambda: shown_tab(window, sheet_top))

            # The sheet selected by a click on its rectangle's left edge (shapes are picked by
            # their outlines); a double click shows its tab.
            _, _, rgb = screenshot()
            edge = red_edges(rgb, on_layout)
            on_edge = (round(edge[0]), centre(on_layout)[1])
            click_at(*on_edge)
            double_click(on_edge)
            own_tab = waited("the sheet's own tab", lambda: (
                lambda tab: tab if tab and not near(tab, layout_tab, 3) else None)(
                    shown_tab(window, sheet_top)))
            own = waited("the red rectangle on the sheet's own tab",
                         lambda: settled(lambda b: True))

            # Back on the layout, the sheet dragged by its rectangle.
            show_tab(window, layout_tab, sheet_top)
            waited("the layout to show the sheet where it was",
                   lambda: settled(lambda b: near(b, on_layout)))
            drag(on_edge, (on_edge[0] + DRAG[0], on_edge[1] + DRAG[1]))
            moved = (on_layout[0] + DRAG[0], on_layout[1] + DRAG[1],
                     on_layout[2] + DRAG[0], on_layout[3] + DRAG[1])
            waited("the sheet to move on the layout", lambda: settled(lambda b: near(b, moved, 3)))

            # The sheet's own tab: its drawing where it was.
            show_tab(window, own_tab, sheet_top)
            shown = waited("the sheet's own tab drawn", lambda: settled(lambda b: True))
            assert near(shown, own), f"the sheet's view moved: red at {shown}, was at {own}"

            # The move undone from the sheet's own tab: the layout has it back in its place,
            # and the sheet's view still shows its drawing where it was.
            xdotool("key", "ctrl+z")
            show_tab(window, layout_tab, sheet_top)
            waited("the layout to show the move undone",
                   lambda: settled(lambda b: near(b, on_layout, 3)))
            show_tab(window, own_tab, sheet_top)
            again = waited("the sheet's own tab drawn", lambda: settled(lambda b: True))
            assert near(again, own), f"after undo the sheet's view moved: red at {again}"

            # The document shows as changed: saved, it quits without asking.
            unsaved = file_state(document)
            xdotool("key", "ctrl+s")
            waited("the document to be saved", lambda: file_state(document) != unsaved)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")
        print(f"layout sheet view passed: red at {own} on the sheet's tab throughout")


if __name__ == "__main__":
    main()
