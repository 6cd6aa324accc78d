#pragma once

#include "exchange/sxf/lib/Header.h"
#include "exchange/sxf/lib/SXFFeatureRecords.h"

#include <string>
#include <string_view>
#include <vector>

namespace sfctest {

// Everything a file gives back, in the reading protocol's order: the tables
// by type, then the sheet, the figures and the composite curves, each with its
// features.
struct Drawing {
    std::vector<sxf::TableRecord> tables;
    std::vector<sxf::AssemblyRecord> assemblies;
    std::vector<std::vector<sxf::FeatureRecord>> features; // by assembly
    std::size_t unknown = 0;                               // blocks skipped
    bool operator==(const Drawing&) const = default;
};

// The feature name of a record ("LINE").
std::string nameOf(const sxf::FeatureRecord& record);

// The fields of a record, for failure messages.
std::string shown(const sxf::FeatureRecord& record);

// Reads a file's bytes; fails the test when they do not read.
Drawing readDrawing(std::string_view data, sxf::Form form, sxf::Header* header = nullptr);

// Writes a drawing to path in the form given, composite curves first, then
// the figures in their order, then the sheet; fails the test on any error.
void writeDrawing(const std::string& path, sxf::Form form, const Drawing& drawing,
                  const sxf::Header& header = {});

} // namespace sfctest
