#pragma once

#include "exchange/sxf/lib/Error.h"
#include "exchange/sxf/lib/Header.h"
#include "exchange/sxf/lib/P21Writer.h"
#include "exchange/sxf/lib/SXFFeatureRecords.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sxf {

// Writes an SXF file of either form. Calls follow the library's protocol: open, the tables,
// then for each assembly writeAssembly followed by its features, then close.
// Every call checks what it is given and answers an Error or nothing; the file
// itself is written by close, into a temporary file beside the target that
// replaces it only when all of it was written, so a failed write never leaves a
// half file or clobbers the old one. A writer that is destroyed unclosed, or
// one of whose calls failed, writes nothing.
class Writer {
public:
    Writer() = default;
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    Writer(Writer&&) = default;
    Writer& operator=(Writer&&) = default;

    // path: UTF-8; the header's texts go into the file's header.
    [[nodiscard]] std::optional<Error> open(const std::string& path, Form form,
                                            const Header& header);
    [[nodiscard]] std::optional<Error> writeTable(const TableRecord& record);
    // Starts an assembly (sheet, composite figure or composite curve): the
    // features written next belong to it. The file holds them before their
    // assembly's own record, figures and curves first and the sheet last.
    [[nodiscard]] std::optional<Error> writeAssembly(const AssemblyRecord& record);
    // name: the feature name ("LINE", "SFIG_LOCATE", ...), which must be the
    // record's own.
    [[nodiscard]] std::optional<Error> writeFeature(std::string_view name,
                                                    const FeatureRecord& record);
    [[nodiscard]] std::optional<Error> close();

private:
    // Block texts without their ids ("line_feature('1',...)"), which close
    // gives them in file order.
    struct Blocks {
        std::string text;
        std::vector<std::size_t> ends;
        std::vector<std::string_view> marks; // "SXF" or "SXF3", static texts
        void add(std::string_view block, std::string_view mark);
    };
    struct Assembly {
        bool sheet = false;
        bool curve = false; // a composite curve
        std::string record;
        Blocks features;
        std::string figureName; // of a composite figure
    };

    std::optional<Error> fail(const char* call, std::string message);
    void finishAssembly();
    // Writes the file's text, with the DATA section of the Part 21 form when
    // p21Data is given; 0 or errno.
    int writeFile(int fd, const std::string* p21Data) const;

    bool m_open = false;
    std::optional<Error> m_failure; // the first call that failed
    std::string m_path;
    Header m_header;
    Blocks m_tables[7];
    std::vector<Assembly> m_assemblies;
    std::set<std::string> m_figureNames; // every figure named so far
    std::set<std::string> m_placeable;   // figures whose assembly is complete
    std::size_t m_curveCount = 0;
    int m_highestCurve = 0; // the highest curve number an area names
    std::string m_scratch;
    std::unique_ptr<P21Writer> m_p21; // for a file of the Part 21 form
};

} // namespace sxf
