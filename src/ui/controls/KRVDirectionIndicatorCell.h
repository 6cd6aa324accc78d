#pragma once

#include "ui/controls/KRVCellState.h"

#include <QPainterPath>
#include <QRectF>

#include <optional>

class QPainter;

// A round button with an arrow: to +x when the control's tag is 0, to -x otherwise. Each
// arrow is built at its first drawing and kept, whatever frame comes later.
class KRVDirectionIndicatorCell {
public:
    void drawWithFrame(QPainter& painter, const QRectF& frame, const KRVCellState& state);
    const QPainterPath& arrow1PathWithCellFrame(const QRectF& frame);
    const QPainterPath& arrow2PathWithCellFrame(const QRectF& frame);

private:
    std::optional<QPainterPath> m_arrow1Path;
    std::optional<QPainterPath> m_arrow2Path;
};
