/*
 * Keeps one point of a cubic outline with its two control points and a break flag, and does the
 * arithmetic that moves, turns, mirrors and maps them. Changes go straight into the members, so
 * whoever owns the anchor has to record undo and drop anything computed from the old position. The
 * break flag decides whether dragging one control point turns the other. Encoding writes the three
 * points as texts and the flag as a bool, and decoding asks for the same four keys before it reads
 * them. A further route builds anchors one by one from two coordinate lists, with an index the
 * caller carries from call to call.
 */
#include "curves/KRVAnchor.h"

#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTextForms.h"
#include "geometry/KRVTransformHelpers.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "resources/KRVKeyedValues.h"

namespace {

// These texts are the stored format: encodeWithCoder writes under them and initWithCoder requires
// them, so a changed spelling makes existing archives unreadable.
const QString anchorPointKey = QStringLiteral("anchor_point");
const QString control1Key = QStringLiteral("anchor_1_control");
const QString control2Key = QStringLiteral("anchor_2_control");
const QString isBreakKey = QStringLiteral("anchor_isBreak");

// The point text under the key; a text that is no point marks the archive as bad (the zero
// point is answered then).
KRVPoint decodePoint(pf::KeyedUnarchiver& coder, const QString& key)
{
    return KRVDecodePointText(coder, key, QStringLiteral("the anchor's \"%1\"").arg(key))
        .value_or(KRVPoint{});
}

} // namespace

const pf::PropertyTable& KRVAnchor::staticPropertyTable()
{
    // Built on the first call and shared afterwards. It extends the table of pf::Coding, and its
    // setters write the members directly, without undo.
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVAnchor>(pf::Coding::staticPropertyTable())
            .property("curveToPoint", &KRVAnchor::curveToPoint, &KRVAnchor::setCurveToPoint)
            .property("control1Point", &KRVAnchor::control1Point, &KRVAnchor::setControl1Point)
            .property("control2Point", &KRVAnchor::control2Point, &KRVAnchor::setControl2Point)
            .property("isBreak", &KRVAnchor::isBreak, &KRVAnchor::setIsBreak)
            .property("isCross", &KRVAnchor::isCross, &KRVAnchor::setIsCross)
            .property("originalPoint", &KRVAnchor::originalPoint, &KRVAnchor::setOriginalPoint);
    return table;
}

KRVAnchor::KRVAnchor() = default;

KRVAnchor::KRVAnchor(KRVPoint p)
    : m_anchor(p), m_control1(p), m_control2(p), m_originalPoint(KRVNoPoint)
{
}

KRVAnchor::~KRVAnchor() = default;

std::shared_ptr<KRVAnchor> KRVAnchor::anchorWithPoint(KRVPoint p)
{
    return std::make_shared<KRVAnchor>(p);
}

const std::shared_ptr<KRVAnchor>& KRVAnchor::zeroAnchor()
{
    // The pointer leads to a changeable anchor, so a caller that moved it would move it for all
    // the others. Take a copy() before changing anything.
    static const std::shared_ptr<KRVAnchor> zero = anchorWithPoint(KRVPoint());
    return zero;
}

std::shared_ptr<KRVAnchor> KRVAnchor::copy() const
{
    // Starting from the default constructor is what leaves isCross and originalPoint at their
    // defaults.
    auto anchor = std::make_shared<KRVAnchor>();
    anchor->setCurveToPoint(m_anchor);
    anchor->setControl1Point(m_control1);
    anchor->setControl2Point(m_control2);
    anchor->setIsBreak(m_isBreak);
    return anchor;
}

void KRVAnchor::attributeCopy(const KRVAnchor& other)
{
    // The receiver keeps its own isCross and originalPoint.
    m_anchor = other.m_anchor;
    m_control1 = other.m_control1;
    m_control2 = other.m_control2;
    m_isBreak = other.m_isBreak;
}

bool KRVAnchor::isEqual(const KRVAnchor& other) const
{
    // KRVCurves::indexOfAnchor searches with this, so two anchors with equal values cannot be told
    // apart there.
    return KRVEqualPoints(m_anchor, other.m_anchor) &&
           KRVEqualPoints(m_control1, other.m_control1) &&
           KRVEqualPoints(m_control2, other.m_control2) && m_isBreak == other.m_isBreak;
}

bool KRVAnchor::isEqualCurveToPoint(const KRVAnchor& other) const
{
    // x of 10 and 10.005 count as the same, 10 and 10.02 do not. KRVCurves::removeSameAnchor
    // relies on this wider tolerance.
    return KRVEqualDoublesWithTolerance(m_anchor.x, other.m_anchor.x, 0.01) &&
           KRVEqualDoublesWithTolerance(m_anchor.y, other.m_anchor.y, 0.01);
}

bool KRVAnchor::isCorner() const
{
    // isBreak plays no part. KRVCurves::makeCurveAtAnchor gives new handles to corners alone.
    return KRVEqualPoints(m_anchor, m_control1) && KRVEqualPoints(m_anchor, m_control2);
}

void KRVAnchor::makeCorner()
{
    m_control1 = m_anchor;
    m_control2 = m_anchor;
}

void KRVAnchor::reverse()
{
    KRVSwapPoints(m_control1, m_control2);
}

void KRVAnchor::moveBySize(KRVSize d)
{
    for (KRVPoint* p : {&m_anchor, &m_control1, &m_control2}) {
        p->x += d.width;
        p->y += d.height;
    }
}

void KRVAnchor::moveToPoint(KRVPoint p)
{
    // The shift has to be taken before m_anchor is overwritten, or it would be zero. Going from
    // (10, 10) to (20, 15) shifts by (10, 5), so a control point at (7, 10) lands on (17, 15).
    const double dx = p.x - m_anchor.x, dy = p.y - m_anchor.y;
    m_anchor = p;
    for (KRVPoint* c : {&m_control1, &m_control2}) {
        c->x += dx;
        c->y += dy;
    }
}

void KRVAnchor::moveControlToPoint(KRVPoint p, int index, bool reflect)
{
    if (reflect) {
        // With the point at (10, 10) and p at (14, 12), control 2 becomes (14, 12) and control 1
        // becomes (6, 8).
        m_control2.x = p.x;
        m_control2.y = p.y;
        m_control1.x = 2 * m_anchor.x - p.x;
        m_control1.y = 2 * m_anchor.y - p.y;
        return;
    }
    // The moved control point and the one turned opposite it, keeping its own distance.
    KRVPoint& moved = index == 1 ? m_control1 : m_control2;
    // Both are references, so the assignments below write the members themselves.
    KRVPoint& turned = index == 1 ? m_control2 : m_control1;
    moved = p;
    if (m_isBreak)
        return;
    // The distance is read before the control point is replaced. The angle runs from the moved
    // control point to the anchor and is carried on beyond it: moved at (3, 0), anchor at (0, 0)
    // and distance 5 give (-5, 0). A control point lying on the anchor has distance 0 and stays
    // there.
    const double r = KRVDistanceBetweenPoints(m_anchor, turned);
    turned = KRVPointAtDistanceAndAngle(r, KRVAngleOfLine(moved, m_anchor), m_anchor);
}

int KRVAnchor::controlPointUnderRect(KRVRect r) const
{
    // On a corner both control points share one place, and the answer is then 1.
    if (KRVPointInRect(m_control1, r))
        return 1;
    if (KRVPointInRect(m_control2, r))
        return 2;
    return -1;
}

void KRVAnchor::transformate(const pf::AffineTransform& transform)
{
    // An affine map keeps straight lines straight, so handles that lay opposite each other still
    // do and isBreak needs no change.
    m_anchor = KRVTransformPoint(transform, m_anchor);
    m_control1 = KRVTransformPoint(transform, m_control1);
    m_control2 = KRVTransformPoint(transform, m_control2);
}

std::shared_ptr<KRVAnchor> KRVAnchor::anchorWithXcoordinate(const QVariantList& xs,
                                                            const QVariantList& ys,
                                                            unsigned long& index)
{
    const auto n = static_cast<unsigned long>(xs.size());
    // Fewer than four entries must be refused before the branches below, since n - 4 and n - 3 are
    // unsigned and would wrap to huge values.
    if (static_cast<unsigned long>(ys.size()) != n || n < 4)
        return nullptr;
    const auto at = [&](unsigned long j) {
        return KRVMakePoint(xs[qsizetype(j)].toDouble(), ys[qsizetype(j)].toDouble());
    };
    // Work goes on in a copy, so a refused call leaves the caller's index alone. With n = 7 the
    // calls read entries 0 to 1, 2 to 4 and 5 to 6; as index ends on the last entry read, the
    // caller adds one before the next call.
    unsigned long i = index;
    auto anchor = std::make_shared<KRVAnchor>();
    if (i <= 1) {
        anchor->m_anchor = anchor->m_control1 = at(i);
        anchor->m_control2 = at(++i);
    } else if (i < n - 4) {
        anchor->m_control1 = at(i);
        anchor->m_anchor = at(++i);
        anchor->m_control2 = at(++i);
        // The lists carry no flag, so it is derived: control points in one line with the anchor
        // give orientation 0 and a smooth anchor.
        anchor->m_isBreak =
            KRVOrientationOfPoints(anchor->m_control1, anchor->m_control2, anchor->m_anchor) != 0;
    } else if (i > n - 3 && i + 1 < n) {
        anchor->m_control1 = at(i);
        anchor->m_anchor = anchor->m_control2 = at(++i);
    } else {
        return nullptr;
    }
    index = i;
    return anchor;
}

QString KRVAnchor::description() const
{
    return QStringLiteral("hnadle_1:%1\n control:%2\n handle_2:%3")
        .arg(KRVStringFromPoint(m_control1), KRVStringFromPoint(m_anchor),
             KRVStringFromPoint(m_control2));
}

void KRVAnchor::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    // isCross and originalPoint are not written and so do not survive an archive.
    coder.encodeObject(KRVStringFromPoint(m_anchor), anchorPointKey);
    coder.encodeObject(KRVStringFromPoint(m_control1), control1Key);
    coder.encodeObject(KRVStringFromPoint(m_control2), control2Key);
    coder.encodeBool(m_isBreak, isBreakKey);
}

void KRVAnchor::initWithCoder(pf::KeyedUnarchiver& coder)
{
    // Each of the four is always written and needed: a missing one would put the anchor
    // somewhere it never was, or turn its break off.
    coder.requireValuesForKeys(QStringLiteral("the anchor"),
                               {anchorPointKey, control1Key, control2Key, isBreakKey});
    m_anchor = decodePoint(coder, anchorPointKey);
    m_control1 = decodePoint(coder, control1Key);
    m_control2 = decodePoint(coder, control2Key);
    m_isBreak = coder.decodeBool(isBreakKey);
    // Set explicitly, so that decoding into an anchor already in use gives the same result as into
    // a new one.
    m_isCross = false;
    m_originalPoint = KRVPoint();
}

bool KRVEqualAnchors(const KRVAnchor& a, const KRVAnchor& b)
{
    return KRVEqualPoints(a.control1Point(), b.control1Point()) &&
           KRVEqualPoints(a.curveToPoint(), b.curveToPoint()) &&
           KRVEqualPoints(a.control2Point(), b.control2Point());
}
