#!/usr/bin/env python3
"""Saves a drawing of two sheets in the exchange forms through the File menu's panels and
opens them again, in a real window on the X server in DISPLAY, as a user would.

Starts tralm on a drawing with a red rectangle on its first sheet and a blue one on a second,
shown on the layout. Saves it with Save As… as SFC, filling the file-information palette by
keys, and our SXF library reads the file through the fixture: the header as typed, one
figure for each sheet, the sheet placing both. Then as Part 21 and as SVG (xmllint accepts
it). Opens a copy of the SFC file with Open…: a new window titled by the file. An unreadable
".sfc" file brings an alert and no window. Last, `tralm FILE` on each saved file shows both
rectangles on the layout, the red one where the first window showed it.
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_draw_basic import waited  # noqa: E402
from window_session import (near, run, screenshot, settled, shown_windows,  # noqa: E402
                            tralm_running, xdotool, xdotool_search)


def new_window(app, before):
    """A window of the process shown since `before`, the set of windows shown then."""
    extra = shown_windows(app.pid) - before
    return next(iter(extra), None)


def answer_panel(app, before, path, typed=None):
    """Types the path into the file panel that opened since `before` and accepts it. The panel
    is not painted without a window manager, but its file name field has the focus. `typed`,
    when given, runs between the typing and the acceptance."""
    panel = waited("the file panel", lambda: new_window(app, before))
    xdotool("windowfocus", "--sync", panel)
    xdotool("type", "--delay", "5", path)
    if typed:
        typed()
    xdotool("key", "Return")
    waited("the file panel to close", lambda: panel not in shown_windows(app.pid))


def dismiss_extra_windows(app, before):
    """Answers OK to whatever the program shows beyond `before` (what the file does not carry,
    told once after an SXF save) until nothing is left."""
    def settled_down():
        extra = shown_windows(app.pid) - before
        for window in extra:
            xdotool("windowfocus", "--sync", window)
            xdotool("key", "Return")
        return not extra
    waited("the program to stop asking", settled_down)


def is_blue(pixel):
    r, g, b = pixel
    return b > 200 and r < 80 and g < 80


def blue_shows():
    _, height, rgb = screenshot()
    return any(is_blue(rgb(x, y)) for y in range(0, min(height, 900), 3) for x in range(0, 1200, 3))


# The font-name palettes an SXF save or open may show; any other window it shows is an alert.
FONT_PALETTES = ("Fonts to draw the file's texts with", "Font names to write into the file")


def save_as(app, window, path, palette, on_alert=None, typed=None, on_fonts=None):
    """Save As… to the path, the file-information palette filled by keys when asked for; what
    the save asks or tells after it is confirmed. `on_alert` runs with the window of each alert
    the save shows (what the file does not carry) before it is confirmed, `on_fonts` with the
    window and title of each font-name palette; `typed` once the name is typed into the file
    panel, before it is accepted."""
    before = shown_windows(app.pid)
    xdotool("windowfocus", "--sync", window)
    xdotool("key", "ctrl+shift+s")
    answer_panel(app, before, path, typed)
    if palette:
        sheet = waited("the file-information palette", lambda: new_window(app, before))
        xdotool("windowfocus", "--sync", sheet)
        # The author field has the focus with its text selected: typing replaces it.
        xdotool("type", "Ann")
        xdotool("key", "Tab")
        xdotool("key", "ctrl+a")
        xdotool("type", "Works")
        xdotool("key", "Return")
        if on_alert:
            waited("the file-information palette to close",
                   lambda: sheet not in shown_windows(app.pid))
    # Then whatever else the save asks (the fonts to write texts in) or tells (what the file
    # does not carry) is confirmed.
    told = set()

    def written():
        extra = shown_windows(app.pid) - before
        for shown in extra:
            xdotool("windowfocus", "--sync", shown)
            if shown not in told:
                told.add(shown)
                title = xdotool("getwindowname", shown)
                if title not in FONT_PALETTES and on_alert:
                    on_alert(shown)
                elif title in FONT_PALETTES and on_fonts:
                    on_fonts(shown, title)
            xdotool("key", "Return")
        return os.path.exists(path) and not extra
    waited(f"{os.path.basename(path)} to be written", written)
    name = os.path.basename(path)
    waited("the window to take the file's name",
           lambda: xdotool("getwindowname", window).startswith(name))


def quit_saving_the_drawing(app, window, on_question=None):
    """Ctrl+Q on a changed drawing last saved in an exchange form, which keeps only part of it:
    the question to save it is answered Save (`on_question` runs first), the save panel's
    suggestion (the drawing's name with ".vexo", beside the exchange file) is taken with
    Return, and the program ends."""
    before = shown_windows(app.pid)
    xdotool("windowfocus", "--sync", window)
    xdotool("key", "ctrl+q")
    question = waited("the question to save the drawing", lambda: new_window(app, before))
    if on_question:
        on_question()
    xdotool("windowfocus", "--sync", question)
    xdotool("key", "Return")
    waited("the question to close", lambda: question not in shown_windows(app.pid))
    panel = waited("the save panel", lambda: new_window(app, before))
    xdotool("windowfocus", "--sync", panel)
    xdotool("key", "Return")
    assert wait_to_end(app, "saving the drawing") == 0, f"ended with {app.returncode}"


def open_file(app, window, path):
    """Open… on the path: a new window titled by the file. Windows shown after the first are
    not painted without a window manager: what it shows is checked by opening the file on the
    command line (shows_where_it_was)."""
    before = shown_windows(app.pid)
    xdotool("windowfocus", "--sync", window)
    xdotool("key", "ctrl+o")
    answer_panel(app, before, path)
    return waited(f"the window of {os.path.basename(path)}",
                  lambda: xdotool_search(app.pid, os.path.basename(path)))


def on_screen(app, name):
    """The document window, sized and placed as every window of this test, and the red
    rectangle's box once it shows."""
    window = waited(f"the window of {name}", lambda: xdotool_search(app.pid, name))
    xdotool("windowsize", "--sync", window, 1200, 900)
    xdotool("windowmove", "--sync", window, 0, 0)
    xdotool("windowfocus", "--sync", window)
    box = waited(f"the red rectangle of {name}", lambda: settled(lambda b: True))
    assert blue_shows(), f"{name}: the second sheet's rectangle is not on the layout"
    return window, box


def check_sxf(fixture, path):
    lines = run([fixture, "read-sxf", path]).stdout.splitlines()
    assert "author Ann" in lines and "organization Works" in lines, lines
    assert any(line.startswith("translator TRALM_Ver") for line in lines), lines
    figures = [line.split()[1] for line in lines if line.startswith("figure ")]
    assert "section1" in figures and "section2" in figures, lines
    sheet = lines[lines.index("sheet") + 1:]
    placements = [line for line in sheet if line.strip().startswith("SFIG_LOCATE")]
    assert placements and int(placements[0].split()[-1]) == 2, lines


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "plan.vexo")
        run([args.fixture, "write-sections", document])
        garbage = os.path.join(work, "garbage.sfc")
        with open(garbage, "wb") as f:
            f.write(b"this is no drawing")

        with tralm_running(args, document, work) as app:
            window, first = on_screen(app, "plan.vexo")
            saved = {}
            for extension, palette in (("sfc", True), ("p21", True), ("svg", False)):
                path = os.path.join(work, f"saved.{extension}")
                save_as(app, window, path, palette)
                if palette:
                    check_sxf(args.fixture, path)
                else:
                    run(["xmllint", "--noout", "--nonet", path])
                saved[extension] = path

            # A copy: the file saved is the open document's own, which Open… only brings
            # forward.
            copy = os.path.join(work, "opened.sfc")
            shutil.copyfile(saved["sfc"], copy)
            opened = open_file(app, window, copy)
            xdotool("windowfocus", "--sync", opened)
            xdotool("key", "ctrl+w")
            waited("the window of opened.sfc to close",
                   lambda: opened not in shown_windows(app.pid))

            # An unreadable file: an alert, and no window for it.
            before = shown_windows(app.pid)
            xdotool("windowfocus", "--sync", window)
            xdotool("key", "ctrl+o")
            answer_panel(app, before, garbage)
            waited("the alert", lambda: new_window(app, before))
            assert not xdotool_search(app.pid, "garbage.sfc"), "a window opened for garbage"
            dismiss_extra_windows(app, before)
            assert not xdotool_search(app.pid, "garbage.sfc"), "a window opened for garbage"

            xdotool("windowfocus", "--sync", window)
            xdotool("key", "ctrl+q")
            assert wait_to_end(app, "Ctrl+Q") == 0, f"ended with {app.returncode}"

        # What each file shows, opened as `tralm FILE`: both sheets on the layout, the red
        # rectangle where the drawing showed it (the SVG sheet is the template's, so its
        # place may differ).
        for extension, path in saved.items():
            with tralm_running(args, path, work) as app:
                window, box = on_screen(app, os.path.basename(path))
                if extension != "svg":
                    assert near(box, first, 3), f"{extension}: red at {box}, was at {first}"
                xdotool("key", "ctrl+q")
                assert wait_to_end(app, "Ctrl+Q") == 0, f"ended with {app.returncode}"
        print(f"exchange passed: red at {first} on the layout in every form")


if __name__ == "__main__":
    main()
