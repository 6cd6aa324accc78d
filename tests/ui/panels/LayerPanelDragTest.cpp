/*
 * Checks that dragging a row of the layer table reorders the document's layers, at two levels.
 * Some tests send mouse, drag and drop events to the table's viewport, with a presenter scope
 * taking the place of the platform's drag and handing the table's own mime data back to it. Others
 * call the panel's writeRows, validateDrop and acceptDrop directly, partly with payloads built by
 * hand. A drop position is a gap counted before the move: with n layers it runs from 0 to n. The
 * tests call setLayers first, because it also attaches the document to the panel and clears the
 * edited state.
 */
#include "LayerPanelSupport.h"

#include "platform/DragSession.h"
#include "platform/PropertyList.h"
#include "ui/panels/KRVInspectorPanelController.h"
#include "ui/panels/KRVLayerTableModel.h"
#include "ui/panels/KRVTableView.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include <memory>
#include <vector>

namespace {

using LayerPanelDragTest = LayerPanelFixture;

// Takes any variant, not just a list, so that the refusal cases can encode a bare number, a text
// or a real in the same way as a proper list of rows.
QByteArray rowsList(const QVariant& rows)
{
    QString error;
    return pf::PropertyList::write(rows, pf::PropertyListFormat::Binary, error);
}

std::unique_ptr<QMimeData> rowDrag(const QByteArray& rows)
{
    auto data = std::make_unique<QMimeData>();
    // Both formats are needed: a payload that has the rows but lacks this type is refused, as
    // ForeignOrDamagedDropsAreRefused checks.
    data->setData(KRVLayerPanelController::layerItemDragType(), QByteArray());
    data->setData(KRVLayerPanelController::rowsDragType(), rows);
    return data;
}

// Finds the column by its identifier, so the tests don't depend on the column order. The rectangle
// is in viewport coordinates, which the events sent to the viewport need.
QRect nameCell(KRVTableView& table, int row)
{
    const int column = int(KRVLayerTableModel::columnIdentifiers().indexOf(QLatin1String("name")));
    return table.visualRect(table.model()->index(row, column));
}

// Ends each drag the layer table starts as the user's hand would: the row enters the table,
// hovers over the points and is dropped at the last, each step sent through the application
// as the window system's drag sends it. The gap the table marked at each point is noted.
struct LayerRowDrop {
    KRVTableView& table;
    std::vector<QPoint> path;
    int drags = 0;
    // One entry for each point of the path, -1 where the table marked no gap; empty when the table
    // turned the drag away on entering.
    std::vector<int> gaps{};
    bool dropped = false;
    // The callback captures this, so the object must stay where it was built. The scope is
    // declared last so that the members it uses are initialised before it and outlive it.
    pf::DragPresenterScope scope{[this](const QMimeData& data, const QImage& picture) {
        ++drags;
        EXPECT_FALSE(picture.isNull()) << "the row follows the pointer";
        QWidget& viewport = *table.viewport();
        QDragEnterEvent enter(path.front(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&viewport, &enter);
        // As in a real drag, a widget that ignores the enter event gets no moves and no drop.
        if (!enter.isAccepted())
            return Qt::IgnoreAction;
        for (const QPoint at : path) {
            QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&viewport, &move);
            // sendEvent returns only after the event is handled, so the gap read here belongs to
            // this point.
            gaps.push_back(table.dropRow());
        }
        QDropEvent drop(path.back(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&viewport, &drop);
        dropped = drop.isAccepted();
        return dropped ? drop.dropAction() : Qt::IgnoreAction;
    }};

    // A press at the point and a move far enough down to start a drag.
    void dragFrom(QPoint press)
    {
        QTest::mousePress(table.viewport(), Qt::LeftButton, {}, press);
        // Two pixels beyond the start distance: with a distance of 10, the pointer moves 12 pixels
        // down.
        QTest::mouseMove(table.viewport(),
                         press + QPoint(0, QApplication::startDragDistance() + 2));
        QTest::mouseRelease(table.viewport(), Qt::LeftButton, {}, path.back());
    }
};

} // namespace

TEST_F(LayerPanelDragTest, ARowDraggedByItsNameMovesItsLayer)
{
    const struct {
        const char* name;
        int from;
        // Dropped on this row's name, or near its lower edge.
        int onto;
        bool nearLowerEdge;
        QStringList order;
        // The gap expected while hovering, or -1 for a refusal. Dragging A from row 0 to gap 3
        // puts it at index 2, since taking it out shifts B and C up: B, C, A, D.
        int gap;
    } rows[] = {
        {"the first above the fourth", 0, 3, false, {"B", "C", "A", "D"}, 3},
        {"the last to the top", 3, 0, false, {"D", "A", "B", "C"}, 0},
        {"near the last row's lower edge: to the end", 0, 3, true, {"B", "C", "D", "A"}, 4},
        {"onto itself: refused", 1, 1, false, {"A", "B", "C", "D"}, -1},
        {"just below itself: refused", 1, 2, false, {"A", "B", "C", "D"}, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        setLayers({"A", "B", "C", "D"});
        // C is current and is never the dragged row, yet its index changes in some cases, for
        // example from 2 to 1 when A moves to gap 3.
        manager().setCurrentLayerItemIndex(2);
        // Clears any edited state left by choosing the current layer, so that the check at the end
        // of the loop speaks of the drag alone.
        document->updateChangeCount(pf::UndoManager::Change::Cleared);
        KRVTableView& table = panel.layerTable();
        table.resize(300, 200);
        const QRect target = nameCell(table, row.onto);
        // The centre of a row stands for the gap above it, and a point just inside its bottom edge
        // for the gap below. On row 3 these are gaps 3 and 4.
        LayerRowDrop drop{table,
                          {row.nearLowerEdge ? QPoint(target.center().x(), target.bottom() - 1)
                                             : target.center()}};
        drop.dragFrom(nameCell(table, row.from).center());
        EXPECT_EQ(drop.drags, 1);
        // A refused case must still give one entry of -1, not an empty list: the table lets the
        // drag enter and turns down only the position.
        EXPECT_EQ(drop.gaps, std::vector<int>{row.gap}) << "the gap marked while hovering";
        EXPECT_EQ(table.dropRow(), -1) << "no gap is marked once the drag is over";
        const bool moved = row.gap >= 0;
        EXPECT_EQ(drop.dropped, moved);
        EXPECT_EQ(layerNames(), row.order);
        EXPECT_EQ(manager().currentLayerItem()->layerName(), QStringLiteral("C"));
        EXPECT_EQ(document->isDocumentEdited(), moved);
    }
}

// A drag starts from the name column only; a press on the shapes column, moved equally far, must
// never reach the presenter.
TEST_F(LayerPanelDragTest, APressOutsideTheNameDragsNothing)
{
    setLayers({"A", "B", "C"});
    KRVTableView& table = panel.layerTable();
    table.resize(300, 200);
    const int shapes =
        int(KRVLayerTableModel::columnIdentifiers().indexOf(QLatin1String("shapes")));
    LayerRowDrop drop{table, {nameCell(table, 2).center()}};
    drop.dragFrom(table.visualRect(table.model()->index(0, shapes)).center());
    EXPECT_EQ(drop.drags, 0);
    EXPECT_EQ(layerNames(), (QStringList{"A", "B", "C"}));
}

// The list's order is the drawing order, back to front from its end: what another pop-up
// lists, what is drawn on top and what is saved follow a drag at once. Like every layer
// edit, the move is no undo step.
TEST_F(LayerPanelDragTest, AMovedLayerIsDrawnListedAndSavedInItsNewPlace)
{
    setLayers({"A", "B", "C"});
    const auto onA = draw(0);
    const auto onC = draw(2);
    // Each draw left an undo step. They are dropped here so that canUndo at the end can only
    // report a step made by the move.
    document->undoManager()->removeAllActions();
    KRVInspectorPanelController& inspector =
        KRVInspectorPanelController::sharedInspectorPanelController();
    inspector.window();
    inspector.setDocument(document);
    const auto shapeManager =
        document->drawWindowController()->currentView()->sectionItem()->shapeManager();
    // A was drawn before C but is listed after it, so the order comes from the layers and not from
    // the order in which the shapes were added.
    ASSERT_EQ(shapeManager->selectableShapes(), (KRVShapeManager::ShapeList{onC, onA}))
        << "the first layer is drawn last";

    KRVTableView& table = panel.layerTable();
    table.resize(300, 200);
    // Below the last row.
    LayerRowDrop drop{table, {nameCell(table, 2).center() + QPoint(0, KRVTableView::rowHeight)}};
    // The point one row height below the centre of the last row counts as the end of the list, so
    // A leaves row 0 and lands behind C.
    drop.dragFrom(nameCell(table, 0).center());
    EXPECT_TRUE(drop.dropped);
    EXPECT_EQ(layerNames(), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(shapeManager->selectableShapes(), (KRVShapeManager::ShapeList{onA, onC}));
    QStringList listed;
    for (int index = 0; index < inspector.layerPopUp().count(); ++index)
        listed.append(inspector.layerPopUp().itemText(index));
    EXPECT_EQ(listed, layerNames());
    // The inspector is shared and outlives this test, so it has to let go of the document before
    // the fixture closes it.
    inspector.setDocument(nullptr);
    EXPECT_FALSE(document->undoManager()->canUndo());

    QString error;
    const QByteArray saved = document->dataOfType(KRVDocument::plistBinaryTypeName(), error);
    ASSERT_FALSE(saved.isEmpty()) << error.toStdString();
    // Reading into a second document shows that the order is in the saved bytes and not just in
    // the live layers.
    const auto reopened = std::make_shared<KRVDocument>();
    ASSERT_TRUE(reopened->unArchiveFromData(saved, error)) << error.toStdString();
    QStringList reopenedNames;
    for (const auto& layer : reopened->generalManager()->layerManager()->items())
        reopenedNames.append(layer->layerName());
    EXPECT_EQ(reopenedNames, (QStringList{"B", "C", "A"}));
}

TEST_F(LayerPanelDragTest, OnlyOneRowIsDraggedAndItReadsBack)
{
    setLayers({"A", "B", "C"});
    // Neither an empty selection nor several rows give a payload; the result is null and no drag
    // can be made from it.
    EXPECT_EQ(panel.writeRows({}), nullptr);
    EXPECT_EQ(panel.writeRows({0, 1}), nullptr);
    // The caller owns the returned data.
    std::unique_ptr<QMimeData> data(panel.writeRows({2}));
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hasFormat(KRVLayerPanelController::layerItemDragType()));
    QString error;
    EXPECT_EQ(pf::PropertyList::read(data->data(KRVLayerPanelController::rowsDragType()), error),
              QVariant(QVariantList{2}));
    EXPECT_EQ(panel.validateDrop(data.get(), &panel.layerTable(), 0), Qt::MoveAction);
}

TEST_F(LayerPanelDragTest, DropsOnTheRowItselfOrJustBelowAreRefused)
{
    setLayers({"A", "B", "C"});
    const auto data = rowDrag(rowsList(QVariantList{0}));
    KRVTableView& table = panel.layerTable();
    EXPECT_EQ(panel.validateDrop(data.get(), &table, 0), Qt::IgnoreAction);
    EXPECT_EQ(panel.validateDrop(data.get(), &table, 1), Qt::IgnoreAction);
    // acceptDrop is called with no validateDrop before it, so it has to refuse the position by
    // itself. For row 0 both gap 0 and gap 1 would leave the order as it is.
    EXPECT_FALSE(panel.acceptDrop(data.get(), &table, 1));
    EXPECT_EQ(layerNames(), (QStringList{"A", "B", "C"}));
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(LayerPanelDragTest, TheCurrentLayerStaysCurrentThroughAMove)
{
    const struct {
        const char* name;
        int current;
        int from;
        // The gap before the move. Going down, the layer lands at to - 1, because its old row is
        // gone; going up, it lands at to.
        int to;
        QStringList order;
        // A layer passed by the moved one shifts by one: with current 2, moving 0 to 4 gives 1;
        // with current 1, moving 3 to 0 gives 2.
        int newCurrent;
    } rows[] = {
        {"the first above the last: the last stays current", 2, 0, 2, {"B", "A", "C", "D"}, 2},
        {"the moved layer itself, down", 0, 0, 3, {"B", "C", "A", "D"}, 2},
        {"the moved layer itself, up", 3, 3, 1, {"A", "D", "B", "C"}, 1},
        {"moving up over the current layer", 1, 3, 0, {"D", "A", "B", "C"}, 2},
        {"moving down over the current layer", 2, 0, 4, {"B", "C", "D", "A"}, 1},
        {"moving elsewhere", 3, 0, 2, {"B", "A", "C", "D"}, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        setLayers({"A", "B", "C", "D"});
        manager().setCurrentLayerItemIndex(row.current);
        // Remembered by name, since the index may point to another layer after the move.
        const QString current = manager().currentLayerItem()->layerName();
        const auto data = rowDrag(rowsList(QVariantList{row.from}));
        EXPECT_TRUE(panel.acceptDrop(data.get(), &panel.layerTable(), row.to));
        EXPECT_EQ(layerNames(), row.order);
        EXPECT_EQ(manager().currentLayerItemIndex(), row.newCurrent);
        EXPECT_EQ(manager().currentLayerItem()->layerName(), current);
        EXPECT_TRUE(document->isDocumentEdited());
    }
}

TEST_F(LayerPanelDragTest, ForeignOrDamagedDropsAreRefused)
{
    setLayers({"A", "B", "C"});
    KRVTableView& table = panel.layerTable();
    // Row numbers mean something only within the panel's own table, so a drag from this one is
    // refused even with a valid payload.
    KRVTableView stranger;
    // Several payloads are near misses. Row 3 is a valid gap for three layers but not a row to
    // drag. The huge row, 2 to the power of 63, has only zeros in its low 32 bits, so cutting it
    // to an int would give the valid row 0. The text "0" would also convert to row 0, so the
    // stored type has to be checked, not just the converted value.
    const struct {
        const char* name;
        std::shared_ptr<QMimeData> data;
        const QObject* source;
    } rows[] = {
        {"from another table", rowDrag(rowsList(QVariantList{0})), &stranger},
        {"from another program", rowDrag(rowsList(QVariantList{0})), nullptr},
        {"without the drag type",
         [] {
             auto data = std::make_shared<QMimeData>();
             data->setData(KRVLayerPanelController::rowsDragType(), rowsList(QVariantList{0}));
             return data;
         }(),
         &table},
        {"row -1", rowDrag(rowsList(QVariantList{-1})), &table},
        {"a row past the end", rowDrag(rowsList(QVariantList{3})), &table},
        {"a huge row", rowDrag(rowsList(QVariantList{qulonglong(1) << 63})), &table},
        {"two rows", rowDrag(rowsList(QVariantList{0, 1})), &table},
        {"no rows", rowDrag(rowsList(QVariantList{})), &table},
        {"a number, not a list", rowDrag(rowsList(0)), &table},
        {"a text row", rowDrag(rowsList(QVariantList{"0"})), &table},
        {"a real row", rowDrag(rowsList(QVariantList{0.5})), &table},
        {"no property list", rowDrag("bplist00garbage"), &table},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Gap 3, the end of the list, would be a valid target for row 0, so the refusal has to
        // come from the payload or the source and not from the position.
        EXPECT_EQ(panel.validateDrop(row.data.get(), row.source, 3), Qt::IgnoreAction);
        EXPECT_FALSE(panel.acceptDrop(row.data.get(), row.source, 3));
        EXPECT_EQ(layerNames(), (QStringList{"A", "B", "C"}));
    }
    EXPECT_EQ(panel.validateDrop(nullptr, &table, 3), Qt::IgnoreAction);
}
