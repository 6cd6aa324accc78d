/*
 * Drags a plain band as a preview and, when it ends, puts a wave of arcs and straight flanks in
 * its place as one spline. calculationBasicPoints works out one full period at the origin, turned
 * to the band's direction; appendCurvesToSpline moves that period along the band and has
 * insulatorApplyAnchors append it half by half. The pitch is the length of a half-period. The
 * band's corners reach the wave through edges(), so the last showBand call decides where it lies.
 */
#include "commands/create/KRVCreateInsulatorByMouseCommand.h"

#include "commands/core/KRVCommandViewController.h"
#include "commands/create/KRVCreationLoop.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVCircleGeometry.h"
#include "geometry/KRVPointGeometry.h"
#include "platform/AffineTransform.h"
#include "platform/Alert.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"

#include <QLineEdit>

#include <cmath>

namespace {

const QString insulatorHeightKey = QStringLiteral("insHeight");
const QString insulatorPitchKey = QStringLiteral("insPitch");
const QString insulatorRadiusKey = QStringLiteral("insRadius");
const QString insulatorIndexKey = QStringLiteral("insulatorIndex");

KRVCommandViewController& insulatorValues()
{
    return KRVCommandViewController::sharedCommandViewController();
}

KRVPoint insulatorPlus(KRVPoint p, double x, double y)
{
    return KRVMakePoint(p.x + x, p.y + y);
}

// One half-period of anchors after the spline's last one. The even calls first move the
// period by d, so that it stays in place for the odd call after them.
void insulatorApplyAnchors(KRVCreateInsulatorByMouseCommand::BasicPoints& b, long count,
                           KRVCurves& curve, NSPoint d)
{
    if (count % 2 == 0)
        for (KRVPoint& p : b)
            p = insulatorPlus(p, d.x, d.y);
    const std::shared_ptr<KRVAnchor> last = curve.anchorAtIndex(curve.lastIndex());
    if (!last)
        return;
    const auto append = [&curve](KRVPoint control1, KRVPoint point, KRVPoint control2) {
        auto anchor = std::make_shared<KRVAnchor>(point);
        anchor->setControl1Point(control1);
        anchor->setControl2Point(control2);
        curve.appendAnchor(anchor);
    };
    if (count % 2 == 0) {
        // The very first anchor has no curve before it, so its incoming control is put on the
        // point itself.
        if (curve.count() == 1)
            last->setControl1Point(b[0]);
        last->setCurveToPoint(b[0]);
        last->setControl2Point(b[1]);
        append(b[2], b[3], b[3]);
        append(b[4], b[4], b[5]);
        // This anchor is the crest, where the half-period ends. Its outgoing control b[0] is
        // provisional: the next call takes the crest as its last anchor and sets the control to
        // b[8].
        append(b[6], b[7], b[0]);
    } else {
        // Goes on from the crest at b[7] down to b[14], which is where b[0] falls once the next
        // even call has moved the period.
        last->setCurveToPoint(b[7]);
        last->setControl2Point(b[8]);
        append(b[9], b[10], b[10]);
        append(b[11], b[11], b[12]);
        append(b[13], b[14], b[0]);
    }
}

} // namespace

KRVCreateInsulatorByMouseCommand::KRVCreateInsulatorByMouseCommand() = default;

KRVCreateInsulatorByMouseCommand::~KRVCreateInsulatorByMouseCommand() = default;

double KRVCreateInsulatorByMouseCommand::insulatorHeight()
{
    return insulatorValues().doubleForKey(insulatorHeightKey);
}

void KRVCreateInsulatorByMouseCommand::setInsulatorHeight(double height)
{
    insulatorValues().setDouble(height, insulatorHeightKey);
}

double KRVCreateInsulatorByMouseCommand::insulatorPitch()
{
    return insulatorValues().doubleForKey(insulatorPitchKey);
}

void KRVCreateInsulatorByMouseCommand::setInsulatorPitch(double pitch)
{
    insulatorValues().setDouble(pitch, insulatorPitchKey);
}

double KRVCreateInsulatorByMouseCommand::insulatorRadius()
{
    return insulatorValues().doubleForKey(insulatorRadiusKey);
}

void KRVCreateInsulatorByMouseCommand::setInsulatorRadius(double radius)
{
    insulatorValues().setDouble(radius, insulatorRadiusKey);
}

long KRVCreateInsulatorByMouseCommand::insulatorIndex()
{
    return insulatorValues().integerForKey(insulatorIndexKey);
}

void KRVCreateInsulatorByMouseCommand::setInsulatorIndex(long index)
{
    insulatorValues().setInteger(index, insulatorIndexKey);
}

bool KRVCreateInsulatorByMouseCommand::controlTextShouldEndEditing(QLineEdit* control)
{
    if (!control)
        return true;
    const QString key = control->objectName();
    // The typed number replaces one of these local copies, so the last test judges the three
    // values as they would be together. Nothing is written to the panel here.
    double height = insulatorHeight();
    double pitch = insulatorPitch();
    double radius = insulatorRadius();
    double* typed = key == insulatorHeightKey   ? &height
                    : key == insulatorPitchKey  ? &pitch
                    : key == insulatorRadiusKey ? &radius
                                                : nullptr;
    if (!typed)
        return true;
    const std::optional<double> value = KRVCreationLoop::typedValue(*control);
    const double limit = key == insulatorHeightKey ? 10000 : 5000;
    if (!value || !(*value > 0) || *value > limit)
        return false;
    *typed = *value;
    // The centres of the two arcs lie hypot(h - 2r, p) apart, and a flank between them needs more
    // than 2r; 2.04 leaves a small margin. Height 100, pitch 100 and radius 50 pass the first test
    // but not the second, as 100 is not above 102.
    return radius <= pitch && std::hypot(height - 2 * radius, pitch) > 2.04 * radius;
}

void KRVCreateInsulatorByMouseCommand::calculationBasicPoints(BasicPoints& b, double pitch,
                                                              double height, double radius,
                                                              double angle, double theta,
                                                              double length)
{
    const double p = pitch, h = height, r = radius, k = length;
    const auto at = [](double d, double degrees, KRVPoint q) {
        return KRVPointAtDistanceAndAngle(d, KRVNormalizeAngle(degrees), q);
    };
    b[0] = KRVMakePoint(0, 0);
    b[1] = KRVMakePoint(k, 0);
    // The flank touches both arcs: b[3] lies on the one centred at (0, r) and b[4] on the one
    // centred at (p, h - r). KRVTangentCircleCenter works from a centre at the origin, so each
    // result is shifted by its arc's centre.
    b[3] = insulatorPlus(KRVTangentCircleCenter(0, r, KRVMakePoint(p, h - 2 * r)), 0, r);
    b[2] = at(k, 180 + theta, b[3]);
    b[4] = insulatorPlus(KRVTangentCircleCenter(0, r, KRVMakePoint(-p, 2 * r - h)), p, h - r);
    b[5] = at(k, theta, b[4]);
    b[6] = KRVMakePoint(p - k, h);
    b[7] = KRVMakePoint(p, h);
    b[8] = KRVMakePoint(p + k, h);
    b[10] = insulatorPlus(KRVTangentCircleCenter(1, r, KRVMakePoint(p, 2 * r - h)), p, h - r);
    b[9] = at(k, 180 - theta, b[10]);
    b[11] = insulatorPlus(KRVTangentCircleCenter(1, r, KRVMakePoint(-p, h - 2 * r)), 2 * p, r);
    b[12] = at(k, -theta, b[11]);
    b[13] = KRVMakePoint(2 * p - k, 0);
    b[14] = KRVMakePoint(2 * p, 0);
    // The period still begins at the origin, so turning it leaves b[0] in place; the move to the
    // band's start comes later, with the first insulatorApplyAnchors call.
    pf::AffineTransform turn;
    turn.rotateByDegrees(angle);
    for (KRVPoint& point : b) {
        const QPointF turned = turn.transformPoint(QPointF(point.x, point.y));
        point = KRVMakePoint(turned.x(), turned.y());
    }
}

bool KRVCreateInsulatorByMouseCommand::appendCurvesToSpline(KRVSpline& spline) const
{
    const KRVPoint start = edges().sPoint2();
    const double a = KRVAngleOfLine(start, edges().ePoint2());
    const double length = KRVDistanceBetweenPoints(start, edges().ePoint2());
    const double p = insulatorPitch(), h = insulatorHeight(), r = insulatorRadius();
    const KRVPoint m = KRVTangentCircleCenter(0, r, KRVMakePoint(-p, 2 * r - h));
    // 1 + ⌊L / P⌋ half-periods; the quotient is infinite or NaN for a pitch of 0 or worse.
    const double halfPeriods = 1 + std::floor(length / p);
    // The negated comparisons also refuse NaN. The tests come before the first anchor is appended,
    // so a refused spline gets no points.
    if (!(p > 0) || !(halfPeriods <= maximumHalfPeriods) || KRVEqualPoints(m, KRVNoPoint)) {
        pf::beep();
        return false;
    }
    // theta is the angle each arc sweeps, and k the usual control length for drawing such an arc
    // as one cubic curve. A sweep of 90 degrees with r = 20 gives k = 11.05.
    const double theta = KRVAngleOfLine(KRVPoint(), m) - 90;
    const double k = r * 4 * std::tan(KRVRadiansFromDegrees(theta) / 4) / 3;
    BasicPoints b;
    calculationBasicPoints(b, p, h, r, a, theta, k);

    KRVCurves& curve = *spline.outCurve();
    const double radians = KRVRadiansFromDegrees(a);
    // The step is a full period because only the even calls move the points; the odd ones ignore
    // it.
    const NSPoint step{2 * p * std::cos(radians), 2 * p * std::sin(radians)};
    long count = 0;
    double covered = 0;
    // Matches the count tested above: length 250 and pitch 100 take covered through 100, 200 and
    // 300, so three halves. A length of exactly 200 gives three as well, because the comparison
    // includes equality, and the wave runs past the end point.
    do {
        if (count == 0) {
            curve.appendAnchor(std::make_shared<KRVAnchor>());
            insulatorApplyAnchors(b, 0, curve, NSPoint{start.x, start.y});
        } else {
            insulatorApplyAnchors(b, count, curve, step);
        }
        ++count;
        covered += p;
    } while (length >= covered);
    return true;
}

void KRVCreateInsulatorByMouseCommand::actionInternalCommandMethodWithEvent(const pf::Event* event,
                                                                            KRVDrawingView* view)
{
    using Step = KRVCreationLoop::Step;
    if (!event)
        return;
    startBand();
    KRVCreationLoop loop(*this, view, KRVPolygon::className());
    const auto band = std::dynamic_pointer_cast<KRVPolygon>(loop.shape());
    if (!band)
        return;
    KRVVertexes& outline = *band->outLine();
    outline.setIsPathClosed(true);
    const KRVPoint origin = loop.pointOfEvent(*event);
    setOriginPoint(origin);
    loop.setStart(origin);
    for (int i = 0; i < 4; ++i)
        outline.appendPoint(KRVPoint());

    const auto showBand = [&](KRVPoint p) {
        setDoubleLineEachPointsFromCurPoint(p, insulatorIndex());
        // The corners are written in order round the band; with the two end points swapped the
        // closed outline would cross itself.
        outline.replacePointAtIndex(0, edges().sPoint1());
        outline.replacePointAtIndex(1, edges().sPoint2());
        outline.replacePointAtIndex(2, edges().ePoint2());
        outline.replacePointAtIndex(3, edges().ePoint1());
        KRVCreationLoop::refreshShape(*band);
    };
    const auto endAt = [&](KRVPoint p) {
        // Lays the band out once more so that edges() holds the final end point when
        // appendCurvesToSpline reads it.
        showBand(p);
        return Step::Finish;
    };
    KRVCreationLoop::Hooks hooks;
    hooks.mouseMoved = [&](const pf::Event&, KRVPoint p) { showBand(p); };
    hooks.leftMouseUp = [&](const pf::Event&, KRVPoint p) {
        return loop.clickCount() >= 2 ? endAt(p) : Step::Continue;
    };
    hooks.rightMouseDown = [&](const pf::Event& click, KRVPoint p) {
        const std::optional<KRVPoint> end = endFromContextMenu(click, p, view);
        return end ? endAt(*end) : Step::Continue;
    };
    // No key ends the band or changes it: every key goes to the keyboard focus.
    hooks.keyDown = [&](const pf::Event& key, KRVPoint) {
        keyDown(key, view);
        return Step::Continue;
    };
    if (!loop.run(hooks))
        return;
    std::shared_ptr<KRVSpline> wave;
    if (KRVCreationLoop::hasExtent(*band))
        wave = std::dynamic_pointer_cast<KRVSpline>(
            createShapeFromClassName(KRVSpline::className(), view));
    if (!wave || !appendCurvesToSpline(*wave)) {
        // The list passed to finishAdding holds the wave or nothing; the band itself is not put in
        // it.
        loop.finishAdding({});
        return;
    }
    KRVCreationLoop::refreshShape(*wave);
    loop.finishAdding({wave});
}
