#pragma once

#include "boolean/gb/GBSegment.h"
#include "geometry/KRVPoint.h"

#include <array>

// The tenths of a cubic as last sampled for the cubic–cubic search, with the points they were
// sampled from. A tenth holds the points at its start, middle and end, its box with the
// margin, and which tenth it is: the same as a sample contour's pieces
// (GBVector::makeWithGBSegment), held by value so that a search makes no objects.
struct GBSegment::SampleCache {
    struct Sample {
        std::array<KRVPoint, 3> p;
        double minX, maxX, minY, maxY;
        unsigned long index;
    };
    std::array<KRVPoint, 4> from;
    double margin;
    std::array<Sample, 10> samples;
};
