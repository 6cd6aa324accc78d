"""The stored shapes of a drawing read by plistlib, in either native form, found by their class so
that a test can damage one as a failing disk or an edit by hand leaves it.

The property-list form (".vexo") keeps a shape as a record, a list whose element 0 is its class
name, in the layer lists of its sheet; the keyed form (".vebu") as a dictionary of its keys in
"$objects", whose "$class" refers to the entry naming the class."""
import flange_drawing


def record_of(root, class_name):
    """The first record of the class on layer "0" of "section1" of a ".vexo" drawing."""
    return next(r for r in flange_drawing.sheet_layer(root)[1:] if r[0] == class_name)


def class_entry(archive, class_name):
    """The entry of a ".vebu" archive that names the class."""
    return next(o for o in archive["$objects"]
                if isinstance(o, dict) and o.get("$classname") == class_name)


def object_of(archive, class_name):
    """The first object of the class in a ".vebu" archive."""
    objects = archive["$objects"]
    return next(o for o in objects
                if isinstance(o, dict) and "$class" in o
                and objects[o["$class"].data].get("$classname") == class_name)


def object_with_key(archive, key):
    """The first object of a ".vebu" archive that holds the key."""
    return next(o for o in archive["$objects"] if isinstance(o, dict) and key in o)


def rename_key(entry, key, spelt):
    """The key of a dictionary spelt otherwise, its value kept."""
    entry[spelt] = entry.pop(key)
