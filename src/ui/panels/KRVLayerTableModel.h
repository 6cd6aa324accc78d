#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

class KRVLayerPanelController;

// The rows of the layer panel's table: one per layer of the panel's manager in list order,
// none without a manager. The columns are addressed by their identifiers: "c" (the current
// layer's mark), "name" (on the layer's colour), "v", "s", "e" (the flag marks) and "shapes"
// (the number of shapes on the layer in all sections, counted afresh at each request).
// The columns are headed by words, the mark columns by their marks with a tip in words.
// Rows cannot be selected.
class KRVLayerTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit KRVLayerTableModel(KRVLayerPanelController& controller);

    static const QStringList& columnIdentifiers();
    // The column's identifier; empty outside the columns.
    static QString columnIdentifier(int column);

    // The manager's list was changed or replaced.
    void reload();
    // Shapes entered or left the document's sections: the "shapes" column is shown again.
    void shapesCountsDidChange();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    KRVLayerPanelController& m_controller;
};
