#pragma once

#include <QString>

// Implemented by the shape edit palettes: after the user cleared a number field, the shape
// that received nil for the field's key asks the palette to put the field back.
class KRVSetNilValueInShape {
public:
    virtual void setNilValueInShapeForKey(const QString& key) = 0;

protected:
    KRVSetNilValueInShape() = default;
    ~KRVSetNilValueInShape() = default;
};
