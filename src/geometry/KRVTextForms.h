#pragma once

#include "geometry/KRVPoint.h"

#include <QString>
#include <QStringView>

#include <optional>

// Text forms of points, sizes and rects as archives, copies and scripts store them:
// "{%f, %f, %f}" and friends, always in the C locale. Six decimals keep a round trip
// within 5e-7 per coordinate, well inside KRVEqualPoints.

QString KRVStringFromPoint(KRVPoint p);
QString KRVStringFromSize(KRVSize s);
// Origin x, origin y, width, height; the origin's z is not written.
QString KRVStringFromRect(KRVRect r);

// Readers take the first numbers of the text, whatever brackets surround them: "(3,4,5)",
// "{3, 4, 5}" and "3 4 5" read alike. Numbers the text lacks read as 0.
KRVPoint KRVPointFromString(QStringView text);
KRVSize KRVSizeFromString(QStringView text);
KRVRect KRVRectFromString(QStringView text);

// The readers of the point and rect texts a drawing stores for its shapes. Such a text holds
// numbers between the separators "(){}, " and nothing else, each one wholly a finite number: a
// point two or three (z is 0 when the text has two), a rect four. Anything else ("garbage",
// "{-19x.000000, 80.000000, 0.000000}", a fourth coordinate) gives none: what a damaged file
// or a mistyped edit holds is refused, never read as some other point.
std::optional<KRVPoint> KRVStoredPointFromString(QStringView text);
std::optional<KRVRect> KRVStoredRectFromString(QStringView text);

// The platform's forms of its point and rect records, "{x, y}" and "{{x, y}, {width,
// height}}", each number in the shortest text that reads back to the same double. The readers
// take the first two (four) numbers as the readers above do.
QString KRVStringFromNSPoint(NSPoint p);
NSPoint KRVNSPointFromString(QStringView text);
QString KRVStringFromNSRect(NSRect r);
NSRect KRVNSRectFromString(QStringView text);

// Fills values[0 .. count-1] with the numbers of text, in order. Tokens run between the
// separators "(){}, "; a token that is not a number reads as 0 ("12abc" as 12). Values
// the text does not reach are set to 0. Answers how many numbers were found.
int KRVScanDoublesFromString(QStringView text, double* values, int count);
