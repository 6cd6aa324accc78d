/*
 * Keeps the shapes of one section in lists, one per layer, found by the layer's name. Edits come
 * down to inserting, removing or moving at an index, and each of these registers its inverse with
 * the section's undo manager, so undo and redo run through the same code. A layer must have a list
 * before a shape can go into it; addShape and setUpWithSectionManager create missing ones. Reading
 * in drawing order follows the layer manager, not the dictionary. The archive methods write the
 * dictionary out and rebuild it.
 */
#include "view/KRVShapeManager.h"

#include "geometry/KRVTolerances.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVShape.h"
#include "view/KRVDrawingView.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"

#include <algorithm>

namespace {

std::shared_ptr<KRVLayerManager> layerManagerOf(const std::shared_ptr<KRVSectionItem>& section)
{
    const auto general = section ? section->generalManager() : nullptr;
    return general ? general->layerManager() : nullptr;
}

} // namespace

KRVShapeManager::KRVShapeManager() = default;

KRVShapeManager::~KRVShapeManager() = default;

// A store with no section has no undo manager; the edits below then still change the lists but
// record nothing.
pf::UndoManager* KRVShapeManager::undoManager() const
{
    const auto section = sectionItem();
    return section ? section->undoManager() : nullptr;
}

// The result points into the dictionary, so it must not be kept across a change to the dictionary.
// Null means the layer has no list, which differs from a list with no shapes.
const KRVShapeManager::ShapeList*
KRVShapeManager::shapesAtLayerItem(const KRVLayerItem* layer) const
{
    if (!layer)
        return nullptr;
    const auto it = m_dictionary.constFind(layer->layerName());
    return it == m_dictionary.constEnd() ? nullptr : &*it;
}

KRVShapeManager::ShapeList* KRVShapeManager::mutableShapesAtLayerItem(const KRVLayerItem* layer)
{
    if (!layer)
        return nullptr;
    const auto it = m_dictionary.find(layer->layerName());
    return it == m_dictionary.end() ? nullptr : &*it;
}

long KRVShapeManager::shapesCountAtLayer(const KRVLayerItem* layer) const
{
    const ShapeList* shapes = shapesAtLayerItem(layer);
    return shapes ? long(shapes->size()) : KRVNotFound;
}

// Compares addresses, so an equal-looking copy of a shape is not found.
long KRVShapeManager::indexOfShape(const KRVShape* shape, const KRVLayerItem* layer) const
{
    const ShapeList* shapes = shapesAtLayerItem(layer);
    if (!shapes)
        return KRVNotFound;
    const auto it = std::find_if(shapes->begin(), shapes->end(),
                                 [shape](const auto& held) { return held.get() == shape; });
    return it == shapes->end() ? KRVNotFound : long(it - shapes->begin());
}

KRVShapeManager::ShapeList KRVShapeManager::allShapes() const
{
    ShapeList shapes;
    // Mask 0 asks for no flag and so lets every layer through; returning false keeps the walk
    // going to the end.
    findShapeInDrawingOrder(0, [&shapes](const std::shared_ptr<KRVShape>& shape) {
        shapes.push_back(shape);
        return false;
    });
    return shapes;
}

// Layers are walked from the last item to the first, the shapes of a layer from first to last. The
// visitor stops the walk by returning true, which is then also the result. It must not add or
// remove shapes, because the loop holds iterators into the list.
bool KRVShapeManager::findShapeInDrawingOrder(
    quint32 layerMask, const std::function<bool(const std::shared_ptr<KRVShape>&)>& visitor) const
{
    const auto layers = layerManagerOf(sectionItem());
    if (!layers)
        return false;
    for (auto layer = layers->items().rbegin(); layer != layers->items().rend(); ++layer) {
        // A layer needs all the bits of the mask: with mask 3, flags 1 give 1 and the layer is
        // skipped, while flags 7 give 3 and it is taken.
        if (!*layer || ((*layer)->gvFlags() & layerMask) != layerMask)
            continue;
        if (const ShapeList* list = shapesAtLayerItem(layer->get())) {
            for (const std::shared_ptr<KRVShape>& shape : *list) {
                if (visitor(shape))
                    return true;
            }
        }
    }
    return false;
}

void KRVShapeManager::addShape(const std::shared_ptr<KRVShape>& shape)
{
    if (!shape || !shape->layerItem())
        return;
    const std::shared_ptr<KRVLayerItem>& layer = shape->layerItem();
    // The list has to exist first, since addShapeAtLayerItem drops a shape whose layer has none.
    // Creating it is not registered for undo, so undoing the first add leaves an empty list.
    if (!shapesAtLayerItem(layer.get()))
        m_dictionary.insert(layer->layerName(), {});
    addShapeAtLayerItem(shape, layer);
}

void KRVShapeManager::addShapeAtLayerItem(const std::shared_ptr<KRVShape>& shape,
                                          const std::shared_ptr<KRVLayerItem>& layer)
{
    const long count = shapesCountAtLayer(layer.get());
    if (count != KRVNotFound)
        insertShape(shape, count, layer);
}

void KRVShapeManager::insertShape(const std::shared_ptr<KRVShape>& shape, long index,
                                  const std::shared_ptr<KRVLayerItem>& layer)
{
    ShapeList* shapes = mutableShapesAtLayerItem(layer.get());
    // An index equal to the size is allowed here and appends. The checks come before any change,
    // so a refused call leaves no undo entry.
    if (!shape || !shapes || index < 0 || index > long(shapes->size()))
        return;
    shape->validShape();
    shapes->insert(shapes->begin() + index, shape);
    if (pf::UndoManager* undo = undoManager()) {
        // The closure shares ownership of the layer and looks its list up again when it runs, by
        // the name the layer has then. removeShapeAtIndex registers the opposite step in turn,
        // which makes redo possible.
        undo->registerUndo(*this, [index, layer](KRVShapeManager& store) {
            store.removeShapeAtIndex(index, layer);
        });
        clearViewSelectionDuringUndo(*undo);
    }
}

void KRVShapeManager::removeShapeAtIndex(long index, const std::shared_ptr<KRVLayerItem>& layer)
{
    ShapeList* shapes = mutableShapesAtLayerItem(layer.get());
    if (!shapes || index < 0 || index >= long(shapes->size()))
        return;
    // A copy of the pointer, not a reference: it keeps the shape alive after the erase and goes
    // into the undo closure, which puts it back at the same index.
    const std::shared_ptr<KRVShape> shape = (*shapes)[std::size_t(index)];
    if (pf::UndoManager* undo = undoManager())
        undo->registerUndo(*this, [shape, index, layer](KRVShapeManager& store) {
            store.insertShape(shape, index, layer);
        });
    shape->invalidShape();
    shapes->erase(shapes->begin() + index);
    if (pf::UndoManager* undo = undoManager())
        clearViewSelectionDuringUndo(*undo);
}

// An undo or redo that adds or takes out a shape empties the selection of the section's
// view, so that no selected shape is one the step has just taken out.
void KRVShapeManager::clearViewSelectionDuringUndo(const pf::UndoManager& undo) const
{
    if (!undo.isUndoing() && !undo.isRedoing())
        return;
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    const KRVTabViewItem* tab = section ? section->tabViewItem().get() : nullptr;
    const KRVDrawingView* view = tab ? tab->graphicView() : nullptr;
    if (KRVSelectManager* selection = view ? view->selectManager() : nullptr)
        selection->clearSelectedShapes();
}

// The target index counts in the finished list. With A B C D, moving 0 to 2 erases A, leaving B C
// D, and inserts at 2, giving B C A D. Moving 2 to 0 restores the order, so the inverse is the
// same call with the indexes swapped.
void KRVShapeManager::moveShapeAtIndex(long from, long to,
                                       const std::shared_ptr<KRVLayerItem>& layer)
{
    ShapeList* shapes = mutableShapesAtLayerItem(layer.get());
    const long count = shapes ? long(shapes->size()) : 0;
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    if (pf::UndoManager* undo = undoManager())
        undo->registerUndo(*this, [from, to, layer](KRVShapeManager& store) {
            store.moveShapeAtIndex(to, from, layer);
        });
    const std::shared_ptr<KRVShape> shape = (*shapes)[std::size_t(from)];
    shapes->erase(shapes->begin() + from);
    shapes->insert(shapes->begin() + to, shape);
}

void KRVShapeManager::removeShape(const std::shared_ptr<KRVShape>& shape)
{
    if (!shape || !shape->layerItem())
        return;
    // The search covers the layer the shape refers to now, so a shape given another layer while
    // still in the old list is not found here.
    const long index = indexOfShape(shape.get(), shape->layerItem().get());
    if (index != KRVNotFound)
        removeShapeAtIndex(index, shape->layerItem());
}

void KRVShapeManager::setUpWithSectionManager(const std::shared_ptr<KRVSectionManager>& manager)
{
    const auto general = manager ? manager->general() : nullptr;
    const auto layers = general ? general->layerManager() : nullptr;
    if (!layers)
        return;
    // Existing lists keep their shapes, so a repeated call only fills in layers that have no list
    // yet.
    for (const auto& layer : layers->items()) {
        if (layer && !m_dictionary.contains(layer->layerName()))
            m_dictionary.insert(layer->layerName(), {});
    }
}

QVariantList KRVShapeManager::arrayOfArchiveShapeManager() const
{
    QVariantList entries;
    // Each entry is a list holding just the layer name; the shapes are not part of this form.
    for (auto it = m_dictionary.constBegin(); it != m_dictionary.constEnd(); ++it)
        entries.append(QVariant(QVariantList{it.key()}));
    return entries;
}

std::shared_ptr<KRVShapeManager> KRVShapeManager::unArchiveShapeManagerFromArray(
    const QVariant& entry, const std::shared_ptr<KRVSectionItem>& section, QString& error)
{
    if (!KRVArchiveIsArray(entry)) {
        error = QStringLiteral("the shapes of a section are not an array");
        return nullptr;
    }
    auto store = std::make_shared<KRVShapeManager>();
    store->setSectionItem(section);
    for (const QVariant& layerEntry : entry.toList()) {
        const QVariantList layer = layerEntry.toList();
        // The emptiness test has to stand before layer[0] is read. Elements after the name are
        // ignored.
        if (!KRVArchiveIsArray(layerEntry) || layer.isEmpty() || !KRVArchiveIsString(layer[0])) {
            error = QStringLiteral("a layer of a section's shapes does not start with its name");
            return nullptr;
        }
        store->m_dictionary.insert(layer[0].toString(), {});
    }
    return store;
}

void KRVShapeManager::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    coder.encodeConditionalObject(sectionItem(), QStringLiteral("shape_manager_sectionItem"));
    QVariantMap dictionary;
    for (auto it = m_dictionary.constBegin(); it != m_dictionary.constEnd(); ++it) {
        QVariantList shapes;
        for (const auto& shape : *it)
            shapes.append(pf::objectVariant(shape));
        dictionary.insert(it.key(), shapes);
    }
    coder.encodeObject(dictionary, QStringLiteral("shape_manager_dictionary"));
}

void KRVShapeManager::initWithCoder(pf::KeyedUnarchiver& coder)
{
    m_sectionItem =
        coder.decodeObjectOfClass<KRVSectionItem>(QStringLiteral("shape_manager_sectionItem"));
    m_dictionary.clear();
    const QVariant stored = coder.decodeObject(QStringLiteral("shape_manager_dictionary"));
    // A missing dictionary is not reported as an error; the store stays empty.
    if (!stored.isValid())
        return;
    if (stored.typeId() != QMetaType::QVariantMap) {
        coder.failWithError(QStringLiteral("the shapes of a section are not a dictionary"));
        return;
    }
    const QVariantMap dictionary = stored.toMap();
    for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it) {
        if (it->typeId() != QMetaType::QVariantList) {
            coder.failWithError(
                QStringLiteral("the shapes of layer %1 are not a list").arg(it.key()));
            return;
        }
        ShapeList shapes;
        for (const QVariant& element : it->toList()) {
            std::shared_ptr<KRVShape> shape = coder.objectOfClass<KRVShape>(
                element, QStringLiteral("shape_manager_dictionary/%1").arg(it.key()));
            // Decoding ends at the first element that yields no shape: this layer gets no list,
            // while those inserted before it stay.
            if (!shape)
                return;
            shapes.push_back(std::move(shape));
        }
        m_dictionary.insert(it.key(), std::move(shapes));
    }
}

const pf::PropertyTable& KRVShapeManager::staticPropertyTable()
{
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVShapeManager>(pf::Coding::staticPropertyTable());
    return table;
}
