#pragma once

#include "platform/ApplicationOwned.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

class KRVColorMatrix;

// The one colour grid all colour buttons pop up, in a borderless window above the others,
// made on the first press of any of them and kept for the rest of the run.
class KRVColorMatrixController {
public:
    static KRVColorMatrixController& sharedColorMatrixController();
    KRVColorMatrixController();
    KRVColorMatrixController(const KRVColorMatrixController&) = delete;
    KRVColorMatrixController& operator=(const KRVColorMatrixController&) = delete;

    KRVColorMatrix& colorMatrix() const { return *m_colorMatrix; }
    QWidget& myWindow() const { return *m_myWindow.get(); }

    // A borderless pop-up window (no title, no frame, never active, casting a shadow) around
    // the view, sized to it.
    static QWidget* createWindowWithSubView(QWidget* view);
    // Where a pop-up of that size hanging down and to the right from the point goes: moved
    // left by what would pass the visible frame's right edge and up by what would pass its
    // bottom; what passes the left or top is left alone.
    static QPoint popUpTopLeft(QPoint anchor, QSize size, const QRect& visibleFrame);

private:
    KRVColorMatrix* m_colorMatrix = nullptr;
    pf::ApplicationOwned<QWidget> m_myWindow;
};
