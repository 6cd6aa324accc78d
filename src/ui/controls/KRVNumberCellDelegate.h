#pragma once

#include <QStyledItemDelegate>

class QValidator;

// The editor of a table cell that holds a number: text that is not a number is refused, so
// the cell keeps its value rather than a stray text that would later read as 0.
class KRVNumberCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

    // Whether the text is a number as the cells take it (decimal notation, a point).
    static bool isNumberText(const QString& text);
    // A new validator of such numbers, for a field that takes one.
    static QValidator* numberValidator(QObject* parent);
};
