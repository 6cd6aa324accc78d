#!/usr/bin/env python3
"""Prints a drawing of two sheets placed on the layout to PDF files, by script and through the
print dialog, with room on the disk and without.

The drawing is typed out by hand in the property-list form (tests/support/flange_drawing.py
gives the records): the layout's own green band crosses a red rectangle of the first sheet
and a blue one of the second, which overlap; ten thousand small black squares on the first
sheet, above them, make its PDF larger than the file-size limit below. Its window opens on the
first sheet's tab, as a saved drawing's does.

tralm on it: a script's print to a PDF file prints the paper, the layout sheet, whatever tab
the window shows: pdfinfo reads the file whole, and pdftoppm's picture of it shows each
rectangle where it lies and, where they overlap, the first sheet over the second and the
layout's band over both.

tralm on it under a file-size limit smaller than that PDF (as `prlimit --fsize` starts it), a
PDF printed earlier at the file the print goes to: a script's print answers "File too large";
File ▸ Print… (Ctrl+P), Return in the print dialog (which offers that file), Alt+Y to overwrite
it, shows an alert that says so. Each time the earlier PDF stays as it was, pdfinfo reads it
whole, and nothing is left beside it.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import copy
import errno
import os
import plistlib
import re
import sys
import tempfile

import window_session as ws
from accessible_tree import TRALM_ACCESSIBLE, Tree, keep_in

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import flange_drawing  # noqa: E402

LIMIT = 128 * 1024
SQUARES = 10000
# The drawing's colours: black, then the three the rectangles are filled and outlined with.
BLACK, RED, BLUE, GREEN = range(4)
COLOURS = [flange_drawing.BLACK, "( 1.00, 0.00, 0.00, 1.00 )", "( 0.00, 0.00, 1.00, 1.00 )",
           "( 0.00, 0.60, 0.00, 1.00 )"]
# A shape a user drew: visible, editable, may have a shadow, draws hatch, dash, line width,
# stroke and fill, and is an area.
DRAWN_AREA = 0xFB880000
# Where each shows on the paper (millimetres about its centre, y up), and the colour the page
# shows there: each sheet alone, the first sheet over the second, the layout over each.
INKS = [("the first sheet", -50, 10, (255, 0, 0)),
        ("the second sheet", 30, -30, (0, 0, 255)),
        ("the first sheet over the second", -5, -10, (255, 0, 0)),
        ("the layout over the first sheet", -20, 10, (0, 153, 0)),
        ("the layout over the second sheet", -15, -30, (0, 153, 0)),
        ("the layout over both sheets", -15, -10, (0, 153, 0))]


def filled(x, y, width, height, colour):
    """A rectangle's record, outlined and filled in the colour (an index of COLOURS)."""
    record = flange_drawing.rectangle(x, y, width, height)
    record[5] = colour
    record[6] = colour
    record[9] = DRAWN_AREA
    return record


def placed_sheets(work):
    """placed.vexo: the layout's green band over a red rectangle of "section1" and a blue one
    of "section2", both placed where they were drawn; "section1" shown."""
    root = flange_drawing.flange()
    managers = root[2]
    colours = next(m for m in managers if m[0] == "KRVColorManager")
    colours[1] = COLOURS
    sections = next(m for m in managers if m[0] == "KRVSectionManager")
    layout, first = sections[1]
    squares = [filled(-140 + i % 280, 55 + i // 280, 0.5, 0.5, BLACK) for i in range(SQUARES)]
    first[8] = [["0", filled(-60, -20, 60, 40, RED), *squares]]
    second = copy.deepcopy(first)
    second[1] = "section2"
    second[8] = [["0", filled(-20, -40, 60, 40, BLUE)]]
    layout[8] = [["0", filled(-30, -60, 20, 120, GREEN)]]
    sections[1] = [layout, first, second]
    # The window shows the list's second section, "section1".
    assert sections[2] == 1 and root[3][0] == 1
    path = os.path.join(work, "placed.vexo")
    with open(path, "wb") as f:
        plistlib.dump(root, f, fmt=plistlib.FMT_BINARY)
    return path


def earlier_pdf(path):
    """A one-page PDF of one black square, as the format lays it out: the objects, the
    cross-reference table of their byte offsets and the trailer."""
    content = b"0 0 0 rg 100 100 200 200 re f\n"
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
               b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
               b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Contents 4 0 R >>",
               b"<< /Length %d >>\nstream\n%sendstream" % (len(content), content)]
    pdf = b"%PDF-1.4\n"
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(pdf))
        pdf += b"%d 0 obj\n%s\nendobj\n" % (number, body)
    table = len(pdf)
    pdf += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    pdf += b"".join(b"%010d 00000 n \n" % offset for offset in offsets)
    pdf += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, table)
    with open(path, "wb") as f:
        f.write(pdf)
    return pdf


def reads_whole(pdf):
    """pdfinfo reads the file without a complaint and finds one page."""
    info = ws.run(["pdfinfo", pdf])
    assert not info.stderr and re.search(r"^Pages:\s+1$", info.stdout, re.M), info
    return info.stdout


def print_settings(pdf):
    return f'PrintSettings={{NSJobDisposition = NSPrintSaveJob; NSJobSavingURL = "{pdf}";}}'


def shows_the_layout(pdf, work):
    """pdftoppm's picture of the page shows each rectangle, and the right one over the other
    where they overlap."""
    picture = os.path.join(work, "printed")
    # A4 across at 72 dots an inch: one pixel a point.
    ws.run(["pdftoppm", "-r", "72", "-singlefile", pdf, picture])
    width, height, rgb = ws.ppm(picture + ".ppm")
    assert (width, height) == (842, 595), (width, height)
    for name, x, y, colour in INKS:
        pixel = rgb(round(width / 2 + x * 72 / 25.4), round(height / 2 - y * 72 / 25.4))
        assert all(abs(a - b) < 40 for a, b in zip(pixel, colour)), (name, pixel, colour)


def printed_by_script(args, drawing, work):
    """The window shows the first sheet; a script's print prints the layout sheet."""
    tool = args.tralm_script
    with ws.tralm_running(args, drawing, work) as app:
        ws.wait_for("the program's bus name", lambda: ws.bus_name_owned("org.tralm.Tralm"))
        ws.wait_for("the drawing", lambda: ws.tralm_script(tool, "count", "documents")
                    .stdout.strip() == "1")
        shown = ws.script(tool, "get", "documents[1]/scriptingCurrentSection")
        assert shown == ws.script(tool, "get", 'documents[1]/sections["section1"]'), shown
        pdf = os.path.join(work, "placed.pdf")
        ws.script(tool, "print", "documents[1]", print_settings(pdf))
        ws.script(tool, "quit", "saving=no")
        assert app.wait(timeout=60) == 0, "tralm did not end cleanly"
    reads_whole(pdf)
    size = os.path.getsize(pdf)
    assert size > LIMIT, f"the PDF ({size} bytes) fits under the limit"
    shows_the_layout(pdf, work)
    os.remove(pdf)
    print(f"script print passed: the layout on {size} bytes")


def stays_as_it_was(pdf, before, work, listed):
    with open(pdf, "rb") as f:
        assert f.read() == before, "the earlier PDF changed"
    reads_whole(pdf)
    assert sorted(os.listdir(work)) == listed, os.listdir(work)


def printed_on_a_small_disk(args, drawing, work):
    """Under the file-size limit, over an earlier PDF: by script, then through the dialog."""
    tool = args.tralm_script
    pdf = os.path.join(work, "placed.pdf")
    before = earlier_pdf(pdf)
    reads_whole(pdf)
    listed = sorted(os.listdir(work))
    too_large = os.strerror(errno.EFBIG)
    # The print dialog offers the file named after the drawing in the working folder when
    # that is the home folder too.
    with ws.tralm_running(args, drawing, work, preexec_fn=ws.file_size_limit(LIMIT), HOME=work,
                          **TRALM_ACCESSIBLE) as app:
        ws.wait_for("the program's bus name", lambda: ws.bus_name_owned("org.tralm.Tralm"))
        ws.wait_for("the drawing", lambda: ws.tralm_script(tool, "count", "documents")
                    .stdout.strip() == "1")
        failed = ws.tralm_script(tool, "print", "documents[1]", print_settings(pdf))
        assert app.poll() is None, f"tralm ended with {app.returncode}"
        assert failed.returncode != 0 and too_large in failed.stderr, failed
        stays_as_it_was(pdf, before, work, listed)
        print(f"script print on a small disk passed: {failed.stderr.strip()!r}")

        tree = Tree()
        window = ws.wait_for("the drawing's window",
                             lambda: ws.xdotool_search(app.pid, "placed.vexo"))
        ws.xdotool("windowfocus", "--sync", window)
        shown = ws.shown_windows(app.pid)
        ws.xdotool("key", "ctrl+p")
        dialog = ws.wait_for("the print dialog", lambda: ws.shown_window(app.pid, "Print"))
        ws.xdotool("windowfocus", "--sync", dialog)
        ws.xdotool("key", "Return")
        asked = ws.wait_for("the question whether to overwrite", lambda: tree.alert_texts())
        assert len(asked) == 1 and "placed.pdf already exists" in asked[0], asked
        question = ws.wait_for("the question's window", lambda: [
            w for w, t in ws.titled_windows(app.pid) if t == "Print" and w != dialog])
        ws.xdotool("windowfocus", "--sync", question[0])
        ws.xdotool("key", "alt+y")
        told = ws.wait_for("the alert", lambda: [t for t in tree.alert_texts()
                                                 if "cannot be printed" in t])
        assert len(told) == 1 and too_large in told[0], told
        stays_as_it_was(pdf, before, work, listed)
        alert = ws.wait_for("the alert window", lambda: [
            w for w, t in ws.titled_windows(app.pid)
            if t and w not in shown and w not in (dialog, question[0])])
        ws.xdotool("windowfocus", "--sync", alert[0])
        ws.xdotool("key", "Return")
        ws.wait_for("the alert to go", lambda: not tree.alert_texts())
        assert app.poll() is None, f"tralm ended with {app.returncode}"
        ws.script(tool, "quit", "saving=no")
        assert app.wait(timeout=60) == 0, "tralm did not end cleanly"
    print(f"window print on a small disk passed: {told[0]!r}")


def main():
    args = ws.script_arguments(fixture=False)
    with tempfile.TemporaryDirectory() as session, tempfile.TemporaryDirectory() as work:
        keep_in(session)
        drawing = placed_sheets(work)
        printed_by_script(args, drawing, work)
        printed_on_a_small_disk(args, drawing, work)


if __name__ == "__main__":
    sys.exit(main())
