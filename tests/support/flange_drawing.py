"""A flange drawing in the property-list form, written out element by element as the form lays
it out, never by the program: the damaged copies the tests open are made from it.

The file is a list of five: the document values, the print settings (a plain archive of an
empty dictionary), the managers, the window state and the preview. The managers are the paper
form, then colours, line widths, layers, part items and sections; sheet "section1" holds
SHAPES shapes on layer "0":

    1-4   rectangles: the plate, the hub, two ribs
    5-12  circles: the eight bolt holes
    13-14 polygons: the gasket outline and the key slot
    15    a group of two circles, the bore
    16    a part placing the item "nut"
    17    a spline: the rounded lip on the plate's top edge
    18    a marker: the datum mark left of the plate

Run as a program it writes the drawing, in the binary form, to the path given."""
import plistlib
import sys

SHAPES = 18
NOT_FOUND = 2**63 - 1
BLACK = "( 0.00, 0.00, 0.00, 1.00 )"

# Elements 0 to 9 of every shape record; the class and the layer are given per shape.
LINE_WIDTH_CODE = 2
BASE_AFTER_LAYER = [LINE_WIDTH_CODE, 1, NOT_FOUND, 0, NOT_FOUND, NOT_FOUND, NOT_FOUND, 0]


def shape(class_name, tail, layer="0"):
    return [class_name, layer, *BASE_AFTER_LAYER, *tail]


def rectangle(x, y, width, height, class_name="KRVRectangle"):
    """A rectangle's (or a circle's) tail: the frame, the rotation, the two corner radii."""
    return shape(class_name, [f"{{{x}, {y}, {width}, {height}}}", 0.0, 0.0, 0.0])


def circle(x, y, diameter):
    return rectangle(x - diameter / 2, y - diameter / 2, diameter, diameter, "KRVCircle")


def polygon(points, closed=True):
    """A polygon's tail: its point list (the points' texts, closed, stroke colour, line width
    and dash codes, drawn) and no holes."""
    texts = [f"{{{x}, {y}, 0}}" for x, y in points]
    return shape("KRVPolygon", [[texts, int(closed), 0, LINE_WIDTH_CODE, 1, 1], NOT_FOUND])


def point_text(x, y):
    """A point as a drawing stores it: "{%f, %f, %f}" of x, y and z."""
    return f"{{{x:f}, {y:f}, {0:f}}}"


def anchor_text(control1, point, control2):
    """One anchor of a spline's outline: a strings-file dictionary of its three points and its
    break switch."""
    return (f'control1 = "{point_text(*control1)}";\ncontrol2 = "{point_text(*control2)}";\n'
            f'curveP = "{point_text(*point)}";\nisBreak = 0;\n')


def spline(anchors):
    """A spline's tail: its anchor list (the anchors' texts, closed, ending in a curve, stroke
    colour, line width and dash codes, drawn) and no holes."""
    texts = [anchor_text(*anchor) for anchor in anchors]
    return shape("KRVSpline", [[texts, 0, 0, 0, LINE_WIDTH_CODE, 1, 1], NOT_FOUND])


def marker(x, y, code=1):
    """A marker's tail: its centre, its figure's code, its turn and its scale."""
    return shape("KRVMarker", [point_text(x, y), code, 0.0, 1.0])


def group(children, name):
    """A group's tail: the child records (which name no layer), its name, draw and blend
    modes."""
    return shape("KRVGroup", [children, name, 0, 0])


def part(item, x, y, angle=0.0, ratio_x=1.0, ratio_y=1.0):
    return shape("KRVPart", [item, x, y, angle, ratio_x, ratio_y])


def bolt_holes():
    # The eight holes on a square of 160 mm round the flange's centre (100, 100).
    corners = [(20, 20), (100, 20), (180, 20), (20, 100), (180, 100), (20, 180), (100, 180),
               (180, 180)]
    return [circle(x, y, 12) for x, y in corners]


def section_shapes():
    rectangles = [rectangle(0, 0, 200, 200), rectangle(60, 60, 80, 80),
                  rectangle(95, 0, 10, 60), rectangle(95, 140, 10, 60)]
    polygons = [polygon([(10, 10), (190, 10), (190, 190), (10, 190)]),
                polygon([(96, 130), (104, 130), (104, 140), (96, 140)], closed=False)]
    bore_children = [circle(100, 100, 40), circle(100, 100, 36)]
    for child in bore_children:
        child[1] = NOT_FOUND
    lip = spline([((60, 200), (60, 200), (80, 215)), ((100, 215), (100, 215), (100, 215)),
                  ((120, 215), (140, 200), (140, 200))])
    shapes = [*rectangles, *bolt_holes(), *polygons, group(bore_children, "bore"),
              part("nut", 150, 150), lip, marker(-19, 80)]
    assert len(shapes) == SHAPES
    return shapes


def managers():
    form = ["flange", 4, 1, 1, 1, 0.0, 0.0]
    colours = ["KRVColorManager", [BLACK], BLACK, NOT_FOUND]
    widths = ["KRVLineWidthManager",
              [[BLACK, 0.13, 1], ["( 1.00, 0.00, 0.00, 1.00 )", 0.18, 2],
               ["( 0.00, 1.00, 0.00, 1.00 )", 0.25, 3]], 0]
    layers = ["KRVLayerManager", [["0", BLACK, 1, 1, 0xE0000000]], 0]
    nut = [rectangle(0, 0, 16, 16)]
    nut[0][1] = NOT_FOUND
    parts = ["KRVPartItemManager", [["nut", nut]], 0]
    tab = ["KRVTabViewItem", "{{0, 0}, {0, 0}}"]
    sheet = ["KRVSectionItem", "section1", "{16384, 16384}", 0.0, 0.0, 0.0, 1.0, 1.0,
             [["0", *section_shapes()]], tab]
    layout = ["KRVLayoutSectionItem", "layout", "{16384, 16384}", 0.0, 0.0, 0.0, 1.0, 1.0,
              [["0"]], ["KRVLayoutTabViewItem", "{{0, 0}, {0, 0}}"]]
    sections = ["KRVSectionManager", [layout, sheet], 1]
    return [form, colours, widths, layers, parts, sections]


def print_settings():
    return plistlib.dumps({"$plain": 1, "type": "dictionary", "value": {}},
                          fmt=plistlib.FMT_BINARY)


def flange():
    """The drawing as plistlib reads and writes it."""
    values = {"fileAuthor": "Ann", "fileOrganization": "Works"}
    window = [1, 0, 0, False, True]
    return [values, print_settings(), managers(), window, b""]


def sheet_layer(root):
    """Layer "0" of "section1" in a drawing read by plistlib: the layer's name, then its shape
    records, so that [3] is the third shape."""
    sections = next(m for m in root[2][1:] if isinstance(m, list) and m[0] == "KRVSectionManager")
    sheet = next(s for s in sections[1] if s[1] == "section1")
    return sheet[8][0]


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as out:
        plistlib.dump(flange(), out, fmt=plistlib.FMT_BINARY)
