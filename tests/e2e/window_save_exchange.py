#!/usr/bin/env python3
"""Saves a changed drawing as SVG as a user did, in a real window on the X server in DISPLAY,
and checks that the drawing itself is not lost on the way.

Opens a drawing with a hatched square (the fixture program's "write-plate"), moves everything
one step right (Ctrl+A, Right), and saves it with Save As… as "plan.svg". Before the file is
written an alert says what the SVG file leaves out, the hatch among it, with Save and Cancel;
Save writes it, and the window still marks the drawing as changed. Ctrl+S asks again before it
writes: Cancel leaves the file as it was. Ctrl+Q then asks to save the drawing, saying the SVG
file does not keep it whole; Save opens the save panel on "plan.vexo" beside the SVG file,
Return there saves it, and the program ends. The drawing read back from plan.vexo holds every
shape, moved.

The alerts are read over the accessibility bus (only the first window is painted on this bare
X server); the SVG file is checked by xmllint.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_session as ws  # noqa: E402
from accessible_tree import TRALM_ACCESSIBLE, Tree, keep_in  # noqa: E402
from window_draw_basic import waited  # noqa: E402
from window_exchange import answer_panel, new_window, quit_saving_the_drawing  # noqa: E402


def alert_text(tree):
    """The one alert's message and further text, once it is on the accessibility bus."""
    texts = waited("the alert's text", tree.alert_texts)
    assert len(texts) == 1, texts
    return texts[0]


def answered(app, before, key):
    """The window shown since `before` (an alert) answered with the key; waits for it to go."""
    alert = waited("the alert", lambda: new_window(app, before))
    ws.xdotool("windowfocus", "--sync", alert)
    ws.xdotool("key", key)
    waited("the alert to close", lambda: alert not in ws.shown_windows(app.pid))


def main():
    args = ws.script_arguments()
    with tempfile.TemporaryDirectory() as session:
        keep_in(session)
        with tempfile.TemporaryDirectory() as work:
            document = os.path.join(work, "plate.vexo")
            ws.run([args.fixture, "write-plate", document])
            before_shapes = ws.read_back(args.fixture, document)
            svg = os.path.join(work, "plan.svg")
            drawing = os.path.join(work, "plan.vexo")

            with ws.tralm_running(args, document, work, **TRALM_ACCESSIBLE) as app:
                window = waited("the document window",
                                lambda: ws.xdotool_search(app.pid, "plate.vexo"))
                ws.xdotool("windowsize", "--sync", window, 1200, 900)
                ws.xdotool("windowfocus", "--sync", window)
                ws.xdotool("key", "ctrl+a")
                ws.xdotool("key", "Right")
                waited("the title to mark the change",
                       lambda: ws.title(window).startswith("plate.vexo*"))
                tree = Tree()

                # Save As… plan.svg: the alert comes before the file.
                before = ws.shown_windows(app.pid)
                ws.xdotool("key", "ctrl+shift+s")
                answer_panel(app, before, svg)
                told = alert_text(tree)
                assert not os.path.exists(svg), "the SVG file was written before the alert"
                assert "The SVG file will not keep the whole drawing." in told, told
                assert "1 hatch left out" in told, told
                answered(app, before, "Return")
                waited("plan.svg to be written", lambda: os.path.exists(svg))
                ws.run(["xmllint", "--noout", "--nonet", svg])
                waited("the title to show plan.svg still changed",
                       lambda: ws.title(window).startswith("plan.svg*"))

                # Ctrl+S asks again before it writes; Cancel keeps the file.
                written = ws.file_state(svg)
                before = ws.shown_windows(app.pid)
                ws.xdotool("windowfocus", "--sync", window)
                ws.xdotool("key", "ctrl+s")
                again = alert_text(tree)
                assert again == told, f"Ctrl+S told {again!r}, Save As {told!r}"
                answered(app, before, "Escape")
                assert ws.file_state(svg) == written, "Cancel rewrote the SVG file"

                # Quitting asks to save the drawing as a drawing, beside the SVG file.
                asked = []

                def read_question():
                    asked.append(alert_text(tree))
                quit_saving_the_drawing(app, window, read_question)
                assert "does not keep the whole drawing" in asked[0], asked
                assert "plan.svg" in asked[0], asked

            after_shapes = ws.read_back(args.fixture, drawing)
            assert len(after_shapes) == len(before_shapes), (before_shapes, after_shapes)
            for was, now in zip(before_shapes, after_shapes):
                assert was[0] == now[0], (was, now)
                assert abs(now[1] - was[1] - ws.STEP_MM) < 1e-6 and abs(now[2] - was[2]) < 1e-6, \
                    f"{was} saved as {now}"
            print(f"exchange save passed: told {told!r}; the drawing saved as plan.vexo")


if __name__ == "__main__":
    main()
