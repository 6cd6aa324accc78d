#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTableView>

#include <optional>

class QMimeData;

// Lets the rows of a table over a list model be reordered by dragging: a row dropped between
// two rows moves the selected row there; a drop onto a row is refused. A dragged row can also
// be dropped on a trash view (KRVTrashView), which removes it through this controller.
//
// A dragged row carries our own type naming this process, this controller and the row, so
// that only a drag that started in one of these tables is taken.
class KRVDragArrayController : public QObject {
    Q_OBJECT
public:
    // The type of a dragged row.
    static const QString rowPboardType;

    explicit KRVDragArrayController(QObject* parent = nullptr);
    ~KRVDragArrayController() override;

    QTableView* myTable() const { return m_table; }
    // Takes over the table's dragging and dropping.
    void setMyTable(QTableView* table);

    enum class DropOperation { On, Above };
    // What a drop at the row would do: a move between rows, nothing onto a row.
    Qt::DropAction validateDrop(long row, DropOperation operation) const;
    // A drop above the row: the selected row moves there (above the row it was dropped on).
    // Without a selected row, or a row outside the table, nothing moves and the drop is
    // refused.
    bool acceptDrop(long row);

    // The selected row; none when nothing is selected.
    std::optional<long> selectionIndex() const;
    long rowCount() const;
    // What a drag of the row carries.
    QMimeData* pasteboardWriterForRow(long row) const;
    // The row a drag of one of these tables carries, with the controller it came from; none
    // for any other data, a row of a table that is gone, or a row past its end.
    static KRVDragArrayController* controllerOfRow(const QMimeData& data, long& row);
    // Whether the data is a dragged row of one of these tables of this process at all.
    static bool isRowDrag(const QMimeData& data);
    // Removes the row; a row outside the table removes nothing. Whether one was removed.
    bool removeObjectAtArrangedObjectIndex(long row);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where a drop at the point of the table's viewport goes: the row, and whether onto it
    // or above it (the end of the table counts as above the row past the last).
    std::pair<long, DropOperation> dropTarget(QPoint position) const;
    void startDrag(long row);

    QPointer<QTableView> m_table;
    quint64 m_serial;
    std::optional<long> m_pressedRow;
    QPoint m_pressPosition;
};
