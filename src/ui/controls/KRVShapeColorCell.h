#pragma once

#include <QWidget>

// The "show color panel" row under the shape colour wells' grid: grey text on white, black
// with a frame while the pointer is over it.
class KRVShapeColorCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 20;

    explicit KRVShapeColorCell(QWidget* parent = nullptr);

    // Room for the whole text after its indent.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override { return minimumSizeHint(); }

    bool selected() const { return m_selected; }
    // A change redraws the row.
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected = false;
};
