/*
 * Fills a text record from a letter. Layer, colour and font are looked up through the general
 * manager, which also takes the losses noted while the text and direction are converted.
 */
#include "annotations/KRVLetter.h"

#include "exchange/sxf/export/SXFExportFields.h"
#include "resources/KRVGeneralManager.h"

#include <numbers>

void KRVLetter::archiveLetterToSXFStruct(Text_StructDF& record, KRVGeneralManager& general)
{
    record.layer = SXFLayerField(layerIndexWithGeneral(general));
    record.color = SXFColourCode(general, strokeColor());
    record.font = SXFFontCode(general, fontName());
    SXFCopyText(reference(), record.text, general.sxfExportLosses());
    const KRVSize offset = sxfExportOffset(general);
    record.text_x = m_origin.x + offset.width;
    record.text_y = m_origin.y + offset.height;
    // The height handed over is the font size divided by SXFPointsPerCharacterHeight, not the
    // height of the string's rectangle.
    const KRVSize box = sxfTextBox(
        reference(), KRVSize{stringRect().size.width, fontSize() / SXFPointsPerCharacterHeight});
    record.height = box.height;
    record.width = box.width;
    record.spacing = stringInterval();
    record.angle = stringAngle();
    // The slant is held in radians and goes out in degrees: pi/12 becomes 15.
    record.slant = stringSlant() * 180 / std::numbers::pi;
    record.base_point = int(stringPlacement());
    record.direction = SXFTextDirection(stringDirect(), general.sxfExportLosses());
}
