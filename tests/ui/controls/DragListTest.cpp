/*
 * Checks how table rows are dragged, either to a new place in their own table or onto a trash view
 * that removes them. The controller writes a row into mime data as process number, controller
 * number and row, and the receiver uses these to decide whether the drag is one it can take. A
 * drop on the table moves the selected row, while the trash removes the row named in the data.
 * Results are read from the string list model.
 */
#include "ui/controls/KRVDragArrayController.h"
#include "ui/controls/KRVTrashView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QStringListModel>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// Drag events sent through the application go to its drag manager's current target, which a
// test's synthetic drag never sets: they are handed to their receivers directly.
void deliver(QObject& receiver, QEvent& event)
{
    receiver.event(&event);
}

const QStringList fiveRows = {"A", "B", "C", "D", "E"};

// A shown table of rows A to E whose rows the controller lets the user drag.
struct DragList : ::testing::Test {
    // Declared before the table and the controller, so it is destroyed after both of them.
    QStringListModel model{fiveRows};
    QTableView table;
    KRVDragArrayController controller;

    DragList()
    {
        table.setModel(&model);
        controller.setMyTable(&table);
        table.resize(200, 300);
        table.show();
    }
    // The wait is here because a fatal assertion cannot be used in a constructor. Drops are aimed
    // with rowRect, which needs the table laid out.
    void SetUp() override { ASSERT_TRUE(QTest::qWaitForWindowExposed(&table)); }
    QStringList rows() const { return model.stringList(); }
    // Takes ownership of the data the controller creates. The row is not checked at this stage, so
    // tests can also make drags for rows that do not exist.
    std::unique_ptr<QMimeData> dragOfRow(long row) const
    {
        return std::unique_ptr<QMimeData>(controller.pasteboardWriterForRow(row));
    }
    // Drops the data at the point of the table's viewport: whether the drop was taken.
    bool dropOnTable(const QMimeData& data, QPoint at)
    {
        QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Hands the event to the controller as the viewport's event filter; the controller, not
        // the table, decides whether to accept.
        controller.eventFilter(table.viewport(), &drop);
        return drop.isAccepted();
    }
    QRect rowRect(int row) const { return table.visualRect(model.index(row, 0)); }
};

TEST_F(DragList, DropBetweenRowsMovesTheSelectedRow)
{
    // The row passed to acceptDrop is the gap to insert at, counted before the moved row is taken
    // out. B leaves index 1, so gap 4 becomes index 3, and gap 2 becomes index 1, where B already
    // was. Gaps at or above the old place need no correction.
    const struct {
        const char* name;
        long row;
        QStringList expected;
    } cases[] = {
        {"above row 4: removed at 1, inserted at 3", 4, {"A", "C", "D", "B", "E"}},
        {"above row 0", 0, {"B", "A", "C", "D", "E"}},
        {"above itself", 1, fiveRows},
        {"just below itself", 2, fiveRows},
        {"past the last row", 5, {"A", "C", "D", "E", "B"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Resetting the list also clears the selection, so the row must be selected after this and
        // not before.
        model.setStringList(fiveRows);
        table.selectRow(1);
        EXPECT_TRUE(controller.acceptDrop(row.row));
        EXPECT_EQ(rows(), row.expected);
        // Reads the text of the selected row rather than its index, since the index differs from
        // case to case.
        EXPECT_EQ(model.data(table.selectionModel()->selectedRows().value(0)).toString(),
                  QStringLiteral("B"))
            << "the moved row stays selected";
    }
}

TEST_F(DragList, WithoutASelectedRowTheDropIsRefused)
{
    table.clearSelection();
    // Both gaps exist in the table; the refusal comes solely from having no selected row to move.
    EXPECT_FALSE(controller.acceptDrop(4));
    EXPECT_FALSE(controller.acceptDrop(0));
    EXPECT_EQ(rows(), fiveRows);
}

TEST_F(DragList, RowsOutsideTheTableMoveNothing)
{
    table.selectRow(1);
    // Five rows have the gaps 0 to 5, so -1 and 6 are the nearest values outside, and a selected
    // row does not help.
    EXPECT_FALSE(controller.acceptDrop(-1));
    EXPECT_FALSE(controller.acceptDrop(6));
    EXPECT_EQ(rows(), fiveRows);
}

TEST_F(DragList, DropsBetweenRowsAreTakenAndDropsOntoARowRefused)
{
    EXPECT_EQ(controller.validateDrop(2, KRVDragArrayController::DropOperation::Above),
              Qt::MoveAction);
    EXPECT_EQ(controller.validateDrop(2, KRVDragArrayController::DropOperation::On),
              Qt::IgnoreAction);

    table.selectRow(1);
    const std::unique_ptr<QMimeData> data = dragOfRow(1);
    // The middle of a row counts as a drop onto it. One pixel below a row's top edge, as used for
    // row 4, counts as the gap above it.
    EXPECT_FALSE(dropOnTable(*data, rowRect(3).center())) << "onto row 3";
    EXPECT_EQ(rows(), fiveRows);
    EXPECT_TRUE(dropOnTable(*data, rowRect(4).topLeft() + QPoint(5, 1))) << "above row 4";
    EXPECT_EQ(rows(), QStringList({"A", "C", "D", "B", "E"}));
}

TEST_F(DragList, RowsOfAnotherTableOrProgramAreNotDroppedHere)
{
    QStringListModel otherModel{fiveRows};
    QTableView otherTable;
    otherTable.setModel(&otherModel);
    KRVDragArrayController other;
    other.setMyTable(&otherTable);
    // With a row selected here, a drop could move something, so the refusals below must come from
    // the origin of the data.
    table.selectRow(1);

    const std::unique_ptr<QMimeData> fromOther(other.pasteboardWriterForRow(1));
    EXPECT_FALSE(dropOnTable(*fromOther, rowRect(4).topLeft() + QPoint(5, 1)));
    QMimeData text;
    text.setText(QStringLiteral("1"));
    EXPECT_FALSE(dropOnTable(text, rowRect(4).topLeft() + QPoint(5, 1)));
    EXPECT_EQ(rows(), fiveRows);
}

// The trash beside the table.
struct DragListTrash : DragList {
    KRVTrashView trash;

    // Hovers over the trash with the data and drops it: whether the drop was taken.
    bool dropOnTrash(const QMimeData& data)
    {
        // The enter event comes first, as in a real drag, so the drop has a highlight to clear.
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        deliver(trash, enter);
        QDropEvent drop(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        deliver(trash, drop);
        EXPECT_FALSE(trash.highlighted()) << "the highlight goes with the drop";
        return drop.isAccepted();
    }
};

TEST_F(DragListTrash, ADroppedRowIsRemovedFromItsTable)
{
    // No row is selected: the trash finds the table and row 2 from the data alone, and C goes.
    EXPECT_TRUE(dropOnTrash(*dragOfRow(2)));
    EXPECT_EQ(rows(), QStringList({"A", "B", "D", "E"}));
}

TEST_F(DragListTrash, HighlightsWhileARowHoversOnly)
{
    const std::unique_ptr<QMimeData> row = dragOfRow(0);
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, row.get(), Qt::LeftButton, Qt::NoModifier);
    deliver(trash, enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(trash.highlighted());
    // At 40 by 40 the point (1, 20) is halfway down the left side, in the second pixel of the
    // frame. One further in would miss it.
    trash.resize(40, 40);
    const QColor ring = trash.palette().color(QPalette::Highlight);
    EXPECT_EQ(trash.grab().toImage().pixelColor(1, 20), ring) << "a 2-point frame";
    QDragLeaveEvent leave;
    // Leaving must clear the highlight as a drop does, and the repainted edge must lose the ring
    // colour.
    deliver(trash, leave);
    EXPECT_FALSE(trash.highlighted());
    EXPECT_NE(trash.grab().toImage().pixelColor(1, 20), ring);

    QMimeData text;
    text.setText(QStringLiteral("0"));
    QDragEnterEvent foreign(QPoint(5, 5), Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    deliver(trash, foreign);
    EXPECT_FALSE(foreign.isAccepted());
    EXPECT_FALSE(trash.highlighted());
}

TEST_F(DragListTrash, ForeignOrMalformedDropsRemoveNothing)
{
    const auto rowData = [](const QByteArray& bytes) {
        auto data = std::make_unique<QMimeData>();
        data->setData(KRVDragArrayController::rowPboardType, bytes);
        return data;
    };
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid());
    // The controller's own drag of row 0 names it: "<process> <controller> 0".
    const QByteArray serial =
        dragOfRow(0)->data(KRVDragArrayController::rowPboardType).split(' ')[1];

    // The hand-made drags reuse the real process and controller numbers where they can, so that
    // each refusal comes from the part that is wrong. Rows 99 and -1 come from the controller
    // itself, which shows that the range is checked at the drop.
    const struct {
        const char* name;
        std::unique_ptr<QMimeData> data;
    } cases[] = {
        {"row 99 of 5", dragOfRow(99)},
        {"a negative row", dragOfRow(-1)},
        {"another process",
         rowData(QByteArray::number(QCoreApplication::applicationPid() + 1) + ' ' + serial + " 1")},
        {"no such controller", rowData(pid + " 999999 1")},
        {"not numbers", rowData(pid + ' ' + serial + " one")},
        {"too few parts", rowData(pid + " 1")},
        {"empty", rowData({})},
        {"plain text naming a row",
         [] {
             auto data = std::make_unique<QMimeData>();
             data->setText(QStringLiteral("1"));
             return data;
         }()},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(dropOnTrash(*row.data));
        EXPECT_EQ(rows(), fiveRows);
    }
}

TEST_F(DragListTrash, ARowOfATableThatIsGoneRemovesNothing)
{
    // Kept outside the block, so the drag outlives its table, model and controller. The data holds
    // a number and no pointer, and after the block that number belongs to no living controller.
    std::unique_ptr<QMimeData> data;
    {
        QStringListModel otherModel{fiveRows};
        QTableView otherTable;
        otherTable.setModel(&otherModel);
        KRVDragArrayController other;
        other.setMyTable(&otherTable);
        data.reset(other.pasteboardWriterForRow(1));
    }
    EXPECT_FALSE(dropOnTrash(*data));
    EXPECT_EQ(rows(), fiveRows);
}

} // namespace
