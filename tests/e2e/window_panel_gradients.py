#!/usr/bin/env python3
"""The gradient panel used as a user would, in real windows on the X server in DISPLAY.

Stores three gradients as the application's list and starts tralm on a document with one
red-filled rectangle; selects the rectangle, opens the gradient panel from the Panels menu and
double-clicks the second gradient; saves with Ctrl+S and quits. The saved rectangle's fill is
that gradient's archive array. Started again with the same settings, the panel lists the same
gradients: a double click on the third one fills the rectangle with it.
"""
import os
import plistlib
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import rectangle_document, window_arguments  # noqa: E402
from window_session import (choose_panels_menu_item, run, save_and_quit, settled,  # noqa: E402
                            shown_window, tralm_running, wait_for, xdotool, xdotool_search)

# Where the panel is put, and its swatches as the panel lays them out: 4 pixels of margin
# around the window's contents and 4 around the collection, cells of 30 holding 26-pixel
# swatches 2 pixels in.
PANEL = (820, 60, 300, 420)
INSET, CELL, SWATCH = 8, 30, 26


def swatch_centre(index):
    x0, y0, _, _ = PANEL
    return x0 + INSET + CELL * index + 2 + SWATCH // 2, y0 + INSET + 2 + SWATCH // 2


def fill_from_the_panel(app, window, document, index):
    """Selects the rectangle, opens the gradient panel, double-clicks the swatch, saves, quits."""
    xdotool("windowsize", "--sync", window, 1200, 900)
    # Without a window manager the layer panel opens over the menu bar: it goes aside.
    layers = wait_for("the layer panel", lambda: shown_window(app.pid, "Layers"))
    xdotool("windowmove", "--sync", layers, 820, 520)
    xdotool("windowfocus", "--sync", window)
    box = wait_for("the red rectangle on screen", lambda: settled(lambda b: True))
    xdotool("mousemove", "--sync", box[0] + 1, (box[1] + box[3]) // 2)
    xdotool("click", 1)

    # A panel left open reopens at launch; otherwise the Panels menu's fourth item shows it.
    if not shown_window(app.pid, "Gradients"):
        choose_panels_menu_item(window, 4)
    panel = wait_for("the gradient panel", lambda: shown_window(app.pid, "Gradients"))
    xdotool("windowmove", "--sync", panel, PANEL[0], PANEL[1])
    xdotool("windowsize", "--sync", panel, PANEL[2], PANEL[3])
    xdotool("windowraise", panel)
    xdotool("mousemove", "--sync", *swatch_centre(index))
    xdotool("click", "--repeat", 2, "--delay", 80, 1)
    save_and_quit(app, window, document)


def gradient_fills(value):
    """Every gradient archive array in the stored document: a list whose first element is a
    list of stops [colour text, location, ratio]."""
    if isinstance(value, list):
        stops = value[0] if value else None
        if (isinstance(stops, list) and stops and isinstance(stops[0], list)
                and stops[0] and isinstance(stops[0][0], str) and stops[0][0].startswith("( ")):
            yield value
            return
        for item in value:
            yield from gradient_fills(item)
    elif isinstance(value, dict):
        for item in value.values():
            yield from gradient_fills(item)


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document, _ = rectangle_document(args, work)
        expected_path = os.path.join(work, "gradients.plist")
        run([args.fixture, "gradients", expected_path],
            env=dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config")))
        with open(expected_path, "rb") as f:
            expected = plistlib.load(f)

        for index in (1, 2):
            with tralm_running(args, document, work) as app:
                window = wait_for("the document window", lambda: xdotool_search(app.pid))
                fill_from_the_panel(app, window, document, index)
            with open(document, "rb") as f:
                fills = list(gradient_fills(plistlib.load(f)))
            assert fills == [expected[index]], \
                f"after the double click on gradient {index}: {fills} expected {expected[index]}"
        print("gradient panel passed: the rectangle took gradients 1 and 2 of the stored list")


if __name__ == "__main__":
    main()
