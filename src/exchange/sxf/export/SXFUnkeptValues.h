#pragma once

class KRVGeneralManager;
class KRVShape;
struct SXFExportLosses;

// The values of a drawing that an SXF file has no field for, beyond the colours and shadows,
// counted where the write changes what a reopened drawing shows or holds: a reader gives the
// shape or layer its own value in their place.

// The shape's, counted once for the shape whose feature is written.
void SXFCountUnkeptShapeValues(const KRVShape& shape, KRVGeneralManager& general,
                               SXFExportLosses& losses);

// The layers of the write's layer table: each whose colour, line type, line width, snapping or
// locking is not what a read gives a layer of that name.
void SXFCountUnkeptLayerValues(KRVGeneralManager& general, SXFExportLosses& losses);
