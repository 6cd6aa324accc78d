#!/usr/bin/env python3
"""Opens a drawing damaged as a user damaged it, and saves a large drawing past the file-size
limit the program runs under.

The flange drawing is typed out by hand in the property-list form (tests/support/
flange_drawing.py). Decoded with plistlib, its third shape's line width code changed to the
text "wide" and encoded again, it is refused: tralm started on it shows an alert that names the
shape and the value and opens no window; a script's open answers an error naming them and adds
no document. So is a copy whose spline names an anchor's point "curveQ" for "curveP".

tralm started under a file-size limit of 3 MiB (as `prlimit --fsize` starts it, the limit's
signal left as the system sets it) on a drawing of 100,000 shapes: a script's save fails with
"File too large", the program runs on with the drawing open, and the file stays as it was.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import errno
import os
import plistlib
import resource
import signal
import sys
import tempfile

import window_session as ws
from accessible_tree import TRALM_ACCESSIBLE, Tree, keep_in

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import flange_drawing  # noqa: E402

DISK = 3 * 1024 * 1024


def damaged_flange(work):
    """flange.vexo, then the user's change: the third shape's line width code made "wide"."""
    path = os.path.join(work, "flange.vexo")
    with open(path, "wb") as f:
        plistlib.dump(flange_drawing.flange(), f, fmt=plistlib.FMT_BINARY)
    with open(path, "rb") as f:
        root = plistlib.load(f)
    flange_drawing.sheet_layer(root)[3][2] = "wide"
    with open(path, "wb") as f:
        plistlib.dump(root, f, fmt=plistlib.FMT_BINARY)
    return path


def names_the_shape(text):
    return ('layer "0": shape 3 cannot be read' in text
            and "element 2 (the line width code)" in text)


def misspelt_anchor(work):
    """flange.vexo with its spline's second anchor naming its point "curveQ"."""
    root = flange_drawing.flange()
    lip = flange_drawing.sheet_layer(root)[17]
    lip[10][0][1] = lip[10][0][1].replace("curveP", "curveQ")
    path = os.path.join(work, "misspelt.vexo")
    with open(path, "wb") as f:
        plistlib.dump(root, f, fmt=plistlib.FMT_BINARY)
    return path


def refused_in_a_window(args, damaged, work):
    with ws.tralm_running(args, damaged, work, **TRALM_ACCESSIBLE) as app:
        tree = Tree()
        texts = ws.wait_for("the alert's text", lambda: tree.alert_texts())
        assert len(texts) == 1 and names_the_shape(texts[0]), texts
        assert ws.xdotool_search(app.pid, "flange.vexo") is None, "a window opened"
        alert = ws.wait_for("the alert window",
                            lambda: [w for w, t in ws.titled_windows(app.pid) if t])
        ws.xdotool("windowfocus", "--sync", alert[0])
        ws.xdotool("key", "Return")
        assert app.wait(timeout=60) != 0, "ended as if it had opened the file"
    print(f"window refusal passed: {texts[0]!r}")


def large_drawing(work):
    """flange.vexo with 100,000 more rectangles on its sheet."""
    root = flange_drawing.flange()
    layer = flange_drawing.sheet_layer(root)
    layer += [flange_drawing.rectangle(i % 400, i // 400, 1, 1) for i in range(100000)]
    path = os.path.join(work, "large.vexo")
    with open(path, "wb") as f:
        plistlib.dump(root, f, fmt=plistlib.FMT_BINARY)
    return path


def small_disk():
    # In the child, as prlimit from a shell starts a program: the limit, and SIGXFSZ as a new
    # process has it (Python itself ignores it), ending the process unless the program ignores
    # it itself.
    signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
    resource.setrlimit(resource.RLIMIT_FSIZE, (DISK, resource.RLIM_INFINITY))


def main():
    args = ws.script_arguments(fixture=False)
    tool = args.tralm_script
    with tempfile.TemporaryDirectory() as session, tempfile.TemporaryDirectory() as work:
        keep_in(session)
        damaged = damaged_flange(work)
        refused_in_a_window(args, damaged, work)

        with ws.tralm_untitled(args, work) as app:
            ws.wait_for("the program's bus name", lambda: ws.bus_name_owned("org.tralm.Tralm"))
            refused = ws.tralm_script(tool, "open", damaged)
            assert refused.returncode != 0 and names_the_shape(refused.stderr), refused
            misspelt = ws.tralm_script(tool, "open", misspelt_anchor(work))
            assert misspelt.returncode != 0, misspelt
            assert ('layer "0": shape 17 cannot be read' in misspelt.stderr
                    and 'no "curveP"' in misspelt.stderr), misspelt
            assert ws.script(tool, "count", "documents") == "1"
            ws.script(tool, "quit", "saving=no")
            assert app.wait(timeout=60) == 0, "tralm did not end cleanly"
        print(f"script refusal passed: {refused.stderr.strip()!r}")

        large = large_drawing(work)
        before = open(large, "rb").read()
        assert len(before) > DISK, len(before)
        with ws.tralm_running(args, large, work, preexec_fn=small_disk) as app:
            ws.wait_for("the program's bus name", lambda: ws.bus_name_owned("org.tralm.Tralm"))
            ws.wait_for("the drawing", lambda: ws.tralm_script(tool, "count", "documents")
                        .stdout.strip() == "1")
            failed = ws.tralm_script(tool, "save", "documents[1]", f'File="{large}"',
                                     "FileType=code(VEXO)")
            assert app.poll() is None, f"tralm ended with {app.returncode}"
            assert failed.returncode != 0 and os.strerror(errno.EFBIG) in failed.stderr, failed
            # It runs on with the drawing it could not save.
            assert ws.script(tool, "count", "documents") == "1"
            assert ws.script(tool, "count", 'documents[1]/sections["section1"]/rects') == \
                str(100000 + 4)
            ws.script(tool, "quit", "saving=no")
            assert app.wait(timeout=60) == 0, "tralm did not end cleanly"
        assert open(large, "rb").read() == before, "the drawing changed"
        assert sorted(os.listdir(work)) == ["config", "flange.vexo", "large.vexo", "misspelt.vexo",
                                            "tralm.log"], os.listdir(work)
        print(f"full disk passed: {failed.stderr.strip()!r}")


if __name__ == "__main__":
    sys.exit(main())
