/*
 * Resolves the direct parameter to objects, spreads lists into single targets and deletes these
 * one by one with the helper for their class. The helpers for layers, sections and hatches return
 * false only when they refuse, having set the script error, and that ends the loop. An object no
 * longer in its manager's list counts as done, not as an error. Nothing is rolled back: what went
 * before a refusal stays deleted.
 */
#include "scripting/KRVDeleteScriptCommand.h"

#include "app/KRVAppDelegate.h"
#include "platform/KeyValueCoding.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVGradient.h"
#include "resources/KRVGradientManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLayoutSectionItem.h"
#include "resources/KRVResourceUsers.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "resources/KRVShapeManager.h"
#include "scripting/KRVScriptCodes.h"
#include "scripting/KRVScriptObjectResolution.h"
#include "shapes/KRVShape.h"

#include <algorithm>

namespace {

// Layout and drawing sections share the manager's list, so only the type tells them apart.
bool isLayout(const std::shared_ptr<KRVSectionItem>& section)
{
    return dynamic_cast<const KRVLayoutSectionItem*>(section.get()) != nullptr;
}

void deleteShape(const std::shared_ptr<KRVShape>& shape)
{
    // A shape without a section or shape manager, and a group's member, is passed over without an
    // error, so the rest of the list still goes.
    const std::shared_ptr<KRVSectionItem> section = shape->sectionItem();
    if (!section || !section->shapeManager() || shape->isChild())
        return;
    // The view would otherwise keep handling a shape that is no longer on its sheet.
    shape->removeFromSelectedShapesScriptCommand();
    section->shapeManager()->removeShape(shape);
}

bool deleteLayer(const std::shared_ptr<KRVLayerItem>& layer)
{
    const auto manager = layer->manager();
    // This lookup has to come before the count below. If a script names one of two layers twice,
    // the second turn finds it gone and succeeds; counting first would refuse it as the last
    // layer.
    const long index = manager ? manager->indexOfLayerItem(layer.get()) : KRVNotFound;
    if (index == KRVNotFound)
        return true;
    if (manager->layerItemCount() <= 1) {
        KRVSetScriptError(KRVDeleteScriptCommand::errorNeededByDocument,
                          QStringLiteral("the number of layerItems is one"));
        return false;
    }
    manager->deleteLayerItemAtIndex(int(index));
    manager->layerItemsWereDeleted();
    return true;
}

bool deleteSection(const std::shared_ptr<KRVSectionItem>& section)
{
    const auto manager = section->manager();
    if (!manager)
        return true;
    // A section already removed, for instance one named twice, is done with before the refusals
    // below can apply to it.
    const auto& sections = manager->items();
    if (std::find(sections.begin(), sections.end(), section) == sections.end())
        return true;
    if (isLayout(section)) {
        KRVSetScriptError(KRVDeleteScriptCommand::errorNeededByDocument,
                          QStringLiteral("you can't remove layout"));
        return false;
    }
    // Layouts are left out of the count: with one layout and one drawing section the list holds
    // two items, but the count is 1 and the deletion is refused.
    if (std::count_if(sections.begin(), sections.end(),
                      [](const auto& item) { return !isLayout(item); }) <= 1) {
        KRVSetScriptError(KRVDeleteScriptCommand::errorNeededByDocument,
                          QStringLiteral("the only drawing section can't be removed"));
        return false;
    }
    // Its tab goes first, then the section: the window never shows a tab without a section.
    manager->removeSectionItemWithTab(section);
    return true;
}

bool deleteHatch(const std::shared_ptr<KRVHatchItem>& hatch)
{
    const auto manager = hatch->manager();
    const long index = manager ? manager->indexOfHatchItem(hatch.get()) : KRVNotFound;
    if (index == KRVNotFound)
        return true;
    // Its users would be left drawing a hatch the document no longer lists.
    const auto general = manager->general();
    // Tested before anything is removed, so a refusal leaves the hatch list untouched and the
    // index found above stays valid. Without a general manager there are no users to look up, and
    // the hatch is removed.
    if (general && !KRVShapesUsingHatchItem(*general, hatch.get()).empty()) {
        KRVSetScriptError(KRVDeleteScriptCommand::errorHatchInUse,
                          QStringLiteral("the hatch is in use"));
        return false;
    }
    manager->removeHatchItemAtIndex(index);
    return true;
}

// Gradients are the application's: its one list, whether or not the gradient was told so.
void deleteGradient(const std::shared_ptr<KRVGradient>& gradient)
{
    KRVGradientManager& manager = KRVAppDelegate::sharedAppDelegate().gradientManager();
    const long index = manager.indexOfGradient(gradient);
    if (index != KRVNotFound)
        manager.removeGradientAtIndex(index);
}

// False when the object was refused (the error is set).
bool deleteObject(const QVariant& object)
{
    // The classes are tried in turn and the first match decides. An object of no class listed here
    // falls through to true, so it does not stop the loop.
    if (const auto shape = pf::objectFromVariant<KRVShape>(object)) {
        deleteShape(shape);
        return true;
    }
    if (const auto layer = pf::objectFromVariant<KRVLayerItem>(object))
        return deleteLayer(layer);
    if (const auto section = pf::objectFromVariant<KRVSectionItem>(object))
        return deleteSection(section);
    if (const auto hatch = pf::objectFromVariant<KRVHatchItem>(object))
        return deleteHatch(hatch);
    if (const auto gradient = pf::objectFromVariant<KRVGradient>(object))
        deleteGradient(gradient);
    return true;
}

} // namespace

KRVScriptDescriptor
KRVDeleteScriptCommand::performDefaultImplementation(KRVScriptCommand& command,
                                                     pf::KeyValueCoding& application)
{
    const KRVScriptDescriptor direct = command.directParameter();
    if (direct.isNull()) {
        command.setScriptError(KRVScriptCommand::errorParameterMissing,
                               QStringLiteral("The delete command needs objects."));
        return {};
    }
    int error = 0;
    const std::optional<KRVScriptObjects> objects = KRVObjectFromValue(direct, application, error);
    if (!objects) {
        // A list that can't be resolved, or a value of the wrong kind, is reported with the
        // resolver's error. Other failures of a single specifier return without setting an error
        // here.
        if (direct.isList() || error == KRVScriptCommand::errorCoercionFailed)
            command.setScriptError(error, QStringLiteral("Can't get every object to delete: "
                                                         "nothing was deleted."));
        return {};
    }
    // A specifier of a whole list (a sheet's strings, a document's hatches) names every
    // element of it.
    QVariantList targets;
    // One level is opened: a shape followed by a list of two hatches becomes three targets. They
    // are gathered before the first deletion, so removals don't change the list being walked.
    for (const QVariant& object : objects->objects) {
        if (object.typeId() == QMetaType::QVariantList)
            targets << object.toList();
        else
            targets << object;
    }
    // Naming all three layers of a document deletes two and then stops at the third with
    // errorNeededByDocument.
    for (const QVariant& object : targets)
        if (!deleteObject(object))
            break;
    return {};
}
