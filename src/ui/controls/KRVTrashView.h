#pragma once

#include <QLabel>

// A picture onto which a row of a reorderable table (KRVDragArrayController) is dragged to
// remove it. It shows a 2-point focus frame while such a row hovers over it. Anything else
// dropped on it, or a row that is no longer in its table, is refused and removes nothing.
class KRVTrashView : public QLabel {
    Q_OBJECT
public:
    explicit KRVTrashView(QWidget* parent = nullptr);

    bool highlighted() const { return m_highlighted; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setHighlighted(bool highlighted);

    bool m_highlighted = false;
};
