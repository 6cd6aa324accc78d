#!/usr/bin/env python3
"""Scripts a new document and a saved drawing over the session bus.

Starts tralm on its new document and, with tralm-script, makes a layer, sets the drawing
name, the sheet type and the document's move values, and saves a copy in the property-list
form. plistlib reads the copy back. The document metadata commands read the copy's values
and refuse to rewrite a text file, which stays as it was. The print command prints the
document to a PDF file named in its print settings, without a dialog. Ctrl+N makes a second
new drawing: the two are named apart, each as its window's title shows it, and found by it.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import os
import plistlib
import sys
import tempfile

import window_session as ws


def managers_element(managers, class_name):
    """The archived manager of the class among the managers of a drawing."""
    return next(m for m in managers[1:] if isinstance(m, list) and m and m[0] == class_name)


def holds_text(value, text):
    if isinstance(value, list):
        return any(holds_text(item, text) for item in value)
    if isinstance(value, dict):
        return any(holds_text(item, text) for item in value.values())
    return value == text


def new_drawings_are_named_as_their_windows(app, tool):
    """A second new drawing (Ctrl+N) is named apart from the first, and each by the one name its
    window shows: propertyName answers it and documents["…"] finds the drawing by it."""
    first = ws.xdotool_search(app.pid, "Untitled")
    ws.xdotool("windowfocus", "--sync", first)
    ws.xdotool("key", "ctrl+n")
    def titles():
        # "*" marks unsaved changes.
        return {title.replace("*", "") for _, title in ws.titled_windows(app.pid)}
    ws.wait_for("the second new drawing's window", lambda: "Untitled 2 \u2014 Tralm" in titles())
    assert ws.script(tool, "count", "documents") == "2"
    # A text with a blank comes in quotes.
    names = {ws.script(tool, "get", f"documents[{index}]/propertyName").strip('"')
             for index in (1, 2)}
    assert names == {"Untitled", "Untitled 2"}, names
    for name in names:
        assert f"{name} \u2014 Tralm" in titles(), (name, titles())
        assert ws.script(tool, "get", f'documents["{name}"]/propertyName').strip('"') == name
    ws.script(tool, "close", 'documents["Untitled 2"]', "saving=no")
    print("two new drawings are named apart, each as its window shows it")


def main():
    args = ws.script_arguments(fixture=False)
    tool = args.tralm_script

    with tempfile.TemporaryDirectory() as work:
        copy = os.path.join(work, "copy.vexo")
        notes = os.path.join(work, "notes.txt")
        with open(notes, "w") as text:
            text.write("not a drawing\n")

        with ws.tralm_untitled(args, work) as app:
            ws.wait_for("the program's bus name", lambda: ws.bus_name_owned("org.tralm.Tralm"))
            ws.wait_for("the new document's window", lambda: ws.xdotool_search(app.pid, "Untitled"))

            layer = ws.script(tool, "make", "new=layer", "at=ref(documents[1]/layers)")
            assert layer.startswith("ref(") and "layers[id:" in layer, layer
            assert ws.script(tool, "get", "documents[1]/layers[1]/layerName") == "untitled"
            ws.script(tool, "set", "documents[1]/scriptingDrawingName", "to=Bridge")
            ws.script(tool, "set", "documents[1]/scriptingSheetType", "to=code(Athr)")
            assert ws.script(tool, "get", "documents[1]/scriptingSheetType") == "code(Athr)"
            ws.script(tool, "addExistingValues", "documents[1]", "ValueType=code(MvVl)",
                   "ValueList=(1, 2, 3)")
            ws.script(tool, "save", "documents[1]", f'File="{copy}"', "FileType=code(VEXO)")

            with open(copy, "rb") as drawing:
                values, _print_info, managers = plistlib.load(drawing)[:3]
            assert values["draughting_title__contents"] == "Bridge", values
            assert managers[0][1] == 3, managers[0]
            assert holds_text(managers_element(managers, "KRVLayerManager"), "untitled")
            assert managers_element(managers, "KRVValuesInAdvanceManager")[4][:3] == [1, 2, 3]

            metadata = ws.script(tool, "getDocumentMetaData", copy)
            assert "dWnm" in metadata and "Bridge" in metadata, metadata

            before = open(notes, "rb").read()
            refused = ws.tralm_script(tool, "setDocumentMetaData", notes,
                                      "WithProperties={dWnm = Other;}")
            assert refused.returncode == 2 and "error -10025:" in refused.stderr, refused
            assert open(notes, "rb").read() == before

            printed = os.path.join(work, "printed.pdf")
            ws.script(tool, "print", "documents[1]",
                   f'PrintSettings={{NSJobDisposition = NSPrintSaveJob; NSJobSavingURL = "{printed}";}}')
            with open(printed, "rb") as pdf:
                assert pdf.read(4) == b"%PDF"
            assert ws.run(["pdfinfo", printed]).stdout.count("Pages:") == 1

            new_drawings_are_named_as_their_windows(app, tool)

            ws.script(tool, "quit", "saving=no")
            assert app.wait(timeout=60) == 0, "tralm did not end cleanly"
    print("script documents passed")


if __name__ == "__main__":
    sys.exit(main())
