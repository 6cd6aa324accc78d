#pragma once

#include <span>

// What the path dashing reads from a document's dash: up to ten lengths in points (drawn,
// skipped, drawn, ...), how many of them form the pattern, and the distance into the pattern
// at which a stroke starts. The document's dash item implements it.
class KRVDashPattern {
public:
    virtual ~KRVDashPattern() = default;

    // All ten lengths; only the first segment() of them belong to the pattern.
    virtual std::span<const double, 10> dash() const = 0;
    // 0 draws a solid line.
    virtual long segment() const = 0;
    virtual double phase() const = 0;

protected:
    KRVDashPattern() = default;
    KRVDashPattern(const KRVDashPattern&) = default;
    KRVDashPattern& operator=(const KRVDashPattern&) = default;
};
