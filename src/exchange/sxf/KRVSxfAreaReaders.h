#pragma once

#include <memory>

class KRVGeneralManager;
class KRVShape;
struct Externally_Defined_Hatch_StructDF;
struct Fill_area_style_colour_StructDF;
struct Fill_area_style_hatching_StructDF;
struct Fill_area_style_tiles_Struct;

// The area features: one polygon, or one spline when any of its composite curves holds an arc,
// spline or ellipse arc piece, with its outline and holes built by the general manager's
// composite curve manager from the curve numbers of the record, each number taken as it
// is (our library numbers the curves alike in both file forms). A hole the manager does not
// hold is left out. The shape's own stroke attributes stay as a new shape has them; its layer
// is the record's. Each answers the new shape.

// A hatch of the record's name: the document's of that name, or else a new pattern item of
// that name without a symbol, which draws nothing but keeps the name for the next write.
std::shared_ptr<KRVShape>
KRVCreateExternallyDefinedHatchFromSXFStruct(const Externally_Defined_Hatch_StructDF& record,
                                             KRVGeneralManager& general);
// The record's colour as fill; none for a code the colour manager does not know.
std::shared_ptr<KRVShape>
KRVCreateFillAreaStyleColourFromSXFStruct(const Fill_area_style_colour_StructDF& record,
                                          KRVGeneralManager& general);
// A line hatch with one part per family of the record, each placed from the centre of the
// outline's bounds: the document's hatch with the same lines, or else a new one named
// "Hatch n" (KRVSxfAdoptLineHatch); no hatch for a record without families.
std::shared_ptr<KRVShape>
KRVCreateFillAreaStyleHatchingFromStruct(const Fill_area_style_hatching_StructDF& record,
                                         KRVGeneralManager& general);
// A new pattern item "Pattern n" (the first n from 1 no hatch has) from the record, dash and line
// width code 1 on the item and its first part.
std::shared_ptr<KRVShape>
KRVCreateFillAreaStyleTilesFromStruct(const Fill_area_style_tiles_Struct& record,
                                      KRVGeneralManager& general);
