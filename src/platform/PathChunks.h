#pragma once

#include <QPainterPath>
#include <QRectF>

#include <vector>

namespace pf {

// A path of very many elements (a hatch over a large area) kept as chunks of whole subpaths,
// each with the bounds of its points. A drawing strokes only the chunks its clip shows, and
// strokes each on its own: the painter's rasterizer fills the outline of one wide stroke of
// millions of elements in time that grows far faster than the path, while chunks of a few
// hundred elements take time in proportion to the whole.
class PathChunks {
public:
    // About the elements a chunk holds; a chunk ends at the first subpath that would take it
    // beyond this (one subpath longer than this is a chunk of its own).
    static constexpr int chunkElements = 512;

    struct Chunk {
        QPainterPath path;
        QRectF bounds;
    };

    // The path as a chunk more; an empty path adds nothing.
    void append(const QPainterPath& path);
    const std::vector<Chunk>& chunks() const { return m_chunks; }
    bool isEmpty() const { return m_chunks.empty(); }
    long elementCount() const;

private:
    std::vector<Chunk> m_chunks;
};

} // namespace pf
