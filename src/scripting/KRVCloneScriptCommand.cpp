#include "scripting/KRVCloneScriptCommand.h"

#include "platform/UndoManager.h"
#include "resources/KRVDrawingOrder.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVShapeManager.h"
#include "scripting/KRVScriptObjectResolution.h"
#include "scripting/KRVScriptSheetRange.h"
#include "scripting/KRVScriptSpecifier.h"
#include "scripting/KRVStandardScriptCommands.h"
#include "shapes/KRVShape.h"

#include <map>
#include <optional>

namespace {

// The indexes of the list's shapes in the order the shapes are drawn; a shape named twice
// keeps its two places in the order named.
std::vector<std::size_t> indexesInDrawingOrder(const std::vector<std::shared_ptr<KRVShape>>& shapes)
{
    std::multimap<const KRVShape*, std::size_t> places;
    for (std::size_t i = 0; i < shapes.size(); ++i)
        places.emplace(shapes[i].get(), i);
    std::vector<std::size_t> indexes;
    indexes.reserve(shapes.size());
    for (const std::shared_ptr<KRVShape>& shape : KRVShapesInDrawingOrder(shapes)) {
        const auto place = places.lower_bound(shape.get());
        indexes.push_back(place->second);
        places.erase(place);
    }
    return indexes;
}

} // namespace

KRVScriptDescriptor
KRVCloneScriptCommand::performDefaultImplementation(KRVScriptCommand& command,
                                                    pf::KeyValueCoding& application)
{
    const std::optional<KRVScriptObjects> objects =
        KRVShapesOfDirectParameter(command, application, false);
    if (!objects)
        return {};
    const auto shapes = KRVShapesOfObjects(*objects);
    // Every record first: a bad one copies nothing.
    std::vector<QVariantMap> properties;
    for (const auto& shape : shapes) {
        auto record = KRVStandardScriptCommands::propertiesArgument(
            command, QStringLiteral("WithProperties"), shape->scriptClassName(), application);
        if (!record)
            return {};
        properties.push_back(*record);
    }
    // The copies are added in drawing order, so that they stack as the shapes do, and answered
    // in the order the shapes were named.
    std::vector<std::optional<KRVScriptDescriptor>> answers(shapes.size());
    for (const std::size_t i : indexesInDrawingOrder(shapes)) {
        const std::shared_ptr<KRVSectionItem> section = shapes[i]->sectionItem();
        if (!section || !section->shapeManager())
            continue;
        const std::shared_ptr<KRVShape> copy = shapes[i]->copy();
        copy->setSectionItem(section);
        if (copy->isChild()) {
            copy->setIsChild(false);
            copy->setParents(nullptr);
        }
        {
            // The copy's values are its first: only its adding is a step to undo.
            const pf::UndoRegistrationPause pause(section->undoManager());
            if (!properties[i].isEmpty()) {
                copy->setIsCreating(true);
                copy->setScriptingProperties(properties[i], copy->containerProperty());
                copy->setIsCreating(false);
            }
            // A layer the document does not know would leave the copy nowhere.
            const auto general = section->generalManager();
            if (!copy->layerItem() && general && general->layerManager())
                copy->setLayerItem(general->layerManager()->currentLayerItem());
            copy->makeRealBounds();
        }
        if (command.scriptErrorNumber() == 0 && !KRVIsRectInSheetRange(copy->realBounds()))
            KRVSetScriptOutOfSheetRange(QStringLiteral("The duplicate"));
        // A copy its properties refused is not added, as a refused make adds nothing.
        if (command.scriptErrorNumber() != 0)
            return {};
        section->shapeManager()->addShape(copy);
        copy->didChange();
        if (auto specifier = KRVScriptSpecifier::ofObject(*copy))
            answers[i] = KRVScriptDescriptor::specifier(specifier);
    }
    KRVScriptDescriptor copies = KRVScriptDescriptor::list();
    for (std::optional<KRVScriptDescriptor>& answer : answers) {
        if (answer)
            copies.appendItem(std::move(*answer));
    }
    return copies;
}
