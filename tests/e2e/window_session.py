#!/usr/bin/env python3
"""Uses the program whole, as a user would, in a real window on the X server in DISPLAY.

Starts tralm on a document holding one red rectangle, checks the window shows it as the
rendering view draws the sheet, clicks it,
moves it with the arrow keys, undoes one move, checks the paper opened fitted and the View
menu shows and hides the rulers, saves with Ctrl+S, deletes the rectangle and
takes that back, adds a section (Quit then asks about it) and takes that back, and quits; then
reads the saved file back with plistlib and with our reader and checks the rectangle stayed
where it was left: one step (5 mm) to the right of where it started.

Then prints a document of several pages to a PDF file through the print dialog and checks
the pages with pdfinfo and pdftoppm (print_pages). Then opens a drawing in the keyed form
renamed ".vexo", and a file that is no drawing (an alert, and no window).
"""
import argparse
import contextlib
import os
import plistlib
import re
import resource
import signal
import struct
import subprocess
import sys
import tempfile
import time
import urllib.parse

STEP_MM = 5.0  # "strokeByArrowKey" at scale 1


def run(args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kwargs)


def xdotool(*args):
    args = [str(a) for a in args]
    if args[:2] == ["mousemove", "--sync"] and len(args) == 4 and pointer() == tuple(args[2:]):
        # A synchronous move to where the pointer already is waits for a motion that never
        # comes (many seconds); the pointer is where it was asked to be.
        return ""
    return run(["xdotool", *args]).stdout.strip()


def pointer():
    """Where the pointer is, as the strings xdotool takes: ("x", "y")."""
    place = dict(word.split(":") for word in
                 run(["xdotool", "getmouselocation"]).stdout.split() if ":" in word)
    return place.get("x"), place.get("y")


def screen_dump():
    """The whole screen as xwd writes it: header, colour table and pixels."""
    return subprocess.run(["xwd", "-root", "-silent"], check=True, capture_output=True).stdout


def screenshot(data=None):
    """The whole screen, or the screen_dump given, as (width, height, rgb(x, y))."""
    if data is None:
        data = screen_dump()
    fields = struct.unpack(">25I", data[:100])
    width, height = fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    if bits_per_pixel not in (24, 32):
        sys.exit(f"screenshot: {bits_per_pixel} bits per pixel not handled")
    step = bits_per_pixel // 8
    pixels = _pixels(data)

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


def red_box(shot, red=lambda r, g, b: r > 200 and g < 80 and b < 80):
    """The bounding box (left, top, right, bottom) of the strongly red pixels (of those the
    test takes); None."""
    width, height, rgb = shot
    box = None
    for y in range(0, height, 2):
        for x in range(0, width, 2):
            r, g, b = rgb(x, y)
            if red(r, g, b):
                if box is None:
                    box = [x, y, x, y]
                else:
                    box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
    return box


# The programs started here (tralm_running, tralm_untitled) while they run, by process id.
_programs = set()

# The shortest time over which the screen must hold still: longer than the pauses the program
# times itself before it draws again (the zoom pause, 0.12 s; a drawer's reopening, 0.16 s).
STILL_SPAN = 0.25
STILL_LOOKS = 3


def _tasks(pid):
    """The threads of the process and of its child processes, all the way down (a program
    that waits for a tool it started is not done)."""
    try:
        threads = os.listdir(f"/proc/{pid}/task")
    except FileNotFoundError:
        return
    for tid in threads:
        yield f"/proc/{pid}/task/{tid}"
        try:
            with open(f"/proc/{pid}/task/{tid}/children") as f:
                children = f.read().split()
        except (FileNotFoundError, ProcessLookupError):
            continue
        for child in children:
            yield from _tasks(child)


def _threads_asleep():
    """How often each thread of the programs started here was given a processor so far, while
    all of them sleep; None while one runs, waits for a processor or for the disk."""
    counts = []
    for pid in sorted(_programs):
        for task in _tasks(pid):
            try:
                with open(f"{task}/stat") as f:
                    state = f.read().rsplit(")", 1)[1].split()[0]
                with open(f"{task}/schedstat") as f:
                    counts.append((task, f.read().split()[2]))
            except (FileNotFoundError, ProcessLookupError):
                return None  # a thread that ends is the program at work
            if state in ("R", "D"):
                return None
    return counts


def programs_at_rest():
    """Whether the programs started here were all at rest at one moment: every thread asleep
    when looked at twice, and none run between the looks. A program at rest has taken what
    reached it (input waiting on its connection wakes it) and done what it was given: an
    event not yet handled or an update not yet painted keeps it from sleeping."""
    first = _threads_asleep()
    return first is not None and _threads_asleep() == first


def _pixels(dump):
    """The pixels of a screen_dump, without the header and the colour table (whose unused
    bytes xwd leaves as they come)."""
    fields = struct.unpack(">25I", dump[:100])
    return dump[fields[0] + 12 * fields[19]:]


def still(see, picture=screenshot):
    """(what see finds in the picture of the screen, that picture) once the screen holds
    still; None before (a poll for wait_for). picture makes a picture of a screen_dump.

    Nothing outside the program tells when it has finished drawing. Still: between a moment
    at which the programs started here were at rest (programs_at_rest) and another, screen
    dumps taken back to back over at least STILL_SPAN seconds, and one more after, all show
    the same to see (at least STILL_LOOKS of them). What a program drew before it came to
    rest has reached the X server before a dump taken afterwards is served: the server
    serves its clients in turn, and a dump takes it several requests. However long a busy
    machine keeps the program from its work, it is not at rest meanwhile, so no time is
    guessed; the span only outlasts the program's own short pauses. see's answer is
    compared, not the pixels, so that a blinking text cursor elsewhere does not count."""
    if not programs_at_rest():
        return None
    start = time.monotonic()
    dumps = [screen_dump()]
    while len(dumps) < STILL_LOOKS - 1 or time.monotonic() - start < STILL_SPAN:
        dumps.append(screen_dump())
    if not programs_at_rest():
        return None
    dumps.append(screen_dump())
    seen, shown = [], None
    for dump in dumps:
        pixels = _pixels(dump)
        if pixels == shown:
            continue
        shown, shot = pixels, picture(dump)
        seen.append(see(shot))
        if seen[-1] != seen[0]:
            return None
    return seen[-1], shot


def settled(condition, **red):
    """The red box (red_box, with its test if given) once the screen holds still (still) and
    the box meets the condition; None before."""
    found = still(lambda shot: red_box(shot, **red))
    return found[0] if found and found[0] and condition(found[0]) else None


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
    """The shapes of the sheet as the fixture prints them: the class, then numbers, and for a
    text area a last word "text:…" with its text percent-encoded."""
    def value(word):
        return urllib.parse.unquote(word[5:]) if word.startswith("text:") else float(word)

    lines = run([fixture, "read", path]).stdout.split("\n")
    shapes = [line.split() for line in lines if line.strip()]
    return [(s[0], *map(value, s[1:])) for s in shapes]


def rectangle_document(args, work, mode="write"):
    """Has the fixture write plan.vexo in the work folder in that mode (one red rectangle on
    the sheet, with the mode's settings) and gives its path and the shapes read back."""
    document = os.path.join(work, "plan.vexo")
    run([args.fixture, mode, document])
    before = read_back(args.fixture, document)
    assert len(before) == 1 and before[0][0] == "KRVRectangle", before
    return document, before


def window_arguments():
    """The command line of a window test: --tralm, the program, and --fixture, the program that
    writes and reads its documents."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--tralm", required=True)
    parser.add_argument("--fixture", required=True)
    return parser.parse_args()


def file_size_limit(limit):
    """A preexec_fn that starts tralm as `prlimit --fsize` from a shell does: no file it writes
    grows past the limit (bytes), and SIGXFSZ is as a new process has it (Python itself
    ignores it), ending the process unless the program ignores it itself."""
    def limited():
        signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, resource.RLIM_INFINITY))
    return limited


@contextlib.contextmanager
def tralm_running(args, document, work, preexec_fn=None, **env):
    """tralm on the document (or the list of documents) in real windows, its settings and log
    in the work folder (its working folder too); ended if it still runs, and its log shown,
    when the block is left. preexec_fn runs in the child before tralm starts (to set limits)."""
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=os.path.join(work, "config"), **env)
    documents = [document] if isinstance(document, str) else list(document)
    with open(os.path.join(work, "tralm.log"), "w+") as log:
        app = subprocess.Popen([args.tralm, *documents], cwd=work, env=env, stdout=log,
                               stderr=subprocess.STDOUT, preexec_fn=preexec_fn)
        _programs.add(app.pid)
        try:
            yield app
        finally:
            _programs.discard(app.pid)
            if app.poll() is None:
                app.kill()
                app.wait()
            log.seek(0)
            print(log.read()[-4000:])


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document, before = rectangle_document(args, work)
        rendered = os.path.join(work, "sheet.ppm")
        run([args.fixture, "render", document, rendered])

        with tralm_running(args, document, work) as app:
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
            delete_and_undo(window, undone)
            add_section_asks_before_quitting(app, window, undone)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        with open(document, "rb") as f:
            root = plistlib.load(f)
        assert isinstance(root, list) and len(root) == 5, "the saved file is no document"
        after = read_back(args.fixture, document)
        assert len(after) == 1, after
        dx = after[0][1] - before[0][1]
        dy = after[0][2] - before[0][2]
        assert abs(dx - STEP_MM) < 1e-6 and abs(dy) < 1e-6, f"moved by ({dx}, {dy})"
        renamed_file_opens(args, work)
        unreadable_file_opens_no_window(args, work)
        print(f"window session passed: on screen {box} -> {undone}, saved move {dx} mm")

    print_pages(args)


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
    """Opens the View menu, the fourth title from the right (View, Panels, Line Colour,
    Window), and chooses its last item: "Show Rulers", or "Hide Rulers" while they show."""
    titles = menu_titles(screenshot(), window_width)
    assert len(titles) >= 4, f"menu bar titles: {titles}"
    view = titles[-4]
    xdotool("mousemove", "--sync", (view[0] + view[1]) // 2, 9)
    xdotool("click", 1)
    # A menu opened without a chosen item takes Up to its last one.
    xdotool("key", "Up")
    xdotool("key", "Return")


def save_and_quit(app, window, document):
    """Brings the document window to the front, saves it with Ctrl+S, waits for the file to
    change and quits with Ctrl+Q."""
    xdotool("windowraise", window)
    xdotool("windowfocus", "--sync", window)
    unsaved = file_state(document)
    xdotool("key", "ctrl+s")
    wait_for("the document to be saved", lambda: file_state(document) != unsaved)
    xdotool("key", "ctrl+q")
    wait_to_end(app, "Ctrl+Q")


def wait_to_end(app, after, timeout=60):
    """Waits for the program to end and gives its exit status; if it does not end, says which
    of its windows still show (a question left open, a window that kept the keyboard)."""
    try:
        return app.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        shown = sorted(title for _, title in titled_windows(app.pid))
        raise AssertionError(f"still running {timeout} s after {after}; shown: {shown}") from None


def choose_panels_menu_item(window, position):
    """Opens the Panels menu of the document window, the third title from the right (View,
    Panels, LineColor, Window), and chooses its item at that position, 1 the first."""
    geometry = run(["xdotool", "getwindowgeometry", window]).stdout
    size = [line for line in geometry.splitlines() if "Geometry:" in line][0]
    titles = menu_titles(screenshot(), int(size.split()[-1].split("x")[0]))
    assert len(titles) >= 4, f"menu bar titles: {titles}"
    panels = titles[-3]
    xdotool("mousemove", "--sync", (panels[0] + panels[1]) // 2, 9)
    xdotool("click", 1)
    xdotool("key", *(["Down"] * position), "Return")


def check_paper_fitted_and_rulers(window, rendered):
    """The sheet opened fitted to its paper, and View's last item shows the rulers and hides
    them again.

    Fitted: the paper's whole outline is on screen, in the proportions the rendering view
    draws it with the rectangle, and it fills the window along one side. The rulers take room
    from the view, which keeps the paper fitted: the rectangle shrinks, a ruler's dark edge
    runs along the paper's top, and hiding them brings back the picture there was."""
    # Nothing keeps windows apart without a window manager: the floating tool panel opens
    # over the document window's left side, where the paper's edge is.
    xdotool("windowraise", window)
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


def title(window):
    return xdotool("getwindowname", window)


def is_saved(window):
    return title(window).startswith("plan.vexo \u2014")


def is_changed(window):
    """The window's title marks unsaved changes: "plan.vexo* — Tralm"."""
    return title(window).startswith("plan.vexo*")


def shown_windows(pid):
    return set(subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", ".*"],
                              capture_output=True, text=True).stdout.split())


def no_red():
    """No red on the screen once it holds still (still)."""
    found = still(red_box)
    return found is not None and found[0] is None


def near(a, b, pixels=2):
    return all(abs(p - q) <= pixels for p, q in zip(a, b))


def delete_and_undo(window, box):
    """The Delete key takes the selected rectangle off the sheet and marks the document changed;
    undo puts it back where it was and the document is as saved again."""
    left, top, right, bottom = box
    # On its top edge, away from the resize handles at the corners and the edges' middles.
    xdotool("mousemove", "--sync", (3 * left + right) // 4, top + 1)
    xdotool("click", 1)
    xdotool("key", "Delete")
    wait_for("the rectangle to be deleted", no_red)
    wait_for("the title to mark the deletion", lambda: is_changed(window))
    xdotool("key", "ctrl+z")
    wait_for("the undo to bring the rectangle back", lambda: settled(lambda b: near(b, box)))
    wait_for("the title to show the document as saved", lambda: is_saved(window))


def selected_section_tab(window, sheet_top):
    """The selected tab of the section tab bar on screen, as (left, top, right, bottom): the
    one segment drawn in the highlight colour between the window's top and the sheet
    (sheet_top is a screen row on the sheet)."""
    geometry = xdotool("getwindowgeometry", window)
    position = [line for line in geometry.splitlines() if "Position:" in line][0]
    x0, y0 = map(int, position.split()[1].split(","))
    _, _, rgb = screenshot()
    highlighted = [(x, y) for y in range(y0, sheet_top)
                   for x in range(x0, x0 + 600, 2)
                   if (lambda r, g, b: b > 150 and r < 100 and 100 < g < 190)(*rgb(x, y))]
    assert highlighted, "no selected section tab on screen"
    xs, ys = [x for x, _ in highlighted], [y for _, y in highlighted]
    return min(xs), min(ys), max(xs), max(ys)


def section_menu_button(window, sheet_top):
    """Where to click the section menu: the first control of the section tab bar, at the left
    of the window on the row of the tabs, found by its selected tab (selected_section_tab)."""
    geometry = xdotool("getwindowgeometry", window)
    position = [line for line in geometry.splitlines() if "Position:" in line][0]
    x0 = int(position.split()[1].split(",")[0])
    _, top, _, bottom = selected_section_tab(window, sheet_top)
    return x0 + 12, (top + bottom) // 2


def add_section_asks_before_quitting(app, window, box):
    """Adding a section (section menu, Add Section) marks the document changed, so Quit asks
    before the section would be lost. The question cancelled, the program goes on; undo takes
    the section back out and the document is as saved again."""
    # Nothing keeps windows apart without a window manager: the floating panels open over
    # the document window's corner, where the section menu is.
    xdotool("windowraise", window)
    x, y = section_menu_button(window, box[1])
    before = shown_windows(app.pid)
    xdotool("mousemove", "--sync", x, y)
    xdotool("click", 1)
    wait_for("the section menu to open", lambda: shown_windows(app.pid) - before)
    xdotool("key", "Down", "Return")
    wait_for("the title to mark the added section", lambda: is_changed(window))
    before = shown_windows(app.pid)
    xdotool("key", "ctrl+q")
    question = wait_for("Quit to ask about the unsaved section",
                        lambda: shown_windows(app.pid) - before)
    xdotool("key", "Escape")
    wait_for("the question to close", lambda: not (shown_windows(app.pid) & question))
    assert app.poll() is None, "the program quit although the question was cancelled"
    assert is_changed(window), "cancelling the question dropped the change"
    xdotool("windowfocus", "--sync", window)
    xdotool("key", "ctrl+z")
    wait_for("the title to show the document as saved", lambda: is_saved(window))


def titled_windows(pid):
    """The shown windows of the process with their titles, as (window, title)."""
    for window in shown_windows(pid):
        yield window, subprocess.run(["xdotool", "getwindowname", window],
                                     capture_output=True, text=True).stdout.strip()


def shown_window(pid, title):
    """A shown window of the process with exactly that title; None."""
    return next((window for window, name in titled_windows(pid) if name == title), None)


def written_pdf(folder, last_seen):
    """The PDF file in the folder once it reads as a whole PDF and kept its size for a poll."""
    for name in os.listdir(folder):
        if not name.endswith(".pdf"):
            continue
        path = os.path.join(folder, name)
        state = file_state(path)
        stable = last_seen.get(path) == state
        last_seen[path] = state
        if stable and subprocess.run(["pdfinfo", path], capture_output=True).returncode == 0:
            return path
    return None


def printed_to_pdf(app, window, work):
    """The PDF file the document window prints to: Ctrl+P, and Return in the print dialog,
    which offers a file in the working folder when that is the home folder too. The window
    has the keyboard again afterwards."""
    xdotool("windowfocus", "--sync", window)
    xdotool("key", "ctrl+p")
    dialog = wait_for("the print dialog", lambda: shown_window(app.pid, "Print"))
    xdotool("windowfocus", "--sync", dialog)
    xdotool("key", "Return")
    last_seen = {}
    pdf = wait_for("the printed PDF", lambda: written_pdf(work, last_seen))
    xdotool("windowfocus", "--sync", window)
    return pdf


def page_sizes(pdf):
    """The size in points of every page of the PDF, in page order."""
    info = run(["pdfinfo", "-f", "1", "-l", "1000", pdf]).stdout
    sizes = re.findall(r"^Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts", info, re.M)
    return [(float(w), float(h)) for w, h in sizes]


def colours_on_page(picture, wanted, tolerance=12, least=20):
    """Those of the wanted colours that at least `least` pixels of the picture have."""
    width, height, rgb = picture
    counts = [0] * len(wanted)
    for y in range(height):
        for x in range(width):
            pixel = rgb(x, y)
            for index, colour in enumerate(wanted):
                if all(abs(a - b) <= tolerance for a, b in zip(pixel, colour)):
                    counts[index] += 1
    return {wanted[index] for index, count in enumerate(counts) if count >= least}


def print_pages(args):
    """Prints a document of four pages to a PDF file through File › Print and its dialog.

    The document is an A3 sheet across, cut into two by two pages of A4 paper across, with a
    rectangle of its own colour in the middle of each page. The PDF must have four pages, each
    of the paper of the print settings (across, not the dialog's upright default), and every
    rectangle on its page: down the left column first, then the right one."""
    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "pages.vexo")
        lines = [line.split() for line in run([args.fixture, "write-pages", document]).stdout.splitlines()]
        paper = next((float(l[1]), float(l[2])) for l in lines if l[0] == "paper")
        colours = [tuple(map(int, l[1:])) for l in lines if l[0] == "page"]

        # The print dialog offers to print to a PDF file in the working folder, named after
        # the document; the folder is the home folder too, so that nothing else lands there.
        with tralm_running(args, document, work, HOME=work) as app:
            window = wait_for("the document window", lambda: xdotool_search(app.pid, "pages.vexo"))
            pdf = printed_to_pdf(app, window, work)
            xdotool("key", "ctrl+q")
            wait_to_end(app, "Ctrl+Q")

        sizes = page_sizes(pdf)
        assert len(sizes) == len(colours), f"{len(sizes)} pages printed, {len(colours)} wanted"
        for number, size in enumerate(sizes, 1):
            assert all(abs(a - b) <= 1 for a, b in zip(size, paper)), \
                f"page {number} is {size} points, the paper {paper}"
        run(["pdftoppm", "-r", "20", pdf, os.path.join(work, "page")])
        pictures = sorted(name for name in os.listdir(work) if name.startswith("page-") and name.endswith(".ppm"))
        assert len(pictures) == len(colours), pictures
        for number, (name, colour) in enumerate(zip(pictures, colours), 1):
            found = colours_on_page(ppm(os.path.join(work, name)), colours)
            assert found == {colour}, f"page {number} shows {found}, not {colour} alone"
        print(f"printing passed: {len(sizes)} pages of {paper} points, each with its rectangle")


def renamed_file_opens(args, work):
    """A drawing is known by what it holds, not by its name: one saved in the keyed form
    and renamed from ".vebu" to ".vexo" opens in its window and shows its rectangle."""
    folder = os.path.join(work, "renamed")
    os.makedirs(folder)
    keyed = os.path.join(folder, "keyed.vebu")
    run([args.fixture, "write", keyed])
    renamed = os.path.join(folder, "plan.vexo")
    os.rename(keyed, renamed)
    with tralm_running(args, renamed, folder) as app:
        window = wait_for("the renamed drawing's window", lambda: xdotool_search(app.pid))
        xdotool("windowsize", "--sync", window, 1200, 900)
        xdotool("windowfocus", "--sync", window)
        wait_for("the renamed drawing's rectangle on screen", lambda: settled(lambda b: True))
        xdotool("key", "ctrl+q")
        assert wait_to_end(app, "Ctrl+Q") == 0, f"ended with {app.returncode}"


def unreadable_file_opens_no_window(args, work):
    """`tralm FILE` with a file that is no drawing tells so in an alert and, once the alert is
    dismissed, ends: no window, not even an empty one, is left behind."""
    folder = os.path.join(work, "garbage")
    os.makedirs(folder)
    garbage = os.path.join(folder, "garbage.vexo")
    with open(garbage, "wb") as f:
        f.write(b"this is no drawing")
    with tralm_running(args, garbage, folder) as app:
        def alert_windows():
            """The process's shown windows with a title (the search also answers an
            untitled window that is none of its own)."""
            assert app.poll() is None, f"ended with {app.returncode} before telling why"
            return [(w, t) for w, t in titled_windows(app.pid) if t]
        windows = wait_for("the alert", alert_windows)
        titles = [t for _, t in windows]
        assert len(windows) == 1 and not titles[0].startswith("garbage.vexo"), \
            f"more than the alert shows: {titles}"
        xdotool("windowfocus", "--sync", windows[0][0])
        xdotool("key", "Return")
        assert app.wait(timeout=30) != 0, "ended as if it had opened the file"


def xdotool_search(pid, file_name="plan.vexo"):
    """The largest shown window of the process: the document window beside the panels."""
    best = None
    for window, title in titled_windows(pid):
        # The document window is titled by its file: "plan.vexo — Tralm".
        if not (title.startswith(file_name) and "Tralm" in title):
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

def bus_name_owned(name):
    """Whether the name has an owner on the session bus."""
    reply = subprocess.run(["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus",
                            "--object-path", "/org/freedesktop/DBus",
                            "--method", "org.freedesktop.DBus.NameHasOwner", name],
                           capture_output=True, text=True)
    return reply.returncode == 0 and "true" in reply.stdout


def script_arguments(fixture=True):
    """The command line of a scripting test: --tralm, --tralm-script and, unless told otherwise,
    --fixture."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--tralm", required=True)
    parser.add_argument("--tralm-script", required=True)
    if fixture:
        parser.add_argument("--fixture", required=True)
    return parser.parse_args()


def tralm_script(tool, *words):
    """tralm-script with the words; its status, output and error text."""
    return subprocess.run([tool, *words], capture_output=True, text=True, timeout=120)


def reply_numbers(text):
    """The numbers of a reply's list: "(1, 2.5, 3)"."""
    return [float(word) for word in text.strip("()").split(",") if word.strip()]


def plist_values(value):
    """The value read from a property list and every value inside it, depth first."""
    yield value
    items = value.values() if isinstance(value, dict) else value if isinstance(value, list) else []
    for item in items:
        yield from plist_values(item)


def python_with_dbus():
    """An interpreter that has python3-dbus: this one, else the system's."""
    for python in (sys.executable, "/usr/bin/python3"):
        if os.path.exists(python) and subprocess.run(
                [python, "-c", "import dbus"], capture_output=True).returncode == 0:
            return python
    sys.exit("no python3 with the dbus module (Debian package python3-dbus)")


def script(tool, *words):
    """tralm-script, which must succeed; its output."""
    reply = tralm_script(tool, *words)
    assert reply.returncode == 0, reply
    return reply.stdout.strip()


@contextlib.contextmanager
def tralm_untitled(args, work):
    """tralm started without a file, on its new untitled document; otherwise as tralm_running
    (settings and log in the work folder, ended and its log shown when the block is left)."""
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=os.path.join(work, "config"))
    log_path = os.path.join(work, "tralm.log")
    with open(log_path, "w+") as log, subprocess.Popen(
            [args.tralm], cwd=work, env=env, stdout=log, stderr=subprocess.STDOUT) as app:
        _programs.add(app.pid)
        try:
            yield app
        finally:
            _programs.discard(app.pid)
            if app.poll() is None:
                app.kill()
            log.seek(0)
            print(log.read()[-4000:])


def untitled_window_in_front(app):
    """The new document's window of tralm_untitled's program, once it answers on the bus,
    raised and focused."""
    wait_for("the program's bus name", lambda: bus_name_owned("org.tralm.Tralm"))
    window = wait_for("the new document's window", lambda: xdotool_search(app.pid, "Untitled"))
    xdotool("windowraise", window)
    xdotool("windowfocus", "--sync", window)
    return window


if __name__ == "__main__":
    main()
