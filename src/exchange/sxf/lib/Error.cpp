/*
 * Builds the one-line message, leaving out a line or id that is not above 0.
 */
#include "exchange/sxf/lib/Error.h"

namespace sxf {

std::string Error::text() const
{
    std::string result = call + ": ";
    if (line > 0)
        result += "line " + std::to_string(line) + ", ";
    if (id > 0)
        result += "#" + std::to_string(id) + ": ";
    return result + message;
}

} // namespace sxf
