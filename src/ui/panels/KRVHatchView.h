#pragma once

#include "platform/Color.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class KRVArrayController;
class KRVHatchItem;

// The preview of the hatch sheet: a square window on the items list's selected hatch, zoomed
// in steps of two. A line hatch draws its parts in light grey and the current part last, in
// its own colour; a symbol pattern draws in its pattern colour. A red disc 5 points across
// marks the centre. Line widths keep their size on screen; dashes and geometry zoom.
//
// The shown area (the bounds) is a square from (0, 0); the view scale is its width over the
// widget's. Each change of the scale goes to the magnification receiver (the sheet's label).
// A colour dropped on the view becomes, opaque, the current part's colour or the pattern's.
class KRVHatchView : public QWidget {
public:
    explicit KRVHatchView(QWidget* parent = nullptr);
    ~KRVHatchView() override;

    // Follows the items list's selected hatch ("value") and the parts list's selection, which
    // becomes the hatch's current part ("partsValue"). Unbinding forgets the list.
    void bindValue(KRVArrayController* items);
    void unbindValue();
    void bindPartsValue(KRVArrayController* parts);
    void unbindPartsValue();

    const std::shared_ptr<KRVHatchItem>& editHatchItem() const { return m_editHatchItem; }
    void setMagnificationReceiver(std::function<void(double)> receiver)
    {
        m_magnificationReceiver = std::move(receiver);
    }

    // Halve and double the shown area, down to 2^-16 and up to 2^16 of the view's width.
    void enlargeScale();
    void reduceScale();
    // The shown square fitted to two of the hatch's narrowest steps, by the widget's width
    // moved in steps of 2 points; a hatch without a usable step shows the widget's own size.
    void setScaleFromHatchItem();
    // The width of the shown square for a step in millimetres, from the widget's width:
    // the first width, going from it in steps of 2 points, that holds two steps.
    static double fittedBoundsWidth(double frameWidth, double step);
    double viewScale() const;
    double boundsWidth() const { return m_boundsWidth; }
    void setBoundsWidth(double width);

    // The colour a drop gives: opaque, to the current part (line hatch) or the pattern.
    void applyDroppedColor(const pf::Color& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void itemsChanged();
    void partsChanged();
    void reportMagnification();

    // Lists may go before the view: a list destroyed first took its observers along.
    QPointer<KRVArrayController> m_observable;
    QPointer<KRVArrayController> m_partsObservable;
    std::shared_ptr<KRVHatchItem> m_editHatchItem;
    // The kind last fitted: a change of kind refits the same hatch.
    int m_fittedKind = -1;
    // None until the widget has a width or a scale is set.
    double m_boundsWidth = 0;
    std::function<void(double)> m_magnificationReceiver;
};
