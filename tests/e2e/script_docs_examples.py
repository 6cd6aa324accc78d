#!/usr/bin/env python3
"""The scripting examples of README.md and docs/ run as written against the running program.

An example is a code block (fenced or indented) right after a comment that marks it:

    <!-- example: tralm-script -->   each command (a line, or lines joined by a trailing
                                      backslash) runs in bash and must end with status 0; a
                                      comment after it is its answer, an identifier written
                                      "4711-9" standing for any and a comment holding "..."
                                      answering anything
    <!-- example: shell -->           the block runs in bash and must end with status 0
    <!-- example: python -->          the block runs in a python3 that has python3-dbus
    ... ; prints: TEXT -->            besides, what the block prints must hold TEXT

The table of commands in docs/scripting.md names every command of the scripting definition
(as `tralm-script Dictionary` prints it) with its arguments.

Each example runs against a program of its own, started on a new drawing in a folder that
holds the drawing plan.vexo, with tralm-script on the PATH; an example that does not quit the
program is followed by a quit. Then tralm-script's own statuses: 3 for a value it cannot read,
and 1 once the program is gone.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import glob
import os
import plistlib
import re
import subprocess
import sys
import tempfile

import window_session as ws

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
MARK = re.compile(r"<!--\s*example:\s*([\w-]+)\s*(?:;\s*prints:\s*(.*?))?\s*-->")


def documents():
    return [os.path.join(ROOT, "README.md"), *sorted(glob.glob(os.path.join(ROOT, "docs", "*.md")))]


def block_after(lines, start):
    """The code block that begins after lines[start]: fenced, or indented by four blanks."""
    i = start + 1
    while i < len(lines) and not lines[i].strip():
        i += 1
    if i < len(lines) and lines[i].startswith("```"):
        end = next(j for j in range(i + 1, len(lines)) if lines[j].startswith("```"))
        return "\n".join(lines[i + 1:end]) + "\n"
    block = []
    for line in lines[i:]:
        if line.strip() and not line.startswith("    "):
            break
        block.append(line[4:])
    return "\n".join(block).strip() + "\n"


def examples():
    """(where, kind, printed, code) of every marked block, in the order the files give."""
    found = []
    for path in documents():
        lines = open(path, encoding="utf-8").read().split("\n")
        for number, line in enumerate(lines):
            mark = MARK.search(line)
            if mark:
                where = f"{os.path.relpath(path, ROOT)}:{number + 1}"
                found.append((where, mark.group(1), mark.group(2), block_after(lines, number)))
    return found


def commands(code):
    """The commands of a tralm-script block with their answers: continuation lines joined."""
    joined = re.sub(r"\\\n\s*", " ", code)
    for line in joined.splitlines():
        if line.strip():
            parts = re.split(r"\s+#\s*", line, maxsplit=1)
            command = parts[0]
            answer = parts[1].strip() if len(parts) > 1 else ""
            yield command, answer


def command_table():
    """{command: set of argument names} of the table of commands in docs/scripting.md: a row
    names its commands in the first column and its arguments, parted by ";", in the third,
    each the first name in backquotes of its part."""
    table = {}
    for line in open(os.path.join(ROOT, "docs", "scripting.md"), encoding="utf-8"):
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if not line.startswith("| `") or len(cells) != 4:
            continue
        arguments = {re.search(r"`(\w+)`", part).group(1)
                     for part in cells[2].split(";") if part.strip()}
        for command in re.findall(r"`(\w+)`", cells[0]):
            table[command] = arguments
    return table


def check_command_table(tool):
    """The guide's table names every command of the scripting definition, as `tralm-script
    Dictionary` prints it, with the names of its arguments."""
    reply = ws.tralm_script(tool, "Dictionary")
    assert reply.returncode == 0, reply
    commands = plistlib.loads(reply.stdout.encode("utf-8"))["commands"]
    table = command_table()
    assert set(table) == set(commands), (set(commands) ^ set(table))
    for name, command in commands.items():
        assert table[name] == set(command.get("parameters", {})), (name, table[name])
    print(f"the guide's table of commands: {len(table)} commands with their arguments")


def run_example(where, kind, printed, code, work, env):
    def run(words, **kwargs):
        reply = subprocess.run(words, cwd=work, env=env, capture_output=True, text=True,
                               timeout=120, **kwargs)
        assert reply.returncode == 0, (where, words, reply)
        return reply

    if kind == "tralm-script":
        output = []
        for command, answer in commands(code):
            reply = run(["bash", "-c", command])
            output.append(reply.stdout)
            if answer and "..." not in answer:
                pattern = re.escape(answer).replace("4711\\-9", "[0-9]+\\-[0-9]+")
                assert re.fullmatch(pattern, reply.stdout.strip()), (where, command, reply.stdout)
        output = "".join(output)
    elif kind == "shell":
        output = run(["bash", "-c", code]).stdout
    elif kind == "python":
        output = run([ws.python_with_dbus(), "-c", code]).stdout
    else:
        sys.exit(f"{where}: no such kind of example: {kind}")
    assert not printed or printed in output, (where, printed, output)


def main():
    args = ws.script_arguments()
    tool = args.tralm_script
    env = dict(os.environ, PATH=os.path.dirname(os.path.abspath(tool)) + os.pathsep
               + os.environ["PATH"])
    found = examples()
    kinds = {kind for _, kind, _, _ in found}
    assert {"tralm-script", "shell", "python"} <= kinds, f"examples of kinds {kinds} only"

    with tempfile.TemporaryDirectory() as work:
        ws.run([args.fixture, "write", os.path.join(work, "plan.vexo")])
        for where, kind, printed, code in found:
            with ws.tralm_untitled(args, work) as app:
                ws.wait_for("the program's bus name",
                            lambda: ws.bus_name_owned("org.tralm.Tralm"))
                ws.wait_for("the new document's window",
                            lambda: ws.xdotool_search(app.pid, "Untitled"))
                run_example(where, kind, printed, code, work, env)
                if not re.search(r"tralm-script quit\b", code):
                    ws.script(tool, "quit", "saving=no")
                assert app.wait(timeout=60) == 0, f"{where}: tralm did not end cleanly"
            print(f"{where}: {kind} example passed")

        with ws.tralm_untitled(args, work) as app:
            ws.wait_for("the program's bus name", lambda: ws.bus_name_owned("org.tralm.Tralm"))
            unreadable = ws.tralm_script(tool, "set", "documents[1]/scriptingDrawingName",
                                         "to=(1, ")
            assert unreadable.returncode == 3, unreadable
            check_command_table(tool)
            ws.script(tool, "quit", "saving=no")
            assert app.wait(timeout=60) == 0, "tralm did not end cleanly"
        gone = ws.tralm_script(tool, "get", "name")
        assert gone.returncode == 1, gone
    print(f"script docs examples passed: {len(found)} examples")


if __name__ == "__main__":
    sys.exit(main())
