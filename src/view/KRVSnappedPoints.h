#pragma once

#include "geometry/KRVPoint.h"
#include "platform/NotificationCenter.h"
#include "shapes/KRVSnapKinds.h"

#include <QString>
#include <QtGlobal>

#include <array>

class KRVSnapMark;
struct KRVSnappedShape;

// Posted by the command manager, with itself as object, after the current tool changed.
inline const QString KRVCurrentCommandDidChangeNotification =
    QStringLiteral("currentCommandDidChange");

// What the snap mark shows now, and the base points of extension snapping: the last two
// distinct points snapped with an ordinary kind (p1 the newest, p2 the one before) and the
// point of the last extension mark (exPoint), all in section coordinates and KRVNoPoint when
// unset. Extension snapping offers the vertical and horizontal lines through the base points,
// their crossing with each other and with the element recorded in the search.
//
// The points live across searches until the current tool changes: on
// "currentCommandDidChange" all three are forgotten and the kind becomes 0. The snap mark
// owns its points and gives them itself (setSnapMark) for its snapped stack.
class KRVSnappedPoints {
public:
    // All three points KRVNoPoint, kind 0; observes "currentCommandDidChange" for the
    // lifetime of the object.
    KRVSnappedPoints();
    ~KRVSnappedPoints();
    KRVSnappedPoints(const KRVSnappedPoints&) = delete;
    KRVSnappedPoints& operator=(const KRVSnappedPoints&) = delete;

    // Takes the point of the mark now shown: an extension kind moves exPoint; any other kind
    // at a point other than p1 pushes it as the newest base point. The kind becomes current.
    void setSnappedPoint(KRVPoint point, quint64 kind);
    // exPoint while the current kind is an extension kind, else p1.
    KRVPoint currentSnappedPoint() const;
    // Extension snapping in the range, tried in this order: the crossing of the two base
    // points' lines (6); the vertical, then the horizontal line through p1 crossed with the
    // snap mark's recorded element (10) or at the middle of the range (8); the same for p2
    // (11, 9). KRVNoPoint and kind 0 when none passes through the range.
    KRVPoint snappedPointInRect(KRVRect range, quint64& kind) const;
    // The section area the current mark and its guide cover, with the margin.
    KRVRect snappedPointsRect(float margin) const;

    // The crossing of the vertical (coordinate 0) or horizontal (coordinate 1) line through
    // the base point with the element, inside the range, by the element's type; false (and
    // for curved elements crossing KRVNoPoint) when there is none.
    static bool crossBasePoint(KRVPoint base, KRVRect range, const KRVSnappedShape& element,
                               KRVPoint& crossing, int coordinate);
    // A segment lying on the line gives the point of the line at the middle of the range.
    static bool crossBasePointLine(KRVPoint base, KRVRect range, const KRVSnappedShape& element,
                                   KRVPoint& crossing, int coordinate);
    // Circles, arcs and ellipses, with the geometry of the element's object.
    static bool crossBasePointCircle(KRVPoint base, KRVRect range, const KRVSnappedShape& element,
                                     KRVPoint& crossing, int coordinate);
    static bool crossBasePointBezier(KRVPoint base, KRVRect range, const KRVSnappedShape& element,
                                     KRVPoint& crossing, int coordinate);

    // Forgets all points: the three KRVNoPoint, kind 0.
    void receiveCurrentCommandDidChange();

    KRVPoint exPoint() const { return m_p[0]; }
    KRVPoint p1() const { return m_p[1]; }
    KRVPoint p2() const { return m_p[2]; }
    quint64 currentType() const { return m_currentType; }
    void setCurrentType(quint64 kind) { m_currentType = kind; }
    KRVSnapMark* snapMark() const { return m_snapMark; }
    void setSnapMark(KRVSnapMark* mark) { m_snapMark = mark; }

private:
    // exPoint, p1, p2.
    std::array<KRVPoint, 3> m_p{KRVNoPoint, KRVNoPoint, KRVNoPoint};
    quint64 m_currentType = KRVSnapKindNone;
    KRVSnapMark* m_snapMark = nullptr;
    pf::ObserverToken m_commandChangeObservation;
};
