#pragma once

#include <QString>

class KRVShape;

// What an SVG write left out or changed because the writer has no form for it, so that the
// save can tell the user what the file does not keep. Each count is of shapes written (a
// part's shapes once for each placement of the part).
struct SVGExportLosses {
    long hatches = 0;        // hatched shapes: written without their hatch
    long shadows = 0;        // shapes written without their shadow
    long blendModes = 0;     // blending groups, written as plain groups
    long mirroredImages = 0; // mirrored pictures, written unmirrored

    // Counts what the file will not keep of the shape itself (not of its members).
    void countShape(const KRVShape& shape);

    bool isEmpty() const
    {
        return hatches == 0 && shadows == 0 && blendModes == 0 && mirroredImages == 0;
    }
    bool operator==(const SVGExportLosses&) const = default;
};

// One line per kind of loss the write counted ("1 hatch left out"); empty when none.
QString SVGDescribeLosses(const SVGExportLosses& losses);
