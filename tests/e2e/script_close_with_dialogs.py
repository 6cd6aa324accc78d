#!/usr/bin/env python3
"""A script closes a document whose window has a dialog, a sheet or a palette up.

For each of the open panel (Ctrl+O), the save panel (Ctrl+Shift+S), the Page Setup sheet
(Ctrl+Shift+P) and a shape's palette (a double click on the rectangle), tralm runs on a drawing
of a red rectangle with a second drawing open beside it; with the dialog up in the first
drawing's window, `tralm-script close 'documents["plan"]'` closes that drawing. The panels and
the sheet end as if cancelled and the close answers; the palette's close waits until the
palette ends (Escape). The save panel's close asks about the drawing's unsaved change, and
Don't Save closes it. Afterwards the program still runs, the first drawing's window is gone
and its file as it was, and the second drawing is open with its rectangle.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import contextlib
import os
import subprocess
import sys
import tempfile
import types

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_session as ws  # noqa: E402
from window_draw_basic import red_rectangle_on_the_bus  # noqa: E402


@contextlib.contextmanager
def plan_beside_other(args, tool):
    """tralm on plan.vexo, the fixture's red rectangle (red_rectangle_on_the_bus), with a second
    drawing, other.vexo, opened by a script beside it: the program (app), the plan's window
    (window), the rectangle's coarse box (box), the window's place on the screen (place), the
    second drawing's window (other_window), the plan's path (plan), its file's state (on_disk)
    and the program's working folder, which holds its log (work)."""
    with tempfile.TemporaryDirectory() as work:
        other = os.path.join(work, "other", "other.vexo")
        os.makedirs(os.path.dirname(other))
        ws.run([args.fixture, "write", other])
        with red_rectangle_on_the_bus(args, work) as (app, _, window, box, _, place):
            plan = os.path.join(work, "plan.vexo")
            on_disk = ws.file_state(plan)
            ws.script(tool, "open", other)
            other_window = ws.wait_for("the second drawing's window",
                                       lambda: ws.xdotool_search(app.pid, "other.vexo"))
            yield types.SimpleNamespace(app=app, window=window, box=box, place=place,
                                        other_window=other_window, plan=plan, on_disk=on_disk,
                                        work=work)


def plan_closed_beside_other(session, tool, name, shown):
    """Once the plan is closed with the windows of the loop it ran (shown) up: those and its
    window are gone, the program still runs, the second drawing is the one open, with its
    window, and the plan's file is as it was."""
    app = session.app
    ws.wait_for(f"the window closed with its {name}",
                lambda: session.window not in ws.shown_windows(app.pid))
    ws.wait_for(f"the {name} gone", lambda: not (ws.shown_windows(app.pid) & shown))
    assert app.poll() is None, f"the program ended closing a window with its {name}"
    assert ws.script(tool, "count", "documents") == "1"
    assert session.other_window in ws.shown_windows(app.pid), "the second drawing's window went"
    assert ws.script(tool, "exists", 'documents["other"]') == "true", \
        "the wrong drawing was closed"
    assert ws.file_state(session.plan) == session.on_disk, "the closed drawing's file was written"


def keys(*names):
    def press(window, box):
        ws.xdotool("key", *names)
    return press


def double_click_rectangle(window, box):
    left, top, right, bottom = box
    ws.xdotool("mousemove", left + 1, (top + bottom) // 2, "click", "--repeat", 2,
               "--delay", 80, 1)


def closing(tool, saving):
    return subprocess.Popen([tool, "close", 'documents["plan"]', f"saving={saving}"],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def answered(process):
    out, err = process.communicate(timeout=60)
    assert process.returncode == 0, (process.returncode, out, err)


def dont_save(app, before):
    """Waits for the question about the unsaved change and answers Don't Save: the third of
    Save, Cancel and Don't Save, two steps of Tab from Save, which has the keys."""
    question = ws.wait_for("the question about the unsaved change",
                           lambda: ws.shown_windows(app.pid) - before)
    window = next(iter(question))
    ws.xdotool("windowfocus", "--sync", window)
    ws.xdotool("key", "Tab", "Tab", "space")


def close_with_dialog_up(args, tool, name, open_dialog, saving, waits):
    with plan_beside_other(args, tool) as session:
        app, window = session.app, session.window
        if saving == "ask":
            ws.script(tool, "set", 'documents["plan"]/scriptingDrawingName', "to=Changed")
        ws.xdotool("windowraise", window)
        ws.xdotool("windowfocus", "--sync", window)
        before = ws.shown_windows(app.pid)
        open_dialog(window, session.box)
        dialog = ws.wait_for(f"the {name}", lambda: ws.shown_windows(app.pid) - before)

        close = closing(tool, saving)
        if waits:
            # The palette's loop runs on: the close waits for the user to end it.
            assert close.poll() is None and window in ws.shown_windows(app.pid), \
                f"the {name} was closed under the user"
            ws.xdotool("windowfocus", "--sync", next(iter(dialog)))
            ws.xdotool("key", "Escape")
        if saving == "ask":
            dont_save(app, before | dialog)
        answered(close)

        plan_closed_beside_other(session, tool, name, dialog)
        ws.xdotool("windowfocus", "--sync", session.other_window)
        ws.wait_for("the second drawing's rectangle", lambda: ws.settled(lambda b: True))
        ws.script(tool, "quit", "saving=no")
        assert ws.wait_to_end(app, "quit") == 0, f"ended with {app.returncode}"
    print(f"closed with the {name} up")


def main():
    args = ws.script_arguments()
    cases = [
        ("open panel", keys("ctrl+o"), "no", False),
        ("save panel", keys("ctrl+shift+s"), "ask", False),
        ("Page Setup sheet", keys("ctrl+shift+p"), "no", False),
        ("shape's palette", double_click_rectangle, "no", True),
    ]
    for name, open_dialog, saving, waits in cases:
        close_with_dialog_up(args, args.tralm_script, name, open_dialog, saving, waits)


if __name__ == "__main__":
    main()
