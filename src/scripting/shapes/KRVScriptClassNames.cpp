#include "scripting/shapes/KRVScriptClassNames.h"

#include <array>
#include <utility>
#include <vector>

namespace {

// Script class name and class name; the first row of a class is the name written for it.
constexpr std::array<std::pair<const char16_t*, const char16_t*>, 21> scriptClassNames{{
    {u"rect", u"KRVRectangle"},
    {u"circle", u"KRVCircle"},
    {u"ellipse", u"KRVCircle"},
    {u"arc", u"KRVArc"},
    {u"ellipse arc", u"KRVEllipseArc"},
    {u"polygon", u"KRVPolygon"},
    {u"line", u"KRVPolygon"},
    {u"spline", u"KRVSpline"},
    {u"string", u"KRVLetter"},
    {u"label", u"KRVLeaderNote"},
    {u"balloon", u"KRVBalloon"},
    {u"group", u"KRVGroup"},
    {u"marker", u"KRVMarker"},
    {u"straight dim", u"KRVStraightDimension"},
    {u"diameter dim", u"KRVDiameterDimension"},
    {u"radius dim", u"KRVRadiusDimension"},
    {u"angle dim", u"KRVAngleDimension"},
    {u"text area", u"KRVText"},
    {u"image", u"KRVImage"},
    {u"block", u"KRVPart"},
    {u"shape", u"KRVShape"},
}};

// Script class name and the element key of its shapes.
constexpr std::array<std::pair<const char16_t*, const char16_t*>, 21> elementKeys{{
    {u"rect", u"rects"},
    {u"circle", u"circles"},
    {u"ellipse", u"ellipses"},
    {u"arc", u"arcs"},
    {u"ellipse arc", u"ellipseArcs"},
    {u"polygon", u"polygons"},
    {u"line", u"lines"},
    {u"spline", u"splines"},
    {u"string", u"strings"},
    {u"label", u"labels"},
    {u"balloon", u"balloons"},
    {u"group", u"groups"},
    {u"marker", u"markers"},
    {u"straight dim", u"straightDims"},
    {u"diameter dim", u"diameterDims"},
    {u"radius dim", u"radiusDims"},
    {u"angle dim", u"angleDims"},
    {u"text area", u"textAreas"},
    {u"image", u"images"},
    {u"block", u"blocks"},
    {u"shape", u"shapes"},
}};

} // namespace

QString KRVClassNameFromScriptClassName(const QString& scriptClassName)
{
    for (const auto& [script, name] : scriptClassNames) {
        if (scriptClassName == QStringView(script))
            return QString::fromUtf16(name);
    }
    return QStringLiteral("KRVShape");
}

QString KRVScriptClassNameFromClassName(const QString& className)
{
    // Asked of every shape a search walks: the names are made once and handed out shared.
    static const std::vector<std::pair<QString, QString>> byClassName = [] {
        std::vector<std::pair<QString, QString>> names;
        for (const auto& [script, name] : scriptClassNames)
            names.emplace_back(QString::fromUtf16(name), QString::fromUtf16(script));
        return names;
    }();
    for (const auto& [name, script] : byClassName) {
        if (className == name)
            return script;
    }
    return QStringLiteral("shape");
}

QString KRVElementKeyFromScriptClassName(const QString& scriptClassName)
{
    for (const auto& [script, key] : elementKeys) {
        if (scriptClassName == QStringView(script))
            return QString::fromUtf16(key);
    }
    return QString();
}

const QStringList& KRVShapeElementKeys()
{
    static const QStringList keys = [] {
        QStringList list;
        for (const auto& [script, key] : elementKeys)
            list << QString::fromUtf16(key);
        return list;
    }();
    return keys;
}
