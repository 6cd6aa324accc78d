/*
 * Checks how a dash pattern is applied to a path, using a fake pattern and reading the dash back
 * from the path. The pattern offers ten lengths plus a segment count saying how many of them
 * count; these lengths and the phase are multiplied by the scale. A missing pattern or a count of
 * 0 or less yields a solid line.
 */
#include "geometry/KRVPathDashing.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <vector>

namespace {

// The segment count is given apart from the lengths, so the two can disagree on purpose. Unset
// lengths stay at 0.05 and would show in the result if read by mistake.
class FakeDash : public KRVDashPattern {
public:
    FakeDash(std::initializer_list<double> lengths, long segment, double phase)
        : m_segment(segment), m_phase(phase)
    {
        m_dash.fill(0.05);
        // The array has ten places and nothing checks the copy, so a test may pass at most ten
        // lengths.
        std::copy(lengths.begin(), lengths.end(), m_dash.begin());
    }
    // The span points into this object, so the fake must outlive its use.
    std::span<const double, 10> dash() const override { return m_dash; }
    long segment() const override { return m_segment; }
    double phase() const override { return m_phase; }

private:
    std::array<double, 10> m_dash;
    long m_segment;
    double m_phase;
};

struct DashRow {
    const char* name;
    FakeDash dash;
    double scale;
    std::vector<double> lengths;
    double phase;
};

TEST(SetDash, FirstSegmentLengthsAndPhaseTimesTheScale)
{
    const DashRow rows[] = {
        {"scaled", FakeDash({2, 1}, 2, 0.5), 3, {6, 3}, 1.5},
        {"only the first segment lengths", FakeDash({30, 10, 5, 5}, 3, 10), 1, {30, 10, 5}, 10},
        {"more than ten lengths are cut to ten",
         FakeDash({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 12, 0),
         2,
         {2, 4, 6, 8, 10, 12, 14, 16, 18, 20},
         0},
        {"segment 0 is solid", FakeDash({30, 10}, 0, 10), 1, {}, 0},
        {"negative segment is solid", FakeDash({30, 10}, -3, 10), 1, {}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        pf::BezierPath path;
        KRVSetDash(path, &row.dash, row.scale);
        std::vector<double> lengths;
        // A phase of -1 is never expected, so a value left unwritten would fail the comparison.
        double phase = -1;
        path.getLineDash(lengths, phase);
        EXPECT_EQ(lengths, row.lengths);
        EXPECT_EQ(phase, row.phase);
    }
}

TEST(SetDash, UnscaledTakesTheLengthsAsTheyAre)
{
    const FakeDash dash({0.1, 0.7}, 2, 0.3);
    pf::BezierPath path;
    KRVSetDash(path, &dash);
    std::vector<double> lengths;
    double phase = -1;
    path.getLineDash(lengths, phase);
    EXPECT_EQ(lengths, (std::vector<double>{0.1, 0.7}));
    EXPECT_EQ(phase, 0.3);
}

TEST(SetDash, NoPatternMakesAPreviouslyDashedPathSolid)
{
    const FakeDash dash({2, 1}, 2, 0.5);
    pf::BezierPath path;
    // Dashes the path first, so that the call with no pattern has something to clear.
    KRVSetDash(path, &dash, 1);
    KRVSetDash(path, nullptr, 3);
    // Starts non-empty to show that reading a solid path empties the caller's list.
    std::vector<double> lengths{99};
    double phase = -1;
    path.getLineDash(lengths, phase);
    EXPECT_TRUE(lengths.empty());
    EXPECT_EQ(phase, 0);
}

} // namespace
