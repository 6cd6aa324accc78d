#!/usr/bin/env python3
"""Opens a drawing damaged as a user damaged it, and saves a large drawing past the file-size
limit the program runs under.

The flange drawing is typed out by hand in the property-list form (tests/support/
flange_drawing.py). Decoded with plistlib, its third shape's line width code changed to the
text "wide" and encoded again, it is refused: tralm started on it shows an alert that names the
shape and the value and opens no window; a script's open answers an error naming them and adds
no document. So is a copy whose spline names an anchor's point "curveQ" for "curveP".

A drawing with a straight dimension, a text area of 83 characters and a spline is made over
the bus and saved as ".vexo", then saved again as ".vebu" from File › Save As…. Copies damaged
with plistlib as a failing disk or an edit by hand leaves them (in each form: a dimension of
three of its four points, its style's class name with one letter changed, one byte changed in
the text area's text, a flag's key spelt otherwise) are each refused over the bus, and in a
window for one copy of each form, the reason naming the shape and the key; the good copies open
with the text whole.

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
from script_keyed_form_flags import save_as_from_file_menu

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import flange_drawing  # noqa: E402
from drawing_records import (class_entry, object_of, object_with_key,  # noqa: E402
                             record_of, rename_key)

DISK = 3 * 1024 * 1024
SHEET = 'documents[1]/sections["section1"]'
TEXT = "Flange plate 200 x 200 mm, eight holes of 12 mm on a 160 mm square, key slots 8 mm."

# Each damage of a copy of the drawing with dimensions (Python on `root`, the drawing as plistlib
# reads it), and what the refusal names.
DAMAGES = {
    ".vexo": [
        ("three of four points",
         "s = record_of(root, 'KRVStraightDimension'); s[22] = s[22][:3]",
         ["a straight dimension record", 'element 22 ("pointsValue")',
          "3 point texts where a shape stores 4"]),
        ("a style of a class no one knows",
         "record_of(root, 'KRVStraightDimension')[17][0] = 'KRVStraightDimensmonStyle'",
         ["a straight dimension record", 'element 17 ("dimensionStyleValue")',
          '"KRVStraightDimensmonStyle"']),
        ("a byte changed in the text area's archive",
         "t = record_of(root, 'KRVText'); t[14] = t[14].replace(b'TS_string', b'TS_strinG')",
         ["a text record", 'element 14 ("contentsValue")', 'no "TS_string"']),
        ("an anchor's break switch spelt otherwise",
         "s = record_of(root, 'KRVSpline'); s[10][0][1] = s[10][0][1].replace('isBreak', "
         "'isBrake')",
         ["a spline record", "element 10 (the outline)", 'no "isBreak"']),
    ],
    ".vebu": [
        ("three of four points",
         "o = object_of(root, 'KRVStraightDimension'); o['points'] = o['points'][:72]",
         ["the points of a straight dimension are 72 bytes"]),
        ("a style of a class no one knows",
         "class_entry(root, 'KRVStraightDimensionStyle')['$classname'] = "
         "'KRVStraightDimensmonStyle'",
         ['"dim_style"', '"KRVStraightDimensmonStyle"']),
        ("a byte changed in the text area's text key",
         "rename_key(object_with_key(root, 'TS_string'), 'TS_string', 'TS_strinG')",
         ['a text has no "TS_string"']),
        ("an outline's flag spelt otherwise",
         "rename_key(object_of(root, 'KRVCurves'), 'curves_smoothEnd', 'curves_smoothEnt')",
         ['an anchor list has no "curves_smoothEnd"']),
    ],
}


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


def refused_in_a_window(args, damaged, work, names=names_the_shape):
    """tralm started on the damaged file: one alert, whose text `names` accepts, and no window;
    Return dismisses the alert and tralm ends."""
    with ws.tralm_running(args, damaged, work, **TRALM_ACCESSIBLE) as app:
        tree = Tree()
        texts = ws.wait_for("the alert's text", lambda: tree.alert_texts())
        assert len(texts) == 1 and names(texts[0]), texts
        assert ws.xdotool_search(app.pid, os.path.basename(damaged)) is None, "a window opened"
        alert = ws.wait_for("the alert window",
                            lambda: [w for w, t in ws.titled_windows(app.pid) if t])
        ws.xdotool("windowfocus", "--sync", alert[0])
        ws.xdotool("key", "Return")
        assert app.wait(timeout=60) != 0, "ended as if it had opened the file"
    print(f"window refusal passed: {texts[0]!r}")


def drawings_with_dimensions(args, work):
    """drawing.vexo, made over the bus and saved by a script, and drawing.vebu, saved from it with
    File › Save As…: a straight dimension, a text area of TEXT and a spline."""
    tool = args.tralm_script
    plist = os.path.join(work, "drawing.vexo")
    keyed = os.path.join(work, "drawing.vebu")
    with ws.tralm_untitled(args, work) as app:
        ws.wait_for("the program's bus name", lambda: ws.bus_name_owned("org.tralm.Tralm"))
        window = ws.wait_for("the new document's window",
                             lambda: ws.xdotool_search(app.pid, "Untitled"))
        section = f"ref({SHEET})"
        for kind, properties in [
                ("straight dim", "xFirst = 0; yFirst = -60; xSecond = 100; ySecond = -60; "
                                 "xThird = 100; yThird = -40; scriptingDistance = 10;"),
                ("text area", f'scriptingTextContent = "{TEXT}"; xOrigin = -60; yOrigin = -20; '
                              "widthOfRectangle = 80; heightOfRectangle = 30;"),
                ("spline", "xCoordinate = (0, 10, 30, 40, 50, 70, 80); "
                           "yCoordinate = (60, 80, 80, 60, 40, 40, 60);")]:
            made = ws.script(tool, "make", f'new="{kind}"', f"at={section}",
                             "withProperties={" + properties + "}")
            assert made.startswith("ref("), made
        ws.script(tool, "save", "documents[1]", f'File="{plist}"', "FileType=code(VEXO)")
        save_as_from_file_menu(app, window, keyed)
        ws.script(tool, "quit", "saving=no")
        assert app.wait(timeout=60) == 0, "tralm did not end cleanly"
    return {".vexo": plist, ".vebu": keyed}


def damaged_copy(good, number, damage, work):
    """A copy of the good drawing with the damage done by plistlib, in the good one's form."""
    with open(good, "rb") as f:
        root = plistlib.load(f)
    exec(damage, {"root": root, "record_of": record_of, "object_of": object_of,
                  "class_entry": class_entry, "object_with_key": object_with_key,
                  "rename_key": rename_key})
    path = os.path.join(work, f"damaged{number}{os.path.splitext(good)[1]}")
    with open(path, "wb") as f:
        plistlib.dump(root, f, fmt=plistlib.FMT_BINARY)
    return path


def damaged_drawings_refused(args, work):
    """Each damaged copy of the drawing with dimensions refused over the bus, naming the shape
    and the key, and the first of each form in a window; the good ones open whole."""
    tool = args.tralm_script
    good = drawings_with_dimensions(args, work)
    copies = []
    for form, damages in DAMAGES.items():
        for name, damage, told in damages:
            copies.append((f"{name} ({form})", damaged_copy(good[form], len(copies), damage, work),
                           told))
    with ws.tralm_untitled(args, work) as app:
        ws.wait_for("the program's bus name", lambda: ws.bus_name_owned("org.tralm.Tralm"))
        for name, path, told in copies:
            refused = ws.tralm_script(tool, "open", path)
            assert refused.returncode != 0, (name, refused)
            assert all(words in refused.stderr for words in told), (name, refused.stderr)
        assert ws.script(tool, "count", "documents") == "1"
        for path in good.values():
            ws.script(tool, "open", path)
            text = ws.script(tool, "get", f'documents["{os.path.basename(path)}"]'
                                          '/sections["section1"]/textAreas[1]/scriptingTextContent')
            assert text == f'"{TEXT}"', (path, text)
        ws.script(tool, "quit", "saving=no")
        assert app.wait(timeout=60) == 0, "tralm did not end cleanly"
    for form in DAMAGES:
        name, path, told = next(copy for copy in copies if copy[1].endswith(form))
        refused_in_a_window(args, path, work,
                            lambda text, told=told: all(words in text for words in told))
    print(f"damaged drawings with dimensions refused: {len(copies)} copies")
    return [os.path.basename(path) for _, path, _ in copies] + ["drawing.vebu", "drawing.vexo"]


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

        written = damaged_drawings_refused(args, work)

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
        assert sorted(os.listdir(work)) == sorted(["config", "flange.vexo", "large.vexo",
                                                   "misspelt.vexo", "tralm.log", *written]), \
            os.listdir(work)
        print(f"full disk passed: {failed.stderr.strip()!r}")


if __name__ == "__main__":
    sys.exit(main())
