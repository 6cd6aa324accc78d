#!/usr/bin/env python3
"""A script closes a document while a menu or a dialog that Qt runs itself is open.

tralm runs on a drawing of a red rectangle with a second drawing open beside it; with the
first drawing's window showing the loop, a script closes that drawing without saving (the
command `close documents[1] saving=no`, sent over the bus):
- the sheets' section menu, opened by a click on the section button left of the tabs: the
  menu closes and the close answers;
- the menu bar's overflow menu, the window narrowed until the last menus no longer fit, with
  its Window sub-menu opened by a click: both close and the close answers;
- the context menu of the Page Setup sheet's scale field, opened by a right click on it: the
  menu and the sheet close and the close answers;
- the gradient panel's file dialog for a pattern image, opened by its Image button once a
  double click on the panel's first gradient has filled the selected rectangle with it: the
  dialog belongs to the panel, so the close waits until the user cancels it (Escape), then
  answers.
Afterwards the program still runs, the first drawing's window is gone and its file as it was,
and the second drawing is open; the user goes on there (a click on its paper, Escape) and it
keeps its one rectangle.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_pictures as pictures  # noqa: E402
import window_session as ws  # noqa: E402
from script_close_with_dialogs import plan_beside_other, plan_closed_beside_other  # noqa: E402
from script_answers import PYTHON  # noqa: E402
from script_close_with_loops import other_drawing_goes_on  # noqa: E402
from window_sheet_line_widths import window_box  # noqa: E402

# Where the controls are in their windows, as this machine's fonts lay them out: the Page
# Setup sheet's scale field (its fourth row) and the gradient panel's Image button.
SCALE_FIELD = (200, 105)
IMAGE_BUTTON = (171, 433)
# The gradient panel's first swatch: 4 pixels of margin around the window's contents and 4
# around the collection, the 26-pixel swatch 2 pixels into its cell.
FIRST_SWATCH = (4 + 4 + 2 + 13, 4 + 4 + 2 + 13)


# Closes the first drawing and, on the same connection, asks for the definition, which the
# program answers at once even while a command waits: messages of one connection are taken in
# order, so once the definition has come the close has been taken. Prints "taken" then, and
# the close's answer once it comes.
CLOSE_IN_ORDER = PYTHON + """
call = dbus.lowlevel.MethodCallMessage("org.tralm.Tralm", "/org/tralm/Tralm",
                                       "org.tralm.Scripting1", "Send")
call.append("close", obj(document), arguments(saving="no"), signature="sva{sv}")
answers = []
pending = dbus.SessionBus().send_message_with_reply(call, answers.append,
                                                    require_main_loop=False)
tralm.Dictionary()
print("taken", flush=True)
pending.block()
print(type(answers[0]).__name__, flush=True)
"""


def new_windows(app, before, what, least=1):
    """The windows of the program shown since before, once there are at least that many."""
    return ws.wait_for(what, lambda: (lambda shown: shown if len(shown) >= least else None)(
        ws.shown_windows(app.pid) - before))


def click(x, y, button=1):
    ws.xdotool("mousemove", "--sync", x, y)
    ws.xdotool("click", button)


def section_menu(app, session):
    """A click on the section button opens its menu."""
    before = ws.shown_windows(app.pid)
    click(*ws.section_menu_button(session.window, session.box[1]))
    return new_windows(app, before, "the section menu")


def overflow_sub_menu(app, session):
    """The window narrowed, the menu bar shows its last menus behind a button at its right
    end; a click on it opens them as a menu, and a click on its second item, Window, opens
    that menu beside it."""
    width = 330
    ws.xdotool("windowsize", "--sync", session.window, width, 500)
    left, top, _, _ = window_box(session.window)

    def overflow_button():
        titles = ws.menu_titles(ws.screenshot(), left + width)
        last = titles[-1] if titles else None
        return last if last and last[0] >= left + width - 20 else None

    start, end = ws.wait_for("the menu bar's overflow button", overflow_button)
    before = ws.shown_windows(app.pid)
    click((start + end) // 2, top + 9)
    overflow = new_windows(app, before, "the overflow menu")
    x, y, _, _ = window_box(next(iter(overflow)))
    click(x + 40, y + 33)
    return new_windows(app, before, "the Window sub-menu", least=2)


def scale_field_menu(app, session):
    """Page Setup (Ctrl+Shift+P) opens its sheet on the window; a right click on the scale
    field opens the field's own context menu."""
    before = ws.shown_windows(app.pid)
    ws.xdotool("key", "ctrl+shift+p")
    sheet = next(iter(new_windows(app, before, "the Page Setup sheet")))
    left, top, _, _ = window_box(sheet)
    click(left + SCALE_FIELD[0], top + SCALE_FIELD[1], button=3)
    return new_windows(app, before, "the scale field's context menu", least=2)


def pattern_file_dialog(app, session):
    """The rectangle selected by a click on its edge; the gradient panel from the Panels
    menu; a double click on its first gradient fills the rectangle with it, and the Image
    button opens the file dialog for a pattern image."""
    box = session.box
    click(box[0] + 1, (box[1] + box[3]) // 2)
    if not ws.shown_window(app.pid, "Gradients"):
        ws.choose_panels_menu_item(session.window, 4)
    panel = ws.wait_for("the gradient panel", lambda: ws.shown_window(app.pid, "Gradients"))
    ws.xdotool("windowraise", panel)
    ws.wait_for("the gradient panel painted", lambda: not pictures.unpainted(pictures.take(panel)))
    left, top, _, _ = window_box(panel)
    ws.xdotool("mousemove", "--sync", left + FIRST_SWATCH[0], top + FIRST_SWATCH[1])
    ws.xdotool("click", "--repeat", 2, "--delay", 80, 1)
    before = ws.shown_windows(app.pid)
    click(left + IMAGE_BUTTON[0], top + IMAGE_BUTTON[1])
    return new_windows(app, before, "the pattern image's file dialog")


def close_with_popup_open(args, tool, name, open_popup, waits):
    with plan_beside_other(args, tool) as session:
        app = session.app
        ws.xdotool("windowraise", session.window)
        ws.xdotool("windowfocus", "--sync", session.window)
        shown = open_popup(app, session)

        close = subprocess.Popen([ws.python_with_dbus(), "-c", CLOSE_IN_ORDER],
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        taken = close.stdout.readline()
        assert taken.strip() == "taken", taken + close.stdout.read()
        if waits:
            # The dialog runs on: the close waits for the user to end it.
            assert session.window in ws.shown_windows(app.pid) and close.poll() is None, \
                f"the drawing was closed under the {name}"
            ws.xdotool("windowfocus", "--sync", next(iter(shown)))
            ws.xdotool("key", "Escape")
        answer = close.stdout.read()
        assert close.wait(timeout=60) == 0 and answer.strip() == "MethodReturnMessage", answer
        plan_closed_beside_other(session, tool, name, shown)

        other_drawing_goes_on(session, tool, name)
    print(f"closed with the {name} open")


def main():
    args = ws.script_arguments()
    cases = [
        ("section menu", section_menu, False),
        ("menu bar's overflow menu and its sub-menu", overflow_sub_menu, False),
        ("scale field's context menu", scale_field_menu, False),
        ("pattern image's file dialog", pattern_file_dialog, True),
    ]
    for name, open_popup, waits in cases:
        close_with_popup_open(args, args.tralm_script, name, open_popup, waits)


if __name__ == "__main__":
    main()
