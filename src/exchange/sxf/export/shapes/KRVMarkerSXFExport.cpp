/*
 * Fills a point marker record from a marker: the centre is shifted by the export offset, while
 * code, angle and scale go as the shape holds them.
 */
#include "shapes/KRVMarker.h"

#include "exchange/sxf/export/SXFExportFields.h"

void KRVMarker::archiveMarkerToSXFStruct(Point_Marker_StructDF& record,
                                         KRVGeneralManager& general) const
{
    record.layer = SXFLayerField(layerIndexWithGeneral(general));
    record.color = SXFColourCode(general, strokeColor());
    const KRVSize offset = sxfExportOffset(general);
    const KRVPoint centre = centerOPoint();
    record.x = centre.x + offset.width;
    record.y = centre.y + offset.height;
    record.marker_code = int(markerCode());
    record.angle = rotatedAngle();
    record.scale = markerScale();
}
