#include "annotations/KRVLetter.h"
#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/modify/KRVConvertShapesToImageCommand.h"
#include "curves/KRVVertexes.h"
#include "platform/Bundle.h"
#include "platform/UndoManager.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"

#include <gtest/gtest.h>

#include <typeinfo>

TEST(CommandManager, RegistryEntriesMakeOneToolEach)
{
    KRVCommandManager manager;
    manager.setUpCommandFromArray({
        QVariantMap{{"className", "KRVCommand"},
                    {"commandName", "command"},
                    {"isAction", "YES"},
                    {"needSnap", true},
                    {"highlightType", 3},
                    {"tag", "204"}},
        QVariantMap{{"className", "KRVNoSuchCommand"}, {"commandName", "missing"}},
        QVariantMap{{"className", "KRVCommand"}},
        QStringLiteral("not an entry"),
        QVariantMap{{"className", "KRVConvertShapesToImageCommand"},
                    {"commandName", "convertShapesToImage"}},
        QVariantMap{{"className", "KRVConvertShapesToImageCommand"}, {"commandName", "command"}},
    });

    const auto replaced = manager.commandFromName(QStringLiteral("command"));
    ASSERT_TRUE(replaced);
    EXPECT_TRUE(dynamic_cast<KRVConvertShapesToImageCommand*>(replaced.get()))
        << "a later entry of the same name replaces an earlier one";
    EXPECT_EQ(manager.commandFromName(QStringLiteral("missing")), nullptr);
    EXPECT_EQ(manager.commandFromName(QString()), nullptr);

    KRVCommandManager flags;
    flags.setUpCommandFromArray({QVariantMap{{"className", "KRVCommand"},
                                             {"commandName", "command"},
                                             {"isAction", "YES"},
                                             {"needSnap", true},
                                             {"highlightType", 3},
                                             {"tag", "204"}}});
    const auto command = flags.commandFromName(QStringLiteral("command"));
    ASSERT_TRUE(command);
    EXPECT_EQ(command->commandName(), QStringLiteral("command"));
    EXPECT_TRUE(command->isAction());
    EXPECT_FALSE(command->isTemporary());
    EXPECT_TRUE(command->acceptSnap());
    EXPECT_EQ(command->highlightType(), 3);
    EXPECT_EQ(command->commandTag(), 204);
}

TEST(CommandManager, TheApplicationRegistersTheToolsShapesRelyOn)
{
    KRVCommandManager& manager = KRVAppDelegate::sharedAppDelegate().commandManager();
    const auto base = manager.commandFromName(QStringLiteral("command"));
    ASSERT_TRUE(base);
    EXPECT_EQ(typeid(*base), typeid(KRVCommand));
    EXPECT_TRUE(dynamic_cast<KRVConvertShapesToImageCommand*>(
        manager.commandFromName(QStringLiteral("convertShapesToImage")).get()));
}

TEST(CommandManager, AttributesAreAppliedWithoutUndo)
{
    SectionDocument doc;
    auto source = std::make_shared<KRVRectangle>();
    source->setSectionItem(doc.section);
    auto target = std::make_shared<KRVRectangle>();
    {
        const pf::UndoRegistrationPause pause(&doc.undo());
        source->setFillColor(pf::Color::redColor());
        source->setStrokeColor(pf::Color::greenColor());
        target->setRectangle(KRVRect{{0, 0, 0}, {10, 5}});
    }
    target->setRealBounds(KRVRect{});

    KRVCommand command;
    command.setDocument(doc.document);
    command.applyPropertiesToShapes({target, nullptr}, *source);
    doc.undo().endEventGroup();
    EXPECT_FALSE(doc.undo().canUndo());
    EXPECT_EQ(target->sectionItem(), doc.section);
    EXPECT_EQ(target->fillColor(), KRVFill(pf::Color::redColor()));
    EXPECT_EQ(target->strokeColor(), pf::Color::greenColor());
    EXPECT_EQ(target->realBounds().size.width, 10) << "bounds remade";
}

TEST(CommandManager, OutlinesOfATextAreFilledInItsColour)
{
    SectionDocument doc;
    auto source = std::make_shared<KRVLetter>();
    source->setSectionItem(doc.section);
    auto target = std::make_shared<KRVRectangle>();
    {
        const pf::UndoRegistrationPause pause(&doc.undo());
        source->setStrokeColor(pf::Color::redColor());
        target->setStrokeColor(pf::Color::greenColor());
    }
    KRVCommand command;
    command.setDocument(doc.document);
    command.applyPropertiesToShapes({target}, *source);
    EXPECT_EQ(target->fillColor(), KRVFill(pf::Color::redColor()));
    EXPECT_EQ(target->strokeColor(), std::nullopt);
}

TEST(CommandManager, AMovedRectangleBecomesAClosedPolygonThroughItsPoints)
{
    SectionDocument doc;
    auto source = std::make_shared<KRVRectangle>();
    source->setSectionItem(doc.section);
    {
        const pf::UndoRegistrationPause pause(&doc.undo());
        source->setRectangle(KRVRect{{0, 0, 0}, {10, 5}});
        source->setFillColor(pf::Color::blueColor());
    }
    source->setPAt2(KRVMakePoint(14, 8));

    KRVCommand command;
    const std::shared_ptr<KRVPolygon> polygon =
        command.createNewShapeByMoveElementFromShape(*source);
    doc.undo().endEventGroup();
    EXPECT_FALSE(doc.undo().canUndo());
    ASSERT_TRUE(polygon);
    EXPECT_TRUE(polygon->outLine()->isPathClosed());
    const std::vector<KRVPoint> expected(source->p().begin(), source->p().end());
    EXPECT_EQ(polygon->outLine()->vertexes(), expected);
    EXPECT_EQ(polygon->fillColor(), KRVFill(pf::Color::blueColor()));
    EXPECT_EQ(polygon->sectionItem(), doc.section);
    EXPECT_EQ(polygon->realBounds().size.width, 14);
}

TEST(CommandManager, IconsFallBackToPeace)
{
    const QImage peace = pf::Bundle::image(QStringLiteral("Peace"));
    ASSERT_FALSE(peace.isNull()) << "the bundle has the stand-in icon";
    KRVCommandManager manager;
    manager.setUpCommandFromArray({
        QVariantMap{{"className", "KRVCommand"}, {"commandName", "named"}, {"iconName", "Peace"}},
        QVariantMap{
            {"className", "KRVCommand"}, {"commandName", "missing"}, {"iconName", "noSuchIcon"}},
        QVariantMap{{"className", "KRVCommand"},
                    {"commandName", "outside"},
                    {"iconName", "../images/Peace"}},
        QVariantMap{{"className", "KRVCommand"}, {"commandName", "none"}},
    });
    const struct {
        const char* name;
        const char* iconName;
        bool hasIcon;
    } rows[] = {
        {"named", "Peace", true},
        {"missing", "noSuchIcon", true},
        {"outside", "../images/Peace", true},
        {"none", nullptr, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto command = manager.commandFromName(QString::fromLatin1(row.name));
        ASSERT_TRUE(command);
        EXPECT_EQ(command->iconName(),
                  row.iconName ? QString::fromLatin1(row.iconName) : QString());
        if (row.hasIcon)
            EXPECT_EQ(command->iconImage(), peace);
        else
            EXPECT_TRUE(command->iconImage().isNull());
    }
}

// Every tool the program switches to by name is listed, under the class its name gives.
TEST(CommandManager, TheBundleListNamesEveryToolTheProgramUses)
{
    QString error;
    const QVariantList entries =
        pf::Bundle::propertyList(QStringLiteral("commandClassList"), error).toList();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    QHash<QString, QString> classOfName;
    for (const QVariant& entry : entries)
        classOfName.insert(entry.toMap().value("commandName").toString(),
                           entry.toMap().value("className").toString());
    EXPECT_EQ(classOfName.value("command"), QStringLiteral("KRVCommand"));
    for (const char* name : {"arrangeShapes",
                             "changeStringArrangement",
                             "convertShapesToImage",
                             "convertTextToLetters",
                             "createSectionItem",
                             "decreaseDecimalPlace",
                             "editPolygonAddElement",
                             "editPolygonClose",
                             "editPolygonDivideElement",
                             "editPolygonMoveElementByDistanceAndDirection",
                             "editPolygonMoveElementByMouse",
                             "editPolygonMoveElementByNumber",
                             "editSplineAddElement",
                             "editSplineDivideElement",
                             "grabHandMoveViewOnOtherMouse",
                             "horizontalOffsetDimStringLarger",
                             "horizontalOffsetDimStringSmaller",
                             "increaseDecimalPlace",
                             "makeStringsLarger",
                             "makeStringsSmaller",
                             "measurement",
                             "removeSectionItem",
                             "rotateByMouse",
                             "select",
                             "selectAllShapes",
                             "showAttachArrowPalette",
                             "showDashItemEditPalette",
                             "showDocumentValueEditPalette",
                             "showFormItemEditPalette",
                             "showGradientPanel",
                             "showHatchItemEditPalette",
                             "showLineWidthItemEditPalette",
                             "showPartItemEditPalette",
                             "showPredicatePalette",
                             "showSectionItemEditPalette",
                             "showShadowPanel",
                             "showShortCutKeyEditPalette",
                             "showStyleEditPalette",
                             "showUserDefaultsPanel",
                             "showValuesInAdvanceEditPalette",
                             "verticalOffsetDimStringLarger",
                             "verticalOffsetDimStringSmaller",
                             "viewFitToPaperRect"}) {
        SCOPED_TRACE(name);
        const QString commandName = QString::fromLatin1(name);
        EXPECT_EQ(classOfName.value(commandName),
                  QStringLiteral("KRV") + commandName.front().toUpper() + commandName.mid(1) +
                      QStringLiteral("Command"));
    }
}
