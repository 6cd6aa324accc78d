#!/usr/bin/env python3
"""Uses the program whole, as a user would, in a real window on the X server in DISPLAY.

Starts tralm on a document holding one red rectangle, checks the window shows it as the
rendering view draws the sheet, clicks it,
moves it with the arrow keys, undoes one move, checks the paper opened fitted and the View
menu shows and hides the rulers, saves with Ctrl+S and quits; then reads the
saved file back with plistlib and with our reader and checks the rectangle stayed where it
was left: one step (5 mm) to the right of where it started.
"""
import argparse
import os
import plistlib
import struct
import subprocess
import sys
import tempfile
import time

STEP_MM = 5.0  # "strokeByArrowKey" at scale 1


def run(args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kwargs)


def xdotool(*args):
    return run(["xdotool", *[str(a) for a in args]]).stdout.strip()


def screenshot():
    """The whole screen as (width, height, rgb(x, y))."""
    data = subprocess.run(["xwd", "-root", "-silent"], check=True, capture_output=True).stdout
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line, ncolors = fields[7], fields[11], fields[12], fields[19]
    if bits_per_pixel not in (24, 32):
        sys.exit(f"screenshot: {bits_per_pixel} bits per pixel not handled")
    step = bits_per_pixel // 8
    pixels = data[header_size + 12 * ncolors:]

    def rgb(x, y):
        offset = y * bytes_per_line + step * x
        b0, b1, b2 = pixels[offset:offset + 3]
        # Least significant byte first: blue, green, red.
        if byte_order == 0:
            return b2, b1, b0
        return tuple(pixels[offset + step - 3:offset + step])

    return width, height, rgb


def ppm(path):
    """A binary PPM picture as (width, height, rgb(x, y))."""
    with open(path, "rb") as f:
        data = f.read()
    fields = data.split(maxsplit=4)
    assert fields[0] == b"P6" and fields[3] == b"255", "not an 8-bit binary PPM"
    width, height = int(fields[1]), int(fields[2])
    pixels = fields[4]

    def rgb(x, y):
        offset = 3 * (y * width + x)
        return tuple(pixels[offset:offset + 3])

    return width, height, rgb


def red_box(shot):
    """The bounding box (left, top, right, bottom) of the strongly red pixels; None."""
    width, height, rgb = shot
    box = None
    for y in range(0, height, 2):
        for x in range(0, width, 2):
            r, g, b = rgb(x, y)
            if r > 200 and g < 80 and b < 80:
                if box is None:
                    box = [x, y, x, y]
                else:
                    box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
    return box


def settled(condition):
    """The red box once two screenshots in a row agree on it and it meets the condition.

    Nothing outside the program tells when it has finished drawing, so a picture that
    stayed the same between two looks, a poll apart, counts as drawn."""
    first = red_box(screenshot())
    time.sleep(0.3)
    second = red_box(screenshot())
    return second if first and first == second and condition(second) else None


def wait_for(what, predicate, timeout=60.0):
    """Polls the predicate until it answers something true; a deadline, never a guess."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.25)
    sys.exit(f"timed out waiting for {what}")


def file_state(path):
    s = os.stat(path)
    return s.st_ino, s.st_mtime_ns, s.st_size


def read_back(fixture, path):
    lines = run([fixture, "read", path]).stdout.split("\n")
    shapes = [line.split() for line in lines if line.strip()]
    return [(s[0], *map(float, s[1:])) for s in shapes]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tralm", required=True)
    parser.add_argument("--fixture", required=True)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "plan.vexo")
        run([args.fixture, "write", document])
        before = read_back(args.fixture, document)
        rendered = os.path.join(work, "sheet.ppm")
        run([args.fixture, "render", document, rendered])
        assert len(before) == 1 and before[0][0] == "KRVRectangle", before

        env = dict(os.environ)
        env["QT_QPA_PLATFORM"] = "xcb"
        env["XDG_CONFIG_HOME"] = os.path.join(work, "config")
        log = open(os.path.join(work, "tralm.log"), "w+")
        app = subprocess.Popen([args.tralm, document], env=env, stdout=log, stderr=subprocess.STDOUT)
        try:
            window = wait_for("the document window", lambda: xdotool_search(app.pid))
            # No window manager runs: the window is given the keyboard directly.
            xdotool("windowsize", "--sync", window, 1200, 900)
            xdotool("windowfocus", "--sync", window)
            # Drawn at the new size once the picture stops changing.
            box = wait_for("the red rectangle on screen", lambda: settled(lambda b: True))
            left, top, right, bottom = box
            assert right - left > 20 and bottom - top > 10, f"rectangle too small: {box}"
            # The window shows the sheet as the rendering view draws it: the same rectangle,
            # of the same proportions, at the window's zoom.
            drawn = red_box(ppm(rendered))
            assert drawn, "the rendering view drew no rectangle"
            on_screen = (right - left) / (bottom - top)
            expected = (drawn[2] - drawn[0]) / (drawn[3] - drawn[1])
            assert abs(on_screen / expected - 1) < 0.03, f"screen {box} against drawn {drawn}"

            # Select it by clicking its left edge, then move it twice and take one move back.
            # The program takes the click and the keys in the order they were sent; each
            # step is awaited on screen before the next.
            xdotool("mousemove", "--sync", left + 1, (top + bottom) // 2)
            xdotool("click", 1)
            xdotool("key", "Right")
            once = wait_for("the rectangle to move on screen",
                            lambda: settled(lambda b: b[0] > left))
            xdotool("key", "Right")
            moved = wait_for("the rectangle to move again",
                             lambda: settled(lambda b: b[0] > once[0]))
            xdotool("key", "ctrl+z")
            undone = wait_for("the undo to show",
                              lambda: settled(lambda b: left < b[0] < moved[0]))
            check_paper_fitted_and_rulers(window, rendered)
            unsaved = file_state(document)
            xdotool("key", "ctrl+s")
            wait_for("the document to be saved", lambda: file_state(document) != unsaved)
            xdotool("key", "ctrl+q")
            app.wait(timeout=30)
        finally:
            if app.poll() is None:
                app.kill()
                app.wait()
            log.seek(0)
            print(log.read()[-4000:])

        with open(document, "rb") as f:
            root = plistlib.load(f)
        assert isinstance(root, list) and len(root) == 5, "the saved file is no document"
        after = read_back(args.fixture, document)
        assert len(after) == 1, after
        dx = after[0][1] - before[0][1]
        dy = after[0][2] - before[0][2]
        assert abs(dx - STEP_MM) < 1e-6 and abs(dy) < 1e-6, f"moved by ({dx}, {dy})"
        print(f"window session passed: on screen {box} -> {undone}, saved move {dx} mm")


def is_grey(pixel):
    r, g, b = pixel
    return max(r, g, b) - min(r, g, b) < 12 and max(r, g, b) < 230


def paper_frame(shot, box):
    """The paper's solid grey outline round the red box: (left, top, right, bottom); None.

    Looked for along the row and the column through the box's centre, outwards; a dashed line
    (the pages the paper prints on) is no outline: the outline stays grey 15 pixels either way.
    """
    width, height, rgb = shot
    cx, cy = (box[0] + box[2]) // 2, (box[1] + box[3]) // 2

    def solid(x, y, upright):
        along = [(x, y + d) if upright else (x + d, y) for d in range(-15, 16)]
        return all(0 <= px < width and 0 <= py < height and is_grey(rgb(px, py))
                   for px, py in along)

    def first(points, upright):
        return next((p for p in points if solid(*p, upright)), None)

    left = first([(x, cy) for x in range(box[0] - 3, -1, -1)], True)
    right = first([(x, cy) for x in range(box[2] + 3, width)], True)
    top = first([(cx, y) for y in range(box[1] - 3, -1, -1)], False)
    bottom = first([(cx, y) for y in range(box[3] + 3, height)], False)
    if None in (left, right, top, bottom):
        return None
    return left[0], top[1], right[0], bottom[1]


def menu_titles(shot, window_width):
    """The spans of the menu bar's titles, left to right: runs of ink in the bar's top rows.

    A panel over the bar's left end reads as one long run: count titles from the right."""
    _, _, rgb = shot
    ink = [any(max(rgb(x, y)) < 140 for y in range(2, 17)) for x in range(window_width)]
    titles, start, gap = [], None, 0
    for x, on in enumerate(ink + [False] * 8):
        if on:
            start = x if start is None else start
            gap, end = 0, x
        elif start is not None:
            gap += 1
            if gap >= 8:
                titles.append((start, end))
                start = None
    return titles


def choose_last_item_of_view_menu(window_width):
    """Opens the View menu, the fourth title from the right (View, Panels, LineColor,
    Window), and chooses its last item: "Show Rulers", or "Hide Rulers" while they show."""
    titles = menu_titles(screenshot(), window_width)
    assert len(titles) >= 4, f"menu bar titles: {titles}"
    view = titles[-4]
    xdotool("mousemove", "--sync", (view[0] + view[1]) // 2, 9)
    xdotool("click", 1)
    # A menu opened without a chosen item takes Up to its last one.
    xdotool("key", "Up")
    xdotool("key", "Return")


def check_paper_fitted_and_rulers(window, rendered):
    """The sheet opened fitted to its paper, and View's last item shows the rulers and hides
    them again.

    Fitted: the paper's whole outline is on screen, in the proportions the rendering view
    draws it with the rectangle, and it fills the window along one side. The rulers take room
    from the view, which keeps the paper fitted: the rectangle shrinks, a ruler's dark edge
    runs along the paper's top, and hiding them brings back the picture there was."""
    before = wait_for("the sheet to settle", lambda: settled(lambda b: True))
    paper = paper_frame(screenshot(), before)
    assert paper, f"the paper's outline is not all on screen round {before}"
    drawn_width, drawn_height, drawn_rgb = ppm(rendered)
    drawn = red_box((drawn_width, drawn_height, drawn_rgb))
    for axis, extent, box_extent, drawn_extent, drawn_box in (
            ("wide", paper[2] - paper[0], before[2] - before[0], drawn_width, drawn[2] - drawn[0]),
            ("high", paper[3] - paper[1], before[3] - before[1], drawn_height, drawn[3] - drawn[1])):
        expected = box_extent * drawn_extent / drawn_box
        assert abs(extent / expected - 1) < 0.03, f"paper {extent} {axis}, expected {expected}"
    geometry = run(["xdotool", "getwindowgeometry", window]).stdout
    size = [line for line in geometry.splitlines() if "Geometry:" in line][0]
    window_width, window_height = map(int, size.split()[-1].split("x"))
    fills = max((paper[2] - paper[0]) / window_width, (paper[3] - paper[1]) / window_height)
    assert fills > 0.8, f"the paper {paper} does not fill the window {window_width}x{window_height}"

    choose_last_item_of_view_menu(window_width)
    shown = wait_for("the rulers to take their room",
                     lambda: settled(lambda b: b[2] - b[0] < before[2] - before[0]))
    shot = screenshot()
    ruled = paper_frame(shot, shown)
    assert ruled, f"with rulers, the paper's outline is not all on screen round {shown}"
    _, _, rgb = shot
    span = range(ruled[0] + 10, ruled[2] - 10)

    def dark_row(y):
        return sum(max(rgb(x, y)) < 80 for x in span) > 0.8 * len(span)

    assert any(dark_row(y) for y in range(ruled[1] - 6, ruled[1])), "no ruler above the paper"

    choose_last_item_of_view_menu(window_width)
    wait_for("the rulers to go", lambda: settled(lambda b: b == before))
    print(f"paper fitted at {paper}; with rulers {ruled}")


def xdotool_search(pid):
    """The largest shown window of the process: the document window beside the panels."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", ".*"],
                           capture_output=True, text=True).stdout.split()
    best = None
    for window in found:
        title = subprocess.run(["xdotool", "getwindowname", window],
                               capture_output=True, text=True).stdout.strip()
        # The document window is titled by its file: "plan.vexo — Tralm".
        if not (title.startswith("plan.vexo") and "Tralm" in title):
            continue
        geometry = subprocess.run(["xdotool", "getwindowgeometry", window],
                                  capture_output=True, text=True).stdout
        size = [line for line in geometry.splitlines() if "Geometry:" in line]
        if not size:
            continue
        width, height = map(int, size[0].split()[-1].split("x"))
        if width >= 400 and height >= 300 and (best is None or width * height > best[0]):
            best = (width * height, window)
    return best[1] if best else None

if __name__ == "__main__":
    main()
