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
    long fillsLeftOut = 0;       // fills and hatches of shapes without an outline to bound them
    long textDirections = 0;     // texts of direction 0 or 3, written as vertical (2)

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

    bool isEmpty() const
    {
        return images == 0 && roundedCorners == 0 && gradientColours == 0 &&
               transparentColours == 0 && shadows == 0 && mirroredParts == 0 &&
               extraHatchParts == 0 && fillsLeftOut == 0 && textDirections == 0 &&
               nonFiniteShapes == 0 && shortSplines == 0 && emptyLeaders == 0 && cutTexts == 0 &&
               replacedTexts == 0 && replacedNames == 0;
    }

    bool operator==(const SXFExportLosses&) const = default;
};

// Adds to the list each of the characters it does not hold yet.
void SXFAddUnencodableCharacters(QString& list, const QString& characters);

// One line per kind of loss the write counted ("3 shadows left out"); empty when none.
QString SXFDescribeLosses(const SXFExportLosses& losses);
