#!/usr/bin/env python3
"""Ends drawings early in a real window on the X server in DISPLAY, as a user would.

Starts tralm on a document holding one red rectangle. Selects the rectangle and clicks its
top-middle handle without moving: the document stays unchanged (no undo step). Picks the
line tool with "1", clicks, moves and presses Escape: the rubber band stops following the
mouse and nothing is added. Picks the rectangle tool with "4", clicks a corner, moves and
clicks the Edit menu's title: the menu opens, and no rectangle is added. Picks the line
tool again, clicks, moves, Tabs into the length field, types 50 and presses Return: a line
50 mm long is added, and the keys are the sheet's again (Ctrl+Z takes the line back at once,
Ctrl+Shift+Z brings it back). Picks the polyline tool with "3", clicks twice and presses
Ctrl+Z before ending it: the polyline is dropped and the line taken back, and Ctrl+Shift+Z
brings the line back. Saves with Ctrl+S. Opens a new document with Ctrl+N and
prints it through the print dialog to a PDF file: one page of A4 across, as the new sheet is.
Quits; then reads the saved file back: the rectangle as it was and the one line, 50 mm long.
"""
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import rectangle_document  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_draw_basic import (click_at, is_white, move_to, open_on_red_rectangle,  # noqa: E402
                               waited)
from window_session import (file_state, is_changed, is_saved, menu_titles,  # noqa: E402
                            page_sizes, printed_to_pdf, read_back, screenshot,
                            shown_windows, tralm_running, xdotool, xdotool_search)

# A4 across, in points: a new document's sheet.
A4_ACROSS = (841.89, 595.28)


def middle(p, q):
    return (p[0] + q[0]) // 2, (p[1] + q[1]) // 2


def drawn_near(x, y, reach=4):
    """Anything on the white paper near the point: a figure following the mouse is drawn in
    the highlight colour, not in ink."""
    _, _, rgb = screenshot()
    return any(min(rgb(x + dx, y + dy)) < 200 for dx in range(-reach, reach + 1)
               for dy in range(-reach, reach + 1))


def handle_click_changes_nothing(window, coarse):
    """Selects the red rectangle by its left edge and clicks its top-middle handle, a pixel
    inside the edge, without moving."""
    left, top, right, bottom = coarse
    click_at(left + 1, (top + bottom) // 2)
    click_at((left + right) // 2, top + 1)


def escape_drops_the_line(a, b, c):
    """The line tool: a click at a, the band follows to b; Escape, and it follows no more."""
    xdotool("key", "1")
    click_at(*a)
    move_to(*b)
    waited("the line to follow the mouse", lambda: drawn_near(*middle(a, b)))
    xdotool("key", "Escape")
    move_to(*c)
    waited("Escape to take the line away", lambda: not drawn_near(*middle(a, b)))


def menu_click_drops_the_rectangle(app, d, e, wx, wy):
    """The rectangle tool: a corner at d, the rectangle follows to e; a click on the Edit
    menu's title opens the menu instead of fixing the other corner there."""
    xdotool("key", "4")
    click_at(*d)
    move_to(*e)
    right_edge = (e[0], (d[1] + e[1]) // 2)
    waited("the rectangle to follow the mouse", lambda: drawn_near(*right_edge))
    titles = menu_titles(screenshot(), 1200)
    # Tralm, File, Edit, Draw, Modify, View, Panels, LineColor, Window; the tool panel may lie
    # over the bar's left end, so the titles are counted from the right.
    assert len(titles) >= 7, f"menu bar titles: {titles}"
    edit = titles[-7]
    before_menu = shown_windows(app.pid)
    click_at(wx + (edit[0] + edit[1]) // 2, wy + 9)
    opened = waited("the Edit menu to open", lambda: shown_windows(app.pid) - before_menu)
    waited("the rectangle to go", lambda: not drawn_near(*right_edge))
    xdotool("key", "Escape")
    waited("the menu to close", lambda: not (shown_windows(app.pid) & opened))


def typed_length_is_taken(window, f, g):
    """The line tool: a click at f, a move to g, Tab into the length field, 50 and Return.
    The line is added; Ctrl+Z and Ctrl+Shift+Z then reach the sheet without a click."""
    xdotool("windowfocus", "--sync", window)
    xdotool("key", "1")
    click_at(*f)
    move_to(*g)
    xdotool("key", "Tab")
    xdotool("type", "50")
    xdotool("key", "Return")
    waited("the title to mark the new line", lambda: is_changed(window))
    xdotool("key", "ctrl+z")
    waited("Ctrl+Z to take the line back", lambda: is_saved(window))
    xdotool("key", "ctrl+shift+z")
    waited("Ctrl+Shift+Z to bring it back", lambda: is_changed(window))


def undo_while_drawing_drops_the_figure(window, h, i):
    """The polyline tool: clicks at h and i, and Ctrl+Z before the polyline is ended. The
    polyline is dropped and then the line drawn before it taken back; Ctrl+Shift+Z brings the
    line back (the Redo is not lost to the drawing under way)."""
    xdotool("key", "3")
    click_at(*h)
    click_at(*i)
    move_to(i[0] + 30, i[1] + 30)
    waited("the polyline to follow the mouse", lambda: drawn_near(*middle(h, i)))
    xdotool("key", "ctrl+z")
    waited("Ctrl+Z to take the line back", lambda: is_saved(window))
    waited("Ctrl+Z to drop the polyline", lambda: not drawn_near(*middle(h, i)))
    xdotool("key", "ctrl+shift+z")
    waited("Ctrl+Shift+Z to bring the line back", lambda: is_changed(window))


def new_document_prints_its_sheet(app, work):
    """Ctrl+N, then prints the new document to a PDF file: one page, A4 across."""
    xdotool("key", "ctrl+n")
    window = waited("the new document's window", lambda: xdotool_search(app.pid, "Untitled"))
    sizes = page_sizes(printed_to_pdf(app, window, work))
    assert len(sizes) == 1, f"a new document printed {len(sizes)} pages: {sizes}"
    assert all(abs(a - b) <= 1 for a, b in zip(sizes[0], A4_ACROSS)), \
        f"a new document printed on {sizes[0]} points, not A4 across"


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document, before = rectangle_document(args, work)

        with tralm_running(args, document, work, HOME=work) as app:
            window, coarse, rgb, _, (wx, wy) = open_on_red_rectangle(app, before[0])
            # Places on the empty paper below the red rectangle, clear of it and of each
            # other, so that nothing snaps.
            base_x, base_y = coarse[0], coarse[3] + 40
            a, b, c = (base_x, base_y), (base_x + 120, base_y + 60), (base_x + 40, base_y + 100)
            d, e = (base_x + 200, base_y + 10), (base_x + 300, base_y + 90)
            f, g = (base_x + 360, base_y + 20), (base_x + 460, base_y + 20)
            h, i = (base_x + 360, base_y + 60), (base_x + 440, base_y + 110)
            for point in (a, b, c, d, e, f, g, h, i, middle(a, b), middle(d, e)):
                assert is_white(rgb, *point), f"{point} is not on empty paper"
            xdotool("windowraise", window)

            handle_click_changes_nothing(window, coarse)
            escape_drops_the_line(a, b, c)
            menu_click_drops_the_rectangle(app, d, e, wx, wy)
            # Escape, the menu and the click on the handle have all been handled by now.
            assert not is_changed(window), "the document changed"
            assert not drawn_near(*middle(a, c)), "the line followed the mouse after Escape"

            typed_length_is_taken(window, f, g)
            undo_while_drawing_drops_the_figure(window, h, i)
            unsaved = file_state(document)
            xdotool("key", "ctrl+s")
            waited("the document to be saved", lambda: file_state(document) != unsaved)
            new_document_prints_its_sheet(app, work)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        after = read_back(args.fixture, document)
        assert [s[0] for s in after] == ["KRVRectangle", "KRVPolygon"], after
        rectangle, line = after
        for got, want, what in zip(rectangle[1:5], before[0][1:5], ("x", "y", "width", "height")):
            assert abs(got - want) < 1e-9, f"rectangle {what} {got}, was {want}"
        assert len(line) == 9, f"the line has no two points: {line}"
        length = math.dist(line[5:7], line[7:9])
        assert abs(length - 50) < 0.01, f"the line is {length} mm"
        print(f"ending drawings passed: the rectangle kept, one line of {length:.4f} mm")


if __name__ == "__main__":
    main()
