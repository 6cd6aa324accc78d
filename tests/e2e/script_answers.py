#!/usr/bin/env python3
"""The answers of scripting calls as the guide gives them, call by call, against the running
program on a private session bus.

Starts tralm on flange.vexo (a drawing of the fixture: one sheet "section1" with a red
rectangle, one layer) and runs a table of calls with tralm-script, each with the answer it must
print or the error it must end with:

- a document opened from a file is named by that file, as its window's title is;
- `tralm-script Dictionary` prints the scripting definition, which plistlib reads;
- a switch takes true and false, 1 and 0; 2.5 (and 7 from Python) is refused and changes
  nothing;
- errors say which part of a path is missing, what a property takes and which codes;
- a save into SFC or Part 21 answers what the file left out, in the words of the window's
  alert, and nothing when it left nothing out: a leader note let off its line keeps its text
  where it was drawn, and the file writes it there, shown (a reader of the form's own finds
  it);
- a leader note's xOrigin and yOrigin are where its text stands, by its last segment; let off
  its line, the text stays there, and setting one coordinate keeps the other;
- a shape refuses a line width or dash code that none of the drawing's items carries, and keeps
  its own;
- a move, a scaling or a make whose result would leave the sheet is refused and changes nothing:
  the saved drawing read back holds the rect where it was;
- a point or anchor given to the outline commands beyond the sheet (1e308, also only a
  control point of the anchor), or that is no two (six) finite numbers ("abc", "inf", three
  numbers, an anchor of seven), is refused and the outline keeps its points and bounds; an
  insertion at a place outside the outline (99, -1, one past the count) answers -1719 saying
  the places it takes, and changes nothing; 0 goes first and the count last;
- deleting a whole list (a sheet's strings) deletes every element of it;
- a gradient given as data to one shape, read back, and set on a second (by tralm-script) and
  a third (by Python, as the bus gave it) is the gradient given: plistlib finds the same
  gradient record in all three shapes of the saved drawing;
- exists answers false for an element past a list's end (a fifth of 4 rects, a ninth
  document), of no such name or identifier;
- an index of 1.5 or 0 sent over the bus is refused (-1700), 2.0 is the second;
- a command without an argument it needs answers -1701 naming it and what it takes
  (addExistingValues its own -10008), and changes nothing;
- a shape of a locked layer, which only shapes lists, is found by its identifier;
- the Dictionary names the class each class extends;
- a part of the hatch "Cross-hatch" refuses a line width or dash code that none of the
  drawing's items carries, and keeps its own; it answers uniqueID as every item does; and
  makeShapeWithText refuses such a code too, adding nothing, and a code that is no whole
  number ("abc", 2.5), given to it or inside a record of its text, and a record's code that
  none carries;
- a make whose record lacks values names the class and what it lacks, and one of coordinate
  lists of two lengths (or of a length no spline has) names the lists and their lengths;
- the print settings answer their identifier as items do, the same each time, and their
  entries by path;
- `tralm-script --help` prints the usage and ends with 0 on the program's bus, and without any
  bus (no DBUS_SESSION_BUS_ADDRESS).

Then opens survey_plan.sfc (a drawing typed by hand in the SXF form) with tralm-script: it is
named by its file too.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import collections
import os
import plistlib
import shutil
import subprocess
import sys
import tempfile

import window_session as ws

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "exchange", "sxf"))
from independent_sfc_reader import read as read_sfc  # noqa: E402

SURVEY = os.path.join(HERE, "..", "exchange", "sxf", "fixtures", "survey_plan.sfc")

Error = collections.namedtuple("Error", "number text")

LAYER = "documents[1]/layers[1]"
SHEET = 'documents[1]/sections["section1"]'

# A linear gradient from red to blue at 30 degrees, as the drawing's gradient archive holds
# one: its stops (colour text, location, ratio), type, angle, alpha, centre, no pattern image
# (the not-found marker), pattern scale, rotation and alpha, overlapped, detail, start and end
# points and radii, option.
GRADIENT = [
    [["( 1.00, 0.00, 0.00, 1.00 )", 0.0, 0.5], ["( 0.00, 0.00, 1.00, 1.00 )", 1.0, 0.5]],
    0, 30.0, 1.0, "{0.5, 0.5}", 9223372036854775807, 1.0, 0.0, 1.0, False, False,
    "{0, 0}", "{1, 1}", 0.0, 1.0, 0]

# The Python side of a call: the program's interface and specifiers built as the guide says.
PYTHON = '''
import dbus, sys
tralm = dbus.Interface(dbus.SessionBus().get_object("org.tralm.Tralm", "/org/tralm/Tralm"),
                       "org.tralm.Scripting1")
def level(form, key, seld=None, container=None):
    entries = {"form": form, "key": key}
    if seld is not None:
        entries["seld"] = seld
    if container is not None:
        entries["from"] = container
    return dbus.Dictionary(entries, signature="sv")
def obj(specifier):
    return dbus.Struct(("obj ", dbus.Dictionary(specifier, signature="sv", variant_level=1)),
                       signature="sv")
def arguments(**values):
    return dbus.Dictionary(values, signature="sv")
document = level("indx", "documents", dbus.Int64(1))
'''


def switch_rows():
    visible = f"{LAYER}/scriptingVisible"
    return [
        ("a switch refuses 2.5", ["set", visible, "to=2.5"],
         Error(-1700, "scriptingVisible takes true or false, not the number 2.5.")),
        ("and stays on", ["get", visible], "true"),
        ("0 switches it off", ["set", visible, "to=0"], ""),
        ("off", ["get", visible], "false"),
        ("1 switches it on", ["set", visible, "to=1"], ""),
        ("on", ["get", visible], "true"),
        ("false switches it off", ["set", visible, "to=false"], ""),
        ("off again", ["get", visible], "false"),
        ("true switches it on", ["set", visible, "to=true"], ""),
        ("on again", ["get", visible], "true"),
    ]


def error_rows(line_width):
    return [
        ("a missing layer is named, with the count of layers",
         ["get", 'documents[1]/layers["D-NOPE"]/.scriptingLayerName'],
         Error(-1728, "Can't get documents[1]/layers[\"D-NOPE\"]/.scriptingLayerName: "
                      "documents[1] has no layer named \"D-NOPE\"; it has 1 layer.")),
        ("a misspelt property is named, with the nearest the layer has",
         ["get", f"{LAYER}/.scriptingLayerNam"],
         Error(-1728, "Can't get documents[1]/layers[1]/.scriptingLayerNam: a layer has no "
                      "property or list \"scriptingLayerNam\"; the nearest it has is "
                      "\"scriptingLayerName\".")),
        ("a document beyond the list says how many there are",
         ["get", "documents[3]/propertyName"],
         Error(-1719, "Can't get documents[3]/.propertyName: the application has no document "
                      "3; it has 1 document.")),
        ("a wrong type is said in words", ["set", f"{LAYER}/scriptingVisible", "to=abc"],
         Error(-1700, "scriptingVisible takes true or false, not the text \"abc\".")),
        ("a code out of range names the property and the codes of the drawing's widths",
         ["set", f"{LAYER}/scriptingLineWidthCode", "to=99"],
         Error(-10007, "code is out of range: scriptingLineWidthCode takes the codes 1 to 9, "
                       "not 99.")),
        ("the layer keeps its line width", ["get", f"{LAYER}/scriptingLineWidthCode"],
         line_width),
        ("a fraction for a whole number", ["set", f"{LAYER}/scriptingLineWidthCode", "to=2.5"],
         Error(-1700, "scriptingLineWidthCode takes a whole number, not the number 2.5.")),
    ]


def missing_argument_rows(work):
    """Each command without what it needs, as the script author sent it: nothing happens, and
    the error names what is missing and what it takes."""
    return [
        ("addPoint without withPoint", ["addPoint", "POLYGON"],
         Error(-1701, "addPoint needs withPoint: a list of two numbers (x, y).")),
        ("valueOfRecord without forKey", ["valueOfRecord", "{aThr = Tanaka;}"],
         Error(-1701, "valueOfRecord needs forKey: the key of the value, a text such as "
                      "contract__name.")),
        ("searchCharactors without targetString", ["searchCharactors", "STRING"],
         Error(-1701, "searchCharactors needs targetString: the text to find.")),
        ("get with no target", ["get"],
         Error(-1701, "get needs its direct parameter: an object.")),
        ("open with no file", ["open"],
         Error(-1701, "open needs its direct parameter: a file or a list of files.")),
        ("save without FileType",
         ["save", "documents[1]", f'File="{os.path.join(work, "never.vexo")}"'],
         Error(-1701, "save needs FileType: one of the codes P21, SFC, VEXO.")),
        ("addExistingValues without its arguments", ["addExistingValues", "documents[1]"],
         Error(-10008, "your properties is insufficiency: addExistingValues needs ValueType: "
                       "the preset list to fill: LaSt leader note texts, BaSt balloon texts, "
                       "MvVl move values, RcSz rectangle sizes, any other code letter texts.")),
    ]


def check_missing_arguments(tool, work):
    polygon = ws.script(tool, "make", "new=polygon", f"at=ref({SHEET})",
                        "withProperties={xCoordinate = (0, 10, 10); yCoordinate = (0, 0, 10);}")
    string = ws.script(tool, "make", "new=string", f"at=ref({SHEET})",
                       "withProperties={scriptingContent = ABC; xOrigin = 0; yOrigin = 0;}")
    targets = {"POLYGON": polygon[len("ref("):-1], "STRING": string[len("ref("):-1]}
    points = ws.script(tool, "get", f"{targets['POLYGON']}/scriptingCountOfPoints")
    rows = [(name, [targets.get(word, word) for word in words], expected)
            for name, words, expected in missing_argument_rows(work)]
    run_rows(tool, rows)
    assert ws.script(tool, "get", f"{targets['POLYGON']}/scriptingCountOfPoints") == points
    assert not os.path.exists(os.path.join(work, "never.vexo"))


def check_exists(tool):
    """exists answers true or false for an element by index, name or identifier, in a list of
    the application, a document and a sheet."""
    count = int(ws.script(tool, "count", f"{SHEET}/rects"))
    # Four rects, as the user had: the checks before may have left more or fewer.
    for _ in range(4, count):
        ws.script(tool, "delete", f"{SHEET}/rects[-1]")
    for x in range(count, 4):
        ws.script(tool, "make", "new=rect", f"at=ref({SHEET})",
                  f"withProperties={{xOrigin = {300 + 40 * x}; yOrigin = 0; "
                  "widthOfRectangle = 30; heightOfRectangle = 20;}")
    assert ws.script(tool, "count", f"{SHEET}/rects") == "4"
    layers = int(ws.script(tool, "count", "documents[1]/layers"))
    run_rows(tool, [
        ("the fourth of 4 rects", ["exists", f"{SHEET}/rects[4]"], "true"),
        ("a fifth of 4 rects", ["exists", f"{SHEET}/rects[5]"], "false"),
        ("a ninth document", ["exists", "documents[9]"], "false"),
        ("a layer past the last", ["exists", f"documents[1]/layers[{layers + 1}]"], "false"),
        ("a document of no such name", ["exists", 'documents["nope"]'], "false"),
        ("a rect of no such identifier", ["exists", f"{SHEET}/rects[id:SSO-0-0]"], "false"),
        ("the document of its name", ["exists", 'documents["flange"]'], "true"),
    ])


def check_indexes_over_the_bus():
    """An index is a whole number from 1: 1.5 picks no rect between two, and 0 none."""
    answer = python('''
sheet = level("name", "sections", "section1", document)
for index in (1.5, dbus.Int64(0), 2.0):
    bounds = level("prop", "scriptingBounds", container=level("indx", "rects", index, sheet))
    try:
        print("answered", len(tralm.Send("get", obj(bounds), arguments())))
    except dbus.exceptions.DBusException as refused:
        print(refused.get_dbus_name(), refused.get_dbus_message())
''')
    assert answer.splitlines() == [
        "org.tralm.Error.E_1700 -1700: an index is a whole number, not 1.5",
        "org.tralm.Error.E_1700 -1700: indexes count from 1 (the first; -1 is the last), so 0 "
        "names no element of rects",
        "answered 4"], answer
    print("an index of 1.5 or 0 is refused; 2.0 is the second")


def check_shape_on_locked_layer(tool):
    """A shape of a locked layer, which only shapes lists, is found by its identifier."""
    ws.script(tool, "make", "new=layer", "at=ref(documents[1]/layers)",
              "withProperties={scriptingLayerName = locked;}")
    made = ws.script(tool, "make", "new=rect", f"at=ref({SHEET})",
                     "withProperties={xOrigin = 500; yOrigin = 0; widthOfRectangle = 30; "
                     "heightOfRectangle = 20; scriptingLayerName = locked;}")
    identifier = made.split("[id:")[-1].rstrip("])")
    ws.script(tool, "set", 'documents[1]/layers["locked"]/scriptingEditable', "to=false")
    listed = ws.script(tool, "get", f"{SHEET}/shapes")
    assert f"[id:{identifier}]" in listed, listed
    assert f"[id:{identifier}]" not in ws.script(tool, "get", f"{SHEET}/rects")
    assert float(ws.script(tool, "get", f"{SHEET}/shapes[id:{identifier}]/xOrigin")) == 500
    run_rows(tool, [
        ("a locked shape by the specifier shapes answers for it",
         ["get", f"{made[len('ref('):-1]}/scriptingLayerName"], "locked"),
    ])


def run_rows(tool, rows):
    for name, words, expected in rows:
        reply = ws.tralm_script(tool, *words)
        if isinstance(expected, Error):
            wanted = f"error {expected.number}: {expected.text}"
            assert reply.returncode == 2 and reply.stderr.strip() == wanted, (name, wanted, reply)
        else:
            assert reply.returncode == 0 and reply.stdout.strip() == expected, (name, reply)
        print(f"{name}: as expected")


def python(code):
    """Runs the code after the PYTHON lines; what it prints."""
    reply = subprocess.run([ws.python_with_dbus(), "-c", PYTHON + code], capture_output=True,
                           text=True, timeout=120)
    assert reply.returncode == 0, reply
    return reply.stdout.strip()


def check_dictionary(tool):
    """The definition, as the guide writes the call, with and without the brackets."""
    for command in ("Dictionary", "Dictionary()"):
        reply = ws.tralm_script(tool, command)
        assert reply.returncode == 0, reply
        definition = plistlib.loads(reply.stdout.encode("utf-8"))
        layer = definition["classes"]["layer"]
        assert layer["properties"]["scriptingVisible"]["type"] == "boolean", layer
        assert all(p.get("code") for c in definition["classes"].values()
                   for p in c.get("properties", {}).values()), "every property has its code"
        assert "set" in definition["commands"], definition["commands"].keys()
        # A circle names the class it extends, up to every object's: it answers their
        # properties too.
        classes = definition["classes"]
        chain, name = [], "circle"
        while name:
            chain.append(name)
            name = classes[name].get("inherits")
        assert chain == ["circle", "rect", "shape", "item"], chain
        answered = {key for name in chain for key in classes[name]["properties"]}
        assert {"scriptingRadius", "xOrigin", "scriptingFillColor", "uniqueID"} <= answered
    print("Dictionary lists the classes with their properties and codes, and what each extends")


def check_switch_from_python():
    answer = python('''
visible = level("prop", "scriptingVisible", container=level("indx", "layers", dbus.Int64(1), document))
try:
    tralm.Send("set", obj(visible), arguments(to=dbus.Int32(7)))
    print("taken")
except dbus.exceptions.DBusException as refused:
    print(refused.get_dbus_name(), refused.get_dbus_message())
print(bool(tralm.Send("get", obj(visible), arguments())))
''')
    assert answer.splitlines() == [
        "org.tralm.Error.E_1700 -1700: scriptingVisible takes true or false, not the number 7.",
        "True"], answer
    print("a switch refuses 7 from Python and stays on")


def check_leader_note_origin(tool):
    made = ws.script(tool, "make", "new=label", f"at=ref({SHEET})",
                     "withProperties={xCoordinate = (0, 20, 40); yCoordinate = (0, 20, 20); "
                     "scriptingContent = Flange;}")
    note = made[len("ref("):-1]
    x = float(ws.script(tool, "get", f"{note}/xOrigin"))
    y = float(ws.script(tool, "get", f"{note}/yOrigin"))
    # The text runs along the last segment, (20, 20) to (40, 20), above it and starting at its
    # first point.
    assert abs(x - 20) < 1 and 20 <= y < 22, (x, y)
    print(f"a leader note's text stands at ({x:g}, {y:g})")


def check_leader_note_off_its_line(tool):
    made = ws.script(tool, "make", "new=label", f"at=ref({SHEET})",
                     "withProperties={xCoordinate = (0, 20, 50); yCoordinate = (0, 20, 20);}")
    note = made[len("ref("):-1]
    x = float(ws.script(tool, "get", f"{note}/xOrigin"))
    y = float(ws.script(tool, "get", f"{note}/yOrigin"))
    run_rows(tool, [
        ("a note let off its line", ["set", f"{note}/scriptingIsFollowingLine", "to=false"], ""),
        ("one coordinate set", ["set", f"{note}/xOrigin", "to=60"], ""),
        ("is kept", ["get", f"{note}/xOrigin"], "60"),
    ])
    y_after = float(ws.script(tool, "get", f"{note}/yOrigin"))
    assert abs(y_after - y) < 1e-9, (y, y_after)
    bounds = [float(word) for word in
              ws.script(tool, "get", f"{note}/scriptingBounds").strip("()").split(",")]
    assert all(0 <= value < 100 for value in bounds), bounds
    print(f"a note let off its line keeps its text at ({x:g}, {y:g}), y {y:g} once x is set; "
          f"bounds {bounds}")


def check_saves_as_sxf(tool, work):
    """The user's steps: a leader note let off its line keeps its text where it was drawn, and
    the SFC copy writes it there, shown, the save naming nothing of it; with a rect of rounded
    corners the save answers what the file left out. Both shapes are deleted again."""
    made = ws.script(tool, "make", "new=label", f"at=ref({SHEET})",
                     "withProperties={xCoordinate = (10, 40, 60); yCoordinate = (160, 180, 180);}")
    note = made[len("ref("):-1]
    copy = os.path.join(work, "copy.sfc")
    run_rows(tool, [
        ("the note given a text", ["set", f"{note}/scriptingContent", "to=NOTE"], ""),
    ])
    x = float(ws.script(tool, "get", f"{note}/xOrigin"))
    y = float(ws.script(tool, "get", f"{note}/yOrigin"))
    run_rows(tool, [
        ("let off its line", ["set", f"{note}/scriptingIsFollowingLine", "to=false"], ""),
    ])
    stays = (float(ws.script(tool, "get", f"{note}/xOrigin")),
             float(ws.script(tool, "get", f"{note}/yOrigin")))
    assert abs(stays[0] - x) < 1e-9 and abs(stays[1] - y) < 1e-9, ((x, y), stays)
    run_rows(tool, [
        ("a copy in SFC names nothing of the note, only the flange's rectangle",
         ["save", "documents[1]", f'File="{copy}"', "FileType=SFC"],
         '"1 rectangle written as a closed polyline"'),
    ])
    labels = [block for block in read_sfc(copy) if block[2] == "label_feature"]
    assert len(labels) == 1, labels
    values = [value for _, value in labels[0][3]]
    xs, shown, text, at = values[5], values[9], values[11], (values[12], values[13])
    # The file moves the sheet's shapes as one: the text stands off the leader's first point
    # as it does on the sheet.
    assert shown == 1 and text == "NOTE", values
    assert abs(at[0] - xs[0] - (x - 10)) < 1e-4 and abs(at[1] - values[6][0] - (y - 160)) < 1e-4, \
        (at, xs, values[6], x, y)
    made = ws.script(tool, "make", "new=rect", f"at=ref({SHEET})",
                     "withProperties={xOrigin = 300; yOrigin = 0; widthOfRectangle = 40; "
                     "heightOfRectangle = 20; scriptingXRadius = 5; scriptingYRadius = 5;}")
    rect = made[len("ref("):-1]
    run_rows(tool, [
        ("a copy in Part 21 answers what it left out",
         ["save", "documents[1]", f'File="{os.path.join(work, "copy.p21")}"', "FileType=P21"],
         '"1 rectangle with rounded corners written square\\n'
         '2 rectangles written as closed polylines"'),
        ("the rect deleted", ["delete", rect], ""),
        ("the note deleted", ["delete", note], ""),
    ])


def code_rows(line):
    # The drawing has the predefined line widths and dashes only.
    widths = "code is out of range: scriptingLineWidthCode takes the codes 1 to 9, not {}."
    dashes = "code is out of range: scriptingDashCode takes the codes 1 to 15, not {}."
    rows = [("a line width the drawing has", ["set", f"{line}/scriptingLineWidthCode", "to=3"],
             "")]
    for code in ("10", "99", "0", "-5"):
        rows += [(f"line width {code} is refused",
                  ["set", f"{line}/scriptingLineWidthCode", f"to={code}"],
                  Error(-10007, widths.format(code))),
                 ("and the line keeps its own", ["get", f"{line}/scriptingLineWidthCode"], "3")]
    rows.append(("a dash the drawing has", ["set", f"{line}/scriptingDashCode", "to=4"], ""))
    for code in ("16", "99"):
        rows += [(f"dash {code} is refused", ["set", f"{line}/scriptingDashCode", f"to={code}"],
                  Error(-10007, dashes.format(code))),
                 ("and the line keeps its own", ["get", f"{line}/scriptingDashCode"], "4")]
    return rows


def check_hatch_part(tool):
    """The user's calls on the first part of the drawing's "Cross-hatch", then its identity."""
    part = 'documents[1]/hatches["Cross-hatch"]/hatchValues[1]'
    width = ws.script(tool, "get", f"{part}/scriptingLineWidthCode")
    dash = ws.script(tool, "get", f"{part}/scriptingDashCode")
    run_rows(tool, [
        ("a part's line width 99 is refused", ["set", f"{part}/scriptingLineWidthCode", "to=99"],
         Error(-10007, "code is out of range: scriptingLineWidthCode takes the codes 1 to 9, "
                       "not 99.")),
        ("and the part keeps its own", ["get", f"{part}/scriptingLineWidthCode"], width),
        ("a part's dash 99 is refused", ["set", f"{part}/scriptingDashCode", "to=99"],
         Error(-10007, "code is out of range: scriptingDashCode takes the codes 1 to 15, "
                       "not 99.")),
        ("and the part keeps its dash", ["get", f"{part}/scriptingDashCode"], dash),
    ])
    identifier = ws.script(tool, "get", f"{part}/uniqueID")
    assert identifier.startswith("SSO-"), identifier
    by_identifier = f'documents[1]/hatches["Cross-hatch"]/hatchValues[id:{identifier}]'
    run_rows(tool, [
        ("the part by its identifier", ["get", f"{by_identifier}/scriptingDashCode"], dash),
    ])


def check_make_shapes_with_text_codes(tool):
    """makeShapeWithText with a dash code no dash carries: refused, and no shape added."""
    ws.script(tool, "make", "new=rect", f"at=ref({SHEET})",
              "withProperties={xOrigin = 700; yOrigin = 0; widthOfRectangle = 10; "
              "heightOfRectangle = 10;}")
    record = ws.script(tool, "getProperty", f"{SHEET}/rects[-1]")
    assert record.startswith('"') and record.endswith('"'), record
    # The record as the one element of a list, still one quoted text.
    shapes = 'withProperties="(' + record[1:-1] + ')"'
    rects = ws.script(tool, "count", f"{SHEET}/rects")
    run_rows(tool, [
        ("makeShapeWithText with dash 99", ["makeShapeWithText", SHEET, shapes, "dashCode=99"],
         Error(-10007, "code is out of range: dashCode takes the codes 1 to 15, not 99.")),
        ("adds no shape", ["count", f"{SHEET}/rects"], rects),
        ("with line width abc", ["makeShapeWithText", SHEET, shapes, "lineWidthCode=abc"],
         Error(-1700, "lineWidthCode takes a whole number, not the text \"abc\".")),
        ("with line width 2.5", ["makeShapeWithText", SHEET, shapes, "lineWidthCode=2.5"],
         Error(-1700, "lineWidthCode takes a whole number, not the number 2.5.")),
        ("a record of line width 99",
         ["makeShapeWithText", SHEET, 'withProperties="({class = rect; lineWidthCode = 99;})"'],
         Error(-10007, "code is out of range: lineWidthCode takes the codes 1 to 9, not 99.")),
        ("a record of dash abc",
         ["makeShapeWithText", SHEET, 'withProperties="({class = rect; dashCode = abc;})"'],
         Error(-1700, "dashCode takes a whole number, not the text \"abc\".")),
        ("adds no shape", ["count", f"{SHEET}/rects"], rects),
        ("with dash 2", ["makeShapeWithText", SHEET, shapes, "dashCode=2"], ""),
        ("adds its shape", ["count", f"{SHEET}/rects"], str(int(rects) + 1)),
        ("with that dash", ["get", f"{SHEET}/rects[-1]/scriptingDashCode"], "2"),
    ])


def check_make_lacking_values(tool):
    rects = ws.script(tool, "count", f"{SHEET}/rects")
    run_rows(tool, [
        ("a rect made with its origin only",
         ["make", "new=rect", f"at=ref({SHEET})", "withProperties={xOrigin = 0; yOrigin = 0;}"],
         Error(-10008, "your properties is insufficiency: a rect needs widthOfRectangle and "
                       "heightOfRectangle.")),
        ("adds nothing", ["count", f"{SHEET}/rects"], rects),
        ("a hatch part made without its pitch",
         ["make", "new=hatchPart", 'at=ref(documents[1]/hatches["Cross-hatch"]/hatchValues)',
          "withProperties={scriptingDegree = 30; scriptingOffset = 0;}"],
         Error(-10008, "your properties is insufficiency: a hatch part needs scriptingPitch.")),
        ("a polygon made of lists of two lengths",
         ["make", "new=polygon", f"at=ref({SHEET})",
          "withProperties={xCoordinate = (0, 10, 10); yCoordinate = (0, 0);}"],
         Error(-10008, "your properties is insufficiency: xCoordinate is 3 long and yCoordinate "
                       "2: each point takes an x and a y.")),
        ("a spline made of lists no anchors make",
         ["make", "new=spline", f"at=ref({SHEET})",
          "withProperties={xCoordinate = (0, 10, 10, 3, 4); yCoordinate = (0, 0, 3, 4, 5);}"],
         Error(-10008, "your properties is insufficiency: xCoordinate and yCoordinate are 5 "
                       "long: a spline takes 2 of each for one anchor, 3k - 2 for k anchors, or "
                       "3k + 1 closed by a curve.")),
    ])


def check_print_settings(tool):
    """The print settings answer their identifier as items do, the same each time, and their
    entries by path; set by path, the record read whole shows the change."""
    settings = "documents[1]/scriptingPrintInfo"
    identifier = ws.script(tool, "get", f"{settings}/uniqueID")
    assert identifier.startswith("SSO-"), identifier
    assert identifier != ws.script(tool, "get", "documents[1]/uniqueID")
    run_rows(tool, [
        ("the print settings keep their identifier", ["get", f"{settings}/uniqueID"],
         identifier),
        ("a margin set by path", ["set", f"{settings}/NSLeftMargin", "to=36"], ""),
        ("is read by path", ["get", f"{settings}/NSLeftMargin"], "36"),
    ])
    assert "pLmg = 36;" in ws.script(tool, "get", settings)


def check_usage(tool):
    """--help as the user typed it: on the program's bus, then with no bus at all."""
    without_bus = {key: value for key, value in os.environ.items()
                   if key != "DBUS_SESSION_BUS_ADDRESS"}
    for name, env in (("on the bus", None), ("without a bus", without_bus)):
        for flag in ("--help", "-h"):
            reply = subprocess.run([tool, flag], capture_output=True, text=True, timeout=60,
                                   env=env)
            assert reply.returncode == 0, (name, flag, reply)
            assert reply.stdout.startswith(
                "usage: tralm-script COMMAND [TARGET] [key=value ...]\n"), (name, flag, reply)
            assert "-f FILE" in reply.stdout and "Exit status" in reply.stdout, reply.stdout
            assert reply.stderr == "", (name, flag, reply)
        print(f"tralm-script --help {name}: the usage, status 0")


def check_codes_of_a_line(tool):
    ws.script(tool, "make", "new=line", f"at=ref({SHEET})",
              "withProperties={xStart = 0; yStart = 0; xEnd = 30; yEnd = 10;}")
    run_rows(tool, code_rows(f"{SHEET}/lines[1]"))


def beyond_the_sheet(change):
    return Error(-10007, f"{change} would take a shape beyond the sheet: its bounds must be "
                         "finite numbers below 1e15 mm in size. Nothing was changed.")


def check_results_beyond_the_sheet(tool, args, work):
    made = ws.script(tool, "make", "new=rect", f"at=ref({SHEET})",
                     "withProperties={xOrigin = 300; yOrigin = 0; widthOfRectangle = 10; "
                     "heightOfRectangle = 10;}")
    rect = made[len("ref("):-1]
    move = ["move", rect, "horizontalDistance=1.7e308"]
    run_rows(tool, [
        ("a move to the end of the doubles", move, beyond_the_sheet("The move")),
        ("and again", move, beyond_the_sheet("The move")),
        ("the rect stays", ["get", f"{rect}/scriptingBounds"], "(300, 0, 10, 10)"),
        ("a make whose width reaches the end of the doubles",
         ["make", "new=rect", f"at=ref({SHEET})",
          "withProperties={xOrigin = 0; yOrigin = 0; widthOfRectangle = 1e308; "
          "heightOfRectangle = 10;}"], beyond_the_sheet("Making a rect")),
        ("a scaling past the reach", ["scale", rect, "power=1e14"],
         beyond_the_sheet("The scaling")),
        ("a width set past the reach", ["set", f"{rect}/widthOfRectangle", "to=1e300"],
         beyond_the_sheet("Setting widthOfRectangle")),
        ("the rect stays", ["get", f"{rect}/scriptingBounds"], "(300, 0, 10, 10)"),
        ("and its area is a number", ["area", rect], "100"),
    ])
    copy = os.path.join(work, "beyond.vexo")
    ws.script(tool, "save", "documents[1]", f'File="{copy}"', "FileType=code(VEXO)")
    rects = [shape[1:5] for shape in ws.read_back(args.fixture, copy)
             if shape[0] == "KRVRectangle"]
    assert (300, 0, 10, 10) in rects, rects
    print("read back, the rect is where it was")


def check_points_that_are_no_points(tool):
    """The outline commands as the user sent them: a point far beyond the sheet, or one that is
    no two finite numbers, is refused, and the polygon or spline keeps its points."""
    polygon = ws.script(tool, "make", "new=polygon", f"at=ref({SHEET})",
                        "withProperties={xCoordinate = (0, 10, 10); yCoordinate = (0, 0, 10);}")
    polygon = polygon[len("ref("):-1]
    spline = ws.script(tool, "make", "new=spline", f"at=ref({SHEET})",
                       "withProperties={xCoordinate = (0, 0, 10, 10, 10, 20, 20); "
                       "yCoordinate = (0, 5, 15, 20, 25, 5, 0);}")
    spline = spline[len("ref("):-1]
    bounds = ws.script(tool, "get", f"{polygon}/scriptingBounds")
    curve_bounds = ws.script(tool, "get", f"{spline}/scriptingBounds")
    no_point = Error(-1700, "A point is a list of two finite numbers.")
    no_anchor = Error(-1700, "An anchor is a list of six finite numbers.")
    run_rows(tool, [
        ("a point beyond the sheet", ["addPoint", polygon, "withPoint=(1e308, 0)"],
         beyond_the_sheet("The addPoint command")),
        ("inserted", ["insertPoint", polygon, "withPoint=(1e308, 0)"],
         beyond_the_sheet("The insertPoint command")),
        ("a word for x", ["addPoint", polygon, "withPoint=(abc, 0)"], no_point),
        ("infinity", ["insertPoint", polygon, "withPoint=(inf, 0)", "at=1"], no_point),
        ("three numbers", ["addPoint", polygon, "withPoint=(1, 2, 3)"], no_point),
        ("the polygon keeps its points", ["get", f"{polygon}/scriptingCountOfPoints"], "3"),
        ("and its bounds", ["get", f"{polygon}/scriptingBounds"], bounds),
        ("an anchor beyond the sheet", ["addAnchor", spline, "withAnchor=(0, 0, 1e308, 0, 0, 0)"],
         beyond_the_sheet("The addAnchor command")),
        ("inserted", ["insertAnchor", spline, "withAnchor=(0, 0, 1e308, 0, 0, 0)"],
         beyond_the_sheet("The insertAnchor command")),
        ("an anchor with a word", ["addAnchor", spline, "withAnchor=(0, 0, abc, 0, 0, 0)"],
         no_anchor),
        ("an anchor of three numbers", ["insertAnchor", spline, "withAnchor=(1, 2, 3)"],
         no_anchor),
        ("an anchor whose incoming control is beyond the sheet",
         ["addAnchor", spline, "withAnchor=(1e308, 0, 0, 0, 0, 0)"],
         beyond_the_sheet("The addAnchor command")),
        ("an anchor of seven numbers", ["addAnchor", spline, "withAnchor=(1, 2, 3, 4, 5, 6, 7)"],
         no_anchor),
        ("the spline keeps its anchors", ["count", f"{spline}/anchors"], "3"),
        ("and its bounds", ["get", f"{spline}/scriptingBounds"], curve_bounds),
    ])
    points_outside = ("The index {} is not inside an outline of 3 points: \"at\" takes 0 to "
                      "3.")
    run_rows(tool, [
        (f"a point inserted at {at}", ["insertPoint", polygon, "withPoint=(3, 4)", f"at={at}"],
         Error(-1719, points_outside.format(at))) for at in (99, -1, 4)
    ] + [
        ("an anchor inserted past the end",
         ["insertAnchor", spline, "withAnchor=(1, 2, 3, 4, 5, 6)", "at=4"],
         Error(-1719, "The index 4 is not inside an outline of 3 anchors: \"at\" takes 0 to "
                      "3.")),
        ("the polygon keeps its points", ["get", f"{polygon}/xCoordinate"], "(0, 10, 10)"),
        ("the spline keeps its anchors", ["count", f"{spline}/anchors"], "3"),
        ("a point inserted first", ["insertPoint", polygon, "withPoint=(3, 4)", "at=0"], ""),
        ("goes first", ["get", f"{polygon}/xCoordinate"], "(3, 0, 10, 10)"),
        ("a point inserted at the count", ["insertPoint", polygon, "withPoint=(5, 6)", "at=4"],
         ""),
        ("goes last", ["get", f"{polygon}/xCoordinate"], "(3, 0, 10, 10, 5)"),
    ])


def check_delete_of_a_whole_list(tool):
    for x in (0, 20):
        ws.script(tool, "make", "new=string", f"at=ref({SHEET})",
                  f"withProperties={{scriptingContent = Flange; xOrigin = {x}; yOrigin = 40;}}")
    strings = f"{SHEET}/strings"
    run_rows(tool, [
        ("two strings", ["count", strings], "2"),
        ("the whole list deleted", ["delete", strings], ""),
        ("no string left", ["count", strings], "0"),
    ])


def gradients_of_rectangles(archive, origins):
    """The gradient records of the saved rectangles at the origins, in that order."""
    found = {}
    for value in ws.plist_values(archive):
        if isinstance(value, list) and value and value[0] == "KRVRectangle":
            for origin in origins:
                if any(isinstance(item, str) and item.startswith(origin) for item in value):
                    found[origin] = [item for item in value
                                     if isinstance(item, list) and len(item) == len(GRADIENT)]
    return [found.get(origin) for origin in origins]


def check_gradient(tool, work):
    rects = []
    for x in (100, 140, 180):
        made = ws.script(tool, "make", "new=rect", f"at=ref({SHEET})",
                         f"withProperties={{xOrigin = {x}; yOrigin = 0; widthOfRectangle = 30; "
                         "heightOfRectangle = 20;}")
        rects.append(made[len("ref("):-1] + "/scriptingFillGradient")
    data = plistlib.dumps(GRADIENT, fmt=plistlib.FMT_BINARY)
    ws.script(tool, "set", rects[0], f"to=<{data.hex()}>")
    answer = ws.script(tool, "get", rects[0])
    assert answer.startswith("<") and answer.endswith(">"), answer[:80]
    assert plistlib.loads(bytes.fromhex(answer[1:-1])) == GRADIENT, answer[:80]
    # The answer as printed goes back as it is.
    ws.script(tool, "set", rects[1], f"to={answer}")

    # Over the bus the data is bytes, and the value as it came sets the third shape.
    def specifier(path):
        return (f'level("prop", "scriptingFillGradient", container=level("ID  ", "rects", '
                f'"{path.split("rects[id:")[1].split("]")[0]}", level("name", "sections", '
                f'"section1", document)))')
    printed = python(f'''
value = tralm.Send("get", obj({specifier(rects[0])}), arguments())
print(value[0], value[1].signature)
tralm.Send("set", obj({specifier(rects[2])}), arguments(to=value))
''')
    assert printed == "tdta y", printed

    copy = os.path.join(work, "copy.vexo")
    ws.script(tool, "save", "documents[1]", f'File="{copy}"', "FileType=code(VEXO)")
    with open(copy, "rb") as drawing:
        archive = plistlib.load(drawing)
    found = gradients_of_rectangles(archive, ["{100", "{140", "{180"])
    assert found == [[GRADIENT]] * 3, found
    print("the gradient given is the gradient of all three shapes")


def main():
    args = ws.script_arguments()
    tool = args.tralm_script

    with tempfile.TemporaryDirectory() as work:
        flange = os.path.join(work, "flange.vexo")
        ws.run([args.fixture, "write", flange])
        shutil.copy(SURVEY, work)

        with ws.tralm_running(args, flange, work) as app:
            ws.wait_for("the program's bus name", lambda: ws.bus_name_owned("org.tralm.Tralm"))
            ws.wait_for("the drawing's window", lambda: ws.xdotool_search(app.pid, "flange.vexo"))

            run_rows(tool, [
                ("a drawing opened from a file is named by it",
                 ["get", "documents[1]/propertyName"], "flange.vexo"),
                ("and without its extension",
                 ["get", "documents[1]/scriptingNameWithoutExtension"], "flange"),
            ])
            check_dictionary(tool)
            run_rows(tool, switch_rows())
            check_switch_from_python()
            line_width = ws.script(tool, "get", f"{LAYER}/scriptingLineWidthCode")
            run_rows(tool, error_rows(line_width))
            check_saves_as_sxf(tool, work)
            check_leader_note_origin(tool)
            check_leader_note_off_its_line(tool)
            check_codes_of_a_line(tool)
            check_results_beyond_the_sheet(tool, args, work)
            check_points_that_are_no_points(tool)
            check_delete_of_a_whole_list(tool)
            check_gradient(tool, work)
            check_exists(tool)
            check_indexes_over_the_bus()
            check_missing_arguments(tool, work)
            check_shape_on_locked_layer(tool)
            check_hatch_part(tool)
            check_make_shapes_with_text_codes(tool)
            check_make_lacking_values(tool)
            check_print_settings(tool)
            check_usage(tool)

            opened = ws.script(tool, "open", os.path.join(work, "survey_plan.sfc"))
            assert opened.startswith("ref(documents[id:"), opened
            ws.wait_for("the SXF drawing's window",
                        lambda: ws.xdotool_search(app.pid, "survey_plan.sfc"))
            run_rows(tool, [
                ("a drawing read from an SXF file is named by it",
                 ["get", 'documents["survey_plan"]/propertyName'], "survey_plan.sfc"),
            ])

            ws.script(tool, "quit", "saving=no")
            assert app.wait(timeout=60) == 0, "tralm did not end cleanly"
    print("script answers passed")


if __name__ == "__main__":
    sys.exit(main())
