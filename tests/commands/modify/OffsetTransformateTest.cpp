#include "TransformTestSupport.h"

#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/modify/KRVOffsetTransformateCommand.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVImage.h"
#include "ui/controls/KRVRealTextField.h"

#include <QMenu>
#include <QWidget>

#include <algorithm>

using commandtest::BeepCounter;
using transformtest::expectRect;
using transformtest::outlineOf;
using transformtest::ShapeList;
using transformtest::TransformDocument;

namespace {

// The box of the outline's points.
KRVRect boxOf(const KRVPolygon& shape)
{
    const auto points = outlineOf(shape);
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const KRVPoint& p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return {{minX, minY, 0}, {maxX - minX, maxY - minY}};
}

// Counts the alerts and keeps the last one's text.
struct AlertCounter {
    int alerts = 0;
    QString text;
    pf::AlertPresenterScope scope{[this](const pf::Alert& alert) {
        ++alerts;
        text = alert.informativeText;
        return pf::Alert::FirstButtonReturn;
    }};
};

struct OffsetDocument : TransformDocument {
    KRVOffsetTransformateCommand command;
    OffsetDocument() { command.setOffsetDistance(10); }
    void clickAt(KRVPoint p, quint64 flags = 0)
    {
        const pf::Event press = pressAt(p, flags);
        command.actionCommandWithEvent(&press, &pickView);
        endEvent();
    }
};

TEST(OffsetTransformate, OutlinesMoveToTheClickedSide)
{
    const struct {
        const char* name;
        bool closed;
        KRVPoint click;
        KRVRect box;
    } rows[] = {
        {"closed, inside", true, {50, 50, 0}, {{10, 10, 0}, {80, 80}}},
        {"closed, outside", true, {150, 50, 0}, {{-10, -10, 0}, {120, 120}}},
        {"open, above", false, {50, 5, 0}, {{0, 10, 0}, {100, 100}}},
        {"open, below", false, {50, -5, 0}, {{0, -10, 0}, {100, 100}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        OffsetDocument doc;
        // Open: the square's lower edge and sides, as a polyline from its top left.
        const auto shape =
            row.closed ? doc.polygon({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, true)
                       : doc.polygon({{0, 0, 0}, {100, 0, 0}}, false);
        doc.select({shape});
        doc.clickAt(row.click);
        if (row.closed) {
            expectRect(boxOf(*shape), row.box);
        } else {
            const KRVRect box = boxOf(*shape);
            EXPECT_NEAR(box.origin.y, row.box.origin.y, 1e-6);
            EXPECT_NEAR(box.size.height, 0, 1e-6);
        }
        doc.undo().undo();
        EXPECT_EQ(boxOf(*shape).origin.y, 0) << "undo puts it back";
    }
}

TEST(OffsetTransformate, ARoundedRectangleKeepsOrGrowsItsRadius)
{
    const struct {
        const char* name;
        double radius;
        KRVPoint click;
        KRVRect rect;
        double newRadius;
    } rows[] = {
        {"radius 3, inside by 5", 3, {50, 50, 0}, {{5, 5, 0}, {90, 90}}, 3},
        {"radius 3, outside by 5", 3, {150, 50, 0}, {{-5, -5, 0}, {110, 110}}, 8},
        {"sharp corners, outside", 0, {150, 50, 0}, {{-5, -5, 0}, {110, 110}}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        OffsetDocument doc;
        doc.command.setOffsetDistance(5);
        const auto rectangle = doc.rectangle({{0, 0, 0}, {100, 100}}, row.radius);
        doc.select({rectangle});
        doc.clickAt(row.click);
        expectRect(rectangle->rectangle(), row.rect);
        EXPECT_NEAR(rectangle->radiusOfX(), row.newRadius, 1e-9);
    }
}

TEST(OffsetTransformate, OptionClickAddsTheOffsetCopyInOneStep)
{
    OffsetDocument doc;
    const auto rectangle = doc.rectangle({{0, 0, 0}, {100, 100}});
    doc.select({rectangle});
    doc.clickAt({150, 50, 0}, pf::AlternateKeyMask);
    const ShapeList sheet = doc.onSheet();
    ASSERT_EQ(sheet.size(), 2u);
    expectRect(rectangle->rectangle(), {{0, 0, 0}, {100, 100}});
    expectRect(static_cast<KRVRectangle&>(*sheet[1]).rectangle(), {{-10, -10, 0}, {120, 120}});
    doc.undo().undo();
    EXPECT_EQ(doc.onSheet(), ShapeList{rectangle});
    EXPECT_FALSE(doc.undo().canUndo());
}

TEST(OffsetTransformate, AShapeWithoutAnOffsetBringsTheAlertAndChangesNothing)
{
    for (const bool option : {false, true}) {
        for (const char* kind : {"image", "group"}) {
            SCOPED_TRACE(std::string(kind) + (option ? ", copy" : ""));
            OffsetDocument doc;
            std::shared_ptr<KRVShape> shape;
            if (kind == std::string("image")) {
                shape = doc.add(std::make_shared<KRVImage>());
            } else {
                auto group = std::make_shared<KRVGroup>();
                auto child = std::make_shared<KRVRectangle>();
                child->setRectangle({{0, 0, 0}, {10, 10}});
                group->addChild(child);
                shape = doc.add(group);
            }
            doc.select({shape});
            AlertCounter alerts;
            doc.clickAt({50, 50, 0}, option ? quint64(pf::AlternateKeyMask) : 0);
            EXPECT_EQ(alerts.alerts, 1);
            EXPECT_EQ(alerts.text, QStringLiteral("The offset could not be made."));
            EXPECT_EQ(doc.onSheet(), ShapeList{shape});
            EXPECT_FALSE(doc.undo().canUndo());
        }
    }
}

TEST(OffsetTransformate, AnythingButOneSelectedShapeBeeps)
{
    for (int selected : {0, 2}) {
        SCOPED_TRACE(selected);
        OffsetDocument doc;
        const auto first = doc.rectangle({{0, 0, 0}, {100, 100}});
        const auto second = doc.rectangle({{200, 0, 0}, {100, 100}});
        doc.select(selected ? ShapeList{first, second} : ShapeList{});
        BeepCounter beeps;
        AlertCounter alerts;
        doc.clickAt({150, 50, 0});
        EXPECT_EQ(beeps.beeps, 1);
        EXPECT_EQ(alerts.alerts, 0);
        expectRect(first->rectangle(), {{0, 0, 0}, {100, 100}});
        EXPECT_FALSE(doc.undo().canUndo());
    }
}

// A distance too long for a double once read as 0 and offset by nothing.
TEST(OffsetTransformate, TheDistanceFieldRefusesANumberBeyondADouble)
{
    KRVOffsetTransformateCommand command;
    KRVRealTextField field;
    const struct {
        const char* name;
        QString text;
        bool taken;
    } rows[] = {
        {"a distance", QStringLiteral("12.5"), true},
        {"beyond a double", QString(400, u'9'), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        field.setText(row.text);
        EXPECT_EQ(command.controlTextShouldEndEditing(&field), row.taken);
    }
}

// A view of a document window: a widget that can be closed.
class WindowView : public QWidget, public transformtest::PickView {
public:
    using PickView::PickView;
};

// The menu is built once; it once kept the first view it was asked for, so "copy" from a
// second window's menu added the copy to the first window's document.
TEST(OffsetTransformate, CopyFromTheMenuLandsInTheDocumentWhoseViewShowedIt)
{
    KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
    KRVCommandManager& commands = delegate.commandManager();
    const auto previous = commands.currentCommand();
    auto tool = std::make_shared<KRVOffsetTransformateCommand>();
    tool->setOffsetDistance(10);
    commands.setCurrentCommand(tool, nullptr);

    TransformDocument first, second;
    WindowView firstView{first.section};
    auto secondView = std::make_unique<WindowView>(second.section);
    const auto firstShape = first.rectangle({{0, 0, 0}, {100, 100}});
    const auto secondShape = second.rectangle({{0, 0, 0}, {100, 100}});
    firstView.selectManager()->replaceSelectedShapes({firstShape});
    secondView->selectManager()->replaceSelectedShapes({secondShape});

    QMenu* menu = tool->commandContextMenu(&firstView);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), QStringLiteral("offsetByMouseMenu"));
    EXPECT_EQ(tool->commandContextMenu(secondView.get()), menu) << "built once";
    ASSERT_EQ(menu->actions().size(), 1);
    menu->actions().front()->trigger();
    EXPECT_EQ(first.onSheet(), ShapeList{firstShape});
    EXPECT_EQ(second.onSheet().size(), 2u);

    // A closed view takes no copy, and nothing else does.
    secondView.reset();
    menu->actions().front()->trigger();
    EXPECT_EQ(first.onSheet(), ShapeList{firstShape});
    EXPECT_EQ(second.onSheet().size(), 2u);

    commands.setCurrentCommand(previous, nullptr);
}

} // namespace
