#pragma once

#include <QString>

// The element record: a QVariantMap naming the part of a shape under a point or inside a
// rect, which the element editing, highlighting, conversion and connect commands read. Each
// writer fills the keys it knows; an outline's owning shape adds "object".

inline const QString KRVElementObjectKey = QStringLiteral("object");
inline const QString KRVElementShapeTypeKey = QStringLiteral("shapeType");
// The point list or anchor list that holds the segment.
inline const QString KRVElementSubObjectKey = QStringLiteral("subObject");
// A boxed KRVPoint for a straight segment; the KRVAnchor objects for a Bezier segment.
inline const QString KRVElementStartPointKey = QStringLiteral("startOPoint");
inline const QString KRVElementEndPointKey = QStringLiteral("endOPoint");
// Integers; the closing segment of a closed list runs from the last index to 0.
inline const QString KRVElementStartIndexKey = QStringLiteral("startIndex");
inline const QString KRVElementEndIndexKey = QStringLiteral("endIndex");
// A float: the curve parameter of the picked place on a Bezier segment.
inline const QString KRVElementRatioKey = QStringLiteral("ratio");
inline const QString KRVElementIsFullContainKey = QStringLiteral("isFullContain");
inline const QString KRVElementSelectedIndexesKey = QStringLiteral("selectedIndexes");

// Values of "shapeType".
inline constexpr int KRVElementShapeTypeLine = 1;
inline constexpr int KRVElementShapeTypeArc = 2;
inline constexpr int KRVElementShapeTypeEllipse = 4;
inline constexpr int KRVElementShapeTypeCurve = 8;
inline constexpr int KRVElementShapeTypeObject = 32;
