#include "ScriptedSection.h"
#include "app/KRVAppDelegate.h"
#include "platform/UndoManager.h"
#include "resources/KRVGradient.h"
#include "resources/KRVGradientManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVShapeManager.h"
#include "scripting/KRVScriptObjectResolution.h"
#include "scripting/KRVScriptValueText.h"
#include "shapes/KRVGroup.h"
#include "support/PointExpectations.h"
#include "view/KRVSectionTabView.h"

#include <gtest/gtest.h>

namespace {

using D = KRVScriptDescriptor;

KRVPoint originOf(const KRVShape& shape)
{
    return shape.realBounds().origin;
}

KRVPoint sizeOf(const KRVShape& shape)
{
    return KRVMakePoint(shape.realBounds().size.width, shape.realBounds().size.height);
}

D refs(const std::vector<std::shared_ptr<KRVShape>>& shapes)
{
    D list = D::list();
    for (const auto& shape : shapes)
        list.appendItem(ScriptRunner::ref(ScriptedSection::pathOf(*shape)));
    return list;
}

// A specifier of the section that names nothing.
D missingShape(ScriptedSection& s)
{
    return ScriptRunner::ref(s.sectionPath() + QStringLiteral("/rects[id:SSO-0-0]"));
}

bool contains(const std::vector<std::shared_ptr<KRVShape>>& shapes,
              const std::shared_ptr<KRVShape>& shape)
{
    return std::find(shapes.begin(), shapes.end(), shape) != shapes.end();
}

} // namespace

TEST(ObjectResolution, EveryLevelMustResolveAndEachContainerAnswersItsOwnKinds)
{
    ScriptedSection s;
    const auto rect = s.makeRect(0, 0, 10, 10);
    ASSERT_TRUE(rect);
    const QString documentPath = KRVScriptSpecifier::ofObject(s.document)->path();
    struct Row {
        const char* name;
        QString path;
        bool resolves;
    } rows[] = {
        {"a shape by its identifier", ScriptedSection::pathOf(*rect), true},
        {"a missing middle level gives nothing, not the level below",
         documentPath + QStringLiteral("/sections[id:SSO-0-0]/rects[id:") + rect->uniqueID() +
             QLatin1Char(']'),
         false},
        {"a section names no shape by name",
         s.sectionPath() + QStringLiteral("/rects[\"") + rect->propertyName() +
             QStringLiteral("\"]"),
         false},
        {"a section is named by its name in its document",
         documentPath + QStringLiteral("/sections[\"") + s.section->sectionName() +
             QStringLiteral("\"]"),
         true},
        {"a shape answers a property", ScriptedSection::pathOf(*rect) + QStringLiteral("/xOrigin"),
         true},
        {"a shape answers no element of a list it holds",
         ScriptedSection::pathOf(*rect) + QStringLiteral("/scriptingBounds[1]"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int error = 0;
        const auto objects = KRVObjectFromValue(ScriptRunner::ref(row.path), s.application, error);
        EXPECT_EQ(objects.has_value(), row.resolves) << row.path.toStdString();
        if (!row.resolves)
            EXPECT_EQ(error, KRVScriptCommand::errorNoSuchObject);
    }

    int error = 0;
    const auto list = KRVObjectFromValue(refs({rect, rect}), s.application, error);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isList);
    EXPECT_EQ(list->objects.size(), 2);
    D withMissing = refs({rect});
    withMissing.appendItem(missingShape(s));
    EXPECT_FALSE(KRVObjectFromValue(withMissing, s.application, error));
    EXPECT_EQ(error, KRVScriptCommand::errorNoSuchObject);
}

TEST(ObjectCommands, MoveReadsDistanceAndAngleOnlyWithoutHorizontalAndVerticalDistances)
{
    struct Row {
        const char* name;
        QMap<QString, D> arguments;
        KRVPoint moved;
    } rows[] = {
        {"horizontal distance wins over distance",
         {{"horizontalDistance", D::real(10)}, {"distance", D::real(5)}},
         {10, 0}},
        {"distance 10 at 90 degrees", {{"distance", D::real(10)}, {"angle", D::real(90)}}, {0, 10}},
        {"vertical distance as text", {{"verticalDistance", D::text(QStringLiteral("3"))}}, {0, 3}},
        {"nothing given moves nothing", {}, {0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedSection s;
        const auto rect = s.makeRect(1, 2, 4, 4);
        ASSERT_TRUE(rect);
        s.run(QStringLiteral("move"), s.ref(ScriptedSection::pathOf(*rect)), row.arguments);
        EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
        expectPoint(originOf(*rect), KRVMakePoint(1 + row.moved.x, 2 + row.moved.y));
    }
}

TEST(ObjectCommands, RotateAndScaleWorkAboutTheCentreOfTheShapesOwnBounds)
{
    ScriptedSection other;
    const auto far = other.makeRect(500, 500, 10, 10);
    ScriptedSection s;
    const auto rect = s.makeRect(0, 0, 20, 10);
    ASSERT_TRUE(rect && far);

    s.run(QStringLiteral("rotate"), s.ref(ScriptedSection::pathOf(*rect)));
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    expectPoint(originOf(*rect), KRVMakePoint(5, -5));
    expectPoint(sizeOf(*rect), KRVMakePoint(10, 20));
    other.run(QStringLiteral("rotate"), other.ref(ScriptedSection::pathOf(*far)));
    expectPoint(originOf(*far), KRVMakePoint(500, 500));

    const auto square = s.makeRect(0, 0, 10, 10);
    s.run(QStringLiteral("scale"), s.ref(ScriptedSection::pathOf(*square)));
    expectPoint(originOf(*square), KRVMakePoint(-5, -5));
    expectPoint(sizeOf(*square), KRVMakePoint(20, 20));

    s.run(QStringLiteral("scale"), s.ref(ScriptedSection::pathOf(*square)),
          {{"power", D::real(0.5)}, {"xCenter", D::real(0)}, {"yCenter", D::real(0)}});
    expectPoint(originOf(*square), KRVMakePoint(-2.5, -2.5));
    expectPoint(sizeOf(*square), KRVMakePoint(10, 10));

    s.run(QStringLiteral("rotate"), s.ref(ScriptedSection::pathOf(*square)),
          {{"angle", D::real(180)}, {"xCenter", D::real(0)}, {"yCenter", D::real(0)}});
    expectPoint(originOf(*square), KRVMakePoint(-7.5, -7.5));
}

TEST(ObjectCommands, ANonShapeAMissingListItemOrAnEndlessNumberIsRefusedAndNothingChanges)
{
    ScriptedSection s;
    const auto rect = s.makeRect(0, 0, 4, 4);
    ASSERT_TRUE(rect);
    const auto count = s.section->shapes().size();
    D withSection = refs({rect});
    withSection.appendItem(s.ref(s.sectionPath()));
    D withMissing = refs({rect});
    withMissing.appendItem(missingShape(s));
    struct Row {
        const char* name;
        const char* command;
        D direct;
        QMap<QString, D> arguments;
        int error;
    } rows[] = {
        {"duplicate of a section", "duplicate", withSection, {}, -1700},
        {"move with a section", "move", withSection, {{"horizontalDistance", D::real(1)}}, -1700},
        {"rotate with a missing shape", "rotate", withMissing, {}, -1728},
        {"duplicate with a missing shape", "duplicate", withMissing, {}, -1728},
        {"move with a missing shape",
         "move",
         withMissing,
         {{"horizontalDistance", D::real(1)}},
         -1728},
        {"scale of a missing shape", "scale", missingShape(s), {}, -1728},
        {"align with a missing shape", "align", withMissing, {}, -1728},
        {"scale by a power beyond the doubles",
         "scale",
         refs({rect}),
         {{"power", D::text(QStringLiteral("1e999"))}},
         -1700},
        {"move by a distance beyond the doubles",
         "move",
         refs({rect}),
         {{"horizontalDistance", D::text(QStringLiteral("-1e999"))}},
         -1700},
        {"rotate about a centre beyond the doubles",
         "rotate",
         refs({rect}),
         {{"xCenter", D::text(QStringLiteral("1e999"))}},
         -1700},
        {"delete with a missing shape", "delete", withMissing, {}, -1728},
        {"move of a single missing shape",
         "move",
         missingShape(s),
         {{"horizontalDistance", D::real(1)}},
         0},
        {"delete of a single missing shape", "delete", missingShape(s), {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        s.run(QLatin1String(row.command), row.direct, row.arguments);
        EXPECT_EQ(s.errorNumber, row.error) << s.errorText.toStdString();
        EXPECT_EQ(s.section->shapes().size(), count);
        expectPoint(originOf(*rect), KRVMakePoint(0, 0));
        expectPoint(sizeOf(*rect), KRVMakePoint(4, 4));
    }
}

// A change whose result would not be a finite number within the sheet is refused whole: the
// shapes stay exactly where they were (a rect off the origin: moved there and back by its
// inverse it would land at 0) and no step is left to undo. A move to infinity once left bounds
// of inf, and a scaling nan ones the file kept and reopened as an empty rect.
TEST(ObjectCommands, AResultBeyondTheSheetIsRefusedAndChangesNothing)
{
    ScriptedSection s;
    const auto rect = s.makeRect(300, 0, 10, 10);
    const auto wide = s.makeRect(0, 0, 1e14, 10);
    ASSERT_TRUE(rect && wide);
    const std::vector<std::shared_ptr<KRVShape>> shapes{rect, wide};
    const auto path = [](const std::shared_ptr<KRVShape>& shape) {
        return ScriptedSection::pathOf(*shape);
    };
    struct Row {
        const char* name;
        const char* command;
        D direct;
        QMap<QString, D> arguments;
    } rows[] = {
        {"move by 1.7e308", "move", s.ref(path(rect)), {{"horizontalDistance", D::real(1.7e308)}}},
        {"move past the sheet's reach",
         "move",
         s.ref(path(rect)),
         {{"verticalDistance", D::real(1e15)}}},
        {"a list moves whole or not at all",
         "move",
         refs(shapes),
         {{"horizontalDistance", D::real(9.5e14)}}},
        {"scale by 10 past the reach", "scale", s.ref(path(wide)), {{"power", D::real(10)}}},
        {"scale by 1e300", "scale", s.ref(path(rect)), {{"power", D::real(1e300)}}},
        {"rotate about a far centre",
         "rotate",
         s.ref(path(rect)),
         {{"xCenter", D::real(1e300)}, {"angle", D::real(180)}}},
        {"set an origin past the reach",
         "set",
         s.ref(path(rect) + QStringLiteral("/xOrigin")),
         {{"to", D::real(1e300)}}},
        {"set a width whose right edge overflows",
         "set",
         s.ref(path(wide) + QStringLiteral("/widthOfRectangle")),
         {{"to", D::real(1.7e308)}}},
    };
    pf::UndoManager& undo = *s.document.undoManager();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        undo.removeAllActions();
        s.run(QLatin1String(row.command), row.direct, row.arguments);
        EXPECT_EQ(s.errorNumber, -10007) << s.errorText.toStdString();
        EXPECT_TRUE(s.errorText.contains(QLatin1String("beyond the sheet")))
            << s.errorText.toStdString();
        expectPoint(originOf(*rect), KRVMakePoint(300, 0));
        expectPoint(sizeOf(*rect), KRVMakePoint(10, 10));
        expectPoint(originOf(*wide), KRVMakePoint(0, 0));
        expectPoint(sizeOf(*wide), KRVMakePoint(1e14, 10));
        undo.endEventGroup();
        EXPECT_FALSE(undo.canUndo()) << "no step of a change that was not made";
        EXPECT_NEAR(*s.run(QStringLiteral("area"), s.ref(path(rect))).doubleValue(), 100, 1e-9);
    }

    // A make is held to the same reach, and a change within it goes through.
    const auto count = s.section->shapes().size();
    EXPECT_FALSE(s.makeRect(0, 0, 1e308, 10));
    EXPECT_EQ(s.errorNumber, -10007);
    EXPECT_EQ(s.section->shapes().size(), count);
    s.run(QStringLiteral("move"), refs(shapes), {{"horizontalDistance", D::real(5e14)}});
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    expectPoint(originOf(*wide), KRVMakePoint(5e14, 0));
}

TEST(ObjectCommands, AlignArrangesAListAndLeavesASingleShape)
{
    ScriptedSection s;
    const auto low = s.makeRect(0, 0, 4, 4);
    const auto high = s.makeRect(10, 20, 4, 4);
    ASSERT_TRUE(low && high);

    s.run(QStringLiteral("align"), s.ref(ScriptedSection::pathOf(*high)));
    expectPoint(originOf(*high), KRVMakePoint(10, 20));
    s.run(QStringLiteral("align"), refs({high}));
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    expectPoint(originOf(*high), KRVMakePoint(10, 20));

    s.run(QStringLiteral("align"), refs({low, high}));
    expectPoint(originOf(*high), KRVMakePoint(10, 0));
    s.run(QStringLiteral("align"), refs({low, high}),
          {{"toEdge", D::enumerated(KRVMakeFourCharCode("vTrt"))}});
    expectPoint(originOf(*low), KRVMakePoint(10, 0));
    expectPoint(originOf(*high), KRVMakePoint(10, 0));
}

TEST(ObjectCommands, DuplicateAnswersTheCopiesAndLeavesTheOriginals)
{
    ScriptedSection s;
    const auto a = s.makeRect(0, 0, 4, 4);
    const auto b = s.makeRect(10, 0, 4, 4);
    ASSERT_TRUE(a && b);
    const auto before = s.section->shapes();
    pf::UndoManager& undo = *s.document.undoManager();
    undo.endEventGroup();

    const D copies =
        s.run(QStringLiteral("duplicate"), refs({a, b}),
              {{"WithProperties", ScriptedSection::record({{"xOrigin", 50.0},
                                                           {"yOrigin", 60.0},
                                                           {"widthOfRectangle", 1.0},
                                                           {"heightOfRectangle", 2.0}})}});
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    ASSERT_TRUE(copies.isList());
    ASSERT_EQ(copies.count(), 2);
    int error = 0;
    const auto copied = KRVObjectFromValue(copies, s.application, error);
    ASSERT_TRUE(copied);
    for (const QVariant& value : copied->objects) {
        const auto copy = pf::objectFromVariant<KRVShape>(value);
        ASSERT_TRUE(copy);
        EXPECT_FALSE(contains(before, copy));
        EXPECT_TRUE(contains(s.section->shapes(), copy));
        expectPoint(originOf(*copy), KRVMakePoint(50, 60));
    }
    expectPoint(originOf(*a), KRVMakePoint(0, 0));
    expectPoint(originOf(*b), KRVMakePoint(10, 0));

    undo.endEventGroup();
    const D one = s.run(QStringLiteral("duplicate"), s.ref(ScriptedSection::pathOf(*a)));
    ASSERT_TRUE(one.isList());
    EXPECT_EQ(one.count(), 1);
    EXPECT_EQ(s.section->shapes().size(), before.size() + 3);
    undo.undo();
    EXPECT_EQ(s.section->shapes().size(), before.size() + 2);
}

TEST(ObjectCommands, DeleteTakesShapesOutUndoably)
{
    ScriptedSection s;
    const auto a = s.makeRect(0, 0, 4, 4);
    const auto b = s.makeRect(10, 0, 4, 4);
    ASSERT_TRUE(a && b);
    s.document.undoManager()->endEventGroup();
    s.run(QStringLiteral("delete"), refs({a, b}));
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_FALSE(contains(s.section->shapes(), a));
    EXPECT_FALSE(contains(s.section->shapes(), b));
    s.document.undoManager()->undo();
    EXPECT_TRUE(contains(s.section->shapes(), a));
    EXPECT_TRUE(contains(s.section->shapes(), b));
}

TEST(ObjectCommands, DeleteOfAWholeListTakesEveryElement)
{
    ScriptedSection s;
    const auto a = s.makeRect(0, 0, 4, 4);
    const auto b = s.makeRect(10, 0, 4, 4);
    const auto circle = s.make(QStringLiteral("circle"),
                               {{"xCenter", 0.0}, {"yCenter", 0.0}, {"scriptingRadius", 3.0}});
    ASSERT_TRUE(a && b && circle);
    s.document.undoManager()->endEventGroup();
    s.run(QStringLiteral("delete"), s.ref(s.sectionPath() + QStringLiteral("/rects")));
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_FALSE(contains(s.section->shapes(), a));
    EXPECT_FALSE(contains(s.section->shapes(), b));
    EXPECT_TRUE(contains(s.section->shapes(), circle)) << "only the list named";
    s.document.undoManager()->undo();
    EXPECT_TRUE(contains(s.section->shapes(), a));
    EXPECT_TRUE(contains(s.section->shapes(), b));
}

TEST(ObjectCommands, DeleteOfALayerIsTheLayerPanelsAndKeepsTheLast)
{
    ScriptedSection s;
    while (s.layers().layerItemCount() > 1)
        s.layers().deleteLayerItemAtIndex(s.layers().layerItemCount() - 1);
    const auto kept = s.layers().layerItemAtIndex(0);
    const auto extra =
        KRVLayerItem::makeWithName(QStringLiteral("Extra"), s.general().layerManager());
    s.layers().addLayerItem(extra);
    s.layers().setCurrentLayerItemIndex(1);
    const auto onExtra = s.makeRect(0, 0, 1, 1);
    ASSERT_TRUE(s.document.undoManager()->canUndo());
    const QString documentPath = KRVScriptSpecifier::ofObject(s.document)->path();

    s.run(QStringLiteral("delete"), s.ref(documentPath + QStringLiteral("/layers[\"Extra\"]")));
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_EQ(s.layers().layerItemCount(), 1);
    EXPECT_EQ(s.layers().currentLayerItem(), kept) << "the current index names a layer";
    EXPECT_FALSE(contains(s.section->shapes(), onExtra));
    EXPECT_FALSE(s.document.undoManager()->canUndo())
        << "undo would put the deleted shapes back on no layer";
    EXPECT_TRUE(s.document.isDocumentEdited());

    s.run(QStringLiteral("delete"), s.ref(documentPath + QStringLiteral("/layers[1]")));
    EXPECT_EQ(s.errorNumber, -10029);
    EXPECT_EQ(s.layers().layerItemCount(), 1);
}

TEST(ObjectCommands, DeleteOfAHatchThatShapesDrawIsRefused)
{
    ScriptedSection s;
    KRVHatchManager& hatches = *s.general().hatchManager();
    const auto used = KRVHatchItem::make();
    used->setHatchName(QStringLiteral("Used"));
    hatches.addHatchItem(used);
    const auto unused = KRVHatchItem::make();
    unused->setHatchName(QStringLiteral("Unused"));
    hatches.addHatchItem(unused);

    // The user sits inside a group inside a group.
    const auto rect = s.makeRect(0, 0, 1, 1);
    s.section->shapeManager()->removeShape(rect);
    rect->setHatchItem(used);
    auto inner = std::make_shared<KRVGroup>();
    inner->addChild(rect);
    auto outer = std::make_shared<KRVGroup>();
    outer->addChild(inner);
    outer->setSectionItem(s.section);
    outer->setLayerItem(s.layers().currentLayerItem());
    outer->makeRealBounds();
    s.section->shapeManager()->addShape(outer);

    const QString documentPath = KRVScriptSpecifier::ofObject(s.document)->path();
    s.run(QStringLiteral("delete"), s.ref(documentPath + QStringLiteral("/hatches[\"Used\"]")));
    EXPECT_EQ(s.errorNumber, -10028);
    EXPECT_EQ(s.errorText, QStringLiteral("the hatch is in use"));
    EXPECT_NE(hatches.indexOfHatchItem(used.get()), KRVNotFound);

    s.run(QStringLiteral("delete"), s.ref(documentPath + QStringLiteral("/hatches[\"Unused\"]")));
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_EQ(hatches.indexOfHatchItem(unused.get()), KRVNotFound);
}

TEST(ObjectCommands, DeleteOfASectionTakesItsTabAndKeepsTheLayoutAndTheLastDrawing)
{
    ScriptedSection s;
    KRVSectionManager& sections = *s.general().sectionManager();
    const QString documentPath = KRVScriptSpecifier::ofObject(s.document)->path();
    for (const auto& section : std::vector(sections.items()))
        if (section != s.section && section != sections.layoutSectionItem())
            s.run(QStringLiteral("delete"), s.ref(KRVScriptSpecifier::ofObject(*section)->path()));
    const auto sheets = sections.items().size();

    s.run(QStringLiteral("delete"), s.ref(s.sectionPath()));
    EXPECT_EQ(s.errorNumber, -10029) << "the only drawing section";
    s.run(QStringLiteral("delete"), s.ref(documentPath + QStringLiteral("/sections[\"layout\"]")));
    EXPECT_EQ(s.errorNumber, -10029) << "the layout sheet";
    EXPECT_EQ(sections.items().size(), sheets);

    s.run(QStringLiteral("make"), {},
          {{"new", D::text(QStringLiteral("section"))},
           {"at", s.ref(documentPath + QStringLiteral("/sections"))},
           {"withProperties",
            D::record({{KRVMakeFourCharCode("pnam"), D::text(QStringLiteral("Second"))}})}});
    ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    const auto second = sections.sectionItemFromName(QStringLiteral("Second"));
    ASSERT_TRUE(second && second->tabViewItem());
    KRVSectionTabView& tabs = s.windowed.tabs();
    ASSERT_NE(tabs.indexOfTabViewItem(second->tabViewItem().get()), KRVNotFound);

    s.run(QStringLiteral("delete"), s.ref(documentPath + QStringLiteral("/sections[\"Second\"]")));
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_FALSE(sections.sectionItemFromName(QStringLiteral("Second")));
    EXPECT_EQ(tabs.indexOfTabViewItem(second->tabViewItem().get()), KRVNotFound);
}

TEST(ObjectCommands, DeleteOfAGradientTakesItFromTheApplication)
{
    ScriptRunner s;
    KRVGradientManager& gradients = KRVAppDelegate::sharedAppDelegate().gradientManager();
    const auto gradient = KRVGradient::make();
    gradients.addGradient(gradient);
    const auto count = gradients.items().size();
    s.run(QStringLiteral("delete"),
          s.ref(QStringLiteral("gradients[id:") + gradient->uniqueID() + QLatin1Char(']')));
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_EQ(gradients.items().size(), count - 1);
    EXPECT_EQ(gradients.indexOfGradient(gradient), KRVNotFound);
}

TEST(ScriptValueText, ListsCarryObjectsAndTheOtherFormsAsItems)
{
    QString error;
    const auto rect = KRVScriptSpecifier::fromPath(QStringLiteral("documents[1]/rects[2]"), error);
    const auto list = KRVScriptValueText::parse(
        QStringLiteral(
            "(ref(documents[1]/rects[2]), code(vTlf), \"a, (b\", (1, ref(documents[1]/rects[2])))"),
        error);
    ASSERT_TRUE(list) << error.toStdString();
    ASSERT_TRUE(list->isList());
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->itemAt(1), D::specifier(rect));
    EXPECT_EQ(list->itemAt(2), D::enumerated(KRVMakeFourCharCode("vTlf")));
    EXPECT_EQ(list->itemAt(3), D::text(QStringLiteral("a, (b")));
    EXPECT_EQ(list->itemAt(4), D::list({D::text(QStringLiteral("1")), D::specifier(rect)}));
    const auto again = KRVScriptValueText::parse(KRVScriptValueText::format(*list), error);
    ASSERT_TRUE(again) << error.toStdString();
    EXPECT_EQ(*again, *list);

    QString deep = QStringLiteral("ref(a)");
    for (int i = 0; i < 100; ++i)
        deep = QLatin1Char('(') + deep + QLatin1Char(')');
    for (const QString& text : {QStringLiteral("(ref(a), \"b)"), QStringLiteral("(ref(a)))"),
                                QStringLiteral("(ref(a//b))"), deep}) {
        SCOPED_TRACE(text.toStdString());
        error.clear();
        EXPECT_FALSE(KRVScriptValueText::parse(text, error));
        EXPECT_FALSE(error.isEmpty());
    }
}
