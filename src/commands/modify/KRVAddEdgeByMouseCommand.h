#pragma once

#include "commands/core/KRVCommand.h"

struct KRVSnappedShape;

// Treats the corner between two edges of a polygon line or a rectangle, picked at the two ends
// of a line dragged from one edge to the other: cuts it off straight (bevel), cuts a notch
// into it (hollow) or rounds it with a flattened arc. The kind and sizes come from the tool's
// value view. A rectangle becomes a closed polygon first, in the same undo step.
class KRVAddEdgeByMouseCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVAddEdgeByMouseCommand"); }

    enum EdgeType : long { EdgeNone = 0, EdgeBevel = 1, EdgeHollow = 2, EdgeRound = 3 };

    KRVAddEdgeByMouseCommand();

    QString commandViewName() const override { return QStringLiteral("addEdgeByMouseView"); }
    // The sizes are given before the drag: typed on the sheet, the first goes to its field.
    bool takesNumberBeforeItRuns() const override { return true; }

    // The command panel's values.
    long edgeType() const;
    void setEdgeType(long type);
    double edgeDistance1() const;
    double edgeDistance2() const;
    double edgeFlatness() const;

    // The values when they are usable: a type from 0 to 3, a first distance (the radius of a
    // round) above 0 and, but for a round, a second one above 0, both finite. The distances
    // and the flatness are taken at single precision.
    bool checkValueOfCommandViewEdgeType(long& type, float& distance1, float& distance2,
                                         float& flatness) const;

    // Treats the corner of the two picked edges with the panel's values. Beeps, changing
    // nothing, for unusable values, edges that are not two adjacent straight segments of one
    // polygon line or rectangle, a locked layer, and a corner with no sound answer; sizes
    // that do not fit the edges change nothing silently.
    void addEdgeBetween(const KRVSnappedShape& first, const KRVSnappedShape& second,
                        KRVDrawingView& view);

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
