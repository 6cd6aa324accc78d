#!/usr/bin/env python3
"""A drawing number and a scale that are no numbers, typed into the document values as a user
types them, in a real window on the X server in DISPLAY.

The settings give the document values sheet a key of its own (Alt+Shift+V). tralm on the red
rectangle's drawing, with a text "$$D_Num" made over the session bus. The sheet opened by its
key opens in the contract name; four Tabs reach the drawing number: "KC-012"; three more the
scale: "1:10, joint 1:2"; Return is OK. A script's print to PDF shows the "$$D_Num" text as
the text "KC-012" made beside it shows (pdftoppm's picture: the same size in ink; it once
printed "-12"), and the drawing saved with Ctrl+S keeps both values as typed, read back with
plistlib (they once came back as -12 and "110,12").

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import os
import plistlib
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_session as ws  # noqa: E402
from window_draw_basic import waited  # noqa: E402

SHEET = 'documents[1]/sections["section1"]'
NUMBER, SCALE = "KC-012", "1:10, joint 1:2"


def inked_lines(pdf, work):
    """The lines of dark ink on the printed page, top to bottom, each as (width, height, dark
    pixels): the texts are drawn as outlines, so they are told apart by what they cover."""
    picture = os.path.join(work, "printed")
    ws.run(["pdftoppm", "-r", "100", "-singlefile", pdf, picture])
    width, height, rgb = ws.ppm(picture + ".ppm")
    rows = {}
    for y in range(height):
        for x in range(width):
            if max(rgb(x, y)) < 100:
                rows.setdefault(y, []).append(x)
    lines = []
    for y in sorted(rows):
        if lines and y - lines[-1][-1] <= 3:
            lines[-1].append(y)
        else:
            lines.append([y])
    assert len(lines) == 2, f"{len(lines)} lines of ink"
    measured = []
    for line in lines:
        xs = [x for y in line for x in rows[y]]
        measured.append((max(xs) - min(xs), line[-1] - line[0], len(xs)))
    return measured


def main():
    args = ws.script_arguments()
    tool = args.tralm_script
    with tempfile.TemporaryDirectory() as work:
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config"))
        ws.run([args.fixture, "shortcut", "showDocumentValueEditPalette=⌥⇧V"], env=env)
        document, _ = ws.rectangle_document(args, work)
        pdf = os.path.join(work, "printed.pdf")

        with ws.tralm_running(args, document, work, LC_ALL="C.UTF-8") as app:
            window = waited("the document window", lambda: ws.xdotool_search(app.pid))
            waited("the program's bus name", lambda: ws.bus_name_owned("org.tralm.Tralm"))
            waited("the red rectangle on screen", lambda: ws.settled(lambda b: True))
            for content, y in (("$$D_Num", -60), (NUMBER, -90)):
                ws.script(tool, "make", "new=string", f"at=ref({SHEET})",
                          f'withProperties={{scriptingContent = "{content}"; xOrigin = 0; '
                          f'yOrigin = {y};}}')

            ws.xdotool("windowfocus", "--sync", window)
            ws.xdotool("key", "alt+shift+v")
            sheet = waited("the document values", lambda: ws.shown_window(app.pid,
                                                                          "Document Values"))
            ws.xdotool("windowfocus", "--sync", sheet)
            ws.xdotool("key", *["Tab"] * 4)
            ws.xdotool("type", NUMBER)
            ws.xdotool("key", *["Tab"] * 3)
            ws.xdotool("type", SCALE)
            ws.xdotool("key", "Return")
            waited("the sheet to close",
                   lambda: ws.shown_window(app.pid, "Document Values") is None)

            ws.script(tool, "print", "documents[1]",
                      f'PrintSettings={{NSJobDisposition = NSPrintSaveJob; '
                      f'NSJobSavingURL = "{pdf}";}}')
            shown, typed = inked_lines(pdf, work)
            assert abs(shown[0] - typed[0]) <= 2 and abs(shown[1] - typed[1]) <= 2, (shown, typed)
            assert abs(shown[2] - typed[2]) <= typed[2] // 10, (shown, typed)

            ws.xdotool("windowfocus", "--sync", window)
            unsaved = ws.file_state(document)
            ws.xdotool("key", "ctrl+s")
            waited("the document to be saved", lambda: ws.file_state(document) != unsaved)
            ws.xdotool("key", "ctrl+q")
            assert ws.wait_to_end(app, "Ctrl+Q") == 0

        with open(document, "rb") as f:
            values = plistlib.load(f)[0]
        assert values.get("draughting_number") == NUMBER, values
        assert values.get("draughting_drawing_revision__intended__scale") == SCALE, values
    print("typed document values passed")


if __name__ == "__main__":
    main()
