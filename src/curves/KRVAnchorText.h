#pragma once

#include <QString>

#include <memory>

class KRVAnchor;

// The text of one anchor in the stored form of an outline: a strings-file dictionary
//     control1 = "{x, y, z}"; control2 = "{x, y, z}"; curveP = "{x, y, z}"; isBreak = 0;
// with the point texts of KRVStringFromPoint (six decimals, so a round trip keeps every
// coordinate within 5e-7) and isBreak 0 or 1.
QString KRVStringFromAnchor(const KRVAnchor& anchor);

// A new anchor from such a text: entries in any order, quoted or not, with any white space
// and comments. Text that is no strings-file dictionary (braced or not), an entry that holds an
// array or a dictionary, a missing entry (the writer writes all four), or a point text that is
// not wholly two or three finite numbers (KRVStoredPointFromString) gives nullptr and an error
// naming the entry.
std::shared_ptr<KRVAnchor> KRVAnchorFromString(const QString& text, QString& error);
