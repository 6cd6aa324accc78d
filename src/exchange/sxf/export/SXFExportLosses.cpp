/*
 * Turns the losses counted during an SXF write into the message for the user, and gathers the
 * characters that had no form in the file. SXFAddUnencodableCharacters grows the character lists
 * of an SXFExportLosses during the write, SXFNames::countLosses among its callers.
 * SXFDescribeLosses reads the counts afterwards and hands each one to KRVDescribeExportLosses with
 * its singular and plural wording. The lists are kept without separators, and spaces are put in
 * only for the message.
 */
#include "exchange/sxf/export/SXFExportLosses.h"

#include "exchange/KRVExportLosses.h"

#include <QStringList>

namespace {

// "♥ ★": one character after the other, parted so that each reads alone.
QString spacedCharacters(const QString& characters)
{
    QStringList each;
    // Going by code points keeps a character outside the basic plane whole: U+20BB7 takes two
    // QChars in the string, and walking those would put a space between the halves of its
    // surrogate pair.
    for (const char32_t codePoint : characters.toUcs4())
        each << QString::fromUcs4(&codePoint, 1);
    return each.join(QLatin1Char(' '));
}

} // namespace

void SXFAddUnencodableCharacters(QString& list, const QString& characters)
{
    // The list is searched again after each addition, so a character repeated within the same call
    // is also added once: a list of "♥" given "★♥★" becomes "♥★". First appearance sets the order,
    // and empty characters leave the list as it is.
    for (const char32_t codePoint : characters.toUcs4()) {
        const QString character = QString::fromUcs4(&codePoint, 1);
        if (!list.contains(character))
            list += character;
    }
}

QString SXFDescribeLosses(const SXFExportLosses& losses)
{
    // Rows follow the order of the fields in SXFExportLosses, and each count there has its row. A
    // new count needs one too: isEmpty() compares every field, so a count without a row would make
    // the losses non-empty with no line to say why. The rows for document values, replaced texts
    // and replaced names carry a fourth value that lists what was lost, not just how often.
    return KRVDescribeExportLosses({
        {losses.images, "image left out", "images left out"},
        {losses.roundedCorners, "rectangle with rounded corners written square",
         "rectangles with rounded corners written square"},
        {losses.gradientColours, "gradient written as its first colour",
         "gradients written as their first colour"},
        {losses.transparentColours, "shape with transparent colours written opaque",
         "shapes with transparent colours written opaque"},
        {losses.shadows, "shadow left out", "shadows left out"},
        {losses.mirroredParts, "mirrored part written unmirrored",
         "mirrored parts written unmirrored"},
        {losses.extraHatchParts, "hatch line family past the fourth left out",
         "hatch line families past the fourth left out"},
        {losses.fillsLeftOut, "text background left out", "text backgrounds left out"},
        {losses.textDirections, "text of direction 0 or 3 written as vertical text (direction 2)",
         "texts of direction 0 or 3 written as vertical text (direction 2)"},
        {losses.rectangles, "rectangle written as a closed polyline",
         "rectangles written as closed polylines"},
        {losses.filledArcs, "filled arc written as a filled sector and an arc over it",
         "filled arcs written as filled sectors and arcs over them"},
        {losses.textAreas, "text area written as a group of one-line texts",
         "text areas written as groups of one-line texts"},
        {losses.groupModes, "clipping, masking or blending group written as a plain group",
         "clipping, masking or blending groups written as plain groups"},
        {losses.textExpansions, "text with an expansion written as spaced to its width",
         "texts with an expansion written as spaced to their widths"},
        {losses.numberFormats, "dimension number format left out (its text is written)",
         "dimension number formats left out (their texts are written)"},
        {losses.leaderArrows,
         "leader arrowhead turned outward or hidden written as pointing at its point",
         "leader arrowheads turned outward or hidden written as pointing at their points"},
        {losses.markerWidths, "marker line width left out", "marker line widths left out"},
        {losses.layerAttributes,
         "layer written without its colour, line type, line width, snapping or locking",
         "layers written without their colours, line types, line widths, snapping or locking"},
        {losses.documentValues, "document value left out", "document values left out",
         losses.unkeptDocumentValues},
        {losses.nonFiniteShapes, "shape with coordinates a file cannot hold left out",
         "shapes with coordinates a file cannot hold left out"},
        {losses.shortSplines, "curve of fewer than two points left out",
         "curves of fewer than two points left out"},
        {losses.emptyLeaders, "leader note or balloon without a point left out",
         "leader notes or balloons without a point left out"},
        {losses.cutTexts, "text too long, cut", "texts too long, cut"},
        {losses.replacedTexts, "text with characters a file cannot hold written as \"?\"",
         "texts with characters a file cannot hold written as \"?\"",
         spacedCharacters(losses.unencodableCharacters)},
        {losses.replacedNames, "name with characters a file cannot hold written as \"?\"",
         "names with characters a file cannot hold written as \"?\"",
         spacedCharacters(losses.unencodableNameCharacters)},
    });
}
