#pragma once

#include "exchange/sxf/lib/Header.h"
#include "exchange/sxf/lib/SXFFeatureRecords.h"

#include <QVariantMap>

#include <optional>

class KRVGeneralManager;
struct SXFExportLosses;

// The drawing attribute of an SXF file (its title block) and the document values it holds:
// the project ("$$P_Name"), the kind and name of the works ("$$C_Type", "$$C_Title"), the
// drawing's name, number, kind and scale, its date and the two organizations. The header
// holds the author and the organization; every other document value has no place in a file.

// The record of the values of the general manager's document; none without a document, or
// when it gives none of the values the record holds. The values it has no place for that the
// drawing sets (keywords, the memo, the number of drawings) are counted in losses.
std::optional<Attribute_StructDF> SXFDrawingAttribute(const KRVGeneralManager& general,
                                                      SXFExportLosses& losses);

// The document's author and organization that the header, as the save was asked to write it,
// does not hold, counted in losses.
void SXFCountUnkeptHeaderValues(const KRVGeneralManager& general, const sxf::Header& header,
                                SXFExportLosses& losses);

// The values the record gives, put into the document values: texts as they are, the drawing
// number and scale as whole numbers where they are written so, the date's parts as numbers.
void KRVSxfPutDrawingAttribute(const Attribute_StructDF& record, QVariantMap& values);
