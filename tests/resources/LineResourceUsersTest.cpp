// Who draws with a line width or dash: an item anything uses must not leave its list.

#include "annotations/KRVStraightDimension.h"
#include "app/KRVDocument.h"
#include "curves/KRVVertexes.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVHatchPart.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVResourceUsers.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "resources/KRVStyleManager.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A new drawing (from the template, without a window) with a user line width and dash added
// after its standard ones, which the rows give to one user or other.
struct UsersDocument {
    std::shared_ptr<KRVDocument> document = std::make_shared<KRVDocument>();
    std::shared_ptr<KRVGeneralManager> general;
    std::shared_ptr<KRVSectionItem> section;
    std::shared_ptr<KRVLineWidthItem> width = std::make_shared<KRVLineWidthItem>();
    std::shared_ptr<KRVDashItem> dash = std::make_shared<KRVDashItem>();

    // Builds the document from new-file data, then puts one width and one dash at the end of its
    // lists. Nothing draws with them yet, which the row "nothing" confirms.
    UsersDocument()
    {
        QString path;
        QString error;
        const QByteArray data = KRVDocument::dataFromNewFileWithURL(path, error);
        EXPECT_TRUE(document->unArchiveFromData(data, error).has_value()) << error.toStdString();
        general = document->generalManager();
        // Shapes go on the second section, so the new drawing must have at least two.
        section = general->sectionManager()->items().at(1);
        const auto widths = general->lineWidthManager();
        width->setManager(widths);
        widths->addLineWidthItem(width);
        // Runs after the item is in the list, since the codes come from positions; until then the
        // width has its default code, 1.
        widths->setCodesFromPositions();
        const auto dashes = general->dashManager();
        dash->setManager(dashes);
        dashes->addDashItem(dash);
        dashes->setCodesFromPositions();
    }

    // The shape holds both items but belongs to nothing yet. It counts as a user only once a row
    // puts it where the search looks.
    template <class Shape> std::shared_ptr<Shape> drawn() const
    {
        auto shape = std::make_shared<Shape>();
        shape->setLineWidthItem(width);
        shape->setDashItem(dash);
        return shape;
    }
    // Section and layer are set before the section takes the shape. The current layer has neither
    // of the two new items, or the row "nothing" would fail, so the layer cannot be what makes a
    // shape's row pass.
    void addToSheet(const std::shared_ptr<KRVShape>& shape) const
    {
        shape->setSectionItem(section);
        shape->setLayerItem(general->layerManager()->currentLayerItem());
        section->addShapes({shape});
    }
    // Kind 0 is the line hatch and kind 1 the pattern hatch of the rows below. Both have a part at
    // index 0 as soon as the kind is set, and the rows rely on that.
    std::shared_ptr<KRVHatchItem> addHatch(int kind) const
    {
        const auto hatch = KRVHatchItem::make();
        hatch->setHatchName(QStringLiteral("users"));
        general->hatchManager()->addHatchItem(hatch);
        hatch->setHatchKind(kind);
        return hatch;
    }
};

TEST(LineResourceUsers, AnythingThatDrawsWithTheItemKeepsIt)
{
    struct Row {
        const char* name;
        // Puts the items to use in a document that is already built. One flag answers for both, so
        // a row must give the width and the dash to the same user.
        std::function<void(UsersDocument&)> use;
        bool used;
    };
    const Row rows[] = {
        {"nothing", [](UsersDocument&) {}, false},
        {"a shape on a sheet", [](UsersDocument& d) { d.addToSheet(d.drawn<KRVRectangle>()); },
         true},
        {"a member of a group on a sheet",
         [](UsersDocument& d) {
             auto group = std::make_shared<KRVGroup>();
             // Only the member is given the items, not the group, so the search must go down into
             // groups.
             group->addChild(d.drawn<KRVRectangle>());
             d.addToSheet(group);
         },
         true},
        {"an inner line of a polygon",
         [](UsersDocument& d) {
             auto polygon = std::make_shared<KRVPolygon>();
             auto inner = std::make_shared<KRVVertexes>();
             inner->vertexes() = {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}};
             // The items go on the inner line alone, not on the polygon, so looking at the shape's
             // own width and dash is not enough.
             inner->setLineWidthItem(d.width);
             inner->setDashItem(d.dash);
             polygon->addInsideLine(inner);
             d.addToSheet(polygon);
         },
         true},
        {"a shape of a part item",
         [](UsersDocument& d) {
             auto item = std::make_shared<KRVPartItem>();
             // The rectangle is on no sheet and the part item is placed nowhere: being in the part
             // list is enough.
             item->addShape(d.drawn<KRVRectangle>());
             d.general->partItemManager()->addPartItem(item);
         },
         true},
        {"a style template",
         [](UsersDocument& d) {
             // A template counts even though no dimension on a sheet has been made from it.
             d.general->styleManager()->addDimensionWithStyle(d.drawn<KRVStraightDimension>());
         },
         true},
        {"a layer",
         [](UsersDocument& d) {
             const auto layers = d.general->layerManager();
             auto layer = KRVLayerItem::makeWithName(QStringLiteral("users"), layers);
             // No shape is put on this layer. Its own width and dash count all the same, since a
             // new shape drawn by layer takes them from it.
             layer->setLineWidthItem(d.width);
             layer->setDashItem(d.dash);
             layers->addLayerItem(layer);
         },
         true},
        {"a part of a line hatch",
         [](UsersDocument& d) {
             // Only the part gets the items, not the hatch: a line hatch uses them through its
             // parts, the reverse of the pattern hatch rows below.
             const auto part = d.addHatch(0)->hatchPartAtIndex(0);
             part->setLineWidthItem(d.width);
             part->setDashItem(d.dash);
         },
         true},
        {"a pattern hatch",
         [](UsersDocument& d) {
             const auto hatch = d.addHatch(1);
             hatch->setLineWidthItem(d.width);
             hatch->setDashItem(d.dash);
         },
         true},
        // A pattern draws its symbol with its own items: its parts draw nothing.
        {"a part of a pattern hatch",
         [](UsersDocument& d) {
             // The same calls as for the line hatch, with kind 1 in place of 0, turn the answer to
             // false, so the search has to depend on the hatch's kind.
             const auto part = d.addHatch(1)->hatchPartAtIndex(0);
             part->setLineWidthItem(d.width);
             part->setDashItem(d.dash);
         },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new document for each row, so a user added by one row cannot make the next one pass.
        UsersDocument d;
        row.use(d);
        EXPECT_EQ(KRVIsLineWidthItemUsed(*d.general, d.width.get()), row.used);
        EXPECT_EQ(KRVIsDashItemUsed(*d.general, d.dash.get()), row.used);
        // Null must not count as used, even where a user holds no width item.
        EXPECT_FALSE(KRVIsLineWidthItemUsed(*d.general, nullptr));
    }
}

} // namespace
