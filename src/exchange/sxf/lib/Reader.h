#pragma once

#include "exchange/sxf/lib/Error.h"
#include "exchange/sxf/lib/Header.h"
#include "exchange/sxf/lib/SXFFeatureRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace sxf {

// What a read call answers: the next record, nothing at the end, or an error.
template <class Record> struct Next {
    std::optional<Record> record;
    std::optional<Error> error;
};

// Reads an SXF file of either form. open reads and checks all of it, so that a
// broken file is refused before the caller builds anything from it; the read
// calls then hand out the records in the library's protocol: the tables by
// type, the assemblies by type, and after each assembly its features.
class Reader {
public:
    Reader() = default;
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    Reader(Reader&&) = default;
    Reader& operator=(Reader&&) = default;

    // path: UTF-8. Fills header from the file's header. A file of the other
    // form, or a form that is neither, is refused.
    [[nodiscard]] std::optional<Error> open(const std::string& path, Form form, Header& header);
    // The same for a file's bytes already in memory.
    [[nodiscard]] std::optional<Error> openData(std::string_view data, Form form, Header& header);
    // A file of the SFC form.
    [[nodiscard]] std::optional<Error> open(const std::string& path, Header& header)
    {
        return open(path, Form::SFC, header);
    }
    [[nodiscard]] std::optional<Error> openData(std::string_view data, Header& header)
    {
        return openData(data, Form::SFC, header);
    }

    // The next record of the table type; none once the table is exhausted.
    Next<TableRecord> readTable(TableType type);
    // The next assembly of the type, in file order; its features follow.
    Next<AssemblyRecord> readAssembly(AssemblyType type);
    // The next feature of the assembly last read; none after its last one.
    Next<Feature> readNextFeature();

    // Blocks whose keyword this library does not know, skipped.
    std::size_t unknownCount() const { return m_unknown; }

    void close();

private:
    template <class V> struct StoreOf;
    template <class... T> struct StoreOf<std::variant<T...>> {
        using type = std::tuple<std::vector<T>...>;
    };
    struct Stored {
        std::uint32_t kind;
        std::uint32_t index;
    };
    struct Assembly {
        AssemblyRecord record;
        std::size_t firstFeature; // into m_features
        std::size_t featureCount;
    };
    using Store = StoreOf<FeatureRecord>::type;
    using Taker = FeatureRecord (*)(Store&, std::uint32_t);
    template <std::size_t... I>
    static std::array<Taker, sizeof...(I)> takers(std::index_sequence<I...>);
    friend class SfcParser;
    friend class P21Parser;

    bool m_open = false;
    std::size_t m_unknown = 0;
    std::array<std::vector<TableRecord>, 7> m_tables;
    std::array<std::size_t, 7> m_tableCursor{};
    std::vector<Assembly> m_assemblies;
    std::array<std::size_t, 3> m_assemblyCursor{}; // next index into m_assemblies, by type
    std::optional<std::size_t> m_current;          // the assembly last read
    std::size_t m_featureCursor = 0;
    Store m_store;                  // the features, kept by kind
    std::vector<Stored> m_features; // in file order
};

} // namespace sxf
