#pragma once

#include "platform/AffineTransform.h"
#include "platform/BezierPath.h"

#include <QSize>
#include <QWidget>

class KRVAttachArrowPaletteController;

// The attach-arrow sheet's preview of one arrowhead: a white box with its frame, a short
// thick line, and at its right end the start (or end) arrow the sheet's current values make.
// The line and the place of the arrow are fixed by the size the view is made with: resizing
// moves neither. Arrow coordinates are millimetres with the arrow's origin at the line's end.
class KRVAttachArrowView : public QWidget {
public:
    explicit KRVAttachArrowView(QSize frameSize, QWidget* parent = nullptr);
    ~KRVAttachArrowView() override;

    // "changeFirstArrowValues": shows the sheet's start arrow and follows its values.
    void bindFirstArrowValues(KRVAttachArrowPaletteController* controller);
    // "changeEndArrowValues": the same for the end arrow.
    void bindEndArrowValues(KRVAttachArrowPaletteController* controller);
    void unbindFirstArrowValues() { m_firstController = nullptr; }
    void unbindEndArrowValues() { m_endController = nullptr; }
    KRVAttachArrowPaletteController* firstController() const { return m_firstController; }
    KRVAttachArrowPaletteController* endController() const { return m_endController; }

    // The sheet's arrow values changed: redraws when bound.
    void arrowValuesChanged();

    // Arrow millimetres to the view's points (y up from the bottom of the frame made with).
    const pf::AffineTransform& arrowTransform() const { return m_transform; }
    const pf::BezierPath& stroke() const { return m_stroke; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize m_frameSize;
    pf::AffineTransform m_transform;
    pf::BezierPath m_stroke;
    KRVAttachArrowPaletteController* m_firstController = nullptr;
    KRVAttachArrowPaletteController* m_endController = nullptr;
};
