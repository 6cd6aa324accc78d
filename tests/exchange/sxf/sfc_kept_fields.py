"""What a drawing read and saved again as SFC must say as the file it was read from said it,
field by field, read by the SFC reader of independent_sfc_reader.py, which shares no code with
the program.

usage: sfc_kept_fields.py FIXTURE.sfc WRITTEN.sfc

- the layer and text font tables hold the same names: no layer or font added;
- every hatching family draws the same lines: colour, line type and width codes, pitch, angle
  and where its lines cross the perpendicular through the origin, modulo the pitch;
- every placement of a figure, by the figure's name: its layer code and ratios, digit for digit;
- every text of a text, dimension, label or balloon: its box (height and width) as the file
  gives it; a label that shows no text and holds none names no font (-1);
- every polyline: its points, none added or closed.
"""

import collections
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from independent_sfc_reader import read  # noqa: E402

TEXT_FEATURES = ("text_string_feature", "linear_dim_feature", "angular_dim_feature",
                 "radius_dim_feature", "diameter_dim_feature", "label_feature", "balloon_feature")


def values(params):
    return [v for _, v in params]


def table(blocks, keyword):
    return [values(p)[0] for _, _, k, p, _ in blocks if k == keyword]


def families(blocks):
    out = []
    for _, _, k, p, _ in blocks:
        if k != "fill_area_style_hatching_feature":
            continue
        v = values(p)
        count = int(v[1])
        lines = []
        for colour, kind, width, x, y, pitch, angle in v[2:2 + count]:
            a = math.radians(angle)
            across = x * math.sin(a) - y * math.cos(a)
            lines.append((int(colour), int(kind), int(width), pitch, angle,
                          math.fmod(math.fmod(across, pitch) + pitch, pitch)))
        out.append(lines)
    return out


def placements(blocks):
    out = collections.defaultdict(list)
    for _, _, k, p, _ in blocks:
        if k == "sfig_locate_feature":
            v = values(p)
            out[v[1]].append((int(v[0]), v[5], v[6]))
    return {name: sorted(found) for name, found in out.items()}


def texts(blocks):
    """(keyword, text) -> sorted boxes, and the fonts of labels without text."""
    boxes, silent = collections.defaultdict(list), []
    for _, _, k, p, _ in blocks:
        if k not in TEXT_FEATURES:
            continue
        kinds = [kind for kind, _ in p]
        v = values(p)
        i = kinds.index("string")
        if k == "label_feature" and v[9] == 0:
            silent.append((v[10], v[11]))
            continue
        boxes[(k, v[i])].append((v[i + 3], v[i + 4]))
    return {key: sorted(b) for key, b in boxes.items()}, sorted(silent)


def polylines(blocks):
    return sorted((values(p)[4], values(p)[5], values(p)[6]) for _, _, k, p, _ in blocks
                  if k == "polyline_feature")


def main(fixture, written):
    theirs, ours = read(fixture), read(written)
    failures = []

    def check(condition, message):
        if not condition:
            failures.append(message)

    for keyword in ("layer_feature", "text_font_feature"):
        check(sorted(table(ours, keyword)) == sorted(table(theirs, keyword)),
              f"{keyword}: {table(theirs, keyword)} written as {table(ours, keyword)}")

    want, got = families(theirs), families(ours)
    check(len(want) == len(got), f"{len(want)} hatchings written as {len(got)}")
    unmatched = list(got)
    for hatching in want:
        def same(other):
            return len(other) == len(hatching) and all(
                a[:5] == b[:5]
                and min(abs(a[5] - b[5]), a[3] - abs(a[5] - b[5])) < 1e-5
                for a, b in zip(hatching, other))
        match = next((other for other in unmatched if same(other)), None)
        check(match is not None, f"hatching {hatching} not among {unmatched}")
        if match is not None:
            unmatched.remove(match)

    want, got = placements(theirs), placements(ours)
    for name, found in want.items():
        check(got.get(name) == found, f"placements of {name}: {found} written as {got.get(name)}")

    (want, silent), (got, written_silent) = texts(theirs), texts(ours)
    for key, found in want.items():
        check(got.get(key) == found, f"text {key}: boxes {found} written as {got.get(key)}")
    check(written_silent == silent,
          f"labels without text (font, text): {silent} written as {written_silent}")

    want, got = polylines(theirs), polylines(ours)
    check(len(want) == len(got), f"{len(want)} polylines written as {len(got)}")
    for line in want:
        check(any(o[0] == line[0] and all(abs(a - b) < 1e-6 for a, b in zip(o[1] + o[2],
                                                                             line[1] + line[2]))
                  for o in got), f"polyline of {line[0]} points lost: {line}")

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
