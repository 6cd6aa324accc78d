#pragma once

#include "geometry/KRVPoint.h"
#include "platform/Coding.h"

#include <QString>
#include <QVariantList>

#include <memory>

namespace pf {
class AffineTransform;
}

// One anchor of a cubic Bezier outline: a point on the curve and the two control points of
// the segments that meet there. In an outline the segment from anchor i to anchor i+1 is the
// cubic (i's point, i's control 2, i+1's control 1, i+1's point), so control 1 belongs to the
// arriving segment and control 2 to the leaving one.
//
// An anchor registers no undo and tells nobody of its changes: the undoable edits, which
// also refresh the owning shape, are the outline's (KRVCurves). A corner anchor has both
// control points on its point; a new anchor is a corner.
class KRVAnchor : public pf::Coding {
    PF_KEY_VALUE_CODING
public:
    // All points (0, 0, 0); originalPoint (0, 0, 0).
    KRVAnchor();
    // All three points p; originalPoint KRVNoPoint.
    explicit KRVAnchor(KRVPoint p);
    ~KRVAnchor() override;

    static std::shared_ptr<KRVAnchor> anchorWithPoint(KRVPoint p);
    // One anchor at the origin shared by every caller: the overlapped-area search of the
    // curve offset uses it as a placeholder. Main thread only, like the whole model.
    static const std::shared_ptr<KRVAnchor>& zeroAnchor();

    // A new anchor with the point, both control points and isBreak; isCross and
    // originalPoint are not copied (NO and (0, 0, 0)).
    virtual std::shared_ptr<KRVAnchor> copy() const;
    // Takes the other's point, control points and isBreak.
    void attributeCopy(const KRVAnchor& other);

    KRVPoint curveToPoint() const { return m_anchor; }
    void setCurveToPoint(KRVPoint p) { m_anchor = p; }
    KRVPoint control1Point() const { return m_control1; }
    void setControl1Point(KRVPoint p) { m_control1 = p; }
    KRVPoint control2Point() const { return m_control2; }
    void setControl2Point(KRVPoint p) { m_control2 = p; }
    // Set: the control points move independently; clear: moving one turns the other.
    bool isBreak() const { return m_isBreak; }
    void setIsBreak(bool isBreak) { m_isBreak = isBreak; }
    // The curve offset's own marks: an anchor made at a self-crossing, and the source point
    // the offset made it from.
    bool isCross() const { return m_isCross; }
    void setIsCross(bool isCross) { m_isCross = isCross; }
    KRVPoint originalPoint() const { return m_originalPoint; }
    void setOriginalPoint(KRVPoint p) { m_originalPoint = p; }

    // Points and control points equal by KRVEqualPoints (1e-5, z ignored) and equal isBreak.
    bool isEqual(const KRVAnchor& other) const;
    // The points alone, within 0.01 in x and in y (strict).
    bool isEqualCurveToPoint(const KRVAnchor& other) const;
    bool isCorner() const;
    void makeCorner();
    // The control points change places: the anchor of an outline run backwards.
    void reverse();
    // The point and both control points move; z is untouched.
    void moveBySize(KRVSize d);
    // The point becomes p (z included) and the control points follow in x and y.
    void moveToPoint(KRVPoint p);
    // Moves one control point to p (index 1: control 1, any other: control 2).
    // reflect set: control 2 takes p's x and y and control 1 its mirror through the point,
    // whatever the index and isBreak say (z of both kept). reflect clear: the named control
    // point becomes p; unless isBreak is set the other one turns to the opposite side of
    // the point, keeping its own distance (z 0).
    void moveControlToPoint(KRVPoint p, int index, bool reflect);
    // 1 when control 1 lies in r (edges included), else 2 when control 2 does, else -1.
    int controlPointUnderRect(KRVRect r) const;
    // The point, then control 1, then control 2 mapped (z 0).
    void transformate(const pf::AffineTransform& transform);

    // The next anchor of an outline from two parallel coordinate lists in drawing order
    // (point 0, its control 2, then for each further anchor control 1, point and, except for
    // the last, control 2: n = 3k + 1 entries for k segments). index is where to read on
    // entry; it is left on the last entry read. nullptr, with index unchanged, between two
    // anchors (index n - 4 or n - 3), and for lists of different lengths, lists of fewer
    // than four entries or an index that would read past their end.
    static std::shared_ptr<KRVAnchor>
    anchorWithXcoordinate(const QVariantList& xs, const QVariantList& ys, unsigned long& index);

    // "hnadle_1:…\n control:…\n handle_2:…" with the text forms of control 1, the point and
    // control 2 (the misspelt label is what scripts have always shown).
    QString description() const;

    QString classNameForCoder() const override { return QStringLiteral("KRVAnchor"); }
    // Keys "anchor_point", "anchor_1_control", "anchor_2_control" (point texts) and
    // "anchor_isBreak".
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    // isCross NO and originalPoint (0, 0, 0); a point key that holds no text is an error.
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

private:
    KRVPoint m_anchor;
    KRVPoint m_control1;
    KRVPoint m_control2;
    bool m_isBreak = false;
    bool m_isCross = false;
    KRVPoint m_originalPoint;
};

// Control 1, the point and control 2 pairwise equal within 1e-5 in x and y; the flags and
// originalPoint play no part.
bool KRVEqualAnchors(const KRVAnchor& a, const KRVAnchor& b);
