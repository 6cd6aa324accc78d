/*
 * Lays out a two-column table of titles and values and ties a private colour dialog to one of its
 * rows. setColorCell chooses the target, the dialog's colour changes then reach that cell through
 * changeColor, and a null cell hides the dialog. Return is also intercepted here, so that a value
 * being typed is committed before the key reaches the panel around the table.
 */
#include "scripting/KRVScriptTableView.h"

#include "scripting/KRVColorWellCell.h"

#include <QColorDialog>
#include <QHeaderView>
#include <QKeyEvent>

KRVScriptTableView::KRVScriptTableView(QWidget* parent) : QTableWidget(0, 2, parent)
{
    setHorizontalHeaderLabels({QStringLiteral("Title"), QStringLiteral("Value")});
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing on a value starts its edit, as in a spreadsheet.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
}

void KRVScriptTableView::setColorCell(KRVColorWellCell* cell, long row)
{
    m_colorCell = cell;
    m_clickedRow = cell ? row : -1;
    if (!cell && m_colorPanel)
        m_colorPanel->hide();
}

QColorDialog& KRVScriptTableView::colorPanel()
{
    if (!m_colorPanel) {
        m_colorPanel = new QColorDialog(this);
        m_colorPanel->setOption(QColorDialog::NoButtons);
        m_colorPanel->setOption(QColorDialog::DontUseNativeDialog);
        connect(m_colorPanel, &QColorDialog::currentColorChanged, this,
                [this](const QColor& color) { changeColor(pf::Color::fromQColor(color)); });
    }
    return *m_colorPanel;
}

void KRVScriptTableView::changeColor(const pf::Color& color)
{
    // The guarded pointer turns null when the cell is destroyed while the row number stays behind,
    // so both are tested.
    if (m_clickedRow >= 0 && m_colorCell)
        m_colorCell->setSelectColor(color, m_clickedRow);
}

void KRVScriptTableView::commitOpenEditor()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // The editor is found through the current index; commitData must come before closeEditor, or
    // the typed text would be dropped with the editor.
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void KRVScriptTableView::keyPressEvent(QKeyEvent* event)
{
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReturn && state() == QAbstractItemView::EditingState) {
        commitOpenEditor();
        // An ignored key event is passed on to the parent widget, which is how the same keystroke
        // also reaches the panel.
        event->ignore();
        return;
    }
    QTableWidget::keyPressEvent(event);
}
