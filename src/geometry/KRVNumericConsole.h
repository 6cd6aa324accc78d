#pragma once

#include "geometry/KRVNumericArrays.h"

#include <QChar>

class QTextStream;

// Reading numbers for the numeric routines from a text stream and echoing them, in the C
// locale whatever the streams' locales. Each reader stops at the first token that is no
// number and answers false; the entries not read keep their values and are not echoed.

// Writes "Matrix <name>:", then reads m[1 … 3][1 … 3] row by row, echoing each number as
// "%5.2f\t" and a newline after each row.
bool KRVReadAndPrintMatrix3(KRVDoubleMatrix& m, QChar name, QTextStream& in, QTextStream& out);
// Writes "Vector <name>:", then reads v[1 … 3] and echoes them on one line.
bool KRVReadAndPrintVector3(KRVDoubleVector& v, QChar name, QTextStream& in, QTextStream& out);
// The same for v[1 … n].
bool KRVReadAndPrintVector(KRVDoubleVector& v, QChar name, int n, QTextStream& in,
                           QTextStream& out);
// Reads v[nl … nh] without echo.
bool KRVReadVector(KRVDoubleVector& v, int nl, int nh, QTextStream& in);
