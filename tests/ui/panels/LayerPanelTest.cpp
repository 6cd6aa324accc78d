/*
 * Drives the layer panel against a real document and checks what its clicks and sheets do to the
 * layers, to the table model and to the document's edited state. A test names its layers with
 * setLayers, which leaves the first one current, and then acts on the panel through its column
 * handlers, through simulated mouse events or through the edit and delete sheets. Results are read
 * back from the layers themselves, not only from the table. Alerts are caught by a
 * LayerPanelAlerts object, which has to exist before the action that raises them and also supplies
 * the answers to questions. Shape counts are refreshed later, from the event loop, so tests wait
 * for the model's signal before reading them.
 */
#include "LayerPanelSupport.h"

#include "platform/KeyValueCoding.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVDrawingView.h"
#include "ui/controls/KRVItemPopUpButton.h"
#include "ui/panels/KRVLayerTableModel.h"
#include "ui/panels/KRVTableView.h"

#include <QBrush>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

namespace {

using LayerPanelTest = LayerPanelFixture;

// Turns a column identifier into its position in the model's own list, so the tests do not depend
// on the column order. An identifier that is not in the list gives -1, and with it an invalid
// model index.
int columnOf(const char* identifier)
{
    return int(KRVLayerTableModel::columnIdentifiers().indexOf(QLatin1String(identifier)));
}

// The centre of a cell of the panel's table, in its viewport.
QPoint cellCentre(KRVTableView& table, int row, const char* identifier)
{
    // The rectangle is in viewport coordinates, so the mouse events made from this point must be
    // sent to the table's viewport and not to the table.
    return table.visualRect(table.model()->index(row, columnOf(identifier))).center();
}

// Whether the table is told that the "shapes" cells changed once the events waiting are
// handled; the changes told so far are forgotten.
bool countsAreShownAgain(QSignalSpy& changes)
{
    // The wait keeps handling events and tries the condition again until it holds or 5000 ms have
    // passed, so a missing refresh shows up as false and not as a hang.
    const bool told = QTest::qWaitFor(
        [&] {
            // A change names a range by its top left and bottom right cells. It counts when the
            // range spans the column, so a signal for a whole row is as good as one for the single
            // cell. Rows are not compared.
            for (const QList<QVariant>& change : changes)
                if (change.at(0).toModelIndex().column() <= columnOf("shapes") &&
                    change.at(1).toModelIndex().column() >= columnOf("shapes"))
                    return true;
            return false;
        },
        5000);
    // Without this the next call would return true at once on a change already reported here.
    changes.clear();
    return told;
}

// Gives the count as the text the cell shows, which is why the tests compare it with strings such
// as "2".
QString shapesCount(const KRVLayerTableModel& model, int row)
{
    return model.data(model.index(row, columnOf("shapes"))).toString();
}

// Replaces the selection in the delete sheet's list with the given rows. The rows must exist,
// since the item found for each is used without a check.
void selectDeleteRows(KRVLayerPanelController& panel, std::initializer_list<int> rows)
{
    QListWidget& list = panel.deleteLayerTable();
    list.clearSelection();
    for (const int row : rows)
        list.item(row)->setSelected(true);
}

} // namespace

TEST_F(LayerPanelTest, CellClicksKeepTheCurrentLayerVisibleAndEditable)
{
    setLayers({"A", "B", "C"});
    // Layer 1 starts hidden and locked so that making it current has both states to put right.
    layer(1).setIsVisible(false);
    layer(1).setIsEditable(false);
    LayerPanelAlerts alerts;

    panel.clickedColumn(QStringLiteral("c"), 0);
    EXPECT_EQ(manager().currentLayerItemIndex(), 0) << "the current row's mark does nothing";
    EXPECT_FALSE(document->isDocumentEdited());

    panel.clickedColumn(QStringLiteral("c"), 1);
    EXPECT_EQ(manager().currentLayerItemIndex(), 1);
    EXPECT_TRUE(layer(1).isVisible() && layer(1).isEditable()) << "current, visible and editable";

    // Layer 1 is now the current one, so both clicks are refused. Each refusal raises one alert,
    // in the order of the clicks.
    panel.clickedColumn(QStringLiteral("v"), 1);
    panel.clickedColumn(QStringLiteral("e"), 1);
    EXPECT_TRUE(layer(1).isVisible() && layer(1).isEditable());
    EXPECT_EQ(
        alerts.informativeTexts,
        (QStringList{"The current layer cannot be hidden. Make another layer current first.",
                     "The current layer cannot be locked. Make another layer current first."}));

    panel.clickedColumn(QStringLiteral("s"), 1);
    EXPECT_FALSE(layer(1).isSnap()) << "the current layer's snapping switches";
    panel.clickedColumn(QStringLiteral("v"), 2);
    panel.clickedColumn(QStringLiteral("e"), 2);
    EXPECT_FALSE(layer(2).isVisible() || layer(2).isEditable());
    // The count is still the two refusals from before: hiding and locking a layer that is not
    // current asks nothing.
    EXPECT_EQ(alerts.messages.size(), 2);

    // Layer 2 is hidden at this point. Row 3 is one past the last of three rows, so a click
    // wrongly taken for the last row would show the layer again and fail the check below.
    panel.clickedColumn(QStringLiteral("name"), 2);
    panel.clickedColumn(QStringLiteral("shapes"), 2);
    panel.clickedColumn(QStringLiteral("v"), -1);
    panel.clickedColumn(QStringLiteral("v"), 3);
    EXPECT_FALSE(layer(2).isVisible()) << "other columns and rows change nothing";
}

// Layer changes cannot be undone, yet they are changes of the drawing: a document whose only
// change is a layer's snapping still asks to be saved.
TEST_F(LayerPanelTest, OneSnapClickIsAnUnsavedChange)
{
    setLayers({"A", "B"});
    panel.clickedColumn(QStringLiteral("s"), 1);
    EXPECT_TRUE(document->isDocumentEdited());
    // The edited state and the undo stack are checked separately, because a layer change sets the
    // first and adds nothing to the second.
    EXPECT_FALSE(document->undoManager()->canUndo());
    EXPECT_TRUE(closeAsksToSave());
}

TEST_F(LayerPanelTest, ClicksReachThePanelThroughTheTable)
{
    setLayers({"A", "B", "C"});
    KRVTableView& table = panel.layerTable();
    // The table needs a size of its own before cell rectangles are taken from it, so that the
    // simulated clicks fall inside visible cells.
    table.resize(300, 200);
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cellCentre(table, 2, "c"));
    EXPECT_EQ(manager().currentLayerItemIndex(), 2);
    // Row 2 has just become current, so this click tests the snapping of an ordinary layer.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cellCentre(table, 0, "s"));
    EXPECT_FALSE(layer(0).isSnap());
    // A mark that is switched off is drawn with the panel's void image, so the cell must return
    // exactly that image once snapping is off.
    EXPECT_EQ(table.model()->data(table.model()->index(0, columnOf("s")), Qt::DecorationRole),
              QVariant(panel.voidImage()));

    QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, cellCentre(table, 1, "name"));
    EXPECT_EQ(panel.originalItem().get(), &layer(1)) << "a double click on a name edits it";
    // Closing with false cancels the sheet and clears the original item, so the next double click
    // starts from a panel that edits nothing.
    panel.closeEditLayerWindow(false);
    EXPECT_FALSE(panel.originalItem());

    // Two pixels above the viewport's bottom edge lies under the three rows only while they do not
    // fill the 200 pixel table. The x position stays in the name column, so only the missing row
    // can stop the sheet.
    const QPoint below(cellCentre(table, 2, "name").x(), table.viewport()->height() - 2);
    QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, below);
    EXPECT_FALSE(panel.originalItem()) << "below the last row nothing opens";
}

TEST_F(LayerPanelTest, HeaderPressesSwitchEveryLayerButTheCurrent)
{
    setLayers({"A", "B", "C"});
    // The layers that are not current start out different, layer 1 visible and layer 2 hidden,
    // which tells inverting each one apart from setting them all to one value.
    layer(2).setIsVisible(false);
    KRVTableView& table = panel.layerTable();
    table.resize(300, 200);
    QHeaderView& header = *table.horizontalHeader();
    // Four pixels inside the section's left edge, at half the header's height, so the press lands
    // on this column and not on its neighbour.
    const QPoint v(header.sectionViewportPosition(columnOf("v")) + 4, header.height() / 2);

    // The press inverts each layer except current layer 0: visible, visible, hidden becomes
    // visible, hidden, visible.
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, v);
    EXPECT_TRUE(layer(0).isVisible());
    EXPECT_FALSE(layer(1).isVisible());
    EXPECT_TRUE(layer(2).isVisible());
    EXPECT_TRUE(document->isDocumentEdited());

    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, v);
    EXPECT_TRUE(layer(0).isVisible());
    EXPECT_TRUE(layer(1).isVisible());
    EXPECT_FALSE(layer(2).isVisible()) << "a second press restores them";

    // A click in a row may switch the current layer's snapping, but a header press leaves it out,
    // so only layers 1 and 2 lose theirs.
    panel.clickedHeaderViewColumn(QStringLiteral("s"), 1);
    EXPECT_TRUE(layer(0).isSnap()) << "not even the current layer's snapping";
    EXPECT_FALSE(layer(1).isSnap() || layer(2).isSnap());
}

TEST_F(LayerPanelTest, TheTableShowsTheLayersOfTheMainDocumentOnly)
{
    setLayers({"A", "B"});
    KRVLayerTableModel& model = panel.tableModel();
    EXPECT_EQ(model.rowCount(), 2);
    // The text colour is chosen to contrast with the layer colour: this dark blue and the black of
    // a new layer give white, the yellow set further down gives black.
    layer(1).setLayerColor(pf::Color(0.2, 0.2, 0.8));
    const QModelIndex name = model.index(1, columnOf("name"));
    EXPECT_EQ(model.data(name).toString(), QStringLiteral("B"));
    EXPECT_EQ(model.data(name, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::white))
        << "white text on a dark layer colour";
    EXPECT_EQ(
        model.data(model.index(0, columnOf("name")), Qt::ForegroundRole).value<QBrush>().color(),
        QColor(Qt::white));
    layer(0).setLayerColor(pf::Color::yellowColor());
    EXPECT_EQ(
        model.data(model.index(0, columnOf("name")), Qt::ForegroundRole).value<QBrush>().color(),
        QColor(Qt::black));
    EXPECT_EQ(model.data(model.index(0, columnOf("shapes"))).toString(), QStringLiteral("0"));
    // A layer may lack a line width or a dash, and the tooltip then shows code 0. The expected
    // text is built from what the layer really has, so it does not depend on the defaults.
    const long lineWidthCode =
        layer(1).lineWidthItem() ? layer(1).lineWidthItem()->lineWidthCode() : 0;
    const long dashCode = layer(1).dashItem() ? layer(1).dashItem()->dashCode() : 0;
    EXPECT_EQ(model.data(name, Qt::ToolTipRole).toString(),
              QStringLiteral("Name: B\nLine width code: %1   Dash code: %2")
                  .arg(lineWidthCode)
                  .arg(dashCode));

    manager().addLayerItem(KRVLayerItem::makeWithName(QStringLiteral("C"), nullptr));
    EXPECT_EQ(model.rowCount(), 3) << "the list notification reloads";

    // The document still has its three layers here. The panel empties the table because of the
    // notification alone, and setting the same document again brings the rows back.
    pf::NotificationCenter::defaultCenter().post(KRVRevertNotification,
                                                 pf::ObjectId(document.get()));
    EXPECT_EQ(model.rowCount(), 0) << "empty after a revert";
    panel.setDocument(document);
    EXPECT_EQ(model.rowCount(), 3);
    panel.setDocument(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    // With no document there is no row 0, and the model must answer with an invalid value instead
    // of the tooltip of a layer it showed earlier.
    EXPECT_FALSE(model.data(model.index(0, columnOf("name")), Qt::ToolTipRole).isValid());
}

TEST_F(LayerPanelTest, TheShapeCountsFollowDrawingDeletingAndUndo)
{
    setLayers({"A", "B"});
    KRVLayerTableModel& model = panel.tableModel();
    // The spy has to be in place before the first shape is drawn, or the change would go unseen
    // and the first wait would run into its time limit.
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    draw(0);
    draw(0);
    const auto onB = draw(1);
    EXPECT_TRUE(countsAreShownAgain(changes));
    EXPECT_EQ(shapesCount(model, 0), QStringLiteral("2"));
    EXPECT_EQ(shapesCount(model, 1), QStringLiteral("1"));

    onB->removeFromSectionItem();
    // Closes the undo group, so that the undo below takes back this removal alone and not the
    // drawing before it.
    document->undoManager()->endEventGroup();
    EXPECT_TRUE(countsAreShownAgain(changes));
    EXPECT_EQ(shapesCount(model, 1), QStringLiteral("0"));
    document->undoManager()->undo();
    EXPECT_TRUE(countsAreShownAgain(changes));
    EXPECT_EQ(shapesCount(model, 1), QStringLiteral("1"));
    // The two undos take back the last two drawings, the one on B and then the second one on A, so
    // A goes from 2 to 1.
    document->undoManager()->undo();
    document->undoManager()->undo();
    EXPECT_TRUE(countsAreShownAgain(changes));
    EXPECT_EQ(shapesCount(model, 0), QStringLiteral("1"));
}

TEST_F(LayerPanelTest, TheShapeCountsFollowAScriptMovingAShapeToAnotherLayer)
{
    setLayers({"A", "B"});
    KRVLayerTableModel& model = panel.tableModel();
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    const auto shape = draw(0);
    // Uses up the change caused by drawing, so that the next wait can be met only by the move
    // between layers.
    EXPECT_TRUE(countsAreShownAgain(changes));
    shape->setScriptingLayerName(QStringLiteral("B"));
    EXPECT_TRUE(countsAreShownAgain(changes));
    EXPECT_EQ(shapesCount(model, 0), QStringLiteral("0"));
    EXPECT_EQ(shapesCount(model, 1), QStringLiteral("1"));
}

// The shared panel, as the windows tell it which document is in front.
TEST_F(LayerPanelTest, TheShapeCountsAreThoseOfTheFrontDocument)
{
    setLayers({"A"});
    // A second fixture gives a second, independent document within one test. The framework's
    // fixture class is abstract, so the empty TestBody is needed before an object of it can be
    // made.
    struct OtherDocument : LayerPanelFixture {
        void TestBody() override {}
    } second;
    second.setLayers({"A"});
    // Three shapes here against one in the first document, so a count taken from the wrong
    // document cannot pass by chance.
    for (int index = 0; index < 3; ++index)
        second.draw(0);
    draw(0);
    KRVLayerPanelController& shared = KRVLayerPanelController::sharedLayerPanelController();
    shared.window();
    KRVLayerTableModel& model = shared.tableModel();

    document->drawWindowController()->windowDidBecomeMain();
    EXPECT_EQ(shapesCount(model, 0), QStringLiteral("1"));
    second.document->drawWindowController()->windowDidBecomeMain();
    EXPECT_EQ(shapesCount(model, 0), QStringLiteral("3"));
    // Created after the switch of documents, so the refresh that the switch itself may cause does
    // not count as the one due to drawing.
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    second.draw(0);
    EXPECT_TRUE(countsAreShownAgain(changes));
    EXPECT_EQ(shapesCount(model, 0), QStringLiteral("4"));
    document->drawWindowController()->windowDidBecomeMain();
    EXPECT_EQ(shapesCount(model, 0), QStringLiteral("1"));
    // The shared panel lives on after this test while both documents end with it, so it must let
    // go of them here.
    shared.setDocument(nullptr);
}

TEST_F(LayerPanelTest, NewLayersGoOnTopUnderFreeNamesAndTheCurrentLayerStays)
{
    setLayers({"untitled", "walls"});
    // The layer "walls" is current at index 1 and is pushed down to index 3 by the two new layers.
    // The loop therefore checks it by name, not by index.
    manager().setCurrentLayerItemIndex(1);
    // "untitled" is taken, so the first free name is "untitled-1". Once that layer exists, the
    // next sheet has to offer "untitled-2".
    for (const char* expected : {"untitled-1", "untitled-2"}) {
        SCOPED_TRACE(expected);
        panel.showEditLayerWindow();
        EXPECT_EQ(panel.layerNameField().text(), QLatin1String(expected));
        panel.closeEditLayerWindow(true);
        EXPECT_EQ(layer(0).layerName(), QLatin1String(expected));
        EXPECT_EQ(manager().currentLayerItem()->layerName(), QStringLiteral("walls"));
    }
    EXPECT_EQ(layerNames(), (QStringList{"untitled-2", "untitled-1", "untitled", "walls"}));
    EXPECT_TRUE(document->isDocumentEdited());

    panel.showEditLayerWindow();
    panel.closeEditLayerWindow(false);
    EXPECT_EQ(manager().layerItemCount(), 4) << "a cancelled new layer is not added";
}

TEST_F(LayerPanelTest, TheEditSheetRefusesBlankAndTakenNames)
{
    setLayers({"A", "B"});
    LayerPanelAlerts alerts;
    panel.editLayerItemAtRow(1);
    ASSERT_EQ(panel.originalItem().get(), &layer(1));

    const struct {
        const char* name;
        QString typed;
        QString alert;
    } refused[] = {
        {"another layer's name", "A", "this name is already used"},
        {"no name", "", "the name is blank"},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.name);
        // Only the messages are cleared between rows. The informative texts keep adding up, which
        // is why the check below reads the last one.
        alerts.messages.clear();
        panel.layerNameField().setText(row.typed);
        panel.closeEditLayerWindow(true);
        EXPECT_EQ(alerts.messages, QStringList{row.alert});
        EXPECT_EQ(alerts.informativeTexts.last(), row.typed);
        EXPECT_TRUE(panel.originalItem()) << "the sheet stays open";
        EXPECT_EQ(layerNames(), (QStringList{"A", "B"}));
    }

    // The search for a taken name has to leave out the layer being edited, or OK without a change
    // of name would be refused.
    panel.layerNameField().setText(QStringLiteral("B"));
    panel.closeEditLayerWindow(true);
    EXPECT_FALSE(panel.originalItem()) << "its own name is accepted";

    panel.editLayerItemAtRow(1);
    panel.layerNameField().setText(QStringLiteral("walls"));
    panel.closeEditLayerWindow(true);
    EXPECT_EQ(layerNames(), (QStringList{"A", "walls"}));
    EXPECT_TRUE(document->isDocumentEdited());

    panel.editLayerItemAtRow(5);
    EXPECT_FALSE(panel.originalItem()) << "a row without a layer opens nothing";
}

TEST_F(LayerPanelTest, TheEditSheetWorksOnACopyUntilOK)
{
    setLayers({"A", "B"});
    panel.editLayerItemAtRow(0);
    ASSERT_TRUE(panel.editItem());
    // The red part has three decimals so that the rounding shows: 0.123 comes back as 0.12, while
    // 0.5 and 0.25 survive unchanged.
    panel.editItem()->setLayerColor(pf::Color(0.123, 0.5, 0.25));
    EXPECT_TRUE(layer(0).layerColor().isEqualToColor(pf::Color::blackColor()));
    panel.closeEditLayerWindow(true);
    EXPECT_TRUE(layer(0).layerColor().isEqualToColor(pf::Color(0.12, 0.5, 0.25)))
        << "through the colour's text form, to hundredths";

    // The pop-ups offer the document's dashes and line widths, showing the layer's.
    const auto dashManager = document->generalManager()->dashManager();
    // Two dashes are added so that the pop-up has an entry besides the one the layer already uses.
    for (long code : {1, 2}) {
        auto dash = std::make_shared<KRVDashItem>();
        dash->setDashCode(code);
        dashManager->addDashItem(dash);
    }
    layer(0).setDashItem(dashManager->items().front());
    panel.editLayerItemAtRow(0);
    QComboBox& dashes = panel.dashPopUp();
    ASSERT_GE(dashes.count(), 2);
    EXPECT_EQ(pf::objectFromVariant<KRVDashItem>(dashes.currentData(KRVItemPopUpButton::itemRole)),
              layer(0).dashItem());
    const int other = dashes.currentIndex() == 0 ? 1 : 0;
    const auto chosen =
        pf::objectFromVariant<KRVDashItem>(dashes.itemData(other, KRVItemPopUpButton::itemRole));
    dashes.setCurrentIndex(other);
    // Setting the index from code does not emit this signal, which Qt reserves for a choice made
    // by the user, so the test emits it to make the sheet take the new dash.
    emit dashes.activated(other);
    EXPECT_NE(layer(0).dashItem(), chosen);
    panel.closeEditLayerWindow(true);
    EXPECT_EQ(layer(0).dashItem(), chosen);

    panel.editLayerItemAtRow(0);
    panel.editItem()->setLayerColor(pf::Color::redColor());
    panel.closeEditLayerWindow(false);
    EXPECT_TRUE(layer(0).layerColor().isEqualToColor(pf::Color(0.12, 0.5, 0.25)));
}

TEST_F(LayerPanelTest, DeletingRowsKeepsTheCurrentLayerAndLeavesAnUnsavedChange)
{
    setLayers({"A", "B", "C", "D"});
    // D is current at index 3. Deleting A and C, both above it, must move the index to 1 so that
    // it still means D.
    manager().setCurrentLayerItemIndex(3);
    const auto section = document->drawWindowController()->currentView()->sectionItem();
    // One shape goes on C, which is deleted, and one on D, which stays, so the test sees both the
    // removal and the survival of shapes.
    for (const int row : {2, 3}) {
        auto shape = std::make_shared<KRVRectangle>();
        shape->setRectangle({{10.0 * row, 0, 0}, {5, 5}});
        shape->setSectionItem(section);
        shape->setLayerItem(manager().items()[std::size_t(row)]);
        section->addShapes({shape});
    }
    EXPECT_EQ(panel.tableModel().data(panel.tableModel().index(2, columnOf("shapes"))),
              QVariant(QStringLiteral("1")));
    // An earlier edit that can be undone.
    document->undoManager()->registerUndo(document->generalManager()->layerManager(),
                                          [](KRVLayerManager&) {});
    document->undoManager()->endEventGroup();
    document->updateChangeCount(pf::UndoManager::Change::Done);
    LayerPanelAlerts alerts;
    alerts.answer = QStringLiteral("OK");

    panel.showDeleteLayerWindow();
    ASSERT_TRUE(panel.deleteWindow().isVisible());
    selectDeleteRows(panel, {0, 2});
    panel.closeDeleteLayerWindow(true);
    EXPECT_EQ(alerts.messages, QStringList{"do you really want to delete layers?"});
    EXPECT_EQ(layerNames(), (QStringList{"B", "D"}));
    EXPECT_EQ(manager().currentLayerItemIndex(), 1);
    ASSERT_EQ(section->shapes().size(), 1u) << "the deleted layer's shape goes with it";
    EXPECT_EQ(section->shapes().front()->layerItem().get(), &layer(1));
    EXPECT_FALSE(document->undoManager()->canUndo());
    // Emptying the undo stack must not make the document count as saved, because the deletion
    // itself still has to be stored.
    EXPECT_TRUE(document->isDocumentEdited()) << "the deletion is no save";
    EXPECT_TRUE(closeAsksToSave());
}

TEST_F(LayerPanelTest, TheDeleteSheetAsksAndRefusesToLeaveNoLayer)
{
    setLayers({"A"});
    LayerPanelAlerts alerts;
    panel.showDeleteLayerWindow();
    EXPECT_EQ(alerts.messages, QStringList{"the number of layerItems is one"});
    EXPECT_FALSE(panel.deleteWindow().isVisible());

    setLayers({"A", "B", "C"});
    alerts.messages.clear();
    panel.showDeleteLayerWindow();
    // Three attempts follow on one open sheet: nothing selected, all three layers selected, and
    // two selected with the question answered by cancel. The alerts checked below come in that
    // order.
    panel.closeDeleteLayerWindow(true);
    selectDeleteRows(panel, {0, 1, 2});
    panel.closeDeleteLayerWindow(true);
    alerts.answer = QStringLiteral("cancel");
    selectDeleteRows(panel, {0, 1});
    panel.closeDeleteLayerWindow(true);
    EXPECT_EQ(alerts.messages,
              (QStringList{"you don't select any layerItem", "the number of layerItems is one",
                           "do you really want to delete layers?"}));
    EXPECT_TRUE(panel.deleteWindow().isVisible()) << "each keeps the sheet open";
    EXPECT_EQ(panel.deleteLayerTable().selectedItems().size(), 2);
    EXPECT_EQ(layerNames(), (QStringList{"A", "B", "C"}));

    // The current layer is the first: with no layer above it, the new first layer takes over.
    alerts.answer = QStringLiteral("OK");
    // The selection of rows 0 and 1 has outlived the cancelled question, so pressing OK again
    // deletes A and B without selecting them anew.
    panel.closeDeleteLayerWindow(true);
    EXPECT_EQ(layerNames(), QStringList{"C"});
    EXPECT_EQ(manager().currentLayerItemIndex(), 0);
    EXPECT_FALSE(panel.deleteWindow().isVisible());
}
