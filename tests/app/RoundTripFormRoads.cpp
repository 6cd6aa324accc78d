#include "RoundTripRoads.h"

#include "ClipboardDocument.h"
#include "DocumentFileSupport.h"
#include "GeneratedDrawing.h"

#include "app/KRVDocument.h"
#include "view/KRVDrawWindowController.h"

#include <QTemporaryDir>

// The roads through the forms a drawing is written in: the native forms, the clipboard, SXF,
// and the exports and prints that must leave the drawing as it was.
namespace roundtrip {

namespace {

using apptest::clipboard;
using apptest::LayerQuestion;

// What the native forms keep of a number, as the guide lists it. Both write some coordinates
// as text to a millionth of a millimetre: the property-list form every point and frame, the
// keyed form frames, centres, text origins and anchors; what is measured from them (bounds,
// corners, radii, angles, a dimension's value) comes back as near as they give it.
const Loss writtenToAMillionth{
    "(vertexes_points|read .*([xy]Origin|[xy]Coordinate|[xy]Start|[xy]End|[xy]First|[xy]Second|"
    "[xy]Third|widthOfRectangle|heightOfRectangle|anchors))",
    5e-7};
const Loss measuredFromThem{"(points$|scriptingBounds|[xy]P[0-3]$|[xy]Center$|horizontalRadius|"
                            "verticalRadius|scriptingRadius$|scriptingDiameter$|scriptingSAngle|"
                            "scriptingEAngle|scriptingContent)",
                            1e-4};
// Colours as text with two decimals a channel: in the property-list form every colour, in
// both forms those of shadows and gradients.
const Loss everyColourAsText{"(NSRGB|[Cc]olou?r|[Gg]radient)", 0.005, 0, true};
const Loss shadowAndGradientColours{"([Ss]hadow.*(NSRGB|[Cc]olor)|[Gg]radient)", 0.005, 0, true};
// In single precision: in both forms a shadow's blur and a line width's width; in the
// property-list form a rectangle's turn, a sheet's turn on the layout and a dash's lengths.
const Loss keptInSingle{"(ShadowBlurRadius|read line width .*scriptingLineWidth$)",
                        0, 0x1p-24};
const Loss keptInSingleInThePropertyList{
    "(rect_rotationAngle|read .*scriptingRotationAngle|^read scriptingAngle$|dashItem_dash)", 0,
    0x1p-24};

// The shapes of a part item keep no layer of their own in the property-list form: a part draws
// them on its own layer.
const Loss partItemShapesLayers{"partItem_shapes.*layerName$", 0, 0, false, 0, true};

const Limits propertyListLimits{writtenToAMillionth, measuredFromThem, everyColourAsText,
                                keptInSingle, keptInSingleInThePropertyList, partItemShapesLayers};
const Limits keyedLimits{writtenToAMillionth, measuredFromThem, shadowAndGradientColours,
                         keptInSingle};

} // namespace

Difference throughNativeForm(std::uint32_t seed, bool keyed)
{
    const QString type = keyed ? KRVDocument::codingTypeName() : KRVDocument::plistBinaryTypeName();
    const Limits& limits = keyed ? keyedLimits : propertyListLimits;
    const auto drawing = roundtrip::generatedDrawing(seed);
    const DrawingRecords before = recordsOf(*drawing, sheetsOf(*drawing));
    QTemporaryDir directory;
    QString error;
    const QByteArray data = drawing->dataOfType(type, error);
    if (data.isEmpty())
        return "the drawing was not written: " + error.toStdString();
    const auto read = openFile(writeFile(directory, QStringLiteral("drawing"), data), type, error);
    if (!read)
        return "the drawing written was not read: " + error.toStdString();
    return firstDifference(before, recordsOf(*read, sheetsOf(*read)), {true, limits});
}

// One sheet, which the seed chooses, copied whole and pasted into a new drawing onto the layers
// of the same names. (Every copy renders its shapes for the clipboard's pictures: one sheet a
// drawing keeps the road quick, and the seeds take every kind of sheet along it.)
Difference throughClipboard(std::uint32_t seed)
{
    const auto drawing = roundtrip::generatedDrawing(seed);
    const ShownSheets shown(*drawing);
    const auto sheets = sheetsOf(*drawing);
    const std::shared_ptr<KRVSectionItem> sheet = sheets[seed % sheets.size()];
    // The shapes alone: the new drawing has resources and a place of its own.
    const Recorded shapesAlone{false, false};
    DrawingRecords before = recordsOf(*drawing, {sheet}, shapesAlone);
    drawing->drawWindowController()->setCurrentTabViewItem(sheet->tabViewItem());
    selectAll(*sheet);
    drawing->copy();
    // Onto a sheet of the same scale: a text's spacing is a length on paper.
    apptest::ClipboardDocument pasted(openedDocument());
    pasted.section->setScaleFactor(sheet->scaleFactor());
    LayerQuestion question(KRVRequestLayerAtPastboardPaletteController::ownLayersRow);
    if (!pasted.document->readShapeFromPastboard(clipboard()))
        return "sheet \"" + sheet->sectionName().toStdString() + "\" was not pasted";
    DrawingRecords after = recordsOf(*pasted.document, {pasted.section}, shapesAlone);
    for (DrawingRecords* records : {&before, &after}) {
        records->sheets.front().name = sheet->sectionName().toStdString();
        records->sheets.front().placement.clear();
    }
    // The clipboard carries the records of the property-list form.
    return firstDifference(before, after, {false, propertyListLimits});
}

} // namespace roundtrip
