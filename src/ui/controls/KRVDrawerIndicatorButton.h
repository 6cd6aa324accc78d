#pragma once

#include "ui/controls/KRVDrawerIndicatorCell.h"

#include <QToolButton>

// The button that opens and closes a palette's drawer: the tool button's own drawing with the
// drawer indicator's light frame over it.
class KRVDrawerIndicatorButton : public QToolButton {
    Q_OBJECT
public:
    explicit KRVDrawerIndicatorButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KRVDrawerIndicatorCell m_cell;
};
