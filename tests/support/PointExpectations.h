#pragma once

#include "geometry/KRVPoint.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

// Points compared within a tolerance, in millimetres: each coordinate's failure names the
// other coordinate, so a miss can be placed.
inline void expectPoint(KRVPoint actual, KRVPoint expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "y " << actual.y << " vs " << expected.y;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "x " << actual.x << " vs " << expected.x;
}

inline void expectPoints(const std::vector<KRVPoint>& actual, const std::vector<KRVPoint>& expected,
                         double tolerance = 1e-6)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "point " << i);
        expectPoint(actual[i], expected[i], tolerance);
    }
}
