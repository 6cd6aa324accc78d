#!/usr/bin/env python3
"""Uses the program whole, as a user would, in a real window on the X server in DISPLAY.

Starts tralm on a document holding one red rectangle, checks the window shows it as the
rendering view draws the sheet, clicks it,
moves it with the arrow keys, undoes one move, saves with Ctrl+S and quits; then reads the
saved file back with plistlib and with our reader and checks the rectangle stayed where it
was left: one step (5 mm) to the right of where it started. Then opens a drawing in the keyed
form renamed ".vexo", and a file that is no drawing (an alert, and no window).
"""
import argparse
import contextlib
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
        renamed_file_opens(args, work, env)
        unreadable_file_opens_no_window(args, work, env)
        print(f"window session passed: on screen {box} -> {undone}, saved move {dx} mm")


@contextlib.contextmanager
def tralm_running(args, env, log_path, *files):
    """tralm started on the files; killed if it still runs at the end, its output shown."""
    log = open(log_path, "w+")
    app = subprocess.Popen([args.tralm, *files], env=env, stdout=log, stderr=subprocess.STDOUT)
    try:
        yield app
    finally:
        if app.poll() is None:
            app.kill()
            app.wait()
        log.seek(0)
        print(log.read()[-2000:])


def renamed_file_opens(args, work, env):
    """A drawing is known by what it holds, not by its name: one saved in the keyed form
    and renamed from ".vebu" to ".vexo" opens in its window and shows its rectangle."""
    keyed = os.path.join(work, "keyed.vebu")
    run([args.fixture, "write", keyed])
    renamed = os.path.join(work, "renamed", "plan.vexo")
    os.makedirs(os.path.dirname(renamed))
    os.rename(keyed, renamed)
    with tralm_running(args, env, os.path.join(work, "renamed.log"), renamed) as app:
        window = wait_for("the renamed drawing's window", lambda: xdotool_search(app.pid))
        xdotool("windowsize", "--sync", window, 1200, 900)
        xdotool("windowfocus", "--sync", window)
        wait_for("the renamed drawing's rectangle on screen", lambda: settled(lambda b: True))
        xdotool("key", "ctrl+q")
        assert app.wait(timeout=30) == 0, f"ended with {app.returncode}"


def unreadable_file_opens_no_window(args, work, env):
    """`tralm FILE` with a file that is no drawing tells so in an alert and, once the alert is
    dismissed, ends: no window, not even an empty one, is left behind."""
    garbage = os.path.join(work, "garbage.vexo")
    with open(garbage, "wb") as f:
        f.write(b"this is no drawing")
    with tralm_running(args, env, os.path.join(work, "garbage.log"), garbage) as app:
        def titled_windows():
            """The process's shown windows with their titles (the search also answers an
            untitled window that is none of its own)."""
            assert app.poll() is None, f"ended with {app.returncode} before telling why"
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(app.pid),
                                    "--name", ".*"], capture_output=True, text=True).stdout.split()
            titled = [(w, xdotool("getwindowname", w)) for w in found]
            return [(w, t) for w, t in titled if t]
        windows = wait_for("the alert", titled_windows)
        titles = [t for _, t in windows]
        assert len(windows) == 1 and not titles[0].startswith("garbage.vexo"), \
            f"more than the alert shows: {titles}"
        xdotool("windowfocus", "--sync", windows[0][0])
        xdotool("key", "Return")
        assert app.wait(timeout=30) != 0, "ended as if it had opened the file"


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
