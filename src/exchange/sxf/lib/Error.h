#pragma once

#include <string>

namespace sxf {

// What a call of the SXF library answers when it fails: the call ("open",
// "writeFeature", ...), a message for people, and where in the file the fault
// lies (line from 1 and the block's id, each 0 when the fault has none).
struct Error {
    std::string call;
    std::string message;
    long line = 0;
    long id = 0;

    // "readNextFeature: line 12, #30: wrong parameter count"
    std::string text() const;
};

} // namespace sxf
