#!/usr/bin/env python3
"""Offsets a flange in a real window on the X server in DISPLAY with the user's own steps.

Starts tralm on a drawing of one flange in red: a plate 200 × 120 about the origin whose
corners are rounded to 10 (arcs flattened into chords, as Add Edge rounds them), less a bore of
60 and four bolt holes of 18, each taken away with Subtract, so one spline with five holes.
Then, as the user did: a click on the plate's left edge selects it, Shift+X, 5 typed, and an
Alt-click on empty paper below it. Ctrl+S saves, and plistlib reads the file: the plate is as
it was, and beside it an offset copy whose straight edges lie exactly 5 out (x = ±105,
y = ±65, to the six decimals the file keeps), parallel to the plate's, and whose holes'
outlines lie 5 inside the plate's holes, within a ten-thousandth of a millimetre.
"""
import math
import os
import plistlib
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_draw_basic import click_at, is_red, waited  # noqa: E402
from window_session import (file_state, is_changed, run, screenshot, settled,  # noqa: E402
                            tralm_running, xdotool, xdotool_search)

POINT = re.compile(r'(control1|control2|curveP) = "\{([-\d.]+), ([-\d.]+), [-\d.]+\}"')


def anchors(outline):
    """(point, control 1, control 2) of each anchor of a stored outline, as floats."""
    texts, _closed, smooth_end = outline[0], outline[1], outline[2]
    assert smooth_end, "the flange's outline is closed smoothly"
    found = []
    for text in texts:
        values = {key: (float(x), float(y)) for key, x, y in POINT.findall(text)}
        found.append((values["curveP"], values["control1"], values["control2"]))
    return found


def pieces(outline):
    """The cubic pieces of a closed stored outline, each as four points."""
    marks = anchors(outline)
    return [(a[0], a[2], b[1], b[0]) for a, b in zip(marks, marks[1:] + marks[:1])]


def splines_of(path):
    """Each spline of the first sheet as (outline, [holes]), read with plistlib."""
    with open(path, "rb") as f:
        document = plistlib.load(f)
    sections = next(m for m in document[2]
                    if isinstance(m, list) and m[:1] == ["KRVSectionManager"])
    sheet = next(s for s in sections[1] if s[1] == "section1")
    shapes = [shape for layer in sheet[8] for shape in layer[1:]]
    assert all(shape[0] == "KRVSpline" for shape in shapes), [shape[0] for shape in shapes]
    return [(shape[10], shape[11]) for shape in shapes]


def at(piece, t):
    u = 1 - t
    return tuple(u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d
                 for a, b, c, d in zip(*piece))


def distance_to(curve_pieces, p):
    """The distance from p to the pieces: the nearest of a few samples of each, then a
    narrowing search about it."""
    nearest = math.inf
    for piece in curve_pieces:
        def away(t):
            return math.dist(p, at(piece, t))
        best = min(range(17), key=lambda k: away(k / 16))
        low, high = max(0, (best - 1) / 16), min(1, (best + 1) / 16)
        for _ in range(40):
            a, b = low + (high - low) / 3, high - (high - low) / 3
            low, high = (low, b) if away(a) < away(b) else (a, high)
        nearest = min(nearest, away(best / 16), away((low + high) / 2))
    return nearest


def check_offset(plate, copy):
    points = [a[0] for a in anchors(copy[0])]
    # Each straight edge of the plate, moved out by 5: its anchors on the line, spanning the
    # edge between the rounded corners (which end 10 from the plate's corners).
    edges = (("left", 0, -105), ("right", 0, 105), ("bottom", 1, -65), ("top", 1, 65))
    for name, axis, line in edges:
        on = [p for p in points if abs(p[axis] - line) <= 1e-6]
        span = max(p[1 - axis] for p in on) - min(p[1 - axis] for p in on) if on else 0
        nearest = sorted(points, key=lambda p: abs(p[axis] - line))[:2]
        assert span >= (100 if axis == 0 else 180) - 1e-6, \
            f"the {name} edge: anchors on {line} span {span}; the nearest are {nearest}"
        beyond = [p for p in points if (p[axis] - line) * line > 1e-6]
        assert not beyond, f"anchors beyond the {name} edge: {beyond[:3]}"
    # The holes shrink by 5: every anchor of a hole of the copy lies 5 from the plate's hole
    # it came from, and so does the middle of every piece.
    assert len(copy[1]) == len(plate[1]) == 5, (len(plate[1]), len(copy[1]))
    for index, (before, after) in enumerate(zip(plate[1], copy[1])):
        source = pieces(before)
        for piece in pieces(after):
            for t in (0, 0.5):
                d = distance_to(source, at(piece, t))
                assert abs(d - 5) <= 1e-4, f"hole {index}: {at(piece, t)} lies {d} off"


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "plan.vexo")
        run([args.fixture, "write-flange", document])
        (plate,) = splines_of(document)
        with tralm_running(args, document, work) as app:
            window = waited("the document window", lambda: xdotool_search(app.pid))
            xdotool("windowsize", "--sync", window, 1200, 900)
            xdotool("windowfocus", "--sync", window)
            left, top, right, bottom = waited("the red flange on screen",
                                              lambda: settled(lambda b: True))
            middle = (top + bottom) // 2

            # The plate's left edge, found along the row through its middle.
            _, _, rgb = screenshot()
            edge = next(x for x in range(left - 4, left + 8) if is_red(rgb(x, middle)))
            click_at(edge, middle)
            xdotool("key", "shift+x")
            # The tool's value view may refit the paper: the plate is found again.
            left, top, right, bottom = waited("the paper refitted",
                                              lambda: settled(lambda b: True))
            xdotool("type", "5")
            xdotool("mousemove", "--sync", (left + right) // 2, bottom + 60)
            xdotool("keydown", "alt")
            xdotool("click", 1)
            xdotool("keyup", "alt")

            waited("the title to mark the offset copy", lambda: is_changed(window))
            before = file_state(document)
            xdotool("key", "ctrl+s")
            waited("the document to be saved", lambda: file_state(document) != before)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        shapes = splines_of(document)
        assert len(shapes) == 2, f"{len(shapes)} splines: the plate and its offset copy"
        assert shapes[0] == plate, "the plate changed"
        check_offset(plate, shapes[1])
        print("window offset passed: the copy's edges lie 5 out, its holes 5 in")


if __name__ == "__main__":
    main()
