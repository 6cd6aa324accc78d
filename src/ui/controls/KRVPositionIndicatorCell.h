#pragma once

#include "ui/controls/KRVCellState.h"

#include <QRectF>

class QPainter;

// A round radio-like indicator: a dark ring with a dot when on, a gray ring otherwise.
class KRVPositionIndicatorCell {
public:
    void drawWithFrame(QPainter& painter, const QRectF& frame, const KRVCellState& state) const;
};
