#pragma once

#include "commands/create/KRVCreateBandByMouseCommand.h"

#include <array>

class KRVSpline;

// Draws the insulation symbol: a looped wave inside a straight band, touching the band's two
// edges in turn with arcs joined by straight tangents. The band is drawn by click, move,
// click as a straight double line ("insHeight" thick, placed by "insulatorIndex"); at the end
// the band is dropped and one open spline carrying the wave is added. Pitch ("insPitch", from
// a touch of one edge to the next touch of the other) and arc radius ("insRadius") come from
// the command panel, which refuses values that give no wave.
class KRVCreateInsulatorByMouseCommand : public KRVCreateBandByMouseCommand {
public:
    static QString className() { return QStringLiteral("KRVCreateInsulatorByMouseCommand"); }

    // One period of the wave, B0 to B14, in the band's frame turned to its direction.
    using BasicPoints = std::array<KRVPoint, 15>;
    // More half-periods than this are refused: a tiny pitch on a long band would take the
    // program for ever and fill the document with anchors.
    static constexpr long maximumHalfPeriods = 100000;

    KRVCreateInsulatorByMouseCommand();
    ~KRVCreateInsulatorByMouseCommand() override;

    QString commandViewName() const override { return QStringLiteral("createInsulatorView"); }
    // Height above 0 and at most 10000, pitch and radius above 0 and at most 5000; together a
    // radius not above the pitch and consecutive circles more than 2.04 radii apart, so that
    // their crossing tangent exists.
    bool controlTextShouldEndEditing(QLineEdit* control) override;

    // The command panel's values, read and written there on every call.
    static double insulatorHeight();
    static void setInsulatorHeight(double height);
    static double insulatorPitch();
    static void setInsulatorPitch(double pitch);
    static double insulatorRadius();
    static void setInsulatorRadius(double radius);
    static long insulatorIndex();
    static void setInsulatorIndex(long index);

    // The wave along the second edge into the spline's outline: 1 + ⌊L / P⌋ half-periods
    // from the second edge's start. A wave of more than maximumHalfPeriods, or values that
    // give no tangent between the circles, beep and append nothing: false.
    bool appendCurvesToSpline(KRVSpline& spline) const;
    // One period (length 2P) in the band's own frame, x along the band and y across it toward
    // the first edge, turned by a degrees about the origin. θ is the sweep of each arc
    // between an edge touch and a tangent point, k the handle length of its Bezier piece.
    static void calculationBasicPoints(BasicPoints& points, double pitch, double height,
                                       double radius, double angle, double theta, double length);

protected:
    double bandWidth() const override { return insulatorHeight(); }
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
