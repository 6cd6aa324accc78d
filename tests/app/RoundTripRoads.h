#pragma once

#include "DrawingRecords.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KRVDocument;
class KRVDrawingView;
class KRVSectionItem;

// The roads a generated drawing is taken along, each of which must give the drawing back as
// it was given (or, for a form that cannot hold everything, as the guide says the form keeps
// it). Each takes the seed of its drawing and answers the first difference it finds, or none.
namespace roundtrip {

using Difference = std::optional<std::string>;

// Saved in a native form and opened again; in the keyed form, or else in the property-list form.
Difference throughNativeForm(std::uint32_t seed, bool keyed);
Difference throughClipboard(std::uint32_t seed);
// Saved as SFC or as Part 21 and opened again.
Difference throughSxf(std::uint32_t seed, bool part21);
Difference throughExports(std::uint32_t seed);
Difference throughGroup(std::uint32_t seed);
Difference throughUndo(std::uint32_t seed);
Difference throughBoolean(std::uint32_t seed);
Difference throughMirrors(std::uint32_t seed);
Difference throughQuarterTurns(std::uint32_t seed);

// The sheets of a drawing with their views, which the tools and the clipboard work in.
struct ShownSheets {
    std::vector<std::unique_ptr<QWidget>> hosts;

    explicit ShownSheets(const KRVDocument& document);
};

KRVDrawingView& viewOf(const KRVSectionItem& sheet);
// Select All on the sheet.
void selectAll(const KRVSectionItem& sheet);
// The tool of that name on the sheet's selection, as its menu item runs it, in an undo step
// of its own.
void runTool(const KRVDocument& document, const KRVSectionItem& sheet, const QString& name);

} // namespace roundtrip
