/*
 * Makes a straight dimension from three points, a distance and an optional direction, and
 * afterwards lets a script change one coordinate at a time. The six coordinate properties share
 * setScriptingPointCoordinate(), which picks the point by index and the axis by a flag.
 */
#include "annotations/KRVStraightDimension.h"

#include "geometry/KRVAngles.h"

void KRVStraightDimension::setScriptingProperties(const QVariantMap& properties, const QString& key)
{
    KRVDimension::setScriptingProperties(properties, key);
    // The order of these keys fixes the indices used below: 0 to 5 are the coordinates, 6 the
    // distance, and 7 the direction if there is one. Without a usable list none of them is set.
    const auto n = scriptingNumbers(properties,
                                    {QStringLiteral("xFirst"), QStringLiteral("yFirst"),
                                     QStringLiteral("xSecond"), QStringLiteral("ySecond"),
                                     QStringLiteral("xThird"), QStringLiteral("yThird"),
                                     QStringLiteral("scriptingDistance")},
                                    {QStringLiteral("scriptingDirection")});
    if (!n)
        return;
    const KRVPoint first = KRVMakePoint((*n)[0], (*n)[1]);
    // Kept in a variable because the fallback angle needs it too: a line angle of 30 gives -60
    // before it is normalised.
    const KRVPoint third = KRVMakePoint((*n)[4], (*n)[5]);
    setPoint0(first);
    setPoint1(KRVMakePoint((*n)[2], (*n)[3]));
    setPoint2(third);
    setDistance((*n)[6]);
    // Without a direction the dimension line stands square to the line from the third point
    // back to the first.
    setAngle(n->size() > 7 ? (*n)[7] : KRVNormalizeAngle(KRVAngleOfLine(third, first) - 90.0));
}

void KRVStraightDimension::setScriptingPointCoordinate(int index, double value, bool x)
{
    if (isCreating() || !areFiniteScriptingNumbers({value}))
        return;
    // Reading the point, changing it and writing it back keeps the other coordinate: x = 10 on (3,
    // 4) gives (10, 4). An index other than 0 or 1 means the third point.
    KRVPoint point = index == 0 ? point0() : index == 1 ? point1() : point2();
    (x ? point.x : point.y) = value;
    index == 0 ? setPoint0(point) : index == 1 ? setPoint1(point) : setPoint2(point);
}

pf::PropertyTableOf<KRVStraightDimension>&
KRVStraightDimension::withScriptingProperties(pf::PropertyTableOf<KRVStraightDimension>&& table)
{
    using D = KRVStraightDimension;
    static const char* const pointKeys[3][2] = {
        {"xFirst", "yFirst"}, {"xSecond", "ySecond"}, {"xThird", "yThird"}};
    for (int index = 0; index < 3; ++index) {
        for (int axis = 0; axis < 2; ++axis) {
            // The lambdas capture index and axis by value, since they are called after the loop
            // has ended.
            table.property(
                pointKeys[index][axis],
                [index, axis](const D& s) {
                    const KRVPoint p = index == 0   ? s.point0()
                                       : index == 1 ? s.point1()
                                                    : s.point2();
                    return axis == 0 ? p.x : p.y;
                },
                [index, axis](D& s, double value) {
                    s.setScriptingPointCoordinate(index, value, axis == 0);
                });
        }
    }
    table.property("scriptingDistance", &D::distance, finiteRefreshingSetter(&D::setDistance))
        .property("scriptingDirection", &D::angle, finiteRefreshingSetter(&D::setAngle));
    return table;
}
