#pragma once

#include "HatchFixtures.h"

#include "platform/PropertyList.h"
#include "platform/PropertyListValues.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVRectangle.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace partitems {

// A document with colours, line widths, dashes, a layer "walls", hatches and a part item list,
// all registered with its general manager.
struct PartItemDocument : hatches::HatchDocument {
    std::shared_ptr<KRVPartItemManager> items = KRVPartItemManager::make();
    std::shared_ptr<KRVLayerItem> walls;

    PartItemDocument()
    {
        items->setGeneral(general);
        general->setManager(items);
        walls = KRVLayerItem::makeWithName(QStringLiteral("walls"), layers);
        layers->addLayerItem(walls);
    }

    // A rectangle as the shapes of an item are: a child, on the walls, width 1, its bounds made.
    std::shared_ptr<KRVRectangle>
    rectangle(KRVRect rect, std::optional<pf::Color> stroke = pf::Color::blackColor())
    {
        auto shape = std::make_shared<KRVRectangle>();
        shape->setIsChild(true);
        shape->setRectangle(rect);
        shape->setLayerItem(walls);
        shape->setLineWidthItem(widths->lineWidthItemFromSxfCode(1));
        shape->setStrokeColor(stroke);
        shape->makeRealBounds();
        return shape;
    }

    // A child part placing the item at the position.
    static std::shared_ptr<KRVPart> placing(const std::shared_ptr<KRVPartItem>& item,
                                            KRVPoint position = {})
    {
        auto part = std::make_shared<KRVPart>();
        part->setIsChild(true);
        part->setPartItem(item);
        part->setPosition_x(position.x);
        part->setPosition_y(position.y);
        part->makeRealBounds();
        return part;
    }

    // A new item of the list holding the shapes.
    std::shared_ptr<KRVPartItem> addItem(const QString& name,
                                         std::initializer_list<std::shared_ptr<KRVShape>> shapes)
    {
        auto item = std::make_shared<KRVPartItem>();
        item->setPartName(name);
        for (const std::shared_ptr<KRVShape>& shape : shapes)
            item->addShape(shape);
        items->addPartItem(item);
        return item;
    }
};

// The managers array written through a binary property list and read into a new general
// manager; nullptr when it is refused.
inline std::shared_ptr<KRVGeneralManager> readBack(const QVariantList& managers, QString& error)
{
    const QByteArray bytes =
        pf::PropertyList::write(managers, pf::PropertyListFormat::Binary, error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    const QVariant value = pf::PropertyList::read(bytes, error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    auto general = KRVGeneralManager::make();
    if (!general->unArchiveManagersFromArray(pf::plistArray(value), nullptr, error))
        return nullptr;
    return general;
}

// The names of the items in list order.
inline QStringList namesOf(const KRVPartItemManager& manager)
{
    QStringList names;
    for (const auto& item : manager.items())
        names.append(item->partName());
    return names;
}

} // namespace partitems
