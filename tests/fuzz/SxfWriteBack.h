#pragma once

// What the SXF fuzz targets check of every input: it opens or gives an error,
// what opens reads out in full, and every record read is one the writer of the
// same form accepts.

#include "FuzzSupport.h"

#include "exchange/sxf/lib/Reader.h"
#include "exchange/sxf/lib/Writer.h"

#include <string_view>

namespace fuzz {

inline void readAndWriteBack(const uint8_t* data, size_t size, sxf::Form form)
{
    sxf::Reader reader;
    sxf::Header header;
    if (reader.openData(std::string_view(reinterpret_cast<const char*>(data), size), form, header))
        return;
    // The writer is never closed, so nothing reaches the disk.
    sxf::Writer writer;
    check(!writer.open("/nonexistent/fuzz.sxf", form, header), "writer opens");
    for (int type = 1; type <= 7; ++type) {
        for (;;) {
            auto next = reader.readTable(sxf::TableType(type));
            check(!next.error, "a table reads");
            if (!next.record)
                break;
            const auto error = writer.writeTable(*next.record);
            check(!error, "a table read writes back",
                  error ? QString::fromStdString(error->text()) : QString());
        }
    }
    for (const int type : {3, 2, 1}) {
        for (;;) {
            auto assembly = reader.readAssembly(sxf::AssemblyType(type));
            check(!assembly.error, "an assembly reads");
            if (!assembly.record)
                break;
            auto error = writer.writeAssembly(*assembly.record);
            check(!error, "an assembly read writes back",
                  error ? QString::fromStdString(error->text()) : QString());
            for (;;) {
                auto feature = reader.readNextFeature();
                check(!feature.error, "a feature reads");
                if (!feature.record)
                    break;
                error = writer.writeFeature(feature.record->name, feature.record->record);
                check(!error, "a feature read writes back",
                      error ? QString::fromStdString(error->text()) : QString());
            }
        }
    }
}

} // namespace fuzz
