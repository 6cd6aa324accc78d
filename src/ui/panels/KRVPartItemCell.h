#pragma once

#include <QStyledItemDelegate>

class KRVArrayController;
class QLabel;
class QTableView;
class QWidget;

// The cell of a part item list: the item's preview beside its name. The preview is the
// item's own (made once, on first request), shrunk to the row.
class KRVPartItemCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int previewSide = 48;

    KRVPartItemCell(const KRVArrayController& items, QObject* parent);

    // Shows the list's entries in the table with their previews: one row each, read only, and
    // no entry can be dragged out of it.
    static void showPartItemsInTable(KRVArrayController& items, QTableView& table);
    // The full-size preview of the list's first chosen item ("partImageView"), kept current
    // as the choice changes; empty while nothing is chosen.
    static QLabel* makeSelectionPreview(KRVArrayController& items, QWidget* parent);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    const KRVArrayController& m_items;
};
