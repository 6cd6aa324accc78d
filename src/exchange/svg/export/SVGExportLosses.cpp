/*
 * Tallies, shape by shape, what an SVG write drops or alters, then turns the tallies into readable
 * text. One shape can raise several counts, since the tests in countShape are independent, and the
 * description reads only what has been counted so far.
 */
#include "exchange/svg/export/SVGExportLosses.h"

#include "exchange/KRVExportLosses.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVPicture.h"

void SVGExportLosses::countShape(const KRVShape& shape)
{
    // What the view draws and the writer has no element or attribute for.
    if (shape.drawsHatch() && shape.hatchItem())
        ++hatches;
    if (shape.hasShadow())
        ++shadows;
    if (const auto* group = dynamic_cast<const KRVGroup*>(&shape);
        group && group->drawMode() == KRVGroupDrawModeBlend)
        ++blendModes;
    // writeImage writes nothing for a picture without pixels, so such an image is not counted as
    // mirrored.
    if (const auto* image = dynamic_cast<const KRVImage*>(&shape);
        image && image->flippedVertically() && image->image() && !image->image()->image().isNull())
        ++mirroredImages;
}

QString SVGDescribeLosses(const SVGExportLosses& losses)
{
    return KRVDescribeExportLosses({
        {losses.hatches, "hatch left out", "hatches left out"},
        {losses.shadows, "shadow left out", "shadows left out"},
        {losses.blendModes, "blending group written as a plain group",
         "blending groups written as plain groups"},
        {losses.mirroredImages, "mirrored image written unmirrored",
         "mirrored images written unmirrored"},
    });
}
