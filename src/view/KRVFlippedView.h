#pragma once

#include "geometry/KRVPoint.h"

#include <QWidget>

// The holder of a text area's in-place editor in a graphic view: a widget kept over a frame
// given in the view's display coordinates (y up), whatever the view scrolls to. Its document
// view (the editor) fills it.
class KRVFlippedView : public QWidget {
    Q_OBJECT
public:
    explicit KRVFlippedView(NSRect frame, QWidget* parent = nullptr);

    NSRect frame() const { return m_frame; }
    void setFrame(NSRect frame);

    // The view is made a child that fills the holder.
    void setDocumentView(QWidget* view);
    // The first child widget; none before one is set.
    QWidget* documentView() const;

    // Takes the size, keeping the right edge and the top edge (the edge of greatest y).
    void setNewFrameSize(NSSize size);

    // Puts the widget over its frame in the graphic view it is a child of; a holder in no
    // graphic view keeps its geometry.
    void placeInView();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    NSRect m_frame;
    QWidget* m_watchedParent = nullptr;
};
