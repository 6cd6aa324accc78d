#!/usr/bin/env python3
"""A script's close that asks about unsaved changes, and the end of the program while it asks.

Starts tralm on a saved drawing and changes the drawing by script. tralm-script closes the
document without saying whether to save: the question shows. A second tralm-script counts the
documents meanwhile; it is answered only once the question is: Escape keeps the document open,
the close answers -128 (status 2), the count answers 1 and the program goes on. A second close
asks again, and a SIGTERM while the question is up ends the program with status 0, the
drawing on disk as it was saved.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import os
import signal
import subprocess
import sys
import tempfile

import window_session as ws


def ask_to_close(tool, app):
    """Sends a close without saving= and waits for its question; the client and the question."""
    before = ws.shown_windows(app.pid)
    closing = subprocess.Popen([tool, "close", "documents[1]"], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True)
    question = ws.wait_for("the question about the unsaved changes",
                           lambda: ws.shown_windows(app.pid) - before)
    return closing, next(iter(question))


def main():
    args = ws.script_arguments()
    tool = args.tralm_script

    with tempfile.TemporaryDirectory() as work:
        plan = os.path.join(work, "plan.vexo")
        ws.run([args.fixture, "write", plan])
        with open(plan, "rb") as saved:
            on_disk = saved.read()

        with ws.tralm_running(args, plan, work) as app:
            ws.wait_for("the program's bus name", lambda: ws.bus_name_owned("org.tralm.Tralm"))
            ws.wait_for("the document window", lambda: ws.xdotool_search(app.pid))
            ws.script(tool, "set", "documents[1]/scriptingDrawingName", "to=Changed")

            closing, question = ask_to_close(tool, app)
            counting = subprocess.Popen([tool, "count", "documents"], stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)
            assert closing.poll() is None, "the close was answered before its question"
            ws.xdotool("windowfocus", "--sync", question)
            ws.xdotool("key", "Escape")
            out, err = closing.communicate(timeout=60)
            assert closing.returncode == 2 and "error -128:" in err, (out, err)
            out, err = counting.communicate(timeout=60)
            assert counting.returncode == 0 and out.strip() == "1", (out, err)
            assert app.poll() is None, "the program ended although the close was cancelled"
            assert ws.script(tool, "get", "documents[1]/scriptingDrawingName") == "Changed"

            closing, question = ask_to_close(tool, app)
            app.send_signal(signal.SIGTERM)
            assert app.wait(timeout=60) == 0, "tralm did not end cleanly on SIGTERM"
            closing.communicate(timeout=60)
            with open(plan, "rb") as saved:
                assert saved.read() == on_disk, "the drawing on disk changed"
    print("script dialogs passed")


if __name__ == "__main__":
    sys.exit(main())
