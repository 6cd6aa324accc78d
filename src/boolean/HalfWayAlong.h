#pragma once

#include "geometry/KRVPoint.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

// The point half way along a way of pieces that begins with first, as both boolean engines
// judge the way on from a meeting: up to the next meeting no meeting lies between, so the
// whole way keeps to one side of the other operand, and its middle is where it keeps farthest
// from the other outline. further(piece) gives the piece after (a shared pointer), or null
// where the way ends; length(piece) its length; pointAt(piece, t) its point at the share t
// of its length. A long way is cut short after a bounded number of pieces.
template <class Piece, class Further, class Length, class PointAt>
KRVPoint halfWayAlong(const Piece& first, Further further, Length length, PointAt pointAt)
{
    constexpr std::size_t longestWay = 64;
    std::vector<std::shared_ptr<Piece>> hold;
    std::vector<const Piece*> way{&first};
    std::vector<double> lengths;
    double total = 0;
    for (;;) {
        lengths.push_back(length(*way.back()));
        total += lengths.back();
        if (way.size() == longestWay)
            break;
        auto next = further(*way.back());
        if (!next)
            break;
        hold.push_back(std::move(next));
        way.push_back(hold.back().get());
    }
    double target = total / 2;
    for (std::size_t i = 0; i < way.size(); ++i) {
        if (target <= lengths[i] || i + 1 == way.size())
            return pointAt(*way[i], lengths[i] > 0 ? std::min(1.0, target / lengths[i]) : 0.5);
        target -= lengths[i];
    }
    return pointAt(first, 0.5);
}
