#include "exchange/sxf/export/SXFExportLosses.h"

#include "exchange/KRVExportLosses.h"

QString SXFDescribeLosses(const SXFExportLosses& losses)
{
    return KRVDescribeExportLosses({
        {losses.images, "image left out", "images left out"},
        {losses.roundedCorners, "rectangle with rounded corners written square",
         "rectangles with rounded corners written square"},
        {losses.gradientColours, "gradient written as its first colour",
         "gradients written as their first colour"},
        {losses.transparentColours, "shape with transparent colours written opaque",
         "shapes with transparent colours written opaque"},
        {losses.shadows, "shadow left out", "shadows left out"},
        {losses.extraHatchParts, "hatch line family past the fourth left out",
         "hatch line families past the fourth left out"},
        {losses.fillsLeftOut, "fill of a shape without an outline left out",
         "fills of shapes without an outline left out"},
        {losses.holesLeftOut, "unfilled shape written without its holes",
         "unfilled shapes written without their holes"},
        {losses.nonFiniteShapes, "shape with coordinates a file cannot hold left out",
         "shapes with coordinates a file cannot hold left out"},
        {losses.shortSplines, "curve of fewer than two points left out",
         "curves of fewer than two points left out"},
        {losses.cutTexts, "text too long, cut", "texts too long, cut"},
        {losses.replacedTexts, "text with characters written as a stand-in",
         "texts with characters written as a stand-in"},
    });
}
