#pragma once

#include "ui/controls/KRVRealTextField.h"

#include <QStyledItemDelegate>

class QValidator;

// The cells of a table column that holds numbers. A number shows as the fields of real numbers
// show theirs, rounded to their decimal places (a single-precision 0.6 as "0.6");
// the editor refuses text that is not a number, so the cell keeps its value rather than a
// stray text that would later read as 0.
class KRVNumberCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The decimal places of the numbers the cells show.
    int decimalPlaces() const { return KRVRealTextField::defaultDecimalPlaces; }

    QString displayText(const QVariant& value, const QLocale& locale) const override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

    // Whether the text is a number as the cells take it (decimal notation, a point).
    static bool isNumberText(const QString& text);
    // A new validator of such numbers, for a field that takes one.
    static QValidator* numberValidator(QObject* parent);
};
