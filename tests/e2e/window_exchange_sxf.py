#!/usr/bin/env python3
"""Opens an SFC drawing another program wrote, saves it as Part 21 and as SFC through the File
menu's panels and opens both again, in a real window on the X server in DISPLAY, as a user
would.

The drawing is a fixture typed by hand (tests/exchange/sxf/fixtures/roundtrip_drawing.sfc): a
section, a group, a part item, hatches, dimensions and texts in two fonts. Opening it asks for
the fonts of its texts: the palette is confirmed as proposed. Each save fills the
file-information palette by keys and confirms the fonts again; our SXF library then reads each
file through the fixture, which finds the figures and, figure by figure and on the sheet, the
features the drawing had (its title block aside). Last, `tralm FILE` on each saved file opens a
window that shows the drawing, its area filled brown among it.
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_draw_basic import waited  # noqa: E402
from window_exchange import FONT_PALETTES, save_as  # noqa: E402
from window_session import (run, screenshot,  # noqa: E402
                            titled_windows, tralm_running, xdotool, xdotool_search)

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "exchange", "sxf",
                       "fixtures", "roundtrip_drawing.sfc")


def font_palettes(app):
    """The font-name palettes shown: "Fonts to draw the file's texts with" on opening, "Font
    names to write into the file" on saving."""
    return [window for window, title in titled_windows(app.pid) if title in FONT_PALETTES]


def confirm(windows):
    """Return in each window: its default button confirms what it proposes."""
    for window in windows:
        xdotool("windowfocus", "--sync", window)
        xdotool("key", "Return")


def brown_shows():
    """The drawing's area filled in its own colour (128, 64, 0) is on the screen."""
    width, height, rgb = screenshot()
    return any(abs(r - 128) < 24 and abs(g - 64) < 24 and b < 24
               for y in range(0, height, 4) for x in range(0, width, 4)
               for r, g, b in [rgb(x, y)])


def opened(app, name):
    """The document window of the file, the fonts confirmed on the way, with the drawing's
    brown area on the screen."""
    def document():
        palettes = font_palettes(app)
        confirm(palettes)
        return None if palettes else xdotool_search(app.pid, name)
    window = waited(f"the window of {name}", document)
    xdotool("windowsize", "--sync", window, 1200, 900)
    xdotool("windowmove", "--sync", window, 0, 0)
    xdotool("windowfocus", "--sync", window)
    waited(f"the brown area of {name}", brown_shows)
    return window


def features(fixture, path):
    """Each figure's and the sheet's features, counted by name, as our library reads them."""
    lines = run([fixture, "read-sxf", path]).stdout.splitlines()
    assemblies, current = {}, None
    for line in lines:
        if line.startswith("figure ") or line == "sheet":
            current = assemblies.setdefault(line, {})
        elif line.startswith("  ") and current is not None:
            name, count = line.split()
            # The title block is no part of the drawing a program keeps.
            if name != "ATTRIBUTE":
                current[name] = int(count)
    return lines, assemblies


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "structure.sfc")
        shutil.copyfile(FIXTURE, source)
        _, expected = features(args.fixture, source)
        assert {"figure BOLT", "figure FRAME", "figure PLAN", "sheet"} <= expected.keys(), expected

        saved = [os.path.join(work, "saved.p21"), os.path.join(work, "saved.sfc")]
        with tralm_running(args, source, work) as app:
            window = opened(app, "structure.sfc")
            for path in saved:
                save_as(app, window, path, palette=True)
                lines, got = features(args.fixture, path)
                assert "author Ann" in lines and "organization Works" in lines, lines
                assert got == expected, f"{os.path.basename(path)}: {got} != {expected}"
            xdotool("windowfocus", "--sync", window)
            xdotool("key", "ctrl+q")
            assert wait_to_end(app, "Ctrl+Q") == 0, f"ended with {app.returncode}"

        for path in saved:
            with tralm_running(args, path, work) as app:
                window = opened(app, os.path.basename(path))
                xdotool("windowfocus", "--sync", window)
                xdotool("key", "ctrl+q")
                assert wait_to_end(app, "Ctrl+Q") == 0, f"ended with {app.returncode}"
        print("SXF exchange passed: the drawing opened, saved in both forms and opened again")


if __name__ == "__main__":
    main()
