#pragma once

#include "exchange/sxf/lib/Error.h"
#include "exchange/sxf/lib/Header.h"

#include <memory>
#include <optional>
#include <string>

class KRVGeneralManager;
class SXF_IO_Main;
namespace sxf {
class Writer;
} // namespace sxf

// The write direction of an SXF run: the general manager's tables (every layer, the colours,
// line types, line widths and fonts used), then its composite curves, groups, part items and
// sections as assemblies with the features of their shapes (SXFFigureWriter names them and
// orders them), the sheet with the document's drawing attribute. The first call the library
// refuses ends the write with its error, and the file is then not written at all.
std::optional<sxf::Error> SXFWriteDocument(SXF_IO_Main& main, sxf::Writer& writer);

// A whole write of the document's general manager to path in the form: the header texts go
// into the file's header. Nothing for success, else the error; the losses of the write are in
// the general manager's sxfExportLosses, cleared at the start.
std::optional<sxf::Error> SXFWriteFile(const std::string& path, sxf::Form form,
                                       const sxf::Header& header,
                                       const std::shared_ptr<KRVGeneralManager>& general);
