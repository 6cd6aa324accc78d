#pragma once

#include "platform/Color.h"

#include <QStyledItemDelegate>

class KRVScriptTableView;

// The value cell of a colour row of the script table panel: draws the row's colour as a
// swatch in a grey bevel, and a click (or the space bar) on it brings up the table's colour
// panel for that row.
class KRVColorWellCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit KRVColorWellCell(KRVScriptTableView* table);

    // The drawn width is at most this; the swatch sits inset by 4, or 3 in a frame of 40 or
    // less.
    static constexpr double maxWidth = 90;

    // Draws the bevel and swatch of the row's colour into the frame.
    static void drawWithFrame(QPainter& painter, const QRectF& frame,
                              const std::optional<pf::Color>& color);
    // Connects the colour panel to this cell and the row.
    void stopTracking(long row);
    // Stores the colour as the row's value and redraws it.
    void setSelectColor(const pf::Color& color, long row);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    KRVScriptTableView* m_table;
};
