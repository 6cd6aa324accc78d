#pragma once

#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "platform/Alert.h"
#include "platform/UndoManager.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "resources/KRVStyleManager.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVRectangle.h"
#include "ui/controls/KRVArrayController.h"
#include "ui/controls/KRVPaletteController.h"
#include "view/KRVDrawWindowController.h"

#include <QCoreApplication>

#include <vector>

namespace resourcelists {

// An editor standing for the sheets: it shows the manager it is given.
struct Palette : KRVPaletteController {
    KRVEditManager manager;
    KRVEditManager paletteEditManager() const override { return manager; }
};

// An untitled document with a list controller over one of its managers, and the alerts the
// controller shows, answered with `answer`.
struct ResourceDocument {
    std::shared_ptr<KRVDocument> document = opened();
    std::shared_ptr<KRVGeneralManager> general = document->generalManager();
    std::shared_ptr<KRVSectionItem> section = general->sectionManager()->items().front();
    Palette palette;
    KRVArrayController controller;
    std::vector<pf::Alert> alerts;
    int answer = pf::Alert::FirstButtonReturn;
    pf::AlertPresenterScope presenter{[this](const pf::Alert& alert) {
        alerts.push_back(alert);
        return answer;
    }};

    ResourceDocument()
    {
        // A new drawing has the standard line widths and line types to start with.
        controller.setPaletteController(&palette);
        markUnchanged();
    }
    ~ResourceDocument()
    {
        markUnchanged();
        document->close();
        QCoreApplication::processEvents();
    }
    // The document's resources are read when its window loads.
    static std::shared_ptr<KRVDocument> opened()
    {
        auto made = KRVDocumentController::sharedDocumentController().makeUntitledDocument();
        made->drawWindowController()->window();
        return made;
    }
    void markUnchanged() { document->updateChangeCount(pf::UndoManager::Change::Cleared); }

    template <class Manager> void edit(const std::shared_ptr<Manager>& manager)
    {
        palette.manager = std::shared_ptr<KRVManager>(manager);
        controller.bindContentToEditManager();
    }
    // A rectangle on the current layer of the first sheet; not added.
    std::shared_ptr<KRVRectangle> rectangle()
    {
        auto shape = std::make_shared<KRVRectangle>();
        shape->setRectangle({{0, 0, 0}, {10, 10}});
        shape->setSectionItem(section);
        shape->setLayerItem(general->layerManager()->currentLayerItem());
        return shape;
    }
    void addToSheet(const std::vector<std::shared_ptr<KRVShape>>& shapes)
    {
        for (const auto& shape : shapes) {
            shape->setSectionItem(section);
            shape->setLayerItem(general->layerManager()->currentLayerItem());
        }
        section->addShapes(shapes);
    }
};

// Appends a style template of the name to the styles: a straight dimension carrying a style of
// that name.
inline std::shared_ptr<KRVStraightDimension> addStyleTemplate(KRVStyleManager& styles,
                                                              const QString& name)
{
    auto dimension = std::make_shared<KRVStraightDimension>();
    auto style = std::make_shared<KRVStraightDimensionStyle>();
    style->setDimension(dimension);
    style->setStyleName(name);
    dimension->setDimensionStyle(style);
    styles.addDimensionWithStyle(dimension);
    return dimension;
}

// A part item of one rectangle (0, 0, 10, 10) and the shapes given, added to the document's
// list.
inline std::shared_ptr<KRVPartItem> addItem(ResourceDocument& doc, const QString& name,
                                            std::vector<std::shared_ptr<KRVShape>> more = {})
{
    const auto parts = doc.general->partItemManager();
    auto item = std::make_shared<KRVPartItem>();
    item->setPartName(name);
    item->setManager(parts);
    auto square = std::make_shared<KRVRectangle>();
    square->setRectangle({{0, 0, 0}, {10, 10}});
    square->setLayerItem(doc.general->layerManager()->currentLayerItem());
    item->addShape(square);
    for (const auto& shape : more)
        item->addShape(shape);
    parts->addPartItem(item);
    return item;
}

// A part placing the item; not added anywhere.
inline std::shared_ptr<KRVPart> partOf(const std::shared_ptr<KRVPartItem>& item)
{
    auto part = std::make_shared<KRVPart>();
    part->setPartItem(item);
    part->makeRealBounds();
    return part;
}

} // namespace resourcelists
