#pragma once

#include <QString>

// Implemented by the dimension edit palettes: after the user cleared a number field bound to a
// dimension or to its style, the palette is asked to put the field of the key back.
class KRVSetNilValueInDimension {
public:
    virtual void setNilValueInDimensionForKey(const QString& key) = 0;
    virtual void setNilValueInStyleForKey(const QString& key) = 0;

protected:
    KRVSetNilValueInDimension() = default;
    ~KRVSetNilValueInDimension() = default;
};

// A beep, then the active window's palette, when it restores fields, restores the key's field
// 10 ms later; nothing changes in the model. `restore` picks the palette's restoring method.
void KRVRestoreClearedDimensionField(const QString& key,
                                     void (KRVSetNilValueInDimension::*restore)(const QString&));
