#include "app/KRVAppDelegate.h"

#include "commands/core/KRVCommandManager.h"
#include "platform/AffineTransform.h"
#include "platform/UserDefaults.h"
#include "resources/KRVGradientManager.h"

#include <QPointF>
#include <QRectF>

namespace {

// The figures hold single-precision values: the triangle's 5 / (2√3) and 5 / 6, with its apex
// at the float written 1.6666667, one unit in the last place above 5 / 3 (an equilateral
// triangle about the origin, circumradius 5 / 3, one corner straight up), and the cross's
// 1.25 / √2 (diagonals 2.5 long).
constexpr double markerTriangleHalfBase = 1.4433757f;
constexpr double markerTriangleBaseDepth = 0.8333333f;
constexpr double markerTriangleApex = 1.6666667f;
constexpr double markerCrossReach = 0.8838835f;
constexpr double markerHalfSide = 1.25;

pf::BezierPath markerAsterisk()
{
    pf::BezierPath spoke;
    spoke.moveToPoint(QPointF(0, markerHalfSide));
    spoke.lineToPoint(QPointF(0, -markerHalfSide));
    pf::AffineTransform turn;
    turn.rotateByDegrees(60);
    pf::BezierPath asterisk;
    asterisk.appendBezierPath(spoke);
    spoke.transformUsingAffineTransform(turn);
    asterisk.appendBezierPath(spoke);
    spoke.transformUsingAffineTransform(turn);
    asterisk.appendBezierPath(spoke);
    return asterisk;
}

pf::BezierPath markerPlus()
{
    pf::BezierPath plus;
    plus.moveToPoint(QPointF(0, markerHalfSide));
    plus.lineToPoint(QPointF(0, -markerHalfSide));
    plus.moveToPoint(QPointF(markerHalfSide, 0));
    plus.lineToPoint(QPointF(-markerHalfSide, 0));
    return plus;
}

pf::BezierPath markerTriangle()
{
    pf::BezierPath triangle;
    triangle.moveToPoint(QPointF(-markerTriangleHalfBase, -markerTriangleBaseDepth));
    triangle.lineToPoint(QPointF(markerTriangleHalfBase, -markerTriangleBaseDepth));
    triangle.lineToPoint(QPointF(0, markerTriangleApex));
    triangle.closePath();
    return triangle;
}

pf::BezierPath markerCross()
{
    pf::BezierPath cross;
    cross.moveToPoint(QPointF(-markerCrossReach, -markerCrossReach));
    cross.lineToPoint(QPointF(markerCrossReach, markerCrossReach));
    cross.moveToPoint(QPointF(markerCrossReach, -markerCrossReach));
    cross.lineToPoint(QPointF(-markerCrossReach, markerCrossReach));
    return cross;
}

} // namespace

KRVAppDelegate::KRVAppDelegate()
{
    pf::UserDefaults::standardUserDefaults().registerDefaults(
        {{QStringLiteral("gradients"),
          QVariant(KRVGradientManager::registeredDefaultGradients())}});
    createMarkerPaths();
}

KRVAppDelegate::~KRVAppDelegate() = default;

KRVAppDelegate& KRVAppDelegate::sharedAppDelegate()
{
    static KRVAppDelegate delegate;
    return delegate;
}

void KRVAppDelegate::createMarkerPaths()
{
    const QRectF square(-markerHalfSide, -markerHalfSide, 2 * markerHalfSide, 2 * markerHalfSide);
    m_markers = {
        std::nullopt,
        markerAsterisk(),
        pf::BezierPath::bezierPathWithOvalInRect(square),
        pf::BezierPath::bezierPathWithOvalInRect(QRectF(-0.125, -0.125, 0.25, 0.25)),
        markerPlus(),
        pf::BezierPath::bezierPathWithRect(square),
        markerTriangle(),
        markerCross(),
    };
}

KRVCommandManager& KRVAppDelegate::commandManager()
{
    if (!m_commandManager) {
        m_commandManager = std::make_unique<KRVCommandManager>();
        m_commandManager->setUpCommandFromPlistName(QStringLiteral("commandClassList"));
    }
    return *m_commandManager;
}

KRVGradientManager& KRVAppDelegate::gradientManager()
{
    if (!m_gradientManager) {
        m_gradientManager = std::make_unique<KRVGradientManager>();
        m_gradientManager->setUpGradientManagerFromPlistName(QStringLiteral("gradientList"));
    }
    return *m_gradientManager;
}

void KRVAppDelegate::applicationWillTerminate()
{
    if (m_gradientManager)
        m_gradientManager->recordGradientManagerToPlistName(QStringLiteral("gradientList"));
}

std::optional<pf::BezierPath> KRVAppDelegate::markerPathFromCode(unsigned long code) const
{
    if (code >= m_markers.size())
        return std::nullopt;
    return m_markers[code];
}
