#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// A cell of a one-column list of titles (the preset-values list): the selected row shows its
// title in white on the selection colour, any other row the title in black.
class KRVCell {
public:
    // Set the font before the title: the drawn title takes the font in force then.
    void setFont(const QFont& font) { m_font = font; }
    const QFont& font() const { return m_font; }
    void setTitle(const QString& title);
    const QString& title() const { return m_title; }
    // Left, right or centred (Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter).
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    Qt::Alignment alignment() const { return m_alignment; }

    // The title's size in the cell's font.
    QSizeF titleSize() const;
    void drawInteriorWithFrame(QPainter& painter, const QRectF& frame, bool selected) const;

private:
    QString m_title;
    QFont m_titleFont;
    QFont m_font;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};
