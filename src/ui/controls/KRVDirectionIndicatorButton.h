#pragma once

#include "ui/controls/KRVDirectionIndicatorCell.h"

#include <QAbstractButton>

// A round button with an arrow drawn by the direction indicator: to +x for tag 0, to -x for any
// other tag, turned by the angle (degrees counter-clockwise, as on the sheet), so that the arrow
// points the way the button moves things. Darkened while pressed.
class KRVDirectionIndicatorButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int side = 28;

    explicit KRVDirectionIndicatorButton(long tag, QWidget* parent = nullptr);

    long tag() const { return m_tag; }
    double angle() const { return m_angle; }
    void setAngle(double degrees);

    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Only the round face takes clicks.
    bool hitButton(const QPoint& pos) const override;

private:
    KRVDirectionIndicatorCell m_cell;
    long m_tag;
    double m_angle = 0;
};
