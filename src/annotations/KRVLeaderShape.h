#pragma once

#include "annotations/KRVDimension.h"

#include <memory>
#include <vector>

class KRVGeneralManager;
class KRVSingleArrowStyle;
class KRVVertexes;

// What leader notes and balloons share: a leader, a polyline whose vertex 0 carries the one
// arrowhead and whose last two vertexes (P, then Q) are its last segment, held in a vertex list
// the shape owns (the list refers back weakly). The handles sit on the vertexes: vertex 0 is
// nob 9, P nob 1, Q nob 10, vertex 0 winning where squares overlap (so nob 1 needs three
// vertexes). Only vertexes snap; the text and the segments do not.
//
// Undo: moves register the opposite move of exactly what moved; transforms register a
// snapshot of what they change, so that even a transform without an inverse is undone.
class KRVLeaderShape : public KRVDimension {
    PF_KEY_VALUE_CODING
public:
    static constexpr unsigned long firstVertexNob = 9;
    static constexpr unsigned long lastSegmentNob = 1;
    static constexpr unsigned long lastVertexNob = 10;

    ~KRVLeaderShape() override;

    // The list, linked to the shape on first use.
    const std::shared_ptr<KRVVertexes>& vertexes() const;
    // Undoable; the list held changes nothing. The old list loses its owner, the new one gets
    // the shape; bounds made and redrawn, while replaying as well.
    void setVertexes(const std::shared_ptr<KRVVertexes>& vertexes);
    // The copy key: reading gives the list itself, setting stores a copy of the given one.
    std::shared_ptr<KRVVertexes> vertexesCopy() const { return vertexes(); }
    void setVertexesCopy(const std::shared_ptr<KRVVertexes>& vertexes);
    // The list's positional form, read from or into the list held.
    QVariantList vertexesValueWithGeneral(const KRVGeneralManager& general) const;
    bool setVertexesValue(const QVariantList& value, const KRVGeneralManager& general,
                          QString& error);
    // The same as the store key, through the general manager of the shape's section; without
    // one the value is none and setting does nothing.
    QVariant vertexesValue() const;
    void setVertexesValue(const QVariant& value);

    unsigned long vertexCount() const;
    KRVPoint vertexAt(unsigned long index) const;
    // Start (P) and end (Q) of the last segment; the far point where the list is too short.
    KRVPoint lastSegmentStart() const;
    KRVPoint lastSegmentEnd() const;

    // The style as the one-arrow style it is; none when the style is of another family.
    std::shared_ptr<KRVSingleArrowStyle> leaderStyle() const;

    // In the normal condition, the style's arrowhead with its fill-draw style; otherwise none
    // and code 0.
    std::optional<pf::BezierPath> arrow1pathWithCode(int& code, double scaleFactor) override;

    void drawHandlesWithReal(double side) override;
    unsigned long nobAtInnerPoint(KRVPoint point, double side) override;
    QList<NSRect> addCursorRectWithReal(double side) override;
    // The dragged vertex (or segment, or text origin) follows the snapped pointer until the
    // button goes up; with Shift, vertex 0 turns in 15-degree steps about vertex 1, Q about P
    // and the last segment about the vertex before P.
    void resizeByMouseDragged(const pf::Event& event, unsigned long nob,
                              KRVDrawingView& view) override;
    // P moves to the point and Q by the same offset: the last segment keeps length and
    // direction.
    void resetValueByMousePoint(KRVPoint point);

    // Vertexes only (mask bit 2), snapped type 1; nothing while ignoreSnap is set.
    bool snappedPointAtRect(KRVRect rect, quint64 snapMask, KRVSnapReceiver& mark) override;

    void moveBySize(KRVSize delta) override;
    // The vertexes, the text's origin, angle and size, the arrowhead's scale and the radius.
    GeometryRestore geometryRestore() const override;
    // Whole when the rect holds the bounds. Otherwise the vertexes in the rect move, and a
    // free text whose rectangle lies wholly in it; the answer is KRVMoveElementWhole when
    // every vertex moved, Part when some did or only the text, None (and no undo step) when
    // nothing moved.
    long moveElementBySize(KRVSize delta, KRVRect rect) override;

    void clearCacheValue() override;

    // Scripting (KRVLeaderShapeScripting.cpp). "xCoordinate" and "yCoordinate" answer x and y
    // of every vertex in order; they are named by a make's record and set nothing later.
    QVariantList scriptingCoordinates(bool x) const;

    // The dimension's copy, then the kind's copy keys applied without undo.
    std::shared_ptr<KRVShape> copy() const override;
    // The dimension's keys and the vertex list under the kind's key.
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

protected:
    KRVLeaderShape();
    static pf::PropertyTableOf<KRVLeaderShape>&
    withScriptingProperties(pf::PropertyTableOf<KRVLeaderShape>&& table);
    // A make's leader: one vertex for each pair of the two lists the record must hold, and the
    // user text shown unless the record's "scriptingIsNumberString" says otherwise; that flag
    // is decided before the lists are looked for or only once both are found.
    void setScriptingLeader(const QVariantMap& properties, const QString& key,
                            bool numberStringFirst);
    // The kind's own step of a drag: the point already snapped (and angle-snapped where the
    // kind's nob calls for it).
    virtual void dragNobToPoint(unsigned long nob, KRVPoint point, bool shiftDown,
                                KRVDrawingView& view);
    // Where the Shift angle snap of a nob starts; the far point for none.
    KRVPoint angleSnapStart(unsigned long nob) const;
    // The nob beyond the vertexes; none by default.
    virtual unsigned long extraNobAtInnerPoint(KRVPoint point, double side);
    virtual bool drawsTextOriginHandle() const { return false; }

    // What a transform changes, for its undo.
    struct LeaderState {
        std::vector<KRVPoint> points;
        double fontSize = 0;
        double stringAngle = 0;
        KRVPoint numOrigin;
        float arrow1Scale = 0;
        double radius = 0;
    };
    LeaderState leaderState() const;
    // Puts the state back directly, registering the state it replaces; bounds made and
    // redrawn.
    void restoreLeaderState(const LeaderState& state);
    virtual double leaderRadius() const { return 0; }
    virtual void storeLeaderRadius(double) {}

    // The kind's copy keys, and the archive key of its vertex list.
    virtual QStringList copyKeys() const = 0;
    virtual QString vertexesCodingKey() const = 0;

private:
    void link(const std::shared_ptr<KRVVertexes>& list) const;
    void moveLeaderElements(const std::vector<unsigned long>& indexes, bool movesOrigin,
                            KRVSize delta);
    void refreshGeometry();

    std::shared_ptr<KRVVertexes> m_vertexes;
};
