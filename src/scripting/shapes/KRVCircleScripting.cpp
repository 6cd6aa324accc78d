#include "shapes/KRVCircle.h"

namespace {

bool isZeroRect(const KRVRect& r)
{
    return KRVEqualRects(r, KRVMakeRect(0, 0, 0, 0));
}

KRVPoint centreOf(const KRVRect& r)
{
    return KRVMakePoint(r.origin.x + r.size.width * 0.5, r.origin.y + r.size.height * 0.5);
}

} // namespace

void KRVCircle::setScriptingRadius(double radius)
{
    const KRVRect r = rectangle();
    if (isZeroRect(r))
        return;
    const KRVPoint centre = centreOf(r);
    setRectangle(KRVMakeRect(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius));
    refreshBoundsUnlessCreating();
}

void KRVCircle::setHorizontalRadius(double radius)
{
    const KRVRect r = rectangle();
    if (isZeroRect(r))
        return;
    const KRVPoint centre = centreOf(r);
    setRectangle(KRVMakeRect(centre.x - radius, r.origin.y, 2 * radius, r.size.height));
    refreshBoundsUnlessCreating();
}

void KRVCircle::setVerticalRadius(double radius)
{
    const KRVRect r = rectangle();
    if (isZeroRect(r))
        return;
    const KRVPoint centre = centreOf(r);
    setRectangle(KRVMakeRect(r.origin.x, centre.y - radius, r.size.width, 2 * radius));
    refreshBoundsUnlessCreating();
}

void KRVCircle::setScriptingProperties(const QVariantMap& properties, const QString& key)
{
    // Not the rectangle's make: a circle is given by its centre and radii.
    KRVShape::setScriptingProperties(properties, key);
    const QString x = QStringLiteral("xCenter"), y = QStringLiteral("yCenter");
    if (key == QLatin1String("circles")) {
        const QString radius = QStringLiteral("scriptingRadius");
        if (!hasRequiredScriptingKeys(properties, {x, y, radius}))
            return;
        const double r = scriptingNumber(properties.value(radius));
        setRectangle(KRVMakeRect(scriptingNumber(properties.value(x)) - r,
                                 scriptingNumber(properties.value(y)) - r, 2 * r, 2 * r));
    } else if (key == QLatin1String("ellipses")) {
        const QString horizontal = QStringLiteral("horizontalRadius");
        const QString vertical = QStringLiteral("verticalRadius");
        if (!hasRequiredScriptingKeys(properties, {x, y, horizontal, vertical}))
            return;
        const double h = scriptingNumber(properties.value(horizontal));
        const double v = scriptingNumber(properties.value(vertical));
        setRectangle(KRVMakeRect(scriptingNumber(properties.value(x)) - h,
                                 scriptingNumber(properties.value(y)) - v, 2 * h, 2 * v));
    }
}

pf::PropertyTableOf<KRVCircle>&
KRVCircle::withScriptingProperties(pf::PropertyTableOf<KRVCircle>&& table)
{
    // The centre is read only in effect: its setters are there so that a make's record can
    // name it, and they change nothing.
    table
        .property(
            "xCenter", [](const KRVCircle& s) { return centreOf(s.rectangle()).x; },
            [](KRVCircle&, double) {})
        .property(
            "yCenter", [](const KRVCircle& s) { return centreOf(s.rectangle()).y; },
            [](KRVCircle&, double) {})
        .property(
            "scriptingRadius", [](const KRVCircle& s) { return s.rectangle().size.width / 2; },
            &KRVCircle::setScriptingRadius)
        .property(
            "horizontalRadius", [](const KRVCircle& s) { return s.rectangle().size.width / 2; },
            &KRVCircle::setHorizontalRadius)
        .property(
            "verticalRadius", [](const KRVCircle& s) { return s.rectangle().size.height / 2; },
            &KRVCircle::setVerticalRadius);
    return table;
}
