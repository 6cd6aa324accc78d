// Data dropped on the trash beside a reorderable table: whatever its bytes, the trash takes
// only a row drag of a live table of this process naming a row the table has, and then
// removes that one row; anything else removes nothing.
//
// Input: when bit 0 of byte 0 is set, the rest follows "<process> <table> " of the live
// table, so that the row part can be explored; otherwise the rest is the whole drag data.

#include "FuzzSupport.h"

#include "ui/controls/KRVDragArrayController.h"
#include "ui/controls/KRVTrashView.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QStringListModel>
#include <QTableView>

#include <memory>

TRALM_FUZZ_TARGET(table_row_drag)
{
    if (size < 1)
        return 0;
    const bool ownPrefix = data[0] & 1U;
    const QByteArray rest = fuzz::bytesOf(data + 1, size - 1);

    // Made once: a table given a new model each run would keep every old selection model.
    static QTableView table;
    static QStringListModel model;
    static KRVDragArrayController controller;
    static KRVTrashView trash;
    const QStringList rows = {"A", "B", "C", "D"};
    model.setStringList(rows);
    if (table.model() != &model) {
        table.setModel(&model);
        controller.setMyTable(&table);
    }

    QByteArray payload = rest;
    if (ownPrefix) {
        const std::unique_ptr<QMimeData> own(controller.pasteboardWriterForRow(0));
        const QByteArray ownData = own->data(KRVDragArrayController::rowPboardType);
        payload = ownData.left(ownData.lastIndexOf(' ') + 1) + rest;
    }
    QMimeData mime;
    mime.setData(KRVDragArrayController::rowPboardType, payload);
    QDropEvent drop(QPointF(1, 1), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject&>(trash).event(&drop);

    const QStringList after = model.stringList();
    if (drop.isAccepted()) {
        fuzz::check(after.size() == rows.size() - 1, "a taken drop removes one row");
        fuzz::check(ownPrefix, "only a row drag of a live table is taken");
    } else {
        fuzz::check(after == rows, "a refused drop removes nothing");
    }
    return 0;
}
