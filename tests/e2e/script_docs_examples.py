#!/usr/bin/env python3
"""The examples of docs/scripting.md run as written against the running program.

Starts tralm on a drawing and runs, read from the document itself, the first tralm-script
example (the lines ending with a quit, each with status 0 and the answers its comments give,
the quit ending the program); then starts it again and runs the gdbus example and the
Python example (python3-dbus), each answering the program's name. tralm-script's own statuses
come last: 3 for a value it cannot read, and 1 once the program is gone.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import os
import re
import subprocess
import sys
import tempfile

import window_session as ws

DOCS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs",
                    "scripting.md")


def code_block_after(marker):
    """The first indented block after the line holding the marker, without its indent."""
    lines = open(DOCS, encoding="utf-8").read().split("\n")
    start = next(i for i, line in enumerate(lines) if marker in line) + 1
    while not lines[start].startswith("    "):
        start += 1
    block = []
    for line in lines[start:]:
        if line.strip() and not line.startswith("    "):
            break
        block.append(line[4:])
    return "\n".join(block).strip() + "\n"


def python_with_dbus():
    """An interpreter that has python3-dbus: this one, else the system's."""
    for python in (sys.executable, "/usr/bin/python3"):
        if os.path.exists(python) and subprocess.run(
                [python, "-c", "import dbus"], capture_output=True).returncode == 0:
            return python
    sys.exit("no python3 with the dbus module (Debian package python3-dbus)")


def main():
    args = ws.script_arguments()
    tool = args.tralm_script
    env = dict(os.environ, PATH=os.path.dirname(os.path.abspath(tool)) + os.pathsep
               + os.environ["PATH"])

    with tempfile.TemporaryDirectory() as work:
        # The example opens plan.vexo beside the drawing the program started on.
        first = os.path.join(work, "first.vexo")
        plan = os.path.join(work, "plan.vexo")
        ws.run([args.fixture, "write", first])
        ws.run([args.fixture, "write", plan])

        with ws.tralm_running(args, first, work) as app:
            ws.wait_for("the program's bus name", lambda: ws.bus_name_owned("org.tralm.Tralm"))
            ws.wait_for("the document window", lambda: ws.xdotool_search(app.pid, "first.vexo"))
            commands = code_block_after("Replies print in the same syntax")
            for line in commands.splitlines():
                shell, _, comment = line.partition("#")
                reply = subprocess.run(["bash", "-c", shell], cwd=work, env=env,
                                       capture_output=True, text=True, timeout=120)
                assert reply.returncode == 0, (line, reply)
                wanted = comment.strip()
                if wanted and "..." not in wanted:
                    # The comment is the answer, an identifier shown as "4711-9" standing
                    # for any.
                    pattern = re.escape(wanted).replace("4711\\-9", "[0-9]+\\-[0-9]+")
                    assert re.fullmatch(pattern, reply.stdout.strip()), (line, reply.stdout)
            assert app.wait(timeout=60) == 0, "the documented quit did not end tralm"

        with ws.tralm_running(args, first, work) as app:
            ws.wait_for("the program's bus name", lambda: ws.bus_name_owned("org.tralm.Tralm"))
            gdbus = code_block_after("With gdbus:")
            reply = subprocess.run(["bash", "-c", gdbus], cwd=work, env=env,
                                   capture_output=True, text=True, timeout=120)
            # The first document's specifier comes back.
            assert reply.returncode == 0 and "documents" in reply.stdout, reply

            python = code_block_after("With Python (python3-dbus):")
            reply = subprocess.run([python_with_dbus(), "-c", python], cwd=work, env=env,
                                   capture_output=True, text=True, timeout=120)
            assert reply.returncode == 0 and reply.stdout.strip() == "Tralm", reply

            unreadable = ws.tralm_script(tool, "set", "documents[1]/scriptingDrawingName",
                                         "to=(1, ")
            assert unreadable.returncode == 3, unreadable
            ws.script(tool, "quit", "saving=no")
            assert app.wait(timeout=60) == 0, "tralm did not end cleanly"
        gone = ws.tralm_script(tool, "get", "name")
        assert gone.returncode == 1, gone
    print("script docs examples passed")


if __name__ == "__main__":
    sys.exit(main())
