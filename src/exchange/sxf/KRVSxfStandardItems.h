#pragma once

#include <memory>

class KRVDashItem;
class KRVGeneralManager;
class KRVLineWidthItem;

// The line types and widths every SXF file may name without listing them: the fifteen
// predefined line types (codes 1 to 15) and the nine predefined widths (codes 1 to 9). A read
// gives a document that lacks them these items, in code order, before the file's tables, so
// that a chain line stays a chain line and a width code its width; items the document holds
// already are kept as they are.
void KRVSxfProvideStandardItems(KRVGeneralManager& general);

// The dash item of a user line type code (17 to 32) for the read of the file's table: the
// document's item at that code, or a new item appended when the list ends just before it;
// none for another code or a list that ends earlier.
std::shared_ptr<KRVDashItem> KRVSxfUserDashItemForCode(KRVGeneralManager& general, long code);

// The line width item of a user width code (11 to 16) for the read of the file's table, made
// the same way at list position code - 2.
std::shared_ptr<KRVLineWidthItem> KRVSxfUserLineWidthItemForCode(KRVGeneralManager& general,
                                                                 long code);
