#pragma once

#include <QPainterPath>
#include <QRectF>

#include <vector>

namespace pf {

// A path of very many elements (a hatch over a large area) kept as pieces of whole subpaths,
// each with the bounds of its points. A drawing strokes only the pieces its clip shows, and
// strokes each on its own: the painter's rasterizer fills the outline of one wide stroke of
// millions of elements in time that grows far faster than the path, while pieces of a few
// thousand elements take time in proportion to the whole.
class PathPieces {
public:
    // About the elements a piece holds; a piece ends at the first subpath that would take it
    // beyond this (one subpath longer than this is a piece of its own).
    static constexpr int pieceElements = 512;

    struct Piece {
        QPainterPath path;
        QRectF bounds;
    };

    // The path as a piece more; an empty path adds nothing.
    void append(const QPainterPath& path);
    const std::vector<Piece>& pieces() const { return m_pieces; }
    bool isEmpty() const { return m_pieces.empty(); }
    long elementCount() const;

private:
    std::vector<Piece> m_pieces;
};

} // namespace pf
