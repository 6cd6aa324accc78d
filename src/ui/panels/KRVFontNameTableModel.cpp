/*
 * Shows a font manager's name pairs as a two-column table, reading the manager's list afresh at
 * each call and writing edits straight into it. The constructor fixes the one column that can be
 * edited, and setManager chooses the list. Changes made to the list elsewhere are not announced
 * here; calling setManager again, even with the same manager, makes the views reload.
 */
#include "ui/panels/KRVFontNameTableModel.h"

#include "platform/StringTable.h"
#include "resources/KRVFontManager.h"

KRVFontNameTableModel::KRVFontNameTableModel(int editableColumn, QObject* parent)
    : QAbstractTableModel(parent), m_editableColumn(editableColumn)
{
}

void KRVFontNameTableModel::setManager(KRVFontManager* manager)
{
    beginResetModel();
    m_manager = manager;
    endResetModel();
}

int KRVFontNameTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so a valid parent, which is a cell, has no rows.
    return parent.isValid() || !m_manager ? 0 : int(m_manager->fontNameDics().size());
}

int KRVFontNameTableModel::columnCount(const QModelIndex& parent) const
{
    // Both columns remain without a manager, so an empty table still has its headers.
    return parent.isValid() ? 0 : 2;
}

QVariant KRVFontNameTableModel::data(const QModelIndex& index, int role) const
{
    // The edit role gives the same text as display, so a cell editor opens on the current name.
    // With three entries, row 3 gives an empty value.
    if (!m_manager || !index.isValid() || index.row() >= rowCount() ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const KRVFontNameEntry& entry = m_manager->fontNameDics()[std::size_t(index.row())];
    return index.column() == macColumn ? entry.macFontName : entry.windowsFontName;
}

QVariant KRVFontNameTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return pf::StringTable::localizedString(section == macColumn
                                                ? QStringLiteral("Font on this computer")
                                                : QStringLiteral("Font name in the file"),
                                            QStringLiteral("LocalizableMenuName"));
}

Qt::ItemFlags KRVFontNameTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == m_editableColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool KRVFontNameTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Repeats the column test of flags(), because code can call setData without going through a
    // view.
    if (!m_manager || role != Qt::EditRole || index.column() != m_editableColumn ||
        index.row() >= rowCount())
        return false;
    KRVFontNameEntry& entry = m_manager->fontNameDics()[std::size_t(index.row())];
    (index.column() == macColumn ? entry.macFontName : entry.windowsFontName) = value.toString();
    emit dataChanged(index, index);
    return true;
}
