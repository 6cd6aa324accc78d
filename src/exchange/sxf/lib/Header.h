#pragma once

#include <string>

namespace sxf {

// The two forms of an SXF file.
enum class Form {
    SFC = 0,
    Part21 = 1,
};

// The texts of a file's header, UTF-8. The writer ends version with "$$3.1"
// (the version of the standard) when it does not end so already.
struct Header {
    std::string author;
    std::string organization;
    std::string translator;
    std::string version;
};

} // namespace sxf
