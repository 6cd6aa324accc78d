#include "exchange/sxf/export/SXFExportLosses.h"

#include <QStringList>

QString SXFDescribeLosses(const SXFExportLosses& losses)
{
    struct Line {
        long count;
        const char* what;
    };
    const Line lines[] = {
        {losses.images, "images left out"},
        {losses.roundedCorners, "rounded corners written square"},
        {losses.gradientColours, "gradients written as their first colour"},
        {losses.transparentColours, "transparent colours written opaque"},
        {losses.shadows, "shadows left out"},
        {losses.extraHatchParts, "hatch line families past the fourth left out"},
        {losses.fillsLeftOut, "fills of shapes without an outline left out"},
        {losses.holesLeftOut, "holes of unfilled shapes left out"},
        {losses.nonFiniteShapes, "shapes with coordinates a file cannot hold left out"},
        {losses.shortSplines, "curves of fewer than two points left out"},
        {losses.cutTexts, "texts too long, cut"},
        {losses.replacedTexts, "texts with characters written as a stand-in"},
    };
    QStringList out;
    for (const Line& line : lines) {
        if (line.count > 0)
            out << QStringLiteral("%1 %2").arg(line.count).arg(QLatin1String(line.what));
    }
    return out.join(QLatin1Char('\n'));
}
