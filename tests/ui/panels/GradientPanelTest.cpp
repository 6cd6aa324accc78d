/*
 * Drives the gradient panel with mouse events, drops and key-value edits, and checks what reaches
 * the selected shapes, the gradient list and the undo stack. A gradient loaded from a shape is
 * edited as a copy and written back as a new fill, while one picked in the collection is the
 * list's own object and is edited in place. Tests call endEvent() after an edit to close its undo
 * step. Angles name the list's gradients, and pointer comparisons tell a copy from the original.
 */
#include "GradientPanelSupport.h"

#include "ui/panels/KRVGradientCollectionView.h"
#include "ui/panels/KRVGradientView.h"
#include "ui/panels/KRVPatternView.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

namespace {

using GradientPanelTest = GradientPanelFixture;

// The middle of a swatch of the collection.
QPointF collectionItemCentre(KRVGradientCollectionView& collection, long index)
{
    // The conversion to QRectF gives the true middle; the centre of a QRect is rounded to whole
    // pixels.
    return QRectF(collection.frameForItemAtIndex(index)).center();
}

// Press and release fall on the same point with no move between them, so the click cannot become a
// drag.
void collectionClick(KRVGradientCollectionView& collection, QPointF at)
{
    gradientPanelMouse(collection, QEvent::MouseButtonPress, at);
    gradientPanelMouse(collection, QEvent::MouseButtonRelease, at);
}

// Qt sends a double click in place of the second press, so the view sees a complete single click
// first.
void collectionDoubleClick(KRVGradientCollectionView& collection, QPointF at)
{
    collectionClick(collection, at);
    gradientPanelMouse(collection, QEvent::MouseButtonDblClick, at);
    gradientPanelMouse(collection, QEvent::MouseButtonRelease, at);
}

// Shows the panel's window, wide enough for a row of swatches, and waits until it has been
// painted (the swatch view's grey frame is on the screen).
void showPanel(KRVGradientPanelController& panel)
{
    panel.window().resize(400, 640);
    panel.window().show();
    // A fatal assertion in a helper leaves only the helper; the calling test goes on after it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel.window()));
    // An exposed window may not have been painted yet, so the corner pixel is polled until it has
    // the frame's colour.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return gradientPanelShownColour(panel.pView(), {0, 0}) == QColor(Qt::gray);
        },
        5000));
}

} // namespace

TEST_F(GradientPanelTest, AStopMoveReachesOnlyGradientFillsAndADoubleClickFillsEveryShape)
{
    select({gradientFilled, plain});
    ASSERT_TRUE(panel.editGradient());
    // Editing the shape's own gradient would change the fill behind the undo stack, so the
    // pointers must differ.
    EXPECT_NE(panel.editGradient(), shapeGradient) << "the panel edits a copy";
    EXPECT_FALSE(undo().canUndo()) << "loading writes nothing";

    // Moves stop 0 from location 0 to 0.25 and leaves stop 1 at 1.
    panel.setEditGradientInValues(0.25f, 0, gradientLocationKey);
    endEvent();
    const auto written = gradientPanelFill(*gradientFilled);
    ASSERT_TRUE(written);
    EXPECT_EQ(gradientPanelLocations(*written), (std::vector<double>{0.25, 1}));
    EXPECT_NE(written, panel.editGradient()) << "each shape gets a copy of its own";
    EXPECT_EQ(std::get<pf::Color>(plain->fillColor()), pf::Color(0, 1, 0));

    KRVGradientCollectionView& collection = panel.collectionView();
    // This test never shows the window, so the view gets its size by hand before swatch positions
    // are asked for.
    collection.resize(collection.sizeHint());
    collectionDoubleClick(collection, collectionItemCentre(collection, 1));
    endEvent();
    for (const auto& shape : {gradientFilled, plain}) {
        const auto fill = gradientPanelFill(*shape);
        ASSERT_TRUE(fill);
        // Swatch 1 carries the angle 10. Unlike the stop move above, the double click also
        // replaces the plain green fill.
        EXPECT_EQ(fill->linerAngle(), 10);
        EXPECT_NE(fill, gradients.items()[1]) << "the list's own gradient stays the list's";
    }
    undo().undo();
    EXPECT_EQ(std::get<pf::Color>(plain->fillColor()), pf::Color(0, 1, 0))
        << "the double click is one undo step";
    // One undo brings back the very gradient object written by the stop move, so the two edits are
    // separate steps.
    EXPECT_EQ(gradientPanelFill(*gradientFilled), written);
}

TEST_F(GradientPanelTest, EachControlChangeIsOneUndoStepOnTheGradientFills)
{
    // Each row names a gradient property and a value to send through the same controller as the
    // panel's controls use.
    const struct {
        const char* key;
        QVariant value;
    } rows[] = {
        {"gradientType", qulonglong(KRVGradient::Radial)},
        {"linerAngle", 30.0},
        {"rPositionX", 0.5},
        {"gradientAlpha", 0.25},
        {"patternScale", 2.0},
        {"patternOverlapped", true},
    };
    select({gradientFilled, plain});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        const auto before = gradientPanelFill(*gradientFilled);
        panel.editGradientController().setValueForKeyPath(row.value, QStringLiteral("selection.") +
                                                                         QLatin1String(row.key));
        endEvent();
        const auto after = gradientPanelFill(*gradientFilled);
        ASSERT_TRUE(after);
        // A pointer comparison: an edit must give the shape a new gradient, not alter the one it
        // has.
        EXPECT_NE(after, before);
        // Converting both sides to double lets one check serve the type, the numbers and the flag,
        // where true reads as 1.
        EXPECT_EQ(after->valueForKey(QLatin1String(row.key)).toDouble(), row.value.toDouble());
        EXPECT_EQ(std::get<pf::Color>(plain->fillColor()), pf::Color(0, 1, 0));
        undo().undo();
        EXPECT_EQ(gradientPanelFill(*gradientFilled), before);
        // The redo puts the edit back, so the rows build on one another and the next undo has only
        // its own edit to take away.
        undo().redo();
    }
}

TEST_F(GradientPanelTest, UndoAfterAnEditGivesTheShapeItsGradientBackUnchanged)
{
    select({gradientFilled});
    // The content is kept as an archive, as a pointer comparison alone would not notice an edit in
    // place.
    const QVariantList stored = shapeGradient->arrayOfArchiveGradient();
    panel.setEditGradientInValues(0.5f, 0, gradientLocationKey);
    endEvent();
    panel.setEditGradientInValues(0.75f, 0, gradientLocationKey);
    endEvent();
    EXPECT_EQ(shapeGradient->arrayOfArchiveGradient(), stored)
        << "the shape's own gradient is never edited in place";
    // Stop 0 went from 0 to 0.5 to 0.75, so the first undo shows 0.5 and the second gives the
    // shape its own gradient back.
    undo().undo();
    EXPECT_EQ(gradientPanelLocations(*gradientPanelFill(*gradientFilled)),
              (std::vector<double>{0.5, 1}));
    undo().undo();
    EXPECT_EQ(gradientPanelFill(*gradientFilled), shapeGradient);
    EXPECT_EQ(gradientPanelLocations(*shapeGradient), (std::vector<double>{0, 1}));
}

TEST_F(GradientPanelTest, LoadsFromTheSelectionAndTheCurrentViewWriteNothing)
{
    select({gradientFilled});
    ASSERT_TRUE(panel.editGradient());
    select({plain});
    EXPECT_FALSE(panel.editGradient()) << "no gradient fill selected: nothing to edit";
    EXPECT_EQ(panel.countOfEditGradientValues(), 0);
    // With no gradient to edit there is no current stop either, and the index says so with
    // KRVNotFound rather than 0.
    EXPECT_EQ(panel.currentGValueIndex(), KRVNotFound);

    // Another section tab: the selection of its view is loaded as it stands.
    view->selectManager()->setSelectedShapes(
        std::vector<std::shared_ptr<KRVShape>>{gradientFilled});
    // Posted by hand with the window controller as its sender, so the panel reloads without a real
    // change of tab.
    pf::NotificationCenter::defaultCenter().post(KRVCurrentViewDidChangeNotification,
                                                 pf::ObjectId(document->drawWindowController()));
    ASSERT_TRUE(panel.editGradient());
    // The contents are compared here because the panel holds a copy; the shape itself must still
    // have its own object.
    EXPECT_EQ(panel.editGradient()->arrayOfArchiveGradient(),
              shapeGradient->arrayOfArchiveGradient());
    EXPECT_EQ(gradientPanelFill(*gradientFilled), shapeGradient);
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(GradientPanelTest, AnotherDocumentWindowIsLoadedFromAndNotWrittenTo)
{
    select({gradientFilled});
    // Gives the panel an edited gradient first, one that a faulty switch could write into the
    // other document.
    panel.setEditGradientInValues(0.5f, 0, gradientLocationKey);
    endEvent();

    const auto other = KRVDocumentController::sharedDocumentController().makeUntitledDocument();
    other->drawWindowController()->window();
    KRVDrawingView* otherView = other->drawWindowController()->currentView();
    const auto otherGradient =
        gradientPanelGradient({{pf::Color(0, 1, 0), 0}, {pf::Color(1, 1, 0), 1}});
    auto shape = rectangle({{0, 0, 0}, {5, 5}});
    const auto section = otherView->sectionItem();
    // As in the fixture, the shape has its section and layer before it is added.
    shape->setSectionItem(section);
    shape->setLayerItem(section->generalManager()->layerManager()->currentLayerItem());
    section->addShapes({shape});
    shape->setFillColor(otherGradient);
    otherView->selectManager()->setSelectedShapes(std::vector<std::shared_ptr<KRVShape>>{shape});
    // Drops the undo steps of the preparation, so a step found later could only come from the
    // panel.
    other->undoManager()->removeAllActions();

    panel.setDocument(other);
    // Both checks are needed: the first catches a replaced fill, the second one edited in place.
    EXPECT_EQ(gradientPanelFill(*shape), otherGradient);
    EXPECT_EQ(gradientPanelLocations(*otherGradient), (std::vector<double>{0, 1}));
    EXPECT_FALSE(other->undoManager()->canUndo());
    ASSERT_TRUE(panel.editGradient());
    EXPECT_EQ(panel.editGradient()->arrayOfArchiveGradient(),
              otherGradient->arrayOfArchiveGradient());

    // The panel goes back to the fixture's document before the other one is closed, so it does not
    // follow a closed document.
    panel.setDocument(document);
    other->updateChangeCount(pf::UndoManager::Change::Cleared);
    other->close();
}

// The editor works on the gradient of the list, so a second click on it loads it again with
// the edits it got.
TEST_F(GradientPanelTest, CollectionClicksLoadTheListsGradientAndEmptySpaceTwiceLeavesNone)
{
    KRVGradientCollectionView& collection = panel.collectionView();
    collection.resize(collection.sizeHint());
    collectionClick(collection, collectionItemCentre(collection, 2));
    ASSERT_TRUE(panel.editGradient());
    // The same object, not a copy as with a shape's fill: edits made now belong to the list.
    EXPECT_EQ(panel.editGradient(), gradients.items()[2]);

    panel.editGradientController().setValueForKeyPath(45.0, QStringLiteral("selection.linerAngle"));
    collectionClick(collection, collectionItemCentre(collection, 2));
    ASSERT_TRUE(panel.editGradient());
    EXPECT_EQ(panel.editGradient()->linerAngle(), 45) << "a second click keeps the edits";
    // Read from the list itself: the angle went from 20 to 45 without any shape being selected.
    EXPECT_EQ(gradients.items()[2]->linerAngle(), 45);

    // Two pixels in from the bottom right corner, a point that no swatch covers.
    const QPointF empty(collection.width() - 2, collection.height() - 2);
    collectionClick(collection, empty);
    collectionClick(collection, empty);
    EXPECT_EQ(collection.gIndex(), -1);
    EXPECT_FALSE(panel.currentGradient());
    EXPECT_FALSE(panel.editGradient());
}

TEST_F(GradientPanelTest, ASwatchDragsOutAsItsGradientsData)
{
    KRVGradientCollectionView& collection = panel.collectionView();
    collection.resize(collection.sizeHint());
    // While it lives, the recorder takes the place of a real drag, which would wait for the window
    // system.
    GradientDragRecorder recorder;
    const QPointF from = collectionItemCentre(collection, 2);
    // Two small moves under one press must start one drag, not one for each move.
    gradientPanelDrag(collection, from, {from + QPointF(2, 0), from + QPointF(3, 0)});
    ASSERT_EQ(recorder.drags, 1);
    EXPECT_EQ(panel.dragIndex(), 2);
    EXPECT_EQ(recorder.data, gradients.items()[2]->gradientData());

    // The same gesture from the empty corner, moved 18 pixels, far more than the 3 that sufficed
    // on a swatch.
    gradientPanelDrag(collection, QPointF(collection.width() - 2, collection.height() - 2),
                      {QPointF(collection.width() - 20, collection.height() - 2)});
    EXPECT_EQ(recorder.drags, 1) << "empty space drags nothing";
}

TEST_F(GradientPanelTest, DropsMoveInsertAndReplace)
{
    // The angle 99 occurs nowhere in the list, so the dropped gradient can be told from those
    // already there.
    const QByteArray dropped =
        gradientPanelGradient({{pf::Color(0, 0, 0), 0}, {pf::Color(1, 1, 1), 1}}, 99)
            ->gradientData();
    using Op = KRVGradientPanelController::DropOperation;
    const struct {
        const char* name;
        long dragIndex;
        bool fromHere;
        // Counted in the list as it is before the move: item 0 put before index 3 lands in front
        // of 30 and ends up at index 2.
        long index;
        Op operation;
        // The list starts as 0, 10, 20, 30. A drop from elsewhere at index 1 inserts 99 before 10,
        // or replaces 10 when it lands on the item.
        std::vector<double> angles;
    } rows[] = {
        {"item 0 before 3", 0, true, 3, Op::Before, {10, 20, 0, 30}},
        {"item 3 before 1", 3, true, 1, Op::Before, {0, 30, 10, 20}},
        {"on an item of the same collection", 0, true, 2, Op::On, {0, 10, 20, 30}},
        {"from elsewhere between items", 0, false, 1, Op::Before, {0, 99, 10, 20, 30}},
        {"from elsewhere onto an item", 0, false, 1, Op::On, {0, 99, 20, 30}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The panel is detached while the list is emptied and refilled, then attached to the
        // finished list.
        panel.setContentObject(nullptr);
        while (!gradients.items().isEmpty())
            gradients.removeGradientAtIndex(0);
        for (double angle : {0.0, 10.0, 20.0, 30.0})
            gradients.addGradient(
                gradientPanelGradient({{pf::Color(0, 0, 0), 0}, {pf::Color(1, 1, 1), 1}}, angle));
        panel.setContentObject(&gradients);
        // acceptDrop learns only that the data come from this collection, not from which item, so
        // the drag is begun on the item first.
        ASSERT_TRUE(panel.canDragItemAtIndex(row.dragIndex));
        const QByteArray data = row.fromHere ? panel.dataOfItemAtIndex(row.dragIndex) : dropped;
        // The drop is accepted in every row, also where an item dropped onto another of its own
        // collection moves nothing.
        EXPECT_TRUE(panel.acceptDrop(data, row.index, row.operation, row.fromHere));
        EXPECT_EQ(angles(), row.angles);
    }
}

TEST_F(GradientPanelTest, ADroppedGradientLandsWhereItIsDroppedAndNoiseIsRefused)
{
    KRVGradientCollectionView& collection = panel.collectionView();
    collection.resize(collection.sizeHint());
    const auto drop = [&collection](const QByteArray& data, QPointF at) {
        QMimeData mime;
        // Noise goes under the gradient type as well, so it has to be refused for its content
        // rather than its type.
        mime.setData(KRVGradient::dragType(), data);
        gradientPanelDrop(collection, mime, at);
    };
    drop(QByteArray("not a property list"), collectionItemCentre(collection, 1));
    drop(QByteArray(), collectionItemCentre(collection, 1));
    EXPECT_EQ(angles(), (std::vector<double>{0, 10, 20, 30}));

    const QByteArray data =
        gradientPanelGradient({{pf::Color(0, 0, 0), 0}, {pf::Color(1, 1, 1), 1}}, 99)
            ->gradientData();
    drop(data, collectionItemCentre(collection, 1));
    EXPECT_EQ(angles(), (std::vector<double>{0, 99, 20, 30})) << "onto a swatch replaces it";
    // One pixel in from the left edge still lies within swatch 2, yet counts as before it: 99 goes
    // in front of 20 and replaces nothing.
    drop(data, QRectF(collection.frameForItemAtIndex(2)).topLeft() + QPointF(1, 13));
    EXPECT_EQ(angles(), (std::vector<double>{0, 99, 99, 20, 30})) << "its edge goes before it";
}

TEST_F(GradientPanelTest, ReverseMirrorsTheStopsInOrder)
{
    panel.setEditGradient(gradientPanelGradient(
        {{pf::Color(1, 0, 0), 0}, {pf::Color(0, 1, 0), 0.25}, {pf::Color(0, 0, 1), 1}}));
    panel.reverseGValue();
    // Each location becomes 1 minus itself: red 0, green 0.25 and blue 1 turn into 1, 0.75 and 0.
    // The stops are then in rising order again, so blue comes first.
    EXPECT_EQ(gradientPanelLocations(*panel.editGradient()), (std::vector<double>{0, 0.75, 1}));
    EXPECT_EQ(panel.objectEditGradientInValuesAtIndex(0, gradientColorKey).value<pf::Color>(),
              pf::Color(0, 0, 1));
}

TEST_F(GradientPanelTest, DeleteTakesTheClickedGradientButNeverTheLast)
{
    KRVGradientCollectionView& collection = panel.collectionView();
    collection.resize(collection.sizeHint());
    panel.deleteItemAtIndex(1);
    EXPECT_EQ(angles(), (std::vector<double>{0, 20, 30}));
    // Neither 7 nor -1 is an index of the list, so these two calls change nothing.
    panel.deleteItemAtIndex(7);
    panel.deleteItemAtIndex(-1);
    // Three deletions meet three gradients: the first two take 0 and 20, and the third is refused
    // because only 30 is left.
    panel.deleteItemAtIndex(0);
    panel.deleteItemAtIndex(0);
    panel.deleteItemAtIndex(0);
    EXPECT_EQ(angles(), (std::vector<double>{30}));
    EXPECT_EQ(collection.contextMenu().actions().size(), 1);
}

TEST_F(GradientPanelTest, StopOperationsWithoutAnEditGradientDoNothing)
{
    panel.setEditGradient(nullptr);
    EXPECT_EQ(panel.countOfEditGradientValues(), 0);
    // An invalid value tells the caller that there is no such stop, where a 0 could be a real
    // location.
    EXPECT_FALSE(panel.objectEditGradientInValuesAtIndex(0, gradientLocationKey).isValid());
    panel.setEditGradientInValues(0.5f, 0, gradientLocationKey);
    panel.insertObjectEditGradientInValuesAtIndex(
        KRVGradientValue::gradientWithColor(pf::Color(1, 0, 0), 0.5), 0);
    panel.removeObjectFromEditGradientInValuesAtIndex(0);
    panel.reverseGValue();
    EXPECT_EQ(panel.currentGValueIndex(), KRVNotFound);
    EXPECT_FALSE(panel.editGradient());

    panel.setEditGradient(
        gradientPanelGradient({{pf::Color(1, 0, 0), 0}, {pf::Color(0, 0, 1), 1}}));
    // Now there is a gradient with the stops 0 and 1. Index 2 is one past the end, KRVNotFound is
    // no position, and "colour" is not a key of a stop, so each call must leave the locations
    // alone.
    panel.setEditGradientInValues(0.5f, 2, gradientLocationKey);
    panel.setEditGradientInValues(0.5f, KRVNotFound, gradientLocationKey);
    panel.setEditGradientInValues(0.5f, 0, QStringLiteral("colour"));
    EXPECT_EQ(gradientPanelLocations(*panel.editGradient()), (std::vector<double>{0, 1}));
}

TEST_F(GradientPanelTest, TheAddButtonAppendsANewGradientAndLoadsItWritingNothing)
{
    // The button is clicked and the screen read back, so the window has to be shown and painted
    // first.
    showPanel(panel);
    select({gradientFilled});
    auto* add = panel.window().findChild<QPushButton*>(QStringLiteral("addButton"));
    ASSERT_TRUE(add);
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_EQ(gradients.items().size(), 5);
    // The new gradient goes to the end of the list, at index 4 behind the four of the fixture.
    const auto added = gradients.items().back();
    EXPECT_EQ(gradientPanelLocations(*added), (std::vector<double>{0, 1}));
    EXPECT_EQ(added->values().front()->gColor(), pf::Color::blackColor());
    EXPECT_EQ(added->values().back()->gColor(), pf::Color::whiteColor());
    EXPECT_EQ(panel.currentGradient(), added) << "the new gradient is the one picked";
    EXPECT_EQ(panel.editGradient(), added) << "the editor works on the list's gradient";
    EXPECT_EQ(gradientPanelFill(*gradientFilled), shapeGradient) << "loading writes nothing";
    EXPECT_FALSE(undo().canUndo());

    // Black to white, left to right: grey in its middle, where the panel's background was.
    KRVGradientCollectionView& collection = panel.collectionView();
    const QPoint middle = collection.frameForItemAtIndex(4).center();
    const auto shownGrey = [&] {
        // Halfway between black and white lies near 128; 105 to 151 passes, which leaves room for
        // how the screen renders it.
        return std::abs(gradientPanelShownColour(collection, middle).lightness() - 128) < 24;
    };
    // The repaint follows the click with some delay, so the colour is polled; on failure the
    // message names the colour seen.
    EXPECT_TRUE(QTest::qWaitFor(shownGrey, 5000))
        << gradientPanelShownColour(collection, middle).name().toStdString();
}

TEST_F(GradientPanelTest, AOneStopGradientShowsItsColourInEverySwatch)
{
    // Added before the window is shown, so its swatch at index 4 belongs to the first painting.
    gradients.addGradient(gradientPanelGradient({{pf::Color(1, 0, 0), 0.5}}));
    showPanel(panel);
    // The editor and swatch views have been painted empty, so red in them later proves that the
    // click made them repaint.
    ASSERT_FALSE(panel.editGradient()) << "the swatches were last painted with no gradient";
    KRVGradientCollectionView& collection = panel.collectionView();
    collectionClick(collection, collectionItemCentre(collection, 4));
    ASSERT_EQ(panel.countOfEditGradientValues(), 1);
    const QColor red(Qt::red);
    const struct {
        const char* name;
        QWidget* view;
        QPoint at;
    } rows[] = {
        {"collection", &collection, collection.frameForItemAtIndex(4).center()},
        {"editor view", &panel.gView(), panel.gView().rect().center()},
        {"swatch view", &panel.pView(), panel.pView().rect().center()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The result of the wait is not used: the check after it decides, and its message names
        // the colour found.
        QTest::qWaitFor([&] { return gradientPanelShownColour(*row.view, row.at) == red; }, 5000);
        EXPECT_EQ(gradientPanelShownColour(*row.view, row.at).name().toStdString(), "#ff0000");
    }
}

// The user's steps: +, then 45 typed into Angle and Return, before the new gradient fills any
// shape. The field keeps 45, and so does the gradient of the list, which scripts read.
TEST_F(GradientPanelTest, AnEditOfANewGradientIsKeptInTheList)
{
    showPanel(panel);
    auto* add = panel.window().findChild<QPushButton*>(QStringLiteral("addButton"));
    auto* angle = panel.window().findChild<QLineEdit*>(QStringLiteral("linerAngleField"));
    ASSERT_TRUE(add && angle);
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_EQ(gradients.items().size(), 5);
    // The click puts the cursor into the field as a user would; Return then commits the text.
    QTest::mouseClick(angle, Qt::LeftButton);
    QTest::keyClicks(angle, QStringLiteral("45"));
    QTest::keyClick(angle, Qt::Key_Return);
    // Lets work queued by the commit run, so a late reload that reset the field or the gradient
    // would show up below.
    QCoreApplication::processEvents();

    EXPECT_EQ(angle->text(), QStringLiteral("45"));
    const auto added = gradients.items().back();
    // Read through the scripting key instead of the panel, to show that the edit reached the
    // list's own gradient.
    EXPECT_EQ(added->valueForKey(QStringLiteral("scriptingGradientAngle")).toDouble(), 45);
    EXPECT_EQ(gradientPanelFill(*gradientFilled), shapeGradient) << "no shape was filled";
}
