#pragma once

#include "platform/Color.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <optional>

class KRVDashItem;
class KRVGeneralManager;
class KRVLineWidthItem;

// The document's resources an SXF code read from a file stands for, through the general
// manager's resource managers; none without the manager. A code the manager does not know
// gives what the manager answers for it: no colour, the fallback dash, no line width.
std::optional<pf::Color> KRVSxfColorFromCode(const KRVGeneralManager& general, int code);
std::shared_ptr<KRVDashItem> KRVSxfDashFromCode(const KRVGeneralManager& general, int code);
std::shared_ptr<KRVLineWidthItem> KRVSxfLineWidthFromCode(const KRVGeneralManager& general,
                                                          int code);

// A text field of a record (CP932, NUL-terminated within the field) as Unicode; bytes that are
// not CP932 become U+FFFD, one per byte. A field without its NUL is read to its end.
template <std::size_t N> QString KRVSxfTextOfField(const char (&field)[N]);
QString KRVSxfTextOfField(const char* field, std::size_t size);

template <std::size_t N> QString KRVSxfTextOfField(const char (&field)[N])
{
    return KRVSxfTextOfField(field, N);
}
