#include "exchange/sxf/export/SXFUnkeptValues.h"

#include "annotations/KRVDimensionStyle.h"
#include "annotations/KRVLeaderShape.h"
#include "annotations/KRVLetter.h"
#include "annotations/KRVNumberFormatter.h"
#include "annotations/KRVText.h"
#include "exchange/sxf/export/SXFExportLosses.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthManager.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVMarker.h"
#include "shapes/KRVRectangle.h"

#include <typeinfo>

namespace {

// A text's expansion is drawn into its width, which is all the record holds of it: a reader
// spaces the characters to that width instead.
bool writesExpandedText(const KRVShape& shape)
{
    const auto* text = dynamic_cast<const KRVShapeWithString*>(&shape);
    if (!text || text->expansion() == 0)
        return false;
    return dynamic_cast<const KRVLetter*>(&shape) || text->isDisplayString();
}

// The measured dimensions write their number as text; a reader gives them a new style, with
// the format a new dimension has.
bool losesNumberFormat(const KRVShape& shape)
{
    const auto* dimension = dynamic_cast<const KRVDimension*>(&shape);
    if (!dimension || dynamic_cast<const KRVLeaderShape*>(&shape))
        return false;
    const auto style = std::dynamic_pointer_cast<KRVDimensionStyle>(dimension->dimensionStyle());
    return style && style->numberFormatter() != KRVNumberFormatter();
}

// A leader note or balloon has an arrow code and scale in the file, no placing: a reader puts
// the arrowhead at the leader's point, pointing at it.
bool losesLeaderArrow(const KRVShape& shape)
{
    const auto* leader = dynamic_cast<const KRVLeaderShape*>(&shape);
    return leader && leader->dimensionStyle() && leader->dimensionStyle()->arrow1Position() != 1;
}

// A marker record has no line width: a reader gives the first of the list.
bool losesMarkerWidth(const KRVShape& shape, KRVGeneralManager& general)
{
    if (typeid(shape) != typeid(KRVMarker) || !shape.drawsLineWidth())
        return false;
    const std::shared_ptr<KRVLineWidthManager> widths = general.lineWidthManager();
    return shape.lineWidthItem() != (widths ? widths->lineWidthItemAtIndex(0) : nullptr);
}

} // namespace

void SXFCountUnkeptShapeValues(const KRVShape& shape, KRVGeneralManager& general,
                               SXFExportLosses& losses)
{
    const std::type_info& type = typeid(shape);
    if (type == typeid(KRVRectangle))
        ++losses.rectangles;
    else if (type == typeid(KRVText))
        ++losses.textAreas;
    else if (const auto* group = dynamic_cast<const KRVGroup*>(&shape);
             group && group->drawMode() != KRVGroupDrawModeNormal)
        ++losses.groupModes;
    if (writesExpandedText(shape))
        ++losses.textExpansions;
    if (losesNumberFormat(shape))
        ++losses.numberFormats;
    if (losesLeaderArrow(shape))
        ++losses.leaderArrows;
    if (losesMarkerWidth(shape, general))
        ++losses.markerWidths;
}

void SXFCountUnkeptLayerValues(KRVGeneralManager& general, SXFExportLosses& losses)
{
    const std::shared_ptr<KRVLayerManager> layers = general.layerManager();
    if (!layers || !general.hasUsedItemsDictionary())
        return;
    const QVariantList written =
        general.usedItemsDictionary().value(QStringLiteral("KRVUsedLayerSortedArray")).toList();
    for (const QVariant& code : written) {
        const std::shared_ptr<KRVLayerItem> layer = layers->layerItemAtSxfCode(code.toLongLong());
        if (!layer)
            continue;
        const std::shared_ptr<KRVLayerItem> read =
            KRVLayerItem::makeWithName(layer->layerName(), layers);
        if (layer->layerColor() != read->layerColor() || layer->dashItem() != read->dashItem() ||
            layer->lineWidthItem() != read->lineWidthItem() || layer->isSnap() != read->isSnap() ||
            layer->isEditable() != read->isEditable())
            ++losses.layerAttributes;
    }
}
