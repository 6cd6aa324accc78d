#!/usr/bin/env python3
"""Converts a circle to a polygon and splits a rectangle in a real window on the X server in
DISPLAY, as a user would.

Starts tralm on a document holding a red rectangle, a circle and a line. Clicks the circle,
chooses Modify ▸ Convert ▸ the polygon item and accepts the flatness dialog with Return;
clicks the rectangle, presses Shift+D and types 2 columns and 2 rows into the split
palette; undoes and redoes the split; saves with Ctrl+S and quits. Then reads the saved file
back: a closed polygon in place of the circle, its points on the circle and no farther from
it than the flatness between them; four rectangles tiling the old one; the line unchanged.
"""
import argparse
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_draw_basic import click_at, open_on_red_rectangle, waited  # noqa: E402
from window_draw_by_numbers import answer_palette  # noqa: E402
from window_session import (file_state, menu_titles, read_back, run, screenshot,  # noqa: E402
                            shown_windows, tralm_running, xdotool)

CENTRE, RADIUS = (110.0, 0.0), 30.0
FLATNESS = 0.1


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tralm", required=True)
    parser.add_argument("--fixture", required=True)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "plan.vexo")
        run([args.fixture, "write-convert", document])
        before = read_back(args.fixture, document)
        assert [s[0] for s in before] == ["KRVRectangle", "KRVCircle", "KRVPolygon"], before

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
            before_menu = shown_windows(app.pid)
            click_at(wx + (modify[0] + modify[1]) // 2, wy + 9)
            waited("the Modify menu to open", lambda: shown_windows(app.pid) - before_menu)
            for key in ("Up", "Up", "Right", "Return"):
                xdotool("key", key)
            answer_palette(app, "Flatness", FLATNESS)
            xdotool("windowfocus", "--sync", window)

            # The red rectangle by its left edge, then split into 2 × 2.
            click_at(coarse[0] + 1, (coarse[1] + coarse[3]) // 2)
            xdotool("key", "shift+d")
            answer_palette(app, "Split", 2, 2)
            xdotool("windowfocus", "--sync", window)
            xdotool("key", "ctrl+z")
            xdotool("key", "ctrl+shift+z")

            unsaved = file_state(document)
            xdotool("key", "ctrl+s")
            waited("the document to be saved", lambda: file_state(document) != unsaved)
            xdotool("key", "ctrl+q")
            app.wait(timeout=30)

        after = read_back(args.fixture, document)
        closed = [line.split() for line in
                  run([args.fixture, "read-closed", document]).stdout.split("\n") if line.strip()]
        scale = float(closed[0][1])
        kinds = sorted(s[0] for s in after)
        assert kinds == ["KRVPolygon"] * 2 + ["KRVRectangle"] * 4, after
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
        print("convert and split commands passed")


if __name__ == "__main__":
    main()
