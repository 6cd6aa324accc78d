/*
 * Shows and edits table cells that hold numbers: floating-point values are formatted like the real
 * number fields, and edited text reaches the model only if it is empty or passes the validator.
 * The editor and the check on commit use the same kind of validator, so both accept the same
 * notation.
 */
#include "ui/controls/KRVNumberCellDelegate.h"

#include <QDoubleValidator>
#include <QLineEdit>

#include <memory>

QString KRVNumberCellDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    // Integers and strings keep the standard display.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return KRVRealTextField::numberText(value.toDouble(), decimalPlaces());
    return QStyledItemDelegate::displayText(value, locale);
}

QWidget* KRVNumberCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                             const QModelIndex&) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setValidator(numberValidator(editor));
    return editor;
}

void KRVNumberCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                         const QModelIndex& index) const
{
    auto* field = qobject_cast<QLineEdit*>(editor);
    if (!field)
        return;
    // A new entry left empty stays empty; anything else must read as a number.
    if (!field->text().isEmpty() && !isNumberText(field->text()))
        return;
    // The model gets the text, not a converted number.
    model->setData(index, field->text(), Qt::EditRole);
}

bool KRVNumberCellDelegate::isNumberText(const QString& text)
{
    const std::unique_ptr<QValidator> validator(numberValidator(nullptr));
    QString copy = text;
    int position = 0;
    // Half-typed text such as "-" is only Intermediate and is refused. So is empty text, which is
    // why setModelData tests for it separately.
    return validator->validate(copy, position) == QValidator::Acceptable;
}

QValidator* KRVNumberCellDelegate::numberValidator(QObject* parent)
{
    auto* validator = new QDoubleValidator(parent);
    // The C locale makes the decimal sign a point whatever the user's locale.
    validator->setLocale(QLocale::c());
    validator->setNotation(QDoubleValidator::StandardNotation);
    return validator;
}
