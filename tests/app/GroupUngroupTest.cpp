#include "EveryShapeKind.h"

#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "platform/KeyedArchiver.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <iomanip>
#include <ostream>

#include <string>
#include <vector>

namespace {

// What a shape is: its keyed form (which holds the values whole, but for the points some
// kinds keep as text) and its bounds, which are made from those points. A group's members
// follow it, each with its own record: scripts and hit tests read their bounds.
struct ShapeRecord {
    std::string kind;
    QByteArray keyed;
    KRVRect bounds;
    bool operator==(const ShapeRecord&) const = default;
};

void PrintTo(const ShapeRecord& r, std::ostream* out)
{
    *out << r.kind << " of bounds (" << std::setprecision(17) << r.bounds.origin.x << ", "
         << r.bounds.origin.y << ", " << r.bounds.size.width << " x " << r.bounds.size.height
         << "), keyed form "
         << QCryptographicHash::hash(r.keyed, QCryptographicHash::Sha1)
                .toHex()
                .left(12)
                .toStdString();
}

void record(const std::shared_ptr<KRVShape>& shape, const std::string& member,
            std::vector<ShapeRecord>& records)
{
    pf::KeyedArchiver archiver;
    archiver.encodeObject(std::static_pointer_cast<const pf::Coding>(shape),
                          QStringLiteral("shape"));
    records.push_back({member + shape->classNameForCoder().toStdString(), archiver.finishEncoding(),
                       shape->realBounds()});
    if (const auto* group = dynamic_cast<const KRVGroup*>(shape.get()))
        for (std::size_t i = 0; i < group->children().size(); ++i)
            record(group->children()[i], member + "member " + std::to_string(i) + ", ", records);
}

std::vector<ShapeRecord> recordsOf(const KRVSectionItem& sheet)
{
    std::vector<ShapeRecord> records;
    for (const auto& shape : sheet.shapes())
        record(shape, "", records);
    return records;
}

void runOnAll(const KRVDocument& document, const KRVSectionItem& sheet, const QString& tool)
{
    KRVDrawingView& view = *sheet.tabViewItem()->graphicView();
    view.selectManager()->replaceSelectedShapes(sheet.shapes());
    KRVAppDelegate::sharedAppDelegate()
        .commandManager()
        .commandFromName(tool)
        ->actionCommandWithEvent(nullptr, &view);
    document.undoManager()->endEventGroup();
}

// Every kind of shape off any grid, and every dimension's text let off its line to a place
// of its own. The tools take a shape off the sheet it names.
std::shared_ptr<KRVDocument> everyShapeKindOffTheGrid()
{
    const auto drawing = everyShapeKind();
    const pf::UndoRegistrationPause pause(drawing->undoManager());
    for (const auto& shape : firstSheet(*drawing)->shapes()) {
        shape->setSectionItem(firstSheet(*drawing));
        shape->moveBySize({-1.081179402825569, 8.444604148});
        if (auto dimension = std::dynamic_pointer_cast<KRVDimension>(shape)) {
            dimension->setIsFollowingLineKeepingText(false);
            dimension->moveBySize({0.123456789012, -0.987654321098});
        }
    }
    return drawing;
}

// The first sheet's shapes, all grouped and ungrouped, are as they were.
void expectGroupAndUngroupMoveNothing(const KRVDocument& drawing)
{
    const auto sheet = firstSheet(drawing);
    const std::vector<ShapeRecord> before = recordsOf(*sheet);
    runOnAll(drawing, *sheet, QStringLiteral("createGroup"));
    ASSERT_EQ(sheet->shapes().size(), 1u);
    runOnAll(drawing, *sheet, QStringLiteral("createDisGroup"));
    const std::vector<ShapeRecord> after = recordsOf(*sheet);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i]) << "record " << i << ", " << before[i].kind;
}

} // namespace

// Regression: a group's members, and the shapes Ungroup gives back, were copies made through
// the copy lists, which carry a rectangle's frame and the origins of letters, markers and
// dimension texts as text of six decimals: a circle at x -1.081179402825569 of radius
// 8.444604148 came back at -1.08118, radius 8.444604.
TEST(GroupAndUngroup, MoveNoShape)
{
    expectGroupAndUngroupMoveNothing(*everyShapeKindOffTheGrid());
}

// Regression: Ungroup gives back copies, and the copy of a dimension, a leader note or a
// balloon had no bounds until something made them. A clip group makes only its outline's, so
// the other members of a clip group among the selection read bounds of nothing, in scripts and
// hit tests, after Group and Ungroup.
TEST(GroupAndUngroup, MembersOfAClipGroupKeepTheirBounds)
{
    const auto drawing = everyShapeKindOffTheGrid();
    const auto sheet = firstSheet(*drawing);
    {
        const pf::UndoRegistrationPause pause(drawing->undoManager());
        auto clip = std::make_shared<KRVGroup>();
        clip->setSectionItem(sheet);
        clip->setLayerItem(sheet->shapes().front()->layerItem());
        for (const auto& shape : sheet->shapes()) {
            const std::shared_ptr<KRVShape> member = shape->copy();
            member->makeRealBounds();
            clip->addChild(member);
        }
        clip->setDrawModeValue(KRVGroupDrawModeClip);
        clip->makeRealBounds();
        sheet->addShapes({clip});
    }
    expectGroupAndUngroupMoveNothing(*drawing);
}
