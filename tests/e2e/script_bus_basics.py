#!/usr/bin/env python3
"""Scripts the running program over the session bus, as a user's script would.

Starts tralm on a drawing, waits for its bus name, reads its name with tralm-script, opens a
second drawing (its window appears), sends records of every typed value and reads them back as
written, is refused a key the definition does not list, asks for a document that does not exist with
tralm-script and with gdbus (both answer error -1719, an index outside the list), and quits through the bus: the
program ends with status 0.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import os
import subprocess
import sys
import tempfile

import window_session as ws


def main():
    args = ws.script_arguments()
    tool = args.tralm_script

    with tempfile.TemporaryDirectory() as work:
        first = os.path.join(work, "plan.vexo")
        second = os.path.join(work, "second.vexo")
        ws.run([args.fixture, "write", first])
        ws.run([args.fixture, "write", second])

        with ws.tralm_running(args, first, work) as app:
            ws.wait_for("the program's bus name", lambda: ws.bus_name_owned("org.tralm.Tralm"))
            ws.wait_for("the first document window", lambda: ws.xdotool_search(app.pid))

            name = ws.tralm_script(tool, "get", "name")
            assert name.returncode == 0 and name.stdout.strip() == "Tralm", name

            opened = ws.tralm_script(tool, "open", second)
            assert opened.returncode == 0 and opened.stdout.startswith("ref(documents[id:"), opened
            ws.wait_for("the second document window",
                        lambda: ws.xdotool_search(app.pid, "second.vexo"))
            count = ws.tralm_script(tool, "count", "documents")
            assert count.returncode == 0 and count.stdout.strip() == "2", count

            # A value that is no object comes back as it went: records of every typed value
            # print as they are written.
            for record in [
                    "{ colr = rgb(65535, 0, 32768); }",
                    "{ dAt1 = date(2001-01-01 00:00:00); }",
                    "{ kind = code(hKln); }",
                    "{ from = ref(documents[1]/sections[1]); }",
                    "{ pnam = (code(Aone), { colr = rgb(1, 2, 3); }); }"]:
                echoed = ws.tralm_script(tool, "get", record)
                assert echoed.returncode == 0 and echoed.stdout.strip() == record, echoed

            refused = ws.tralm_script(tool, "get", "documents[1]/sections[1]/isChild")
            assert refused.returncode == 2 and "error -1728:" in refused.stderr, refused

            missing = ws.tralm_script(tool, "get", "documents[9]/propertyName")
            assert missing.returncode == 2 and "error -1719:" in missing.stderr, missing

            by_gdbus = subprocess.run([
                "gdbus", "call", "--session", "--dest", "org.tralm.Tralm",
                "--object-path", "/org/tralm/Tralm", "--method", "org.tralm.Scripting1.Send",
                "get", "<('obj ', <{'form': <'indx'>, 'key': <'documents'>, 'seld': <int64 9>}>)>",
                "{}"], capture_output=True, text=True, timeout=60)
            assert by_gdbus.returncode != 0, by_gdbus
            assert "org.tralm.Error.E_1719" in by_gdbus.stderr and "-1719:" in by_gdbus.stderr, by_gdbus

            quit_reply = ws.tralm_script(tool, "quit")
            assert quit_reply.returncode == 0, quit_reply
            assert app.wait(timeout=60) == 0, "tralm did not end cleanly"
    print("script bus basics passed")


if __name__ == "__main__":
    sys.exit(main())
