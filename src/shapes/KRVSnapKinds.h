#pragma once

#include <QtGlobal>

// Snap mask bits: what the document window lets snap.
inline constexpr quint64 KRVSnapMaskCorner = 0x02;      // end points, corners (kind 1)
inline constexpr quint64 KRVSnapMaskMiddle = 0x04;      // middles of edges (kind 2)
inline constexpr quint64 KRVSnapMaskCrossing = 0x08;    // crossings of two elements (kind 3)
inline constexpr quint64 KRVSnapMaskCenter = 0x10;      // centres (kind 4)
inline constexpr quint64 KRVSnapMaskOnLine = 0x20;      // nearest point on an element (kind 5)
inline constexpr quint64 KRVSnapMaskExtension = 0x40;   // extension lines (kinds 6, 8 to 11)
inline constexpr quint64 KRVSnapMaskGrid = 0x80;        // grid points
inline constexpr quint64 KRVSnapMaskHighlight = 0x1000; // highlight search (kind 12)

// The snap kinds a snap search reports.
inline constexpr quint64 KRVSnapKindNone = 0;
inline constexpr quint64 KRVSnapKindCorner = 1;
inline constexpr quint64 KRVSnapKindMiddle = 2;
inline constexpr quint64 KRVSnapKindCrossing = 3;
inline constexpr quint64 KRVSnapKindCenter = 4;
inline constexpr quint64 KRVSnapKindOnLine = 5;
// The vertical line through one base point crossed with the horizontal line through the other.
inline constexpr quint64 KRVSnapKindBaseCross = 6;
// On the vertical or horizontal line through base point 1 (8) or 2 (9).
inline constexpr quint64 KRVSnapKindExtension1 = 8;
inline constexpr quint64 KRVSnapKindExtension2 = 9;
// That line crossed with the element recorded in the search: base point 1 (10) or 2 (11).
inline constexpr quint64 KRVSnapKindExtensionCross1 = 10;
inline constexpr quint64 KRVSnapKindExtensionCross2 = 11;
// An element recorded for highlighting; no point.
inline constexpr quint64 KRVSnapKindHighlight = 12;

// Kinds 6, 8, 9, 10 and 11: the marks placed on extension lines.
constexpr bool KRVIsExtensionSnapKind(quint64 kind) noexcept
{
    return kind == KRVSnapKindBaseCross || kind == KRVSnapKindExtension1 ||
           kind == KRVSnapKindExtension2 || kind == KRVSnapKindExtensionCross1 ||
           kind == KRVSnapKindExtensionCross2;
}
