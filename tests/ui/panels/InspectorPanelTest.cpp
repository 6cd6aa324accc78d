#include "annotations/KRVLetter.h"
#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "commands/core/KRVPanelManager.h"
#include "commands/modify/KRVCreateGroupCommand.h"
#include "curves/KRVVertexes.h"
#include "platform/Alert.h"
#include "platform/UndoManager.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "ui/controls/KRVItemCell.h"
#include "ui/controls/KRVItemPopUpButton.h"
#include "ui/controls/KRVRealTextField.h"
#include "ui/controls/KRVShapeColorWell.h"
#include "ui/palettes/KRVModalPaletteController.h"
#include "ui/palettes/KRVRectangleEditPaletteController.h"
#include "ui/panels/KRVInspectorPanelController.h"
#include "ui/panels/KRVPartItemCreatePaletteController.h"
#include "view/KRVDrawWindow.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVGraphicView.h"
#include "view/KRVSelectManager.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

using ShapeList = std::vector<std::shared_ptr<KRVShape>>;

// How well text stands out in a rectangle of the image: the contrast ratio between the colour
// at the rectangle's right end (behind the text, which never reaches it) and the pixel whose
// relative luminance is furthest from it. 1 for nothing there; 21 for black on white.
double textContrast(const QImage& image, const QRect& area)
{
    const auto luminance = [](const QColor& colour) {
        const auto channel = [](double value) {
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
               0.0722 * channel(colour.blueF());
    };
    const QRect inside = area.intersected(image.rect());
    const double behind = luminance(image.pixelColor(inside.right() - 1, inside.center().y()));
    double furthest = behind;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (const double shade = luminance(image.pixelColor(x, y));
                std::abs(shade - behind) > std::abs(furthest - behind))
                furthest = shade;
    return (std::max(behind, furthest) + 0.05) / (std::min(behind, furthest) + 0.05);
}

// An untitled document whose main window the inspector follows, with a second layer "B" and
// the inspector's window loaded.
struct InspectorPanelTest : ::testing::Test {
    std::shared_ptr<KRVDocument> document =
        KRVDocumentController::sharedDocumentController().makeUntitledDocument();
    KRVInspectorPanelController& inspector =
        KRVInspectorPanelController::sharedInspectorPanelController();
    KRVDrawingView* view = nullptr;
    std::shared_ptr<KRVSectionItem> section;
    std::shared_ptr<KRVLayerItem> layerA;
    std::shared_ptr<KRVLayerItem> layerB;

    InspectorPanelTest()
    {
        document->drawWindowController()->window();
        inspector.window();
        const auto layers = general().layerManager();
        layerA = layers->currentLayerItem();
        layerB = KRVLayerItem::makeWithName(QStringLiteral("B"), layers);
        layers->addLayerItem(layerB);
        // A new drawing lists line widths, dashes and hatches of its own.
        EXPECT_GE(general().hatchManager()->items().size(), 2u);
        inspector.setDocument(document);
        for (KRVItemPopUpButton* popUp : {&inspector.dashItemPopUp(), &inspector.hatchItemPopUp(),
                                          &inspector.lineWidthItemPopUp()})
            popUp->setMenuFromDocument(document);
        view = inspector.view();
        section = view->sectionItem();
    }
    ~InspectorPanelTest() override
    {
        view->selectManager()->clearSelectedShapes();
        inspector.setDocument(nullptr);
        document->updateChangeCount(pf::UndoManager::Change::Cleared);
        document->close();
        QCoreApplication::processEvents();
    }

    KRVGeneralManager& general() const { return *document->generalManager(); }
    pf::UndoManager& undo() const { return *document->undoManager(); }
    template <class Shape = KRVRectangle>
    std::shared_ptr<Shape> add(const KRVRect& rect, const std::shared_ptr<KRVLayerItem>& layer)
    {
        auto shape = std::make_shared<Shape>();
        shape->setRectangle(rect);
        place(shape, layer);
        return shape;
    }
    std::shared_ptr<KRVPolygon> addLine()
    {
        auto line = std::make_shared<KRVPolygon>();
        line->outLine()->appendPoint({0, 0, 0});
        line->outLine()->appendPoint({50, 0, 0});
        place(line, layerA);
        return line;
    }
    void place(const std::shared_ptr<KRVShape>& shape, const std::shared_ptr<KRVLayerItem>& layer)
    {
        shape->setSectionItem(section);
        shape->setLayerItem(layer);
        shape->makeRealBounds();
        section->addShapes({shape});
        undo().removeAllActions();
    }
    void select(const ShapeList& shapes)
    {
        view->selectManager()->clearSelectedShapes();
        view->selectManager()->replaceSelectedShapes(shapes);
    }
    // Whether the field comes to show the text once the events waiting are handled.
    static bool comesToShow(const QLineEdit& field, const QString& text)
    {
        return QTest::qWaitFor([&] { return field.text() == text; }, 5000);
    }
    static int entriesTitled(const QComboBox& popUp, const QString& title)
    {
        int found = 0;
        for (int index = 0; index < popUp.count(); ++index)
            found += popUp.itemText(index) == title;
        return found;
    }
};

TEST_F(InspectorPanelTest, TwoShapesOfOneClassOnTwoLayersShowTheClassAndMixedValues)
{
    const auto first = add({{0, 0, 0}, {10, 10}}, layerA);
    const auto second = add({{20, 0, 0}, {30, 15}}, layerB);
    select({first, second});

    EXPECT_EQ(inspector.classField().text(), QStringLiteral("Rectangle"));
    EXPECT_EQ(inspector.layerPopUp().currentText(), QStringLiteral("???"));
    for (QLineEdit* field : {&inspector.deltaXField(), &inspector.deltaYField(),
                             &inspector.areaField(), &inspector.lengthField()}) {
        EXPECT_EQ(field->text(), QStringLiteral("???"));
        EXPECT_FALSE(field->isEnabled());
    }
    EXPECT_EQ(inspector.numOfSelectedField().text(), QStringLiteral("2"));

    const auto circle = add<KRVCircle>({{40, 0, 0}, {10, 10}}, layerA);
    select({first, circle});
    EXPECT_EQ(inspector.classField().text(), QStringLiteral("???"));
    EXPECT_EQ(inspector.layerPopUp().currentText(), layerA->layerName());
}

// Several shapes showed "???" in Width, Height, Area and Length whatever they held: two circles
// of diameter 6 read Width "???". A field shows the value the shapes share, as it shows it for
// each alone, and "???" only where they differ; the same size at two places, worked out from
// different coordinates, is shared.
TEST_F(InspectorPanelTest, SeveralShapesShowTheSizesTheyShareAndMixedOnlyWhereTheyDiffer)
{
    // A circle of diameter 6 about the centre, its box worked out as the circle tool does.
    const auto circle = [this](double x, double y, double diameter = 6) {
        const double r = diameter / 2;
        return add<KRVCircle>({{x - r, y - r, 0}, {(x + r) - (x - r), (y + r) - (y - r)}}, layerA);
    };
    const auto rect = [this](double x, double y, double width, double height) {
        return add({{x, y, 0}, {width, height}}, layerA);
    };
    struct Row {
        const char* name;
        ShapeList shapes;
        // Width, height, area, length: whether the shapes share it.
        std::array<bool, 4> shared;
    };
    const Row rows[] = {
        {"two circles of diameter 6 far apart",
         {circle(123.4, 56.7), circle(-0.3, 1000.1)},
         {true, true, true, true}},
        {"one width, two heights",
         {rect(0, 0, 10, 20), rect(50, 0, 10, 30)},
         {true, false, false, false}},
        {"a rectangle and the same turned",
         {rect(0, 0, 10, 20), rect(50, 0, 20, 10)},
         {false, false, true, true}},
        {"a square and a circle in the same box",
         {rect(0.1, 0.7, 6, 6), circle(30.3, 3.3)},
         {true, true, false, false}},
        {"the last of three differs",
         {circle(1.1, 2.2), circle(40.4, 2.2), circle(80.8, 2.2, 7)},
         {false, false, false, false}},
    };
    const std::array<QLineEdit*, 4> fields = {&inspector.deltaXField(), &inspector.deltaYField(),
                                              &inspector.areaField(), &inspector.lengthField()};
    const std::array<const char*, 4> names = {"width", "height", "area", "length"};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // What each field shows for each shape alone.
        std::vector<std::array<QString, 4>> alone;
        for (const auto& shape : row.shapes) {
            select({shape});
            alone.push_back({});
            for (std::size_t index = 0; index < fields.size(); ++index)
                alone.back()[index] = fields[index]->text();
        }
        select(row.shapes);
        for (std::size_t index = 0; index < fields.size(); ++index) {
            SCOPED_TRACE(names[index]);
            const QString shown = fields[index]->text();
            if (row.shared[index]) {
                for (const auto& texts : alone)
                    EXPECT_EQ(shown, texts[index]);
                EXPECT_TRUE(fields[index]->isEnabled());
            } else {
                EXPECT_EQ(shown, QStringLiteral("???"));
                EXPECT_FALSE(fields[index]->isEnabled());
            }
        }
    }
    // The user's two circles, as the field reads.
    select(rows[0].shapes);
    EXPECT_EQ(inspector.deltaXField().text(), QStringLiteral("6"));
    EXPECT_EQ(inspector.deltaYField().text(), QStringLiteral("6"));
}

TEST_F(InspectorPanelTest, OneShapeShowsItsSizesAreaInSquareMetresAndLengthInMetres)
{
    const auto big = add({{0, 0, 0}, {2000, 1500}}, layerB);
    select({big});
    EXPECT_EQ(inspector.deltaXField().text(), QStringLiteral("2000"));
    EXPECT_EQ(inspector.deltaYField().text(), QStringLiteral("1500"));
    EXPECT_EQ(inspector.areaField().text(), QStringLiteral("3"));
    EXPECT_EQ(inspector.lengthField().text(), QStringLiteral("7"));
    EXPECT_EQ(inspector.numOfSelectedField().text(), QStringLiteral("1"));
    EXPECT_EQ(inspector.layerPopUp().currentText(), QStringLiteral("B"));
    EXPECT_TRUE(inspector.deltaXField().isEnabled());
    EXPECT_TRUE(inspector.fillColorWell().isEnabled());
}

// A plate of 177 × 57 with corners of 6.5: 10052.73 mm² and 456.84 mm of outline, as drawn.
TEST_F(InspectorPanelTest, ARoundedRectangleShowsTheAreaAndLengthOfItsRoundCorners)
{
    const auto plate = add({{0, 0, 0}, {177, 57}}, layerA);
    plate->setRadiusOfX(6.5);
    plate->setRadiusOfY(6.5);
    undo().removeAllActions();
    select({plate});
    // Square metres and metres as the fields round them, not 0.010089 and 0.468.
    EXPECT_EQ(inspector.areaField().text(), QStringLiteral("0.010053"));
    EXPECT_EQ(inspector.lengthField().text(), QStringLiteral("0.4568"));
}

TEST_F(InspectorPanelTest, NothingSelectedEmptiesAndDisablesEveryControl)
{
    select({add({{0, 0, 0}, {10, 10}}, layerA)});
    view->selectManager()->clearSelectedShapes();
    EXPECT_TRUE(inspector.classField().text().isEmpty());
    EXPECT_TRUE(inspector.numOfSelectedField().text().isEmpty());
    EXPECT_FALSE(inspector.fillColorWell().isEnabled());
    EXPECT_FALSE(inspector.fillColorWell().color().has_value());
    for (QComboBox* popUp :
         {&inspector.layerPopUp(), static_cast<QComboBox*>(&inspector.dashItemPopUp()),
          &inspector.lineStylePopUp()}) {
        EXPECT_FALSE(popUp->isEnabled());
        EXPECT_EQ(popUp->currentIndex(), -1);
    }
    EXPECT_FALSE(inspector.showShadowButton().isEnabled());
}

TEST_F(InspectorPanelTest, ShapesWithoutADashShowTheFirstEntryAloneAndNoneTogether)
{
    const auto first = add({{0, 0, 0}, {10, 10}}, layerA);
    const auto second = add({{20, 0, 0}, {10, 10}}, layerA);
    ASSERT_FALSE(first->dashItem());
    select({first});
    EXPECT_EQ(inspector.dashItemPopUp().currentIndex(), 0);
    select({first, second});
    EXPECT_EQ(inspector.dashItemPopUp().currentText(), QStringLiteral("None"));
}

TEST_F(InspectorPanelTest, TheMixedEntryComesAndGoesAndIsNeverThereTwice)
{
    const auto dashed = add({{0, 0, 0}, {10, 10}}, layerA);
    const auto plain = add({{20, 0, 0}, {10, 10}}, layerA);
    dashed->setDashItem(general().dashManager()->dashItemAtIndex(1));
    select({dashed, plain});
    inspector.updateUI();
    EXPECT_EQ(entriesTitled(inspector.dashItemPopUp(), QStringLiteral("???")), 1);
    EXPECT_EQ(inspector.dashItemPopUp().currentText(), QStringLiteral("???"));
    select({plain});
    EXPECT_EQ(entriesTitled(inspector.dashItemPopUp(), QStringLiteral("???")), 0);
}

// Each pop-up's mixed entry stands for no value: choosing it leaves every shape as it was.
TEST_F(InspectorPanelTest, ChoosingTheMixedEntryChangesNothing)
{
    const auto first = add({{0, 0, 0}, {10, 10}}, layerA);
    const auto second = add({{20, 0, 0}, {10, 10}}, layerB);
    const auto hatches = general().hatchManager();
    const auto widths = general().lineWidthManager();
    const auto dashes = general().dashManager();
    ASSERT_GE(hatches->items().size(), 2u);
    for (const auto& [shape, index] : {std::pair{first, 0}, std::pair{second, 1}}) {
        shape->setDrawsHatch(true);
        shape->setHatchItem(hatches->hatchItemAtIndex(index));
        shape->setLineWidthItem(widths->lineWidthItemAtIndex(index));
        shape->setDashItem(dashes->dashItemAtIndex(index));
        shape->setLineCapStyle(index);
        shape->setLineJoinStyle(2 - index);
    }
    undo().removeAllActions();
    select({first, second});

    // The actions as plain functions: GCC 12 with -fsanitize=undefined checks a call through a
    // pointer to member function against a stack slot it never filled, and reports it.
    using Action = void (*)(KRVInspectorPanelController&);
    struct Row {
        const char* name;
        QComboBox* popUp;
        Action action;
    };
    const Row rows[] = {
        {"layer", &inspector.layerPopUp(),
         [](KRVInspectorPanelController& panel) { panel.layerPopUpButtonAction(); }},
        {"dash", &inspector.dashItemPopUp(),
         [](KRVInspectorPanelController& panel) { panel.dashLinePopUpButtonAction(); }},
        {"line width", &inspector.lineWidthItemPopUp(),
         [](KRVInspectorPanelController& panel) { panel.lineWidthPopUpButtonAction(); }},
        {"hatch", &inspector.hatchItemPopUp(),
         [](KRVInspectorPanelController& panel) { panel.hatchPopUpButtonAction(); }},
        {"line style", &inspector.lineStylePopUp(),
         [](KRVInspectorPanelController& panel) { panel.lineStylePopUpButtonAction(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(row.popUp->currentText(), QStringLiteral("???"));
        row.action(inspector);
        for (const auto& [shape, index] : {std::pair{first, 0}, std::pair{second, 1}}) {
            EXPECT_EQ(shape->layerItem(), index ? layerB : layerA);
            EXPECT_EQ(shape->hatchItem(), hatches->hatchItemAtIndex(index));
            EXPECT_EQ(shape->lineWidthItem(), widths->lineWidthItemAtIndex(index));
            EXPECT_EQ(shape->dashItem(), dashes->dashItemAtIndex(index));
            EXPECT_EQ(shape->lineStyleNumber(), unsigned(index * 3 + 2 - index));
        }
        EXPECT_FALSE(undo().canUndo());
    }
}

TEST_F(InspectorPanelTest, ALineStyleGoesToEveryShapeAndOneUndoRestoresEach)
{
    ShapeList shapes;
    for (int index = 0; index < 3; ++index) {
        shapes.push_back(add({{20.0 * index, 0, 0}, {10, 10}}, layerA));
        shapes.back()->setLineCapStyle(index % 3);
        shapes.back()->setLineJoinStyle(0);
    }
    select(shapes);
    QComboBox& popUp = inspector.lineStylePopUp();
    popUp.setCurrentIndex(popUp.findData(QVariant::fromValue(qint64(5))));
    inspector.lineStylePopUpButtonAction();
    undo().endEventGroup();
    for (const auto& shape : shapes) {
        EXPECT_EQ(shape->lineCapStyle(), 1u);
        EXPECT_EQ(shape->lineJoinStyle(), 2u);
    }
    ASSERT_TRUE(undo().canUndo());
    undo().undo();
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(shapes[index]->lineCapStyle(), unsigned(index % 3));
        EXPECT_EQ(shapes[index]->lineJoinStyle(), 0u);
    }
    EXPECT_FALSE(undo().canUndo());
    undo().redo();
    EXPECT_EQ(shapes[2]->lineStyleNumber(), 5u);
}

TEST_F(InspectorPanelTest, ALockedLayerIsRefusedWithAnAlertNamingItAndAnOpenOneTakesTheShapes)
{
    const auto first = add({{0, 0, 0}, {10, 10}}, layerA);
    const auto second = add({{20, 0, 0}, {10, 10}}, layerA);
    layerB->setIsEditable(false);
    QString alerted;
    pf::AlertPresenterScope presenter{[&](const pf::Alert& alert) {
        alerted = alert.informativeText;
        return pf::Alert::FirstButtonReturn;
    }};
    select({first, second});
    inspector.layerPopUp().setCurrentIndex(inspector.layerPopUp().findText(QStringLiteral("B")));
    inspector.layerPopUpButtonAction();
    EXPECT_TRUE(alerted.contains(QStringLiteral("B"))) << alerted.toStdString();
    EXPECT_EQ(first->layerItem(), layerA);
    EXPECT_EQ(second->layerItem(), layerA);
    EXPECT_EQ(inspector.layerPopUp().currentText(), layerA->layerName());

    layerB->setIsEditable(true);
    inspector.layerPopUp().setCurrentIndex(inspector.layerPopUp().findText(QStringLiteral("B")));
    inspector.layerPopUpButtonAction();
    EXPECT_EQ(first->layerItem(), layerB);
    EXPECT_EQ(second->layerName(), QStringLiteral("B"));
    undo().endEventGroup();
    undo().undo();
    EXPECT_EQ(second->layerItem(), layerA);
    EXPECT_EQ(second->layerName(), layerA->layerName());
}

TEST_F(InspectorPanelTest, AFillColourReachesOnlyTheShapesThatCanBeFilled)
{
    const auto line = addLine();
    const auto rectangle = add({{20, 0, 0}, {10, 10}}, layerA);
    ASSERT_FALSE(line->canDrawFill());
    select({line, rectangle});
    inspector.fillColorWell().setColor(pf::Color(0, 1, 0));
    EXPECT_TRUE(KRVFillIsNil(line->fillColor()));
    EXPECT_EQ(std::get<pf::Color>(rectangle->fillColor()), pf::Color(0, 1, 0));
    undo().endEventGroup();
    undo().undo();
    EXPECT_TRUE(KRVFillIsNil(rectangle->fillColor()));
}

TEST_F(InspectorPanelTest, AfterARevertTheLayerListFollowsTheRevertedDocument)
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("plan.vexo"));
    QString error;
    const QByteArray data = document->dataOfType(KRVDocument::plistBinaryTypeName(), error);
    ASSERT_FALSE(data.isEmpty()) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();

    ASSERT_TRUE(document->readFromURL(path, KRVDocument::plistBinaryTypeName(), error))
        << error.toStdString();
    const auto reverted = document->generalManager()->layerManager();
    QTRY_VERIFY_WITH_TIMEOUT(inspector.layerManager() == reverted, 5000);
    EXPECT_EQ(inspector.layerPopUp().count(), reverted->layerItemCount());
    EXPECT_EQ(inspector.layerPopUp().itemText(1), QStringLiteral("B"));
    view = inspector.view();
}

// The palette writes through the shapes' setters and the undo manager replays them: the
// inspector hears of each new size from the shape's store, once the event is over.
TEST_F(InspectorPanelTest, TheSizesFollowAPaletteAndItsUndoAndRedo)
{
    const auto rectangle = add({{0, 0, 0}, {100, 50}}, layerA);
    select({rectangle});
    ASSERT_EQ(inspector.deltaXField().text(), QStringLiteral("100"));
    KRVEditPaletteController::ModalRunnerScope runner{[](KRVEditPaletteController& palette) {
        KRVRealTextField* width = palette.fieldForKey(QStringLiteral("rectWidth"));
        width->setText(QStringLiteral("60"));
        EXPECT_TRUE(width->textShouldEndEditing());
        palette.buttonAction(KRVEditPaletteController::Button::OK);
    }};
    KRVEditPaletteController::startEditingShape(rectangle, dynamic_cast<KRVGraphicView&>(*view));
    undo().endEventGroup();
    ASSERT_EQ(rectangle->rectangle().size.width, 60);
    EXPECT_TRUE(comesToShow(inspector.deltaXField(), QStringLiteral("60")));
    EXPECT_EQ(inspector.areaField().text(), QStringLiteral("0.003"));

    undo().undo();
    EXPECT_TRUE(comesToShow(inspector.deltaXField(), QStringLiteral("100")));
    undo().redo();
    EXPECT_TRUE(comesToShow(inspector.deltaXField(), QStringLiteral("60")));
}

// The group is selected as it is added, before its bounds are worked out from its children.
TEST_F(InspectorPanelTest, ANewGroupShowsTheSizeOfItsShapes)
{
    select({add({{0, 0, 0}, {10, 10}}, layerA), add({{30, 20, 0}, {10, 15}}, layerA)});
    KRVCreateGroupCommand group;
    group.actionCommandWithEvent(nullptr, view);
    undo().endEventGroup();
    ASSERT_EQ(view->selectManager()->countOfSelectedShapes(), 1u);
    EXPECT_EQ(inspector.classField().text(), QStringLiteral("Group"));
    EXPECT_TRUE(comesToShow(inspector.deltaXField(), QStringLiteral("40")));
    EXPECT_EQ(inspector.deltaYField().text(), QStringLiteral("35"));
}

// The pop-ups and the two panel buttons are flat until the mouse comes in; then the border
// shows under their titles, and goes again when the mouse leaves.
TEST_F(InspectorPanelTest, PopUpsAndPanelButtonsShowTheirBorderOnlyWhileTheMouseIsInside)
{
    select({add({{0, 0, 0}, {10, 10}}, layerA)});
    QWidget* const controls[] = {&inspector.layerPopUp(),         &inspector.dashItemPopUp(),
                                 &inspector.lineWidthItemPopUp(), &inspector.lineStylePopUp(),
                                 &inspector.hatchItemPopUp(),     &inspector.showGradientButton(),
                                 &inspector.showShadowButton()};
    // The border's gray at the control's left edge.
    const auto bordered = [](QWidget& control) {
        const QColor pixel = control.grab().toImage().pixelColor(0, control.height() / 2);
        return std::abs(pixel.red() - 128) <= 2 && std::abs(pixel.green() - 128) <= 2 &&
               std::abs(pixel.blue() - 128) <= 2;
    };
    for (QWidget* control : controls) {
        SCOPED_TRACE(control->metaObject()->className());
        const KRVItemCell* cell = KRVItemCell::cellOfControl(*control);
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(control->isEnabled());
        EXPECT_FALSE(bordered(*control));
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(control, &enter);
        EXPECT_TRUE(cell->showBorder());
        EXPECT_TRUE(bordered(*control));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(control, &leave);
        EXPECT_FALSE(cell->showBorder());
        EXPECT_FALSE(bordered(*control));
    }
}

// The width and hatch pop-ups showed the entry they hold white on light grey in the list they
// open: the style sheet that made them flat reached the list too. The title and the current
// entry of the open list now read like any other text.
TEST_F(InspectorPanelTest, ThePopUpsCurrentEntryIsReadableShutAndOpen)
{
    const auto shape = add({{0, 0, 0}, {10, 10}}, layerA);
    shape->setLineWidthItem(general().lineWidthManager()->lineWidthItemAtIndex(0));
    select({shape});
    QWidget& panel = inspector.window();
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    for (KRVItemPopUpButton* popUp :
         {&inspector.lineWidthItemPopUp(), &inspector.hatchItemPopUp()}) {
        SCOPED_TRACE(popUp->currentText().toStdString());
        ASSERT_GE(popUp->currentIndex(), 0);
        // The text, right of the entries' pictures (a line width's sample line is dark
        // whatever the text is).
        const int textFrom = 2 * popUp->iconSize().width();
        // Shut: the title, left of the arrow.
        const QImage shut =
            panel.grab(QRect(popUp->mapTo(&panel, QPoint()), popUp->size())).toImage();
        EXPECT_GE(textContrast(shut, QRect(textFrom, 0, popUp->width() / 2, popUp->height())), 3.0);

        QTest::mouseClick(popUp, Qt::LeftButton);
        QAbstractItemView* list = popUp->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 5000));
        QWidget* opened = list->window();
        const QRect entry = list->visualRect(list->model()->index(popUp->currentIndex(), 0));
        const QImage shown = opened->grab().toImage();
        EXPECT_GE(textContrast(shown,
                               QRect(list->viewport()->mapTo(opened, entry.topLeft()), entry.size())
                                   .adjusted(textFrom, 1, 0, -1)),
                  3.0);
        popUp->hidePopup();
    }
    panel.hide();
}

// After a hatch chosen in the inspector the keyboard stayed there, and Shift+P (Make Part) did
// nothing until the drawing was clicked. The document window takes the keys back, as after a
// palette's OK.
TEST_F(InspectorPanelTest, AfterAChoiceTheKeysReachTheDocumentWindowAgain)
{
    const auto shape = add({{0, 0, 0}, {10, 10}}, layerA);
    select({shape});
    ASSERT_TRUE(shape->drawsHatch());
    int partNameRuns = 0;
    KRVModalPaletteController::ModalRunnerScope runner{[&](KRVModalPaletteController& palette) {
        partNameRuns +=
            &palette ==
            &KRVPartItemCreatePaletteController::sharedPartItemCreatePaletteController();
    }};
    document->drawWindowController()->showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(document->drawWindowController()->window()));
    QWidget& panel = inspector.window();
    panel.show();
    // The click on the pop-up gives its window the keyboard, as the window system does.
    panel.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));

    // An open list takes no release for a choice within the double-click time (the release
    // of the press that opened it); a user's second click comes later.
    struct NoDoubleClickTime {
        QStyleHints& hints = *QGuiApplication::styleHints();
        const int kept = hints.mouseDoubleClickInterval();
        NoDoubleClickTime() { hints.setMouseDoubleClickInterval(0); }
        ~NoDoubleClickTime() { hints.setMouseDoubleClickInterval(kept); }
    } noDoubleClickTime;
    KRVItemPopUpButton& hatches = inspector.hatchItemPopUp();
    QTest::mouseClick(&hatches, Qt::LeftButton);
    QAbstractItemView* list = hatches.view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 5000));
    const int first = hatches.findData(QVariant::fromValue(qint64(0)));
    ASSERT_GE(first, 0);
    const QPoint entry = list->visualRect(list->model()->index(first, 0)).center();
    QCoreApplication::processEvents();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry);
    EXPECT_EQ(shape->hatchItem(), general().hatchManager()->items().front());

    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return QApplication::activeWindow() ==
                   static_cast<QWidget*>(document->drawWindowController()->window());
        },
        5000));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ShiftModifier);
    EXPECT_EQ(partNameRuns, 1) << "Make Part asks for the part's name";
    panel.hide();
    undo().removeAllActions();
}

namespace {

// Where the hatch pop-up lists the item; -1 when it does not.
int entryOf(const KRVItemPopUpButton& popUp, const std::shared_ptr<KRVHatchItem>& hatch)
{
    for (int index = 0; index < popUp.count(); ++index)
        if (pf::objectFromVariant<KRVHatchItem>(
                popUp.itemData(index, KRVItemPopUpButton::itemRole)) == hatch)
            return index;
    return -1;
}

} // namespace

// The fault: the hatch lines were kept from the first drawing after a change, so after an
// undone hatch change the sheet (and the layout and print, which draw the same lines) went on
// showing the hatch chosen while the model had its old one back.
TEST_F(InspectorPanelTest, AnUndoneHatchChangeShowsThePictureFromBeforeIt)
{
    const auto hatches = general().hatchManager();
    const auto concrete = hatches->hatchItemFromName(QStringLiteral("Concrete"));
    const auto cross = hatches->hatchItemFromName(QStringLiteral("Cross-hatch"));
    ASSERT_TRUE(concrete && cross);
    const auto rectangle = add({{-40, -30, 0}, {80, 60}}, layerA);
    rectangle->setHatchItem(concrete);
    undo().removeAllActions();
    auto& sheet = dynamic_cast<KRVGraphicView&>(*view);
    // Drawn whole, as after a zoom.
    const auto picture = [&sheet] {
        sheet.setNeedsDisplay();
        return sheet.grab().toImage();
    };
    select({rectangle});
    const QImage before = picture();

    KRVItemPopUpButton& popUp = inspector.hatchItemPopUp();
    popUp.setCurrentIndex(entryOf(popUp, cross));
    inspector.hatchPopUpButtonAction();
    undo().endEventGroup();
    ASSERT_EQ(rectangle->hatchItem(), cross);
    const QImage changed = picture();
    ASSERT_NE(changed, before) << "the rectangle is out of sight";

    undo().undo();
    EXPECT_EQ(rectangle->hatchItem(), concrete);
    EXPECT_EQ(inspector.hatchItemPopUp().currentIndex(), entryOf(popUp, concrete));
    EXPECT_EQ(picture(), before);
    undo().redo();
    EXPECT_EQ(picture(), changed);
}

// A shape that can have no hatch shows none, with the pop-up off: the pop-up used to keep the
// hatch and the enabled state of the shape shown before, naming a hatch the new one lacks.
TEST_F(InspectorPanelTest, AShapeWithoutHatchesShowsNoneWithThePopUpOff)
{
    const auto hatches = general().hatchManager();
    const auto lines = hatches->hatchItemFromName(QStringLiteral("45 degree lines"));
    ASSERT_TRUE(lines);
    const auto circle = add<KRVCircle>({{0, 0, 0}, {20, 20}}, layerA);
    select({circle});
    KRVItemPopUpButton& popUp = inspector.hatchItemPopUp();
    popUp.setCurrentIndex(entryOf(popUp, lines));
    inspector.hatchPopUpButtonAction();
    ASSERT_EQ(circle->hatchItem(), lines);

    auto letter = std::make_shared<KRVLetter>();
    letter->setLine(QStringLiteral("A"));
    letter->setOrigin({40, 0, 0});
    place(letter, layerA);
    ASSERT_FALSE(letter->drawsHatch());
    select({letter});
    EXPECT_FALSE(popUp.isEnabled());
    EXPECT_EQ(popUp.currentData(), QVariant::fromValue(qint64(KRVItemPopUpButton::noneTag)));

    select({circle});
    EXPECT_TRUE(popUp.isEnabled());
    EXPECT_EQ(popUp.currentIndex(), entryOf(popUp, lines));
}

// The fault: a line made with the line tool was a "Polygon" here and a "line" to scripts and
// in the guide. The field names the kind scripts give the shape; a line and a polygon
// together are of two kinds.
TEST_F(InspectorPanelTest, AShapeIsNamedByItsKindInWords)
{
    const auto line = addLine();
    select({line});
    EXPECT_EQ(line->typeOfShape(), QStringLiteral("line"));
    EXPECT_EQ(inspector.classField().text(), QStringLiteral("Line"));
    select({add<KRVCircle>({{40, 0, 0}, {10, 10}}, layerA)});
    EXPECT_EQ(inspector.classField().text(), QStringLiteral("Circle"));
    select({add<KRVCircle>({{60, 0, 0}, {20, 10}}, layerA)});
    EXPECT_EQ(inspector.classField().text(), QStringLiteral("Ellipse"));

    auto polygon = std::make_shared<KRVPolygon>();
    for (const KRVPoint point : {KRVPoint{0, 20, 0}, KRVPoint{10, 20, 0}, KRVPoint{10, 30, 0}})
        polygon->outLine()->appendPoint(point);
    polygon->outLine()->setIsPathClosed(true);
    place(polygon, layerA);
    select({polygon});
    EXPECT_EQ(inspector.classField().text(), QStringLiteral("Polygon"));
    select({line, polygon});
    EXPECT_EQ(inspector.classField().text(), QStringLiteral("???"));
    select({line, addLine()});
    EXPECT_EQ(inspector.classField().text(), QStringLiteral("Line"));
}

// The words a person reads for a script class name: each word capitalised, the abbreviations
// spelled out ("straight dim" is "Straight Dimension").
QString kindInWords(const QString& scriptName)
{
    QStringList words = scriptName.split(u' ');
    for (QString& word : words) {
        if (word == QLatin1String("rect"))
            word = QStringLiteral("rectangle");
        else if (word == QLatin1String("dim"))
            word = QStringLiteral("dimension");
        word[0] = word[0].toUpper();
    }
    return words.join(u' ');
}

// The fault: a spline read "Curve" here while scripts and the guide name it "spline". Every kind
// a script makes reads here by the name scripts give it, over the bus and in the shape's record.
TEST_F(InspectorPanelTest, EveryKindReadsAsScriptsNameIt)
{
    const auto outline = [](KRVShape& shape, std::initializer_list<KRVPoint> points) {
        for (const KRVPoint point : points)
            static_cast<KRVPolygon&>(shape).outLine()->appendPoint(point);
    };
    // An arc made without its angles has none to show yet.
    const auto angles = [](KRVShape& shape) {
        shape.setValueForKey(10.0, QStringLiteral("startAngle"));
        shape.setValueForKey(80.0, QStringLiteral("endAngle"));
    };
    const struct {
        const char* kind;
        // What a script sets after the make, where the geometry decides the kind.
        std::function<void(KRVShape&)> shaped;
    } rows[] = {
        {"rect", {}},
        {"circle",
         [](KRVShape& s) {
             static_cast<KRVRectangle&>(s).setRectangle({{0, 0, 0}, {10, 10}});
         }},
        {"ellipse",
         [](KRVShape& s) {
             static_cast<KRVRectangle&>(s).setRectangle({{0, 0, 0}, {20, 10}});
         }},
        {"arc", angles},
        {"ellipse arc", angles},
        {"line",
         [&](KRVShape& s) {
             outline(s, {{0, 0, 0}, {10, 0, 0}});
         }},
        {"polygon",
         [&](KRVShape& s) {
             outline(s, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
         }},
        {"spline", {}},
        {"string", {}},
        {"label", {}},
        {"balloon", {}},
        {"group", {}},
        {"marker", {}},
        {"straight dim", {}},
        {"diameter dim", {}},
        {"radius dim", {}},
        {"angle dim", {}},
        {"text area", {}},
        {"image", {}},
        {"block", {}},
    };
    for (const auto& row : rows) {
        const QString kind = QLatin1String(row.kind);
        SCOPED_TRACE(row.kind);
        const auto shape = KRVShape::newScriptingShape(kind, &general());
        ASSERT_TRUE(shape);
        if (row.shaped)
            row.shaped(*shape);
        place(shape, layerA);
        select({shape});
        EXPECT_EQ(shape->valueForKey(QStringLiteral("scriptingClassName")).toString().toStdString(),
                  row.kind);
        EXPECT_EQ(inspector.classField().text().toStdString(), kindInWords(kind).toStdString());
    }
}

} // namespace
