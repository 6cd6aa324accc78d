#pragma once

#include <QString>

#include <initializer_list>

// One kind of what a write to an exchange file left out or changed because the file has no
// place for it: how many, the words after the number for one and for more than one
// ("shadow left out", "shadows left out"), and what it was, where the user needs to know
// (the characters written as "?").
struct KRVExportLoss {
    long count;
    const char* one;
    const char* many;
    QString which = {};
};

// One line per kind counted, in the order given ("1 shadow left out", "3 hatches left out",
// "2 texts with ... : ♥ ★"); empty when nothing was counted.
QString KRVDescribeExportLosses(std::initializer_list<KRVExportLoss> losses);
