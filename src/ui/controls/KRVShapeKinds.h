#pragma once

#include <QString>

#include <span>

class KRVShape;

// A kind of shape as scripts and the search sheet name it ("line", "ellipse"), with the name
// the default string table reads as its words ("KRVLine" is "Line").
struct KRVShapeKind {
    const char* titleKey;
    const char* kind;
};

// Every kind, in the order the search sheet's kind menu lists them.
std::span<const KRVShapeKind> KRVShapeKinds();

// The words for the shape's kind, the kind scripts give it: a two-point polygon is a "Line",
// an oval circle an "Ellipse". A kind without words of its own reads as its class.
QString KRVShapeKindTitle(const KRVShape& shape);
