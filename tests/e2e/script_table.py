#!/usr/bin/env python3
"""A script asks the user for values in the table panel, and sorts saved drawings.

Starts tralm on its new document and sends displayTable with a text row "10", a check box
row and a row choosing among the document's layers (the client writes records with their keys
sorted, so the text row comes first and is the current one). The panel shows as a window of its own;
the user types 25 into the text row and presses Return, which ends the edit and the panel
with OK. The script's reply holds 25 and the first layer's name, and the return code is 1.
Then two saved copies get the draughting numbers B.12 and B.9, and sortedFiles answers B.9
first.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import os
import subprocess
import sys
import tempfile

import window_session as ws


def main():
    args = ws.script_arguments(fixture=False)
    tool = args.tralm_script

    with tempfile.TemporaryDirectory() as work:
        with ws.tralm_untitled(args, work) as app:
            ws.wait_for("the program's bus name", lambda: ws.bus_name_owned("org.tralm.Tralm"))
            ws.wait_for("the new document's window", lambda: ws.xdotool_search(app.pid, "Untitled"))
            layer = ws.script(tool, "get", "documents[1]/layers[1]/layerName")
            assert ws.script(tool, "get", "scriptingReturnCode") == "0"

            with subprocess.Popen(
                    [tool, "displayTable", "{AVle = 10; BBol = 1; CLst = (LayerList, 1);}",
                     "windowTitle=Values", "explanation=\"Give the span\""],
                    stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True) as asking:
                panel = ws.wait_for("the table panel", lambda: ws.shown_window(app.pid, "Values"))
                ws.xdotool("windowfocus", "--sync", panel)
                ws.xdotool("type", "--delay", "50", "25")
                ws.xdotool("key", "Return")
                out, err = asking.communicate(timeout=60)
                assert asking.returncode == 0, (out, err)
            for answered in ("AVle = 25;", "BBol = true;", f"CLst = {layer};"):
                assert answered in out, (answered, out)
            assert ws.script(tool, "get", "scriptingReturnCode") == "1"

            twelve = os.path.join(work, "twelve.vexo")
            nine = os.path.join(work, "nine.vexo")
            for path, number in ((twelve, "B.12"), (nine, "B.9")):
                ws.script(tool, "save", "documents[1]", f'File="{path}"', "FileType=code(VEXO)")
                ws.script(tool, "setDocumentMetaData", path, f'WithProperties={{dWnb = "{number}";}}')
            order = ws.script(tool, "sortedFiles", twelve, nine, "compareData=code(DWnb)")
            assert 0 <= order.find("nine.vexo") < order.find("twelve.vexo"), order

            ws.script(tool, "quit", "saving=no")
            assert app.wait(timeout=60) == 0, "tralm did not end cleanly"
    print("script table passed")


if __name__ == "__main__":
    sys.exit(main())
