#!/usr/bin/env python3
"""Converts a circle to a polygon, splits a rectangle and turns a text area into letters in a
real window on the X server in DISPLAY, as a user would.

Starts tralm on a document holding a red rectangle, a circle, a line and a text area of two
lines. Clicks the circle, chooses Modify ▸ Convert ▸ the polygon item and accepts the flatness
dialog with Return; clicks the rectangle, presses Shift+D and types 2 columns and 2 rows into
the split palette; undoes and redoes the split; saves with Ctrl+S. Clicks the text area and
chooses Modify ▸ Convert ▸ Text to Letters: the screen shows the text where it was. Saves with
Ctrl+S and quits. Then reads the saved file back: a closed polygon in place of the circle, its
points on the circle and no farther from it than the flatness between them; four rectangles
tiling the old one; the line unchanged; a group of the text area's frame and its two lines.
"""
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_draw_basic import click_at, open_on_red_rectangle, waited  # noqa: E402
from window_draw_by_numbers import answer_palette  # noqa: E402
from window_modify_explode import choose_convert_item, groups  # noqa: E402
from window_session import (file_state, is_changed, is_saved, menu_titles,  # noqa: E402
                            read_back, run, screenshot, shown_windows, still, tralm_running,
                            xdotool)

CENTRE, RADIUS = (110.0, 0.0), 30.0
FLATNESS = 0.1
TEXT_AREA = (-60.0, -75.0, 60.0, 25.0)  # x, y, width, height


def text_ink(box):
    """The box (left, top, right, bottom) of the dark pixels inside the screen box once the
    screen holds still (still), in a tuple of its own (None for no ink); None before."""
    def look(shot):
        _, _, rgb = shot
        found = None
        for y in range(box[1], box[3]):
            for x in range(box[0], box[2]):
                if max(rgb(x, y)) < 120:
                    found = (x, y, x, y) if found is None else (
                        min(found[0], x), min(found[1], y), max(found[2], x), max(found[3], y))
        return found

    found = still(look)
    return (found[0],) if found else None


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "plan.vexo")
        run([args.fixture, "write-convert", document])
        before = read_back(args.fixture, document)
        assert [s[0] for s in before] == ["KRVRectangle", "KRVCircle", "KRVPolygon",
                                          "KRVText"], before

        with tralm_running(args, document, work) as app:
            window, coarse, _, sheet, (wx, wy) = open_on_red_rectangle(app, before[0])

            def px(x, y):
                return (round(sheet.px + (x - sheet.x) / sheet.mm_per_pixel),
                        round(sheet.py - (y - sheet.y) / sheet.mm_per_pixel))

            xdotool("windowraise", window)
            # The select tool is current: a click on the circle's top selects it.
            click_at(*px(CENTRE[0], CENTRE[1] + RADIUS))
            # Modify ▸ Convert: the second item from the menu's end (Convert, Delete).
            titles = menu_titles(screenshot(), 1200)
            assert len(titles) >= 5, f"menu bar titles: {titles}"
            modify = titles[-5]
            choose_convert_item(app, modify, (wx, wy), "convertShapeToPolygon")
            answer_palette(app, "Flatness", FLATNESS)
            xdotool("windowfocus", "--sync", window)

            # The red rectangle by its left edge, then split into 2 × 2.
            click_at(coarse[0] + 1, (coarse[1] + coarse[3]) // 2)
            xdotool("key", "shift+d")
            answer_palette(app, "Split", 2, 2)
            xdotool("windowfocus", "--sync", window)
            xdotool("key", "ctrl+z")
            xdotool("key", "ctrl+shift+z")
            # Saved, so that the title tells when the next command has changed the drawing.
            unsaved = file_state(document)
            xdotool("key", "ctrl+s")
            waited("the document to be saved", lambda: file_state(document) != unsaved)
            waited("the title to show it saved", lambda: is_saved(window))

            # The text area, then Modify ▸ Convert ▸ Text to Letters. Its text, looked at inside
            # the frame clear of the selection's handles, shows where it was.
            x, y, w, h = TEXT_AREA
            left, top = px(x, y + h)
            right, bottom = px(x + w, y)
            inside = (left + 6, top + 6, right - 6, bottom - 6)
            click_at((left + right) // 2, (top + bottom) // 2)
            (text,) = waited("the text area's text on screen", lambda: text_ink(inside))
            assert text, "the text area shows no text"
            before_menu = choose_convert_item(app, modify, (wx, wy), "convertTextToLetters")
            waited("the menus to close", lambda: not (shown_windows(app.pid) - before_menu))
            xdotool("windowfocus", "--sync", window)
            waited("the title to mark the change", lambda: is_changed(window))
            (letters,) = waited("the letters on screen", lambda: text_ink(inside))
            assert letters and all(abs(a - b) <= 2 for a, b in zip(letters, text)), \
                f"the letters' ink {letters} is not where the text's was {text}"

            unsaved = file_state(document)
            xdotool("key", "ctrl+s")
            waited("the document to be saved", lambda: file_state(document) != unsaved)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        after = read_back(args.fixture, document)
        closed = [line.split() for line in
                  run([args.fixture, "read-closed", document]).stdout.split("\n") if line.strip()]
        scale = float(closed[0][1])
        kinds = sorted(s[0] for s in after)
        assert kinds == ["KRVGroup"] + ["KRVPolygon"] * 2 + ["KRVRectangle"] * 4, after
        group = next(children for words, children in groups(args.fixture, document)
                     if words[0] == "KRVGroup")
        assert [c[0] for c in group] == ["KRVPolygon", "KRVLetter", "KRVLetter"], group
        assert [c[-1] for c in group[1:]] == ["text:Text", "text:to%20letters"], group
        x, y, w, h = TEXT_AREA
        for letter in group[1:]:
            lx, ly, lw, lh = map(float, letter[1:5])
            assert (x - 1e-3 <= lx and lx + lw <= x + w + 1e-3 and y - 1e-3 <= ly
                    and ly + lh <= y + h + 1e-3), (letter, group)
        assert sorted(c[1] for c in closed[1:] if c[0] == "KRVPolygon") == ["0", "1"], closed

        line = before[2]
        polygons = [s for s in after if s[0] == "KRVPolygon"]
        assert line in polygons, f"the line {line} changed: {polygons}"
        ring = next(s for s in polygons if s != line)
        points = [ring[5 + 2 * i:7 + 2 * i] for i in range((len(ring) - 5) // 2)]
        assert len(points) >= 8, ring
        for p in points:
            assert abs(math.dist(p, CENTRE) - RADIUS) < 1e-3 * RADIUS, (p, ring)
        for p, q in zip(points, points[1:] + points[:1]):
            half = math.dist(p, q) / 2
            sagitta = RADIUS - math.sqrt(max(RADIUS * RADIUS - half * half, 0))
            assert sagitta <= FLATNESS * scale + 1e-3, (p, q, sagitta, scale)

        _, x, y, w, h = before[0][:5]
        pieces = sorted((s[1], s[2], s[3], s[4]) for s in after if s[0] == "KRVRectangle")
        expected = sorted((x + i * w / 2, y + j * h / 2, w / 2, h / 2)
                          for i in (0, 1) for j in (0, 1))
        for got, want in zip(pieces, expected):
            assert all(abs(a - b) < 1e-6 for a, b in zip(got, want)), (pieces, expected)
        print("convert, split and text to letters commands passed")


if __name__ == "__main__":
    main()
