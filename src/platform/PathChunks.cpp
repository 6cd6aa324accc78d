#include "platform/PathChunks.h"

namespace pf {

void PathChunks::append(const QPainterPath& path)
{
    if (path.elementCount() == 0)
        return;
    m_chunks.push_back({path, path.controlPointRect()});
}

long PathChunks::elementCount() const
{
    long count = 0;
    for (const Chunk& chunk : m_chunks)
        count += chunk.path.elementCount();
    return count;
}

} // namespace pf
