// Changes inside a part item, in a drawing of 2,000 and of 20,000 shapes (the argument) with
// ten parts placing the item among them: each of the item's 300 shapes changed once, as a
// script, a palette or a replaced resource changes them, each change telling the item, which
// has every placement make its bounds again (ms for the 300).

#include "resources/SectionFixtures.h"
#include "support/SharedScene.h"

#include "platform/UndoManager.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "shapes/KRVPart.h"

#include <benchmark/benchmark.h>

#include <map>

namespace bench_PartItemChange {

constexpr int itemShapeCount = 300;
constexpr int placementCount = 10;

struct ItemScene : SectionDocument {
    std::shared_ptr<KRVPartItemManager> items = KRVPartItemManager::make();
    std::shared_ptr<KRVPartItem> item = std::make_shared<KRVPartItem>();

    explicit ItemScene(int shapeCount)
    {
        items->setGeneral(general);
        general->setManager(items);
        const auto layer = addLayers({QStringLiteral("walls")}).front();
        const pf::UndoRegistrationPause pause(&undo());
        item->setPartName(QStringLiteral("cabinet"));
        for (int i = 0; i < itemShapeCount; ++i) {
            auto shape =
                RectShape::make({{double(i % 20) * 10, double(i / 20) * 10, 0}, {8, 8}}, layer);
            shape->setIsChild(true);
            item->addShape(shape);
        }
        items->addPartItem(item);
        for (int i = 0; i < shapeCount; ++i) {
            std::shared_ptr<KRVShape> shape;
            if (i % (shapeCount / placementCount) == 0) {
                auto part = std::make_shared<KRVPart>();
                part->setPartItem(item);
                part->setPosition_x(double(i));
                part->setLayerItem(layer);
                shape = part;
            } else {
                shape = RectShape::make({{double(i), 0, 0}, {5, 5}}, layer);
            }
            shape->setSectionItem(section);
            shape->makeRealBounds();
            section->shapeManager()->addShape(shape);
        }
    }
};

ItemScene& itemScene(int shapeCount)
{
    static std::map<int, ItemScene*> scenes;
    ItemScene*& scene = scenes[shapeCount];
    if (!scene) {
        scene = new ItemScene(shapeCount);
        benchsupport::releaseBeforeExit([shapeCount] {
            delete scenes[shapeCount];
            scenes.erase(shapeCount);
        });
    }
    return *scene;
}

void BM_PartItemMemberChanges(benchmark::State& state)
{
    ItemScene& s = itemScene(int(state.range(0)));
    for (auto _ : state) {
        for (const std::shared_ptr<KRVShape>& shape : s.item->shapes())
            shape->didChange();
    }
}
BENCHMARK(BM_PartItemMemberChanges)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace bench_PartItemChange
