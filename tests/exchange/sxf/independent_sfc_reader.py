"""SXF files our writer makes, read by readers of the two forms' own that share no
code with the program's.

usage: independent_sfc_reader.py TRALM_SXF_DUMP WORK_FOLDER FIXTURE.sfc...

Each fixture (typed by hand as other programs write SFC files) is written
again by our writer through the dump tool; both must read here without error,
and the written file must hold the fixture's features kind by kind, with the
same texts, in the form other programs read: CP932, CRLF line ends, ids
ascending by 10, strings as \\'text\\', the drawing attribute in /*SXF3 blocks,
every text in a font defined before it, no two layers of one name.

read() reads the SFC form, read_p21() the Part 21 form; font_and_layer_faults()
tells what readers that check a file of either form refuse in its fonts and layers;
leaders() finds the leader notes and balloons of either form.
"""

import collections
import re
import subprocess
import sys
from pathlib import Path

BLOCK = re.compile(r"/\*(SXF3?)\s*#(\d+)\s*=\s*(\w+)\((.*?)\)\s*(SXF3?)\*/", re.S)


def parameters(text):
    """Strings are \\'text\\'; numbers and lists are quoted: '1.5', '(1,2)'."""
    params, i = [], 0
    while i < len(text):
        if text.startswith("\\'", i):
            end = text.index("\\'", i + 2)
            params.append(("string", text[i + 2:end]))
            i = end + 2
        elif text.startswith("'", i):
            end = text.index("'", i + 1)
            value = text[i + 1:end]
            if value.startswith("("):
                items = value[1:-1].split(",") if value != "()" else []
                params.append(("list", tuple(float(v) for v in items)))
            else:
                params.append(("number", float(value)))
            i = end + 1
        else:
            raise ValueError("a parameter neither quoted nor a string: " + text[i:i + 20])
        if i < len(text):
            if text[i] != ",":
                raise ValueError("no comma after a parameter: " + text[i:i + 20])
            i += 1
    return params


def read(path):
    """The blocks of a file: (opening mark, id, keyword, parameters, closing mark)."""
    text = Path(path).read_bytes().decode("cp932")
    if "FILE_DESCRIPTION(('SCADEC level2 feature_mode')" not in text:
        raise ValueError("not a file of the SFC form")
    data = text[text.index("\nDATA;") + 6:text.index("ENDSEC;", text.index("\nDATA;"))]
    blocks = [(m[1], int(m[2]), m[3].lower(), parameters(m[4]), m[5])
              for m in BLOCK.finditer(data)]
    if not blocks or BLOCK.sub("", data).strip():
        raise ValueError("the data holds something that is no block")
    return blocks


# The features that carry a text: the text is the first string, the number before it the
# text's font code and, but in text_string_feature, the one before that whether it is shown.
TEXT_FEATURES = ("text_string_feature", "linear_dim_feature", "angular_dim_feature",
                 "radius_dim_feature", "diameter_dim_feature", "label_feature", "balloon_feature")

# An instance: #id=KEYWORD(parameters); a complex one, #id=(A(...)B(...)), has no keyword.
P21_ENTITY = re.compile(r"#(\d+)\s*=\s*([A-Za-z0-9_]*)\s*\(")


def p21_string(text):
    """A Part 21 string's characters: '' is a quote, \\\\ a backslash, \\X\\hh one
    character, \\X2\\...\\X0\\ four hex digits and \\X4\\...\\X0\\ eight a character, \\S\\c the
    character 128 above c."""
    out, i = [], 0
    while i < len(text):
        if text.startswith("''", i):
            out.append("'")
            i += 2
        elif text.startswith("\\\\", i):
            out.append("\\")
            i += 2
        elif text.startswith("\\X\\", i):
            out.append(chr(int(text[i + 3:i + 5], 16)))
            i += 5
        elif text.startswith("\\S\\", i):
            out.append(chr(ord(text[i + 3]) + 128))
            i += 4
        elif text.startswith("\\X2\\", i) or text.startswith("\\X4\\", i):
            width = 4 if text[i + 2] == "2" else 8
            end = text.index("\\X0\\", i)
            digits = text[i + 4:end]
            out.extend(chr(int(digits[k:k + width], 16)) for k in range(0, len(digits), width))
            i = end + 4
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def p21_parameters(text):
    """The top-level parameters of an instance: ("string", text), ("ref", id) or ("raw", text)
    for every other (numbers, enumerations, lists, $)."""
    params, i, depth, start = [], 0, 0, 0
    while i <= len(text):
        c = text[i] if i < len(text) else ","
        if c == "'":
            i += 1
            while not (text[i] == "'" and not text.startswith("''", i)):
                i += 2 if text.startswith("''", i) else 1
        elif c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
        elif c == "," and depth == 0:
            item = text[start:i].strip()
            if item.startswith("'") and item.endswith("'"):
                params.append(("string", p21_string(item[1:-1])))
            elif re.fullmatch(r"#\d+", item):
                params.append(("ref", int(item[1:])))
            else:
                params.append(("raw", item))
            start = i + 1
        i += 1
    return params


def read_p21(path):
    """The simple instances of a file of the Part 21 form, in file order: (id, keyword,
    parameters). Complex instances, #n=(A(...)B(...)), have the keyword ''."""
    # Escapes carry every character but ASCII; files of some programs hold CP932 as it is.
    text = Path(path).read_bytes().decode("cp932")
    if not text.startswith("ISO-10303-21;"):
        raise ValueError("not a file of the Part 21 form")
    data = text[text.index("DATA;") + 5:text.rindex("ENDSEC;")]
    instances, i = [], 0
    while match := P21_ENTITY.search(data, i):
        keyword = match[2].upper()
        # The instance ends at the first ; outside a string.
        j = match.end()
        while data[j] != ";":
            if data[j] == "'":
                j += 1
                while not (data[j] == "'" and not data.startswith("''", j)):
                    j += 2 if data.startswith("''", j) else 1
            j += 1
        body = data[match.end():j].rstrip()
        instances.append((int(match[1]), keyword,
                          p21_parameters(body[:-1]) if keyword and body.endswith(")") else []))
        i = j + 1
    return instances


# The colours every SXF file knows by code (1 to 16) and by name; codes from 17 are the
# file's user colours in the order of its user_defined_colour_feature blocks.
PREDEFINED_COLOURS = ("black", "red", "green", "blue", "yellow", "magenta", "cyan", "white",
                      "deeppink", "brown", "orange", "lightgreen", "lightblue", "lavender",
                      "lightgray", "darkgray")

# SFC features whose second parameter is the colour code.
COLOURED_FEATURES = ("line_feature", "polyline_feature", "circle_feature", "arc_feature",
                     "ellipse_feature", "ellipse_arc_feature", "spline_feature",
                     "text_string_feature", "point_marker_feature",
                     "fill_area_style_colour_feature") + TEXT_FEATURES
ASSEMBLIES = ("sfig_org_feature", "composite_curve_org_feature", "drawing_sheet_feature")

# The widths every SXF file knows by code (1 to 9); codes from 11 are the widths of the file's
# width_feature blocks that are none of these, in their order.
PREDEFINED_WIDTHS = (0.13, 0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4, 2.0)


def feature_order(path):
    """The assemblies of a file of either form in file order, each as (kind, name, features):
    kind "sheet", "figure" or "curve"; the features in the order a reader draws them, a later
    one over an earlier, each as (kind, colour or figure name). A feature's colour is a
    predefined colour's name or "#rrggbb"; a placement names the figure it places."""
    if b"feature_mode" in Path(path).read_bytes()[:400]:
        return _sfc_feature_order(path)
    return _p21_feature_order(path)


def _sfc_feature_order(path):
    # The features of an assembly stand before its record.
    users, assemblies, features = [], [], []
    for _, _, keyword, params, _ in read(path):
        values = [v for _, v in params]
        if keyword == "user_defined_colour_feature":
            users.append("#%02x%02x%02x" % tuple(int(v) for v in values[:3]))
        elif keyword in ASSEMBLIES:
            kind = {"sfig_org_feature": "figure", "drawing_sheet_feature": "sheet"}.get(
                keyword, "curve")
            name = values[0] if kind != "curve" else ""
            assemblies.append((kind, name, features))
            features = []
        elif keyword == "sfig_locate_feature":
            features.append(("placement", values[1]))
        elif keyword in COLOURED_FEATURES:
            code = int(values[1])
            colour = (PREDEFINED_COLOURS[code - 1] if 1 <= code <= 16 else
                      users[code - 17] if 17 <= code < 17 + len(users) else None)
            features.append((keyword[:-len("_feature")], colour))
        elif keyword.endswith("_feature") and not keyword.startswith(
                ("layer", "pre_defined", "user_defined", "width", "text_font", "drawing_attr")):
            features.append((keyword[:-len("_feature")], None))
    return assemblies


P21_PART = re.compile(r"\s*([A-Za-z0-9_]+)\s*\(")


def p21_instances(path):
    """Every instance of a file of the Part 21 form by id, in file order: its parts, keyword →
    parameters, one part for a simple instance, one for each of A(...)B(...) of a complex one."""
    text = Path(path).read_bytes().decode("cp932")
    data = text[text.index("DATA;") + 5:text.rindex("ENDSEC;")]
    instances = {}
    for match in re.finditer(r"#(\d+)\s*=\s*", data):
        complex_ = data.startswith("(", match.end())
        i = match.end() + (1 if complex_ else 0)
        parts = {}
        while part := P21_PART.match(data, i):
            j, depth = part.end(), 1
            while depth:
                if data[j] == "'":
                    j += 1
                    while not (data[j] == "'" and not data.startswith("''", j)):
                        j += 2 if data.startswith("''", j) else 1
                elif data[j] == "(":
                    depth += 1
                elif data[j] == ")":
                    depth -= 1
                j += 1
            parts[part[1].upper()] = p21_parameters(data[part.end():j - 1])
            if not complex_:
                break
            i = j
        if parts:
            instances[int(match[1])] = parts
    return instances


def _refs(param):
    kind, value = param
    if kind == "ref":
        return [value]
    return [int(n) for n in re.findall(r"#(\d+)", value)] if kind == "raw" else []


def _p21_colour(instances, ident, depth=0):
    """The first colour met below an instance, depth first through its references."""
    parts = instances.get(ident, {})
    if "DRAUGHTING_PRE_DEFINED_COLOUR" in parts:
        return parts["DRAUGHTING_PRE_DEFINED_COLOUR"][0][1]
    if "COLOUR_RGB" in parts:
        # The colours SXF predefines beyond the eight of the form go by their names.
        name = parts["COLOUR_RGB"][0][1]
        if name.startswith("$$SXF_"):
            return name[len("$$SXF_"):]
        return "#%02x%02x%02x" % tuple(round(float(v) * 255)
                                       for _, v in parts["COLOUR_RGB"][1:4])
    if depth > 8:
        return None
    for params in parts.values():
        for param in params:
            for ref in _refs(param):
                if colour := _p21_colour(instances, ref, depth + 1):
                    return colour
    return None


def _p21_name(name):
    return re.sub(r"^\$\$SXF_[A-Z]+_", "", name)


def _p21_feature_order(path):
    instances = p21_instances(path)
    assemblies = []
    for parts in instances.values():
        if "DRAWING_SHEET_REVISION" in parts:
            kind, params = "sheet", parts["DRAWING_SHEET_REVISION"]
        elif "DRAUGHTING_SUBFIGURE_REPRESENTATION" in parts:
            kind, params = "figure", parts["DRAUGHTING_SUBFIGURE_REPRESENTATION"]
        else:
            continue
        features = []
        for ref in _refs(params[1]):
            item = instances.get(ref, {})
            if "AXIS2_PLACEMENT_2D" in item or "PLANAR_BOX" in item:
                continue
            styled = item.get("STYLED_ITEM")
            mapped = instances.get(_refs(styled[-1])[0], {}) if styled else {}
            if "MAPPED_ITEM" in mapped:
                source = instances[_refs(mapped["MAPPED_ITEM"][0])[0]]
                figure = instances[_refs(source["SYMBOL_REPRESENTATION_MAP"][1])[0]]
                name = figure["DRAUGHTING_SUBFIGURE_REPRESENTATION"][0][1]
                features.append(("placement", _p21_name(name)))
                continue
            known = [k for k in item if k.endswith(("_OCCURRENCE", "CALLOUT"))
                     and k not in ("ANNOTATION_OCCURRENCE", "DRAUGHTING_ANNOTATION_OCCURRENCE",
                                   "DRAUGHTING_CALLOUT")]
            features.append((known[0].lower() if known else "",
                             _p21_colour(instances, ref)))
        assemblies.append((kind, _p21_name(params[0][1]), features))
    return assemblies


def line_widths(path):
    """The widths in millimetres of the lines and polylines of a file of either form, in file
    order: in SFC by the width code of each, in Part 21 by the curve style of each occurrence
    (a width of the file's, or a length given in place)."""
    widths = []
    if b"feature_mode" in Path(path).read_bytes()[:400]:
        users = []
        for _, _, keyword, params, _ in read(path):
            values = [v for _, v in params]
            if keyword == "width_feature" and values[0] not in PREDEFINED_WIDTHS:
                users.append(values[0])
            elif keyword in ("line_feature", "polyline_feature"):
                code = int(values[3])
                widths.append(PREDEFINED_WIDTHS[code - 1] if 1 <= code <= 9 else
                              users[code - 11] if 11 <= code < 11 + len(users) else None)
        return widths
    instances = p21_instances(path)
    for parts in instances.values():
        if "ANNOTATION_CURVE_OCCURRENCE" not in parts:
            continue
        target = _p21_target(instances, parts)
        # A line is a trimmed LINE.
        if "TRIMMED_CURVE" in target:
            target = instances[_refs(target["TRIMMED_CURVE"][1])[0]]
        if "POLYLINE" not in target and "LINE" not in target:
            continue
        width = None
        for assignment in _refs(parts["STYLED_ITEM"][0]):
            for style in _refs(instances[assignment]["PRESENTATION_STYLE_ASSIGNMENT"][0]):
                kind, value = instances[style]["CURVE_STYLE"][2]
                if kind == "ref":
                    kind, value = instances[value]["LENGTH_MEASURE_WITH_UNIT"][0]
                width = float(re.fullmatch(r"POSITIVE_LENGTH_MEASURE\((.*)\)", value)[1])
        widths.append(width)
    return widths


def _p21_point(instances, ident):
    _, value = instances[ident]["CARTESIAN_POINT"][1]
    return tuple(float(v) for v in value.strip("()").split(","))


def _p21_target(instances, parts):
    """The item a styled occurrence draws."""
    return instances[_refs(parts["STYLED_ITEM"][-1])[0]]


def leaders(path):
    """The leader notes and balloons of a file of either form, in file order, each a dict:
    kind "label" or "balloon"; points, the leader's, as (x, y); text and shown; at, where the
    text is placed (in SFC the text point, in Part 21 the origin of the text's placement);
    centre and radius of a balloon (in Part 21 its circle's); in SFC also angle, the turn of the
    text in degrees."""
    found = []
    if b"feature_mode" in Path(path).read_bytes()[:400]:
        for _, _, keyword, params, _ in read(path):
            if keyword not in ("label_feature", "balloon_feature"):
                continue
            values = [v for _, v in params]
            leader = {"kind": keyword[:-len("_feature")],
                      "points": list(zip(values[5], values[6]))}
            rest = values[7:]
            if leader["kind"] == "balloon":
                leader["centre"], leader["radius"] = (rest[0], rest[1]), rest[2]
                rest = rest[3:]
            leader.update(shown=rest[2] != 0, text=rest[4], at=(rest[5], rest[6]), angle=rest[10])
            found.append(leader)
        return found
    instances = p21_instances(path)
    for parts in instances.values():
        if "LEADER_DIRECTED_CALLOUT" not in parts:
            continue
        leader = {"kind": "label", "points": [], "shown": False, "text": "", "at": None}
        for ref in _refs(parts["DRAUGHTING_CALLOUT"][0]):
            content = instances[ref]
            if "STYLED_ITEM" not in content:
                continue
            target = _p21_target(instances, content)
            if "LEADER_CURVE" in content:
                leader["points"] = [_p21_point(instances, point)
                                    for point in _refs(target["POLYLINE"][1])]
            elif "ANNOTATION_TEXT_OCCURRENCE" in content:
                literal = next(v for k, v in target.items() if k.startswith("TEXT_LITERAL"))
                placement = instances[_refs(literal[2])[0]]["AXIS2_PLACEMENT_2D"]
                leader.update(shown=True, text=literal[1][1],
                              at=_p21_point(instances, _refs(placement[1])[0]))
            elif "CIRCLE" in target:
                axis = instances[_refs(target["CIRCLE"][1])[0]]["AXIS2_PLACEMENT_2D"]
                leader.update(kind="balloon", centre=_p21_point(instances, _refs(axis[1])[0]),
                              radius=float(target["CIRCLE"][2][1]))
        found.append(leader)
    return found


def font_and_layer_faults(path):
    """What readers that check a file refuse in its fonts and layers, as sentences; none for a
    sound file. In the SFC form every text names its font by code, counting the
    text_font_feature blocks before it from 1 (a text not shown or empty may name none, 0 or
    -1); in the Part 21 form every text names an EXTERNALLY_DEFINED_TEXT_FONT written before
    it. No two layers have one name."""
    faults = []
    if b"feature_mode" not in Path(path).read_bytes()[:400]:
        instances = read_p21(path)
        fonts = set()
        layers = []
        for ident, keyword, params in instances:
            if keyword == "EXTERNALLY_DEFINED_TEXT_FONT":
                fonts.add(ident)
            elif keyword in ("TEXT_LITERAL", "TEXT_LITERAL_WITH_EXTENT"):
                kind, font = params[5]
                if kind != "ref" or font not in fonts:
                    faults.append(f"#{ident} {params[1][1]!r} in font {font}, "
                                  f"not a text font written before it")
            elif keyword == "PRESENTATION_LAYER_ASSIGNMENT":
                name = params[0][1]
                if not name.startswith("$$SXF_"):
                    layers.append(name)
    else:
        fonts = 0
        layers = []
        for _, ident, keyword, params, _ in read(path):
            if keyword == "text_font_feature":
                fonts += 1
            elif keyword == "layer_feature":
                layers.append(params[0][1])
            elif keyword in TEXT_FEATURES:
                at = [kind for kind, _ in params].index("string")
                code, text = int(params[at - 1][1]), params[at][1]
                shown = text and (keyword == "text_string_feature" or params[at - 2][1] != 0)
                if not 1 <= code <= fonts and (shown or code not in (0, -1)):
                    faults.append(f"#{ident} {keyword} {text!r} in font {code}, "
                                  f"of {fonts} defined before it")
    for name, count in collections.Counter(layers).items():
        if count > 1:
            faults.append(f"{count} layers named {name!r}")
    return faults


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def main(dump, work, fixtures):
    Path(work).mkdir(parents=True, exist_ok=True)
    for fixture in fixtures:
        written = Path(work) / Path(fixture).name
        subprocess.run([dump, fixture, "--convert", "sfc", str(written)], check=True)
        theirs, ours = read(fixture), read(written)
        raw = written.read_bytes()
        check(raw.count(b"\n") == raw.count(b"\r\n"), "a line end without CR")
        check([b[1] for b in ours] == list(range(10, 10 * len(ours) + 1, 10)),
              "the ids do not ascend by 10 from 10")
        faults = font_and_layer_faults(written)
        check(not faults, "; ".join(faults))
        for mark, _, keyword, params, closing in ours:
            check(mark == closing, keyword + " opened with " + mark + ", closed with " + closing)
            check((mark == "SXF3") == (keyword == "drawing_attribute_feature"),
                  keyword + " marked " + mark)
            if keyword == "drawing_attribute_feature":
                kinds = [kind for kind, _ in params]
                check(kinds == ["string"] * 7 + ["number"] * 3 + ["string"] * 2,
                      "drawing_attribute_feature of the wrong parameters: " + str(kinds))

        def kinds(blocks):
            return collections.Counter((b[2], len(b[3])) for b in blocks)

        def texts(blocks):
            return collections.Counter(v for b in blocks for kind, v in b[3] if kind == "string")

        for what, count in (("blocks by keyword and size", kinds), ("texts", texts)):
            check(count(ours) == count(theirs), what + " differ: written " +
                  str(count(ours) - count(theirs)) + ", not " + str(count(theirs) - count(ours)))
        print(fixture + ": " + str(len(ours)) + " blocks read back")


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
