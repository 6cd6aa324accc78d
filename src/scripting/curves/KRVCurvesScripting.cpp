#include "curves/KRVCurves.h"

#include "curves/KRVAnchor.h"
#include "scripting/KRVScriptCodes.h"
#include "shapes/KRVShape.h"

namespace {

// The lengths the anchor coordinate lists come in: one anchor, or k >= 2 anchors open
// (3k - 2) or closed with a curve (3k + 1), both one more than a multiple of 3.
bool isAnchorListLength(qsizetype n)
{
    return n == 2 || (n >= 4 && n % 3 == 1);
}

} // namespace

bool KRVCurves::setScriptingAnchorsFromxCoordinate(const QVariantList& xs, const QVariantList& ys)
{
    if (xs.size() != ys.size()) {
        KRVSetScriptError(-10008, QStringLiteral("your properties is insufficiency"));
        return false;
    }
    if (!isAnchorListLength(xs.size())) {
        KRVSetScriptPropertiesInsufficient(
            QStringLiteral("xCoordinate and yCoordinate are %1 long: a spline takes 2 of each "
                           "for one anchor, 3k - 2 for k anchors, or 3k + 1 closed by a curve.")
                .arg(xs.size()));
        return false;
    }
    const auto at = [&](qsizetype i) {
        return KRVMakePoint(KRVShape::scriptingNumber(xs[i]), KRVShape::scriptingNumber(ys[i]));
    };
    if (xs.size() == 2) {
        auto anchor = KRVAnchor::anchorWithPoint(at(0));
        anchor->setControl2Point(at(1));
        appendAnchor(anchor);
        return true;
    }
    // Every anchor is read before any is appended, so that the list changes whole or not.
    std::vector<std::shared_ptr<KRVAnchor>> anchors;
    for (unsigned long p = 0; p < static_cast<unsigned long>(xs.size()); ++p) {
        auto anchor = KRVAnchor::anchorWithXcoordinate(xs, ys, p);
        if (!anchor)
            break;
        anchors.push_back(std::move(anchor));
    }
    for (const auto& anchor : anchors)
        appendAnchor(anchor);
    return true;
}

QVariantList KRVCurves::coordinatesAtX(bool x) const
{
    QVariantList list;
    const auto add = [&](KRVPoint p) { list << (x ? p.x : p.y); };
    const unsigned long n = count();
    for (unsigned long i = 0; i < n; ++i) {
        const auto anchor = anchorAtIndex(i);
        if (i > 0)
            add(anchor->control1Point());
        add(anchor->curveToPoint());
        if (i + 1 < n)
            add(anchor->control2Point());
    }
    if (n == 1) {
        add(anchorAtIndex(0)->control2Point());
    } else if (n > 1 && isSmoothEnd()) {
        add(anchorAtIndex(n - 1)->control2Point());
        add(anchorAtIndex(0)->control1Point());
        add(anchorAtIndex(0)->curveToPoint());
    }
    return list;
}
