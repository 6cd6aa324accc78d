/*
 * Gives scripts access to the outer curve of a spline: its anchors, its closing and the coordinate
 * lists that a new spline is made from. The indexed methods pass straight to the curve, while the
 * commands check their arguments, call them or the curve, and then run refreshScriptingCommand.
 * Code that uses the indexed methods directly has to see to that refresh itself.
 */
#include "shapes/KRVSpline.h"

#include "curves/KRVAnchor.h"

void KRVSpline::setScriptingProperties(const QVariantMap& properties, const QString& key)
{
    KRVShape::setScriptingProperties(properties, key);
    // The anchors are replaced only when scriptingCoordinateLists yields a pair of lists;
    // otherwise the curve keeps what it has.
    if (const auto lists = scriptingCoordinateLists(properties))
        outCurve()->setScriptingAnchorsFromxCoordinate(lists->first, lists->second);
}

void KRVSpline::setScriptingClosedPath(bool closed)
{
    outCurve()->setIsSmoothEnd(closed);
    // The paths drawn are cached with the old closing.
    outCurve()->clearCacheValue();
    // The shape's own caches go as well, and both are cleared before the bounds are refreshed, so
    // that the bounds cannot come from paths with the old closing.
    clearCacheValue();
    refreshBoundsUnlessCreating();
}

unsigned long KRVSpline::countOfAnchors() const
{
    return outCurve()->count();
}

std::shared_ptr<KRVAnchor> KRVSpline::objectInAnchorsAtIndex(unsigned long index) const
{
    // An index at or past the count answers null, so callers must test the result.
    return index < outCurve()->count() ? outCurve()->anchorAtIndex(index) : nullptr;
}

void KRVSpline::insertObjectInAnchorsAtIndex(const std::shared_ptr<KRVAnchor>& anchor,
                                             unsigned long index)
{
    // A null anchor is ignored, but the index is passed on without a check against the count.
    if (anchor)
        outCurve()->insertAnchor(anchor, index);
}

void KRVSpline::removeObjectFromAnchorsAtIndex(unsigned long index)
{
    outCurve()->removeAnchorAtIndex(index);
}

void KRVSpline::addAnchorScriptingCommand(const std::shared_ptr<KRVAnchor>& anchor)
{
    if (!anchor)
        return;
    outCurve()->appendAnchor(anchor);
    refreshScriptingCommand();
}

void KRVSpline::insertAnchorScriptingCommand(const std::shared_ptr<KRVAnchor>& anchor, long index)
{
    // A negative index is out of range like one past the count.
    if (!anchor || index < 0)
        return;
    insertObjectInAnchorsAtIndex(anchor, static_cast<unsigned long>(index));
    refreshScriptingCommand();
}

void KRVSpline::removeAnchorScriptingCommand(std::optional<long> index)
{
    // None means there is nothing to remove, and then the refresh is skipped too.
    const auto at = scriptingRemovalIndex(outCurve()->count(), index, QStringLiteral("anchors"));
    if (!at)
        return;
    removeObjectFromAnchorsAtIndex(*at);
    refreshScriptingCommand();
}

// The result refers to the caller's own table. When that is a temporary, it must be copied or used
// up within the same full expression.
pf::PropertyTableOf<KRVSpline>&
KRVSpline::withScriptingProperties(pf::PropertyTableOf<KRVSpline>&& table)
{
    // The coordinate keys are named by a make's record; their setters are there for it and
    // change nothing afterwards.
    table
        .property(
            "xCoordinate", [](const KRVSpline& s) { return s.outCurve()->coordinatesAtX(true); },
            [](KRVSpline&, const QVariantList&) {})
        .property(
            "yCoordinate", [](const KRVSpline& s) { return s.outCurve()->coordinatesAtX(false); },
            [](KRVSpline&, const QVariantList&) {})
        .readOnly("scriptingCountOfInsides",
                  [](const KRVSpline& s) {
                      const auto& holes = s.insideCurvesIfAny();
                      return holes ? long(holes->size()) : 0L;
                  })
        .property(
            "scriptingClosedPath", [](const KRVSpline& s) { return s.outCurve()->isSmoothEnd(); },
            &KRVSpline::setScriptingClosedPath)
        .readOnly("anchors", [](const KRVSpline& s) {
            // Each anchor as its six numbers: incoming control, point, outgoing control.
            QVariantList anchors;
            for (const auto& anchor : s.outCurve()->curves()) {
                const KRVPoint c1 = anchor->control1Point(), p = anchor->curveToPoint(),
                               c2 = anchor->control2Point();
                anchors << QVariant(QVariantList{c1.x, c1.y, p.x, p.y, c2.x, c2.y});
            }
            return anchors;
        });
    return table;
}
