#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <memory>
#include <optional>

class KRVGradient;
class KRVGradientPanelController;
class QMimeData;
class QPainter;

// What the gradient panel's editor and swatch views share: they show the panel's edit gradient
// while bound to the panel, and a press followed by a move of 3 points or more drags a copy of
// it out (its data under the gradient drag type, its swatch as the picture). Unbound, or
// without an edit gradient, they ignore the mouse.
class KRVGradientDragView : public QWidget {
public:
    explicit KRVGradientDragView(QWidget* parent = nullptr);

    KRVGradientPanelController* controller() const { return m_controller; }
    void bind(KRVGradientPanelController* controller);
    void unbind() { bind(nullptr); }
    // The panel's edit gradient; none while unbound.
    std::shared_ptr<KRVGradient> editGradient() const;
    // The edit gradient was replaced or changed.
    virtual void editGradientDidChange() { update(); }

    // Where a press that may start a drag was made; none.
    const std::optional<QPointF>& mouseDownPoint() const { return m_mouseDownPoint; }
    void setMouseDownPoint(std::optional<QPointF> point) { m_mouseDownPoint = point; }

    // Offers the data with the swatch centred on the pointer, as a copy unless told otherwise.
    static void startDrag(QWidget* source, std::unique_ptr<QMimeData> data, const QImage& swatch,
                          Qt::DropActions actions = Qt::CopyAction);

protected:
    // Fills the whole view with the gradient, the painter flipped to the view's y-up
    // coordinates (and left so); detail: the colour gradient drawn over it once more.
    void fillView(QPainter& painter, KRVGradient& gradient, bool detail);
    void frameView(QPainter& painter);
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    KRVGradientPanelController* m_controller = nullptr;
    std::optional<QPointF> m_mouseDownPoint;
};
