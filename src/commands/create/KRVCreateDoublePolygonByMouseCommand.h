#pragma once

#include "commands/core/KRVCommand.h"

#include "platform/ApplicationOwned.h"

#include <QMenu>

#include <array>

class KRVPolygon;

// Draws a double line of many segments, such as the walls of a room: two parallel polylines
// with mitred corners, placed and spaced by the double line tool's panel values. Each click
// fixes a vertex; a double click or "finish" from the context menu ends the figure open, a
// click in the close square after two fixed segments closes both polylines. The result is
// two polylines or, with the polygon option, one shape: a ring when closed, a band when open.
// "1" switches the polygon option at any time and "2" steps the placement until the first
// vertex is fixed, unless a field is being typed into.
class KRVCreateDoublePolygonByMouseCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVCreateDoublePolygonByMouseCommand"); }

    // The corner record: the first polyline's point at the previous vertex and at the
    // current point, then the second polyline's.
    using Corner = std::array<KRVPoint, 4>;

    KRVCreateDoublePolygonByMouseCommand();
    ~KRVCreateDoublePolygonByMouseCommand() override;

    QString commandViewName() const override { return QStringLiteral("createDoubleLineView"); }
    // "finish", made on first use and kept.
    QMenu* commandContextMenu(KRVDrawingView* view) override;
    bool controlTextShouldEndEditing(QLineEdit* control) override;

    // The menu's action: the figure ends open once the menu has closed.
    void finishDoublePolygon() { m_canBreak = true; }

    // The corner at the previous vertex v, arrived at in direction b and left toward c in
    // direction a, for polylines w apart placed by index i: the record's four points. The
    // corner point lies on the bisector, w / cos(half the turn) from the vertex; a segment
    // that doubles back takes the plain offsets across it instead. An index outside 0-2
    // beeps and leaves the record as it was.
    static void setDoubleLineFromCurPoint(KRVPoint c, KRVPoint v, double a, double b, double w,
                                          long i, Corner& points);
    // Closes both outlines at the start: each one's first point moves to where its first
    // segment's line meets the closing segment's (C0 → C1, C2 → C3). An outline whose first
    // segment runs parallel to its closing one stays open and unchanged.
    static void closePolygons(KRVPolygon& first, KRVPolygon& second, const Corner& points);

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

private:
    bool m_canBreak = false;
    pf::ApplicationOwned<QMenu> m_contextMenu;
};
