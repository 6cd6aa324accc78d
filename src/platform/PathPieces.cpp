#include "platform/PathPieces.h"

namespace pf {

void PathPieces::append(const QPainterPath& path)
{
    if (path.elementCount() == 0)
        return;
    m_pieces.push_back({path, path.controlPointRect()});
}

long PathPieces::elementCount() const
{
    long count = 0;
    for (const Piece& piece : m_pieces)
        count += piece.path.elementCount();
    return count;
}

} // namespace pf
