#pragma once

#include "LineResourceFixtures.h"

#include "app/KRVDocument.h"
#include "platform/BezierPath.h"
#include "platform/PathChunks.h"
#include "platform/UndoManager.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVHatchPart.h"
#include "resources/KRVSymbol.h"
#include "resources/KRVSymbolManager.h"

#include <QLineF>

#include <array>
#include <vector>

namespace hatches {

// A document with colours, four line widths, three dashes, the built-in symbols and an empty
// hatch list, all registered with its general manager.
struct HatchDocument : lineresources::Resources {
    std::shared_ptr<KRVDocument> document = std::make_shared<KRVDocument>();
    std::shared_ptr<KRVColorManager> colors = std::make_shared<KRVColorManager>();
    std::shared_ptr<KRVSymbolManager> symbols = KRVSymbolManager::make();
    std::shared_ptr<KRVHatchManager> hatches = KRVHatchManager::make();

    HatchDocument() : Resources(4, 3)
    {
        document->setGeneralManager(general);
        general->setDocument(document);
        for (const std::shared_ptr<KRVManager>& manager :
             std::initializer_list<std::shared_ptr<KRVManager>>{colors, symbols, hatches}) {
            manager->setGeneral(general);
            general->setManager(manager);
        }
    }

    pf::UndoManager& undo() { return *document->undoManager(); }

    // A new item in the list, with one default part.
    std::shared_ptr<KRVHatchItem> addItem(const QString& name)
    {
        auto item = KRVHatchItem::make();
        item->setHatchName(name);
        hatches->addHatchItem(item);
        return item;
    }
};

// The move-line pairs of a path of separate segments.
inline std::vector<QLineF> segmentsOf(const pf::BezierPath& path)
{
    std::vector<QLineF> segments;
    std::array<QPointF, 3> from{}, to{};
    for (long i = 0; i + 1 < path.elementCount(); i += 2) {
        path.elementAtIndex(i, from);
        path.elementAtIndex(i + 1, to);
        segments.emplace_back(from[0], to[0]);
    }
    return segments;
}

// The same pairs of a path as the painter takes it.
inline std::vector<QLineF> segmentsOf(const pf::PathChunks& chunks)
{
    std::vector<QLineF> segments;
    for (const pf::PathChunks::Chunk& chunk : chunks.chunks()) {
        for (int i = 0; i + 1 < chunk.path.elementCount(); i += 2)
            segments.emplace_back(chunk.path.elementAt(i), chunk.path.elementAt(i + 1));
    }
    return segments;
}

} // namespace hatches
