#!/usr/bin/env python3
"""The panels across a restart, in real windows on the X server in DISPLAY.

Starts tralm, with settings of its own, on a document holding the red rectangle; the layer
panel, the tools and the inspector open with it. Opens the gradient and the shadow panel from
the Panels menu, places the inspector over the document window and quits. Started again on
the same document: every one of the five panels is open again, and each stays above the
document window: on top of it in the X server's stacking order and transient for it (the hint
by which a window manager keeps a tool window above its window). So it is still after a click
into the document, and a new document's window (File ▸ New) takes the panels over.
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import rectangle_document, window_arguments  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_draw_basic import waited  # noqa: E402
from window_session import (choose_panels_menu_item, settled, shown_window,  # noqa: E402
                            titled_windows, tralm_running, xdotool, xdotool_search)
from x_stacking import stacking_order, transient_for  # noqa: E402

# Where the panels are put, out of the menu bar's way (nothing moves them aside without a window
# manager), and the inspector over the document window.
ASIDE = {"Layers": (900, 620), "Tools": (1160, 40), "Gradients": (880, 40), "Shadow": (560, 560)}
INSPECTOR = (300, 200)
PANELS = ("Layers", "Tools", "Inspector", "Gradients", "Shadow")


def moved(app, title, x, y):
    panel = waited(f"the {title} panel", lambda: shown_window(app.pid, title))
    xdotool("windowmove", "--sync", panel, x, y)
    return panel


def open_from_the_panels_menu(app, window, position, title):
    xdotool("windowfocus", "--sync", window)
    choose_panels_menu_item(window, position)
    moved(app, title, *ASIDE[title])


def above_the_document(app, window, when, stacked=True):
    """Each panel is shown and transient for the document window (the hint by which a window
    manager keeps it above that window); stacked, it also lies over that window in the X
    server's order."""
    panels = {title: waited(f"the {title} panel {when}", lambda t=title: shown_window(app.pid, t))
              for title in PANELS}
    order = stacking_order()
    for title, panel in panels.items():
        assert not stacked or order.index(panel) > order.index(window), \
            f"{when}: the {title} panel is below the document window"
        waited(f"{when}: the {title} panel transient for the document window",
               lambda p=panel: transient_for(p) == window)


def new_document_window(app, first):
    """A shown document window of the process other than the first one; None."""
    return next((window for window, title in titled_windows(app.pid)
                 if window != first and title.endswith("Tralm")), None)


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        document, _ = rectangle_document(args, work)

        with tralm_running(args, document, work) as app:
            window = waited("the document window", lambda: xdotool_search(app.pid))
            xdotool("windowsize", "--sync", window, 1200, 900)
            for title in ("Layers", "Tools"):
                moved(app, title, *ASIDE[title])
            xdotool("windowfocus", "--sync", window)
            waited("the red rectangle on screen", lambda: settled(lambda b: True))
            open_from_the_panels_menu(app, window, 4, "Gradients")
            open_from_the_panels_menu(app, window, 5, "Shadow")
            moved(app, "Inspector", *INSPECTOR)
            xdotool("windowfocus", "--sync", window)
            xdotool("key", "ctrl+q")
            assert wait_to_end(app, "Ctrl+Q") == 0

        with tralm_running(args, document, work) as app:
            window = waited("the document window", lambda: xdotool_search(app.pid))
            waited("the red rectangle on screen", lambda: settled(lambda b: True))
            above_the_document(app, window, "after the restart")
            # A click on the sheet, clear of every panel.
            xdotool("mousemove", "--sync", 120, 700)
            xdotool("click", 1)
            above_the_document(app, window, "after a click into the document")
            xdotool("windowfocus", "--sync", window)
            xdotool("key", "ctrl+n")
            untitled = waited("the new document's window", lambda: new_document_window(app, window))
            # A window opened later lies on top until a window manager stacks the panels
            # over it: what it goes by is their owner.
            above_the_document(app, untitled, "over a new document", stacked=False)
            xdotool("windowfocus", "--sync", untitled)
            xdotool("key", "ctrl+q")
            assert wait_to_end(app, "Ctrl+Q") == 0
    print("panels kept open and above the document window across a restart")


if __name__ == "__main__":
    main()
