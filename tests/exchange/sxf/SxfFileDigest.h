#pragma once

#include "exchange/sxf/lib/Header.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sxfdigest {

// An SXF file read by our library and written out as lines that name what the codes stand
// for: a layer by its name, a colour by its name or components, a line type by its name and
// pitches, a line width in millimetres, a font by its name, a composite curve by what it
// holds. Two files whose digests agree carry the same drawing, whatever codes, numbers and
// order each writer chose for its tables, curves and features. The drawing attribute (the
// title block) is left out: a program may drop it.
struct Digest {
    // "layer S-BGD shown", "colour 128,64,0", "line type fine dots (0.300,0.700)", ...
    std::vector<std::string> tables;
    // Each assembly: its head line ("figure BOLT kind 4", "sheet ...") and its features, one
    // line each, sorted.
    std::map<std::string, std::vector<std::string>> assemblies;
    std::string error;
};

// The digest of the file at path in the form; error holds the library's message when it
// cannot be read. Without hiddenSupportLines, the points of a dimension's support lines that
// are not drawn count as 0, as in a form that has no place for them.
Digest digestOf(const std::string& path, sxf::Form form, bool hiddenSupportLines = true);

// What one digest holds and the other does not, a line per difference, none when they agree.
// Table lines listed only in the second (a writer that lists more) are not counted.
std::vector<std::string> differences(const Digest& expected, const Digest& got);

} // namespace sxfdigest
