#pragma once

#include <QAbstractTableModel>

class KRVFontManager;

// The entries of a font-name mapping as a table of two columns, the Mac name
// and the Windows name, edited in place: a change goes straight into the
// manager's entry. One column is editable, the one the palette lets the user
// choose.
class KRVFontNameTableModel : public QAbstractTableModel {
public:
    static constexpr int macColumn = 0;
    static constexpr int windowsColumn = 1;

    explicit KRVFontNameTableModel(int editableColumn, QObject* parent = nullptr);

    // nullptr shows no rows.
    void setManager(KRVFontManager* manager);
    KRVFontManager* manager() const { return m_manager; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    KRVFontManager* m_manager = nullptr;
    int m_editableColumn;
};
