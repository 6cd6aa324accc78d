#pragma once

#include "exchange/sxf/lib/Reader.h"
#include "exchange/sxf/lib/Writer.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace sfctest {

// A folder of its own under the system's temporary folder, removed at the end.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    std::filesystem::path path(std::string_view name) const { return m_path / name; }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, std::string_view text);

// Copies text into a text field (at most 256 bytes, as the caller ensures).
void setText(char (&field)[SXFTextFieldSize], std::string_view text);

// An SFC file with the given DATA blocks, LF line ends; the first block starts
// on line 8 (its record on line 9). Without end, the file stops after the blocks.
std::string sfcFile(std::string_view blocks, bool end = true);

// Every field of the record set to a value of its own kind that differs from
// the others (counts match their lists, codes are in range, areas name curves
// 1 and 2, texts are "t" and a number).
template <class Record> Record sampleRecord();

} // namespace sfctest
