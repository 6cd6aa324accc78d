#pragma once

#include <QString>

// What an SXF write left out or changed because the file has no place for it, shape by shape,
// so that the write can tell the user what the file does not carry. Each count is of shapes
// (texts for the two text counts, hatch parts for extraHatchParts).
struct SXFExportLosses {
    // Not representable: the shape goes out without it.
    long images = 0;             // not written at all
    long roundedCorners = 0;     // written as square corners
    long gradientColours = 0;    // a gradient written as its first colour
    long transparentColours = 0; // a stroke or fill written opaque
    long shadows = 0;            // written without their shadow
    long mirroredParts = 0;      // placed unmirrored over the same place
    long extraHatchParts = 0;    // hatch parts past the fourth, left out
    long fillsLeftOut = 0;       // backgrounds of texts: the file has no area behind a text
    long textDirections = 0;     // texts of direction 0 or 3, written as vertical (2)
    long rectangles = 0;         // written as closed polylines
    long filledArcs = 0;         // written as the area of the sector and the arc over it
    long textAreas = 0;          // written as groups of one-line texts
    long groupModes = 0;         // groups drawn clipped, masked or blended, written plain
    long textExpansions = 0;     // texts widened or narrowed, written by their width alone
    long numberFormats = 0;      // dimensions, written with their texts but not their formats
    long leaderArrows = 0;       // leader notes and balloons with an arrowhead turned or hidden
    long markerWidths = 0;       // markers of a line width other than the list's first
    long layerAttributes = 0;    // layers: only their names and whether shown are written

    // Document values the file has no place for (their names, each once); the title-block
    // values go into the file's drawing attribute.
    long documentValues = 0;
    QString unkeptDocumentValues;

    // Not writable: the shape is left out of the file.
    long nonFiniteShapes = 0; // a coordinate or size that is no finite number
    long shortSplines = 0;    // an outline of fewer than two anchors or points
    long emptyLeaders = 0;    // a leader note or balloon whose leader has no point

    // Texts of more than 256 CP932 bytes, cut between two characters; texts with characters
    // that CP932 has no form for, nor a stand-in Japanese drawings use, written as "?", and
    // those characters, each once.
    long cutTexts = 0;
    long replacedTexts = 0;
    QString unencodableCharacters;

    // Names (of layers, line types, figures and the sheet) with such characters, and those
    // characters, each once.
    long replacedNames = 0;
    QString unencodableNameCharacters;

    bool isEmpty() const { return *this == SXFExportLosses{}; }

    bool operator==(const SXFExportLosses&) const = default;
};

// Adds to the list each of the characters it does not hold yet.
void SXFAddUnencodableCharacters(QString& list, const QString& characters);

// One line per kind of loss the write counted ("3 shadows left out"); empty when none.
QString SXFDescribeLosses(const SXFExportLosses& losses);
