#!/usr/bin/env python3
"""A script closes a document while its window runs a loop of its own: a context menu, a
tool's tracking of the mouse, a drag.

tralm runs on a drawing of a red rectangle with a second drawing open beside it; with the
first drawing's window in the loop, `tralm-script close 'documents[1]' saving=no` closes that
drawing:
- the sheet's context menu, opened by a right click on the empty paper: the menu closes and
  the close answers;
- the rectangle tool's tracking, started by a click on the paper, the figure following the
  mouse and the button pressed again and held: the tracking ends, its shape dropped and the
  undo registration it paused back on (the program's output never says "enableUndoRegistration
  without a matching disable"), and the close answers; the button is let go after;
- the drag of the sheet's tab, the button held on it until the drag starts: the drag is
  cancelled and the close answers.
Afterwards the program still runs, the first drawing's window is gone and its file as it was,
and the second drawing is open; the user goes on there (a click on its paper, Escape) and it
keeps its one rectangle.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_session as ws  # noqa: E402
from script_close_with_dialogs import plan_beside_other, plan_closed_beside_other  # noqa: E402
from window_draw_basic import move_to, settled_red_rectangle, value_view  # noqa: E402

OTHER_RECTANGLES = 'documents["other"]/sections["section1"]/rects'
UNBALANCED_UNDO = "enableUndoRegistration without a matching disable"


def paper_point(box, dx, dy):
    """A point on the empty paper below the red rectangle."""
    return box[0] + dx, box[3] + dy


def drawn_near(x, y, reach=3):
    """Whether anything is drawn on the white paper near the point: the figure being made is
    drawn in the selection's colour."""
    _, _, rgb = ws.screenshot()
    return any(min(rgb(x + dx, y + dy)) < 200 for dx in range(-reach, reach + 1)
               for dy in range(-reach, reach + 1))


def context_menu(app, window, box, place):
    """A right click on the empty paper opens the sheet's context menu."""
    x, y = paper_point(box, -20, 60)
    before = ws.shown_windows(app.pid)
    ws.xdotool("mousemove", "--sync", x, y)
    ws.xdotool("click", 3)
    menu = ws.wait_for("the context menu", lambda: ws.shown_windows(app.pid) - before)
    return menu, lambda: None


def rectangle_tracking(app, window, box, place):
    """The rectangle tool by its short-cut; a click on the paper starts the figure, which
    follows the mouse; the button goes down again and stays down."""
    ws.xdotool("mousemove", "--sync", *paper_point(box, -20, 60))
    ws.xdotool("click", 1)
    ws.xdotool("key", "4")
    # The tool's values show under the sheet, which moves up to give them room.
    ws.wait_for("the rectangle tool's values", lambda: value_view(window, *place))
    box, _ = ws.wait_for("the red rectangle to settle", settled_red_rectangle)
    start = paper_point(box, 0, 40)
    corner = paper_point(box, 80, 90)
    ws.xdotool("mousemove", "--sync", *start)
    ws.xdotool("click", 1)
    move_to(*corner)
    ws.wait_for("the figure to follow the mouse",
                lambda: drawn_near(corner[0], (start[1] + corner[1]) // 2))
    ws.xdotool("mousedown", 1)
    return set(), lambda: ws.xdotool("mouseup", 1)


def tab_drag(app, window, box, place):
    """The button held on the sheet's tab until its drag starts: the tab's picture shows."""
    left, top, right, bottom = ws.selected_section_tab(window, box[1])
    x, y = (left + right) // 2, (top + bottom) // 2
    before = ws.shown_windows(app.pid)
    ws.xdotool("mousemove", "--sync", x, y)
    ws.xdotool("mousedown", 1)
    picture = ws.wait_for("the tab's drag", lambda: ws.shown_windows(app.pid) - before)
    return picture, lambda: ws.xdotool("mouseup", 1)


def other_drawing_goes_on(session, tool, name):
    """Once the first drawing is closed with its loop (name), the user goes on in the second
    drawing: a click on its paper (which starts a rectangle while that tool is chosen), then
    Escape. It keeps its one rectangle, and the program runs on until told to quit; its log
    never says the loop left the undo registration unbalanced."""
    app = session.app
    other_window = session.other_window
    ws.xdotool("windowraise", other_window)
    ws.xdotool("windowsize", "--sync", other_window, 1200, 900)
    ws.xdotool("windowfocus", "--sync", other_window)
    red = ws.wait_for("the second drawing's rectangle", lambda: ws.settled(lambda b: True))
    # Below its right end: a red icon of the tool panel may show at the screen's left.
    ws.xdotool("mousemove", "--sync", red[2] - 60, red[3] + 60)
    ws.xdotool("click", 1)
    ws.xdotool("key", "Escape")
    assert ws.script(tool, "count", OTHER_RECTANGLES) == "1", \
        "the second drawing's rectangles changed"
    assert app.poll() is None, f"the program ended after the {name} was closed"
    ws.script(tool, "quit", "saving=no")
    assert ws.wait_to_end(app, "quit") == 0, f"ended with {app.returncode}"
    with open(os.path.join(session.work, "tralm.log")) as log:
        assert UNBALANCED_UNDO not in log.read(), \
            f"the undo registration was left unbalanced by the {name}"


def close_with_loop_running(args, tool, name, start_loop):
    with plan_beside_other(args, tool) as session:
        app = session.app
        ws.xdotool("windowraise", session.window)
        ws.xdotool("windowfocus", "--sync", session.window)
        shown, finish = start_loop(app, session.window, session.box, session.place)

        close = subprocess.run([tool, "close", "documents[1]", "saving=no"],
                               capture_output=True, text=True, timeout=60)
        assert close.returncode == 0, close
        plan_closed_beside_other(session, tool, name, shown)
        finish()

        other_drawing_goes_on(session, tool, name)
    print(f"closed with the {name} running")


def main():
    args = ws.script_arguments()
    cases = [
        ("context menu", context_menu),
        ("rectangle tool's tracking", rectangle_tracking),
        ("tab's drag", tab_drag),
    ]
    for name, start_loop in cases:
        close_with_loop_running(args, args.tralm_script, name, start_loop)


if __name__ == "__main__":
    main()
