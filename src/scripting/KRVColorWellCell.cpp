/*
 * Draws and handles column 1 of a colour row, leaving the other columns to the base delegate. The
 * colour itself is kept by the shared table controller: painting reads it from there by row, and a
 * chosen colour is written back there. A click or space leads from editorEvent to stopTracking,
 * which ties the table's one colour panel to this cell and row.
 */
#include "scripting/KRVColorWellCell.h"

#include "scripting/KRVScriptTableView.h"
#include "scripting/KRVTableForScriptController.h"
#include "ui/controls/KRVColorSwatchDrawing.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

KRVColorWellCell::KRVColorWellCell(KRVScriptTableView* table)
    : QStyledItemDelegate(table), m_table(table)
{
}

void KRVColorWellCell::drawWithFrame(QPainter& painter, const QRectF& frame,
                                     const std::optional<pf::Color>& color)
{
    // The inset goes by the full frame, not the capped width: a frame of 200 by 20 gets a bevel of
    // 90 by 20 at its left and a swatch of 82 by 12.
    const QRectF drawn(frame.topLeft(), QSizeF(std::min(frame.width(), maxWidth), frame.height()));
    const double inset = frame.width() > 40 ? 4 : 3;
    KRVDrawColorBevel(painter, drawn, 0.9, 0.7);
    const QRectF swatch = drawn.adjusted(inset, inset, -inset, -inset);
    if (color) {
        KRVDrawColorSwatch(painter, swatch, color, true);
        return;
    }
    // Without a colour only a grey outline is drawn; save and restore keep its pen and brush from
    // reaching whatever is painted next.
    painter.save();
    painter.setPen(QPen(pf::Color::fromWhite(0.65).toQColor(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(swatch);
    painter.restore();
}

void KRVColorWellCell::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    if (index.column() != 1) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QVariant value =
        KRVTableForScriptController::sharedTableForScriptController().valueAtRow(index.row());
    std::optional<pf::Color> color;
    // The type must match exactly: a value that is merely convertible to a colour is drawn as
    // none.
    if (value.metaType() == QMetaType::fromType<pf::Color>())
        color = value.value<pf::Color>();
    drawWithFrame(*painter, QRectF(option.rect), color);
}

bool KRVColorWellCell::editorEvent(QEvent* event, QAbstractItemModel* model,
                                   const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (index.column() == 1) {
        // The event type is tested before the cast, which is valid only for that type. A handled
        // event returns true and does not reach the base delegate.
        const bool clicked = event->type() == QEvent::MouseButtonRelease &&
                             static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        const bool spaced = event->type() == QEvent::KeyPress &&
                            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
        if (clicked || spaced) {
            stopTracking(index.row());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

void KRVColorWellCell::stopTracking(long row)
{
    KRVTableForScriptController& panel =
        KRVTableForScriptController::sharedTableForScriptController();
    const auto& cells = panel.cells();
    if (row < 0 || row >= long(cells.size()))
        return;
    // The row may hold another kind of cell, or one already gone; the cast then gives null and the
    // colour panel stays as it is.
    auto* cell = qobject_cast<KRVColorWellCell*>(cells[std::size_t(row)].data());
    if (!cell)
        return;
    // The order matters: the previous cell is detached, the panel takes this row's colour with its
    // signals blocked, and only then is the new cell attached. Otherwise loading the colour could
    // be stored as a choice for a row. A value that is no colour leaves the panel showing its last
    // one.
    m_table->setColorCell(nullptr, -1);
    QColorDialog& colorPanel = m_table->colorPanel();
    const QVariant value = panel.valueAtRow(row);
    {
        // Showing the row's colour is no choice of the user's.
        const QSignalBlocker blocker(colorPanel);
        if (value.metaType() == QMetaType::fromType<pf::Color>())
            colorPanel.setCurrentColor(value.value<pf::Color>().toQColor());
    }
    m_table->setColorCell(cell, row);
    colorPanel.show();
    colorPanel.raise();
}

void KRVColorWellCell::setSelectColor(const pf::Color& color, long row)
{
    // Stored first, because the repaint reads the colour back from the controller. A row without
    // an item in column 1 keeps the new value but is not redrawn here.
    KRVTableForScriptController::sharedTableForScriptController().replaceValue(
        QVariant::fromValue(color), row);
    if (QTableWidgetItem* item = m_table->item(int(row), 1))
        m_table->viewport()->update(m_table->visualItemRect(item));
}
