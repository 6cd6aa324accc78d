#!/usr/bin/env python3
"""Opens an SVG file another program could have written and compares what the window shows
with an outside renderer's picture of the same file, in a real window on the X server in
DISPLAY, as a user would.

The file holds paths, a linear gradient, a pattern, a symbol drawn through a use and a clip
path, framed by a red outline. `tralm FILE.svg` opens it as a new drawing; the red frame on
the screen tells where the picture is and how big. rsvg-convert draws the file at that size,
and the two pictures are compared pixel by pixel inside the frame: a pixel counts as
different when no pixel within one pixel of its place in the other picture is within a small
channel threshold of it. Up to a bounded share may differ (the edges of antialiased shapes,
the stroke widths rounded to the screen's pixels).
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_draw_basic import waited  # noqa: E402
from window_session import (screenshot, settled, shown_windows, tralm_running,  # noqa: E402
                            xdotool, xdotool_search)

# 400 × 300 user units; nothing but the frame is strongly red, so that the frame alone marks
# the picture on the screen.
DRAWING = """<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
     width="400" height="300" viewBox="0 0 400 300">
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="1" y2="0">
      <stop offset="0" stop-color="#0040c0"/>
      <stop offset="1" stop-color="#c0e0ff"/>
    </linearGradient>
    <pattern id="checks" width="20" height="20" patternUnits="userSpaceOnUse">
      <rect width="10" height="10" fill="#208020"/>
      <rect x="10" y="10" width="10" height="10" fill="#208020"/>
    </pattern>
    <symbol id="star" viewBox="0 0 10 10">
      <path d="M5 0 L6.5 3.5 L10 4 L7.3 6.5 L8 10 L5 8.2 L2 10 L2.7 6.5 L0 4 L3.5 3.5 Z"
            fill="#e0a000"/>
    </symbol>
    <clipPath id="window">
      <circle cx="310" cy="210" r="60"/>
    </clipPath>
  </defs>
  <rect x="20" y="20" width="170" height="110" fill="url(#sky)"/>
  <rect x="210" y="20" width="170" height="110" fill="url(#checks)"/>
  <path d="M30 160 L120 280 L170 170 Z" fill="#6030a0" stroke="#000000" stroke-width="4"/>
  <use xlink:href="#star" x="180" y="160" width="80" height="80"/>
  <rect x="230" y="140" width="160" height="140" fill="#00a0a0" clip-path="url(#window)"/>
  <rect x="2" y="2" width="396" height="296" fill="none" stroke="#ff0000" stroke-width="4"/>
</svg>
"""

# A channel differing by more than this counts as another colour; at most this share of the
# pixels inside the frame may differ.
THRESHOLD = 40
BOUND = 0.03


def png(path):
    """An 8-bit RGB or RGBA PNG picture as (width, height, rgb(x, y)), non-interlaced."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG picture"
    position, chunks, header = 8, [], None
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        position += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, f"PNG form {header} not read"
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + predictor) & 255
        rows.append(line)
        previous = line

    def rgb(x, y):
        o = x * step
        return tuple(rows[y][o:o + 3])

    return width, height, rgb


def differing_share(shown, drawn, width, height):
    """The share of pixels of either picture with no match within one pixel in the other."""
    def close(a, b):
        return all(abs(p - q) <= THRESHOLD for p, q in zip(a, b))

    def unmatched(first, second):
        count = 0
        for y in range(height):
            for x in range(width):
                colour = first(x, y)
                if not any(close(colour, second(u, v))
                           for v in range(max(0, y - 1), min(height, y + 2))
                           for u in range(max(0, x - 1), min(width, x + 2))):
                    count += 1
        return count

    return max(unmatched(shown, drawn), unmatched(drawn, shown)) / (width * height)


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "picture.svg")
        with open(path, "w") as f:
            f.write(DRAWING)

        with tralm_running(args, path, work) as app:
            window = waited("the window of picture.svg",
                            lambda: xdotool_search(app.pid, "picture.svg"))
            xdotool("windowsize", "--sync", window, 1200, 900)
            xdotool("windowmove", "--sync", window, 0, 0)
            # Panels shown beside the window are not painted without a window manager: they
            # are moved off the drawing.
            for other in shown_windows(app.pid) - {window}:
                xdotool("windowmove", other, 1250, 1000)
            xdotool("windowfocus", "--sync", window)
            # The frame's outer edge: the stroke is 4 units wide, centred on a rectangle 2 in.
            box = waited("the red frame", lambda: settled(lambda b: b[2] - b[0] > 100))
            # The frame's box is found on every second pixel: widen it by one where it may
            # have stopped short.
            left, top, right, bottom = box[0], box[1], box[2] + 1, box[3] + 1
            _, _, screen = screenshot()
            xdotool("key", "ctrl+q")
            assert wait_to_end(app, "Ctrl+Q") == 0, f"ended with {app.returncode}"

        width, height = right - left + 1, bottom - top + 1
        drawn_path = os.path.join(work, "drawn.png")
        subprocess.run(["rsvg-convert", "--width", str(width), "--height", str(height),
                        "--background-color", "white", "--output", drawn_path, path],
                       check=True)
        drawn_width, drawn_height, drawn = png(drawn_path)
        assert (drawn_width, drawn_height) == (width, height), (drawn_width, drawn_height)

        def shown(x, y):
            return screen(left + x, top + y)

        share = differing_share(shown, drawn, width, height)
        if share > BOUND and os.environ.get("TRALM_E2E_SHOT"):
            # Both pictures beside the screen, for whoever looks into a failure.
            kept = os.environ["TRALM_E2E_SHOT"]
            with open(kept + ".shown.ppm", "wb") as f:
                f.write(b"P6 %d %d 255\n" % (width, height))
                f.write(bytes(c for y in range(height) for x in range(width) for c in shown(x, y)))
            subprocess.run(["cp", drawn_path, kept + ".drawn.png"])
        assert share <= BOUND, (f"{share:.1%} of the {width}×{height} pixels differ from the "
                                f"outside renderer's picture (at most {BOUND:.0%})")
        print(f"svg rendering passed: {share:.1%} of {width}×{height} pixels differ")


if __name__ == "__main__":
    main()
