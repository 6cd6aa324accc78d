#include "ClipboardDocument.h"

#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/modify/KRVMirrorByMouseCommand.h"
#include "commands/modify/KRVSelectionTransforms.h"
#include "platform/AffineTransform.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPart.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

// A mirrored part stays mirrored wherever the drawing goes: saved in either form and opened,
// copied and pasted, grouped.

namespace {

using apptest::clipboard;
using apptest::ClipboardDocument;
using apptest::LayerQuestion;
using apptest::ShapeList;

// Each part of the sheet, members of groups included, in drawing order: its position, angle
// and ratios.
using Placement = std::array<double, 5>;

void collectPlacements(const ShapeList& shapes, std::vector<Placement>& out)
{
    for (const auto& shape : shapes) {
        if (const auto part = std::dynamic_pointer_cast<KRVPart>(shape))
            out.push_back({part->position_x(), part->position_y(), part->angle(), part->ratio_x(),
                           part->ratio_y()});
        else if (const auto group = std::dynamic_pointer_cast<KRVGroup>(shape))
            collectPlacements({group->children().begin(), group->children().end()}, out);
    }
}

std::vector<Placement> placementsOf(const KRVSectionItem& sheet)
{
    std::vector<Placement> out;
    collectPlacements(sheet.shapes(), out);
    return out;
}

// The part item "hinge" of a leaf (2, 80, 8 × 40) and a knuckle 35 across at (7, 82.5), placed
// where Make Part leaves it, at (2, 80); beside it a group of a second placement at (2, 200)
// and a rectangle. Both are mirrored across x = 400 with copies, as Shift+Y with Alt at the
// second click leaves them.
struct MirroredHinges : ClipboardDocument {
    MirroredHinges()
    {
        auto leaf = std::make_shared<KRVRectangle>();
        leaf->setRectangle({{2, 80, 0}, {8, 40}});
        auto knuckle = std::make_shared<KRVCircle>();
        knuckle->setRectangle({{7, 82.5, 0}, {35, 35}});
        for (const auto& shape : ShapeList{leaf, knuckle}) {
            shape->setLayerItem(layer(QStringLiteral("0")));
            shape->makeRealBounds();
        }
        const auto hinge = KRVPartItem::makeWithCopiesOfShapes(
            QStringLiteral("hinge"), general()->partItemManager(), {leaf, knuckle});
        general()->partItemManager()->addPartItem(hinge);

        const pf::UndoRegistrationPause pause(&undo());
        const auto place = [&](double x, double y) {
            auto part = std::make_shared<KRVPart>();
            part->setSectionItem(section);
            part->setLayerItem(layer(QStringLiteral("0")));
            part->setPartItem(hinge);
            part->setPosition_x(x);
            part->setPosition_y(y);
            part->makeRealBounds();
            return part;
        };
        auto group = std::make_shared<KRVGroup>();
        group->setSectionItem(section);
        group->setLayerItem(layer(QStringLiteral("0")));
        group->addChild(place(2, 200));
        auto plate = std::make_shared<KRVRectangle>();
        plate->setRectangle({{50, 200, 0}, {20, 40}});
        group->addChild(plate);
        group->makeRealBounds();
        section->addShapes({place(2, 80), group});
    }

    void mirrorAllWithCopies()
    {
        select(section->shapes());
        const std::shared_ptr<KRVCommand> tool =
            KRVAppDelegate::sharedAppDelegate().commandManager().commandFromName(
                QStringLiteral("mirrorByMouse"));
        pf::AffineTransform mirror;
        ASSERT_TRUE(KRVMirrorByMouseCommand::mirrorFirstPoint({400, 0, 0}, {400, 500, 0}, mirror));
        KRVTransformSelectedShapes(*tool, *section->tabViewItem()->graphicView(), mirror,
                                   KRVTransformModeMirroring, true);
        undo().endEventGroup();
    }
};

} // namespace

TEST(MirroredPart, StaysMirroredThroughBothFormsThePasteboardAndAGroup)
{
    MirroredHinges drawing;
    drawing.mirrorAllWithCopies();
    const std::vector<Placement> placed = placementsOf(*drawing.section);
    // The originals, then their copies: the mirror images keep angle 0 with the x ratio -1,
    // their corners at x = 798, where x = 2 goes.
    const std::vector<Placement> expected{
        {2, 80, 0, 1, 1}, {2, 200, 0, 1, 1}, {798, 80, 0, -1, 1}, {798, 200, 0, -1, 1}};
    ASSERT_EQ(placed.size(), expected.size());
    for (std::size_t i = 0; i < placed.size(); ++i)
        for (std::size_t k = 0; k < 5; ++k)
            EXPECT_NEAR(placed[i][k], expected[i][k], 1e-9) << "part " << i << ", value " << k;
    const auto copy = std::dynamic_pointer_cast<KRVPart>(drawing.section->shapes()[2]);
    ASSERT_TRUE(copy);
    const KRVRect bounds = copy->realBounds();
    EXPECT_NEAR(bounds.origin.x, 758, 1e-9);
    EXPECT_NEAR(bounds.origin.y, 80, 1e-9);

    QTemporaryDir folder;
    for (const QString& type :
         {KRVDocument::plistBinaryTypeName(), KRVDocument::codingTypeName()}) {
        SCOPED_TRACE(type.toStdString());
        QString error;
        const QByteArray data = drawing.document->dataOfType(type, error);
        ASSERT_FALSE(data.isEmpty()) << error.toStdString();
        const auto read = openFile(writeFile(folder, QStringLiteral("hinges"), data), type, error);
        ASSERT_TRUE(read) << error.toStdString();
        const auto sheet = read->generalManager()->sectionManager()->sectionItemFromName(
            QStringLiteral("section1"));
        EXPECT_EQ(placementsOf(*sheet), placed);
    }

    ClipboardDocument pasted;
    drawing.select(drawing.section->shapes());
    drawing.document->copy();
    LayerQuestion question(KRVRequestLayerAtPastboardPaletteController::ownLayersRow);
    ASSERT_TRUE(pasted.document->readShapeFromPastboard(clipboard()));
    EXPECT_EQ(placementsOf(*pasted.section), placed);
}
