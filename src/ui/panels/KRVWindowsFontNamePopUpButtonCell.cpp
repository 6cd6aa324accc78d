/*
 * Edits a font name in a table cell through an editable combo box, which is filled from the
 * model's edit role and written back under the same role.
 */
#include "ui/panels/KRVWindowsFontNamePopUpButtonCell.h"

#include <QComboBox>

KRVWindowsFontNamePopUpButtonCell::KRVWindowsFontNamePopUpButtonCell(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

const QStringList& KRVWindowsFontNamePopUpButtonCell::fontMenu()
{
    // Built on the first call and shared by later ones, so the returned reference stays valid.
    static const QStringList names = {
        QStringLiteral("ＭＳ ゴシック"),
        QStringLiteral("ＭＳ Ｐゴシック"),
        QStringLiteral("ＭＳ 明朝"),
        QStringLiteral("ＭＳ Ｐ明朝"),
    };
    return names;
}

QWidget* KRVWindowsFontNamePopUpButtonCell::createEditor(QWidget* parent,
                                                         const QStyleOptionViewItem&,
                                                         const QModelIndex&) const
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("fontMenu"));
    box->setEditable(true);
    // A typed name stays a name of its own: it is not added to the menu.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(fontMenu());
    return box;
}

void KRVWindowsFontNamePopUpButtonCell::setEditorData(QWidget* editor,
                                                      const QModelIndex& index) const
{
    auto* box = static_cast<QComboBox*>(editor);
    const QString name = index.data(Qt::EditRole).toString();
    // findText matches the whole name, case included, and gives -1 for none; such a name is put in
    // as plain text.
    const int position = box->findText(name);
    if (position >= 0)
        box->setCurrentIndex(position);
    else
        box->setEditText(name);
}

void KRVWindowsFontNamePopUpButtonCell::setModelData(QWidget* editor, QAbstractItemModel* model,
                                                     const QModelIndex& index) const
{
    // For an editable box currentText is the text in its edit line, so picked and typed names are
    // saved alike.
    model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
}
