// SFC files: every input opens or gives an error, and what opens reads out in
// full, and every record read is one the writer accepts.

#include "FuzzSupport.h"

#include "exchange/sxf/lib/Reader.h"
#include "exchange/sxf/lib/Writer.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sxf::Reader reader;
    sxf::Header header;
    if (reader.openData(std::string_view(reinterpret_cast<const char*>(data), size), header))
        return 0;
    // The writer is never closed, so nothing reaches the disk.
    sxf::Writer writer;
    fuzz::check(!writer.open("/nonexistent/fuzz.sfc", sxf::Form::SFC, header), "writer opens");
    for (int type = 1; type <= 7; ++type) {
        for (;;) {
            auto next = reader.readTable(sxf::TableType(type));
            fuzz::check(!next.error, "a table reads");
            if (!next.record)
                break;
            const auto error = writer.writeTable(*next.record);
            fuzz::check(!error, "a table read writes back",
                        error ? QString::fromStdString(error->text()) : QString());
        }
    }
    for (const int type : {3, 2, 1}) {
        for (;;) {
            auto assembly = reader.readAssembly(sxf::AssemblyType(type));
            fuzz::check(!assembly.error, "an assembly reads");
            if (!assembly.record)
                break;
            auto error = writer.writeAssembly(*assembly.record);
            fuzz::check(!error, "an assembly read writes back",
                        error ? QString::fromStdString(error->text()) : QString());
            for (;;) {
                auto feature = reader.readNextFeature();
                fuzz::check(!feature.error, "a feature reads");
                if (!feature.record)
                    break;
                error = writer.writeFeature(feature.record->name, feature.record->record);
                fuzz::check(!error, "a feature read writes back",
                            error ? QString::fromStdString(error->text()) : QString());
            }
        }
    }
    return 0;
}
