#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

// The editor of the Windows-name column of the font-name palettes: an editable
// combo box offering the four Windows font names of the menu "fontMenu"; a name
// typed that is none of them is kept as typed.
class KRVWindowsFontNamePopUpButtonCell : public QStyledItemDelegate {
public:
    explicit KRVWindowsFontNamePopUpButtonCell(QObject* parent = nullptr);

    // "ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝", in this order.
    static const QStringList& fontMenu();

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
};
