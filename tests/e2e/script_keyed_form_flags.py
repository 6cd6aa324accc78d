#!/usr/bin/env python3
"""Saves three flanges in the keyed form from the File menu, quits, reopens the file and
switches their shadows on over the session bus, as the user did.

Starts tralm on a drawing of three flanges (plates with rounded corners less a bore and four
bolt holes, each a spline with five holes, made with Subtract) and a group of two washers.
Chooses File › Save As… with the mouse and the keys, names the file "flanges.vebu" (the keyed
form), and quits with Ctrl+Q. plistlib finds in the file every spline's and the group's flag
word with its shadow switch allowed. Then starts tralm on that file and, with tralm-script,
sets `scriptingHasShadow` of each flange and of the group and reads it back: true each time,
as after the same steps with ".vexo".

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import os
import plistlib
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_draw_basic import waited  # noqa: E402
import window_session as ws  # noqa: E402

SHEET = 'documents[1]/sections["section1"]'
# The flag word's bit that allows a shadow to be switched on.
CAN_HAVE_SHADOW = 1 << 25


def choose_save_as(app, window):
    """File › Save As…: a click on the menu bar's File (the second title: the window is raised
    above the panels first), then Up three times from the menu's end, past Print… and Page
    Setup…, and Return. The file panel that opens."""
    xdotool = ws.xdotool
    xdotool("windowraise", window)
    xdotool("windowfocus", "--sync", window)
    geometry = xdotool("getwindowgeometry", window)
    size = [line for line in geometry.splitlines() if "Geometry:" in line][0]
    titles = ws.menu_titles(ws.screenshot(), int(size.split()[-1].split("x")[0]))
    assert len(titles) >= 4, f"menu bar titles: {titles}"
    before = ws.shown_windows(app.pid)
    file_menu = titles[1]
    xdotool("mousemove", "--sync", (file_menu[0] + file_menu[1]) // 2, 9)
    xdotool("click", 1)
    waited("the File menu", lambda: ws.shown_windows(app.pid) - before)
    xdotool("key", "Up", "Up", "Up", "Return")
    return waited("the file panel",
                  lambda: next(iter(ws.shown_windows(app.pid) - before - {window}), None))


def save_as_from_file_menu(app, window, path):
    """File › Save As…, the path typed into the file panel and Return: waits for the file and
    for the window to take its name."""
    panel = choose_save_as(app, window)
    ws.xdotool("windowfocus", "--sync", panel)
    ws.xdotool("type", "--delay", "5", path)
    ws.xdotool("key", "Return")
    waited("the saved file", lambda: os.path.exists(path) and ws.xdotool(
        "getwindowname", window).startswith(os.path.basename(path)))


def flag_words(path):
    """{class name: [flag word, …]} of the shapes of a keyed file, read with plistlib."""
    with open(path, "rb") as f:
        archive = plistlib.load(f)
    objects = archive["$objects"]
    words = {}
    for item in objects:
        if isinstance(item, dict) and "gFlags" in item and "$class" in item:
            name = objects[item["$class"].data]["$classname"]
            words.setdefault(name, []).append(item["gFlags"] & 0xFFFFFFFF)
    return words


def main():
    args = ws.script_arguments()
    tool = args.tralm_script
    with tempfile.TemporaryDirectory() as work:
        document = os.path.join(work, "plan.vexo")
        ws.run([args.fixture, "write-flanges", document])
        keyed = os.path.join(work, "flanges.vebu")

        with ws.tralm_running(args, document, work) as app:
            window = waited("the document window", lambda: ws.xdotool_search(app.pid))
            ws.xdotool("windowsize", "--sync", window, 1200, 900)
            waited("the flanges on screen", lambda: ws.settled(lambda b: True))
            save_as_from_file_menu(app, window, keyed)
            ws.xdotool("windowfocus", "--sync", window)
            ws.xdotool("key", "ctrl+q")
            assert ws.wait_to_end(app, "Ctrl+Q") == 0, f"ended with {app.returncode}"

        words = flag_words(keyed)
        assert len(words.get("KRVSpline", [])) == 3 and len(words.get("KRVGroup", [])) == 1, words
        for name in ("KRVSpline", "KRVGroup"):
            assert all(word & CAN_HAVE_SHADOW for word in words[name]), (name, words[name])

        with ws.tralm_running(args, keyed, work) as app:
            waited("the reopened window", lambda: ws.xdotool_search(app.pid, "flanges.vebu"))
            waited("the program's bus name", lambda: ws.bus_name_owned("org.tralm.Tralm"))
            assert ws.script(tool, "count", f"{SHEET}/splines") == "3"
            shapes = [f"{SHEET}/splines[{i}]" for i in (1, 2, 3)] + [f"{SHEET}/groups[1]"]
            for shape in shapes:
                ws.script(tool, "set", f"{shape}/scriptingHasShadow", "to=true")
                shadow = ws.script(tool, "get", f"{shape}/scriptingHasShadow")
                assert shadow == "true", f"{shape}: the shadow reads back {shadow}"
            ws.script(tool, "quit", "saving=no")
            assert app.wait(timeout=30) == 0, f"ended with {app.returncode}"
        print("keyed form flags passed: every flange and the group take their shadow")


if __name__ == "__main__":
    main()
