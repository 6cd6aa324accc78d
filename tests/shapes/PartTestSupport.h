#pragma once

#include "ShapeTestSupport.h"

#include "platform/UndoManager.h"
#include "resources/KRVPartItem.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVRectangle.h"

#include <initializer_list>
#include <memory>

namespace parttest {

// A definition owning a rectangle for each rect, as the create-part tool leaves them:
// children of the item.
inline std::shared_ptr<KRVPartItem> definitionOf(std::initializer_list<KRVRect> rects)
{
    auto item = std::make_shared<KRVPartItem>();
    for (const KRVRect& rect : rects) {
        auto shape = std::make_shared<KRVRectangle>();
        shape->setIsChild(true);
        item->addShape(shape);
        shape->setRectangle(rect);
    }
    return item;
}

// A part in a section of a document (so that its setters register undo), placing the
// definition with the values given, set with registration off.
struct PlacedPart : SectionDocument {
    std::shared_ptr<KRVPartItem> item;
    std::shared_ptr<KRVPart> part = std::make_shared<KRVPart>();

    explicit PlacedPart(std::shared_ptr<KRVPartItem> definition, KRVPoint position = {},
                        double angle = 0, float ratioX = 1, float ratioY = 1)
        : item(std::move(definition))
    {
        part->setSectionItem(section);
        const pf::UndoRegistrationPause pause(&undo());
        part->setPartItem(item);
        part->setPosition_x(position.x);
        part->setPosition_y(position.y);
        part->setAngle(angle);
        part->setRatio_x(ratioX);
        part->setRatio_y(ratioY);
        part->makeRealBounds();
    }

    bool stepRecorded()
    {
        undo().endEventGroup();
        return undo().canUndo();
    }
};

// The definition of bounds (10, 20, 40 × 30) placed at (100, 50), turned by 90 degrees,
// twice as long along its own x.
struct TurnedDoor : PlacedPart {
    TurnedDoor() : PlacedPart(definitionOf({{{10, 20, 0}, {40, 30}}}), {100, 50, 0}, 90, 2, 1) {}
};

} // namespace parttest
