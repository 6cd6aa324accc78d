#include "shapes/KRVRectangle.h"

namespace {

// One value of the rectangle changed, the other three kept.
template <class Change> void changeRectangle(KRVRectangle& shape, Change change)
{
    KRVRect rectangle = shape.rectangle();
    change(rectangle);
    shape.setRectangle(rectangle);
    shape.refreshBoundsUnlessCreating();
}

} // namespace

void KRVRectangle::setScriptingProperties(const QVariantMap& properties, const QString& key)
{
    KRVShape::setScriptingProperties(properties, key);
    const QStringList keys{QStringLiteral("xOrigin"), QStringLiteral("yOrigin"),
                           QStringLiteral("widthOfRectangle"), QStringLiteral("heightOfRectangle")};
    if (!hasRequiredScriptingKeys(properties, keys))
        return;
    setRectangle(KRVMakeRect(
        scriptingNumber(properties.value(keys[0])), scriptingNumber(properties.value(keys[1])),
        scriptingNumber(properties.value(keys[2])), scriptingNumber(properties.value(keys[3]))));
}

KRVPoint KRVRectangle::scriptingCorner(int index) const
{
    return p()[std::size_t(qBound(0, index, 3))];
}

pf::PropertyTableOf<KRVRectangle>&
KRVRectangle::withScriptingProperties(pf::PropertyTableOf<KRVRectangle>&& table)
{
    table
        .property(
            "xOrigin", [](const KRVRectangle& s) { return s.rectangle().origin.x; },
            [](KRVRectangle& s, double x) {
                changeRectangle(s, [x](KRVRect& r) { r.origin.x = x; });
            })
        .property(
            "yOrigin", [](const KRVRectangle& s) { return s.rectangle().origin.y; },
            [](KRVRectangle& s, double y) {
                changeRectangle(s, [y](KRVRect& r) { r.origin.y = y; });
            })
        .property(
            "widthOfRectangle", [](const KRVRectangle& s) { return s.rectangle().size.width; },
            [](KRVRectangle& s, double width) {
                changeRectangle(s, [width](KRVRect& r) { r.size.width = width; });
            })
        .property(
            "heightOfRectangle", [](const KRVRectangle& s) { return s.rectangle().size.height; },
            [](KRVRectangle& s, double height) {
                changeRectangle(s, [height](KRVRect& r) { r.size.height = height; });
            })
        .property("scriptingRotationAngle", &KRVRectangle::rotationAngle,
                  refreshingBoundsSetter(&KRVRectangle::setRotationAngle))
        .property("scriptingXRadius", &KRVRectangle::radiusOfX,
                  [](KRVRectangle& s, double radius) {
                      s.setRadiusOfX(radius);
                      s.refreshUnlessCreating();
                  })
        .property("scriptingYRadius", &KRVRectangle::radiusOfY, [](KRVRectangle& s, double radius) {
            s.setRadiusOfY(radius);
            s.refreshUnlessCreating();
        });
    return table;
}
