#pragma once

// A section tab's scroll view shown as the window the user sees (on the offscreen platform
// unless another is chosen), for benchmarks that measure input as far as the painted frame.
// The paints of the graphic view are counted, so a step that painted nothing shows.

#include "view/PaintCounter.h"
#include "view/SpeedyLiveMagnify.h"

#include "view/KRVClipView.h"
#include "view/KRVGraphicView.h"
#include "view/KRVScrollView.h"
#include "view/KRVTabViewItem.h"

#include <QApplication>
#include <QEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

namespace benchsupport {

struct ShownTab {
    KRVTabViewItem& tab;
    PaintCounter counter;

    // The tab's views are built in the tab view, which the scroll view then leaves as a
    // window of the size given.
    ShownTab(KRVTabViewItem& item, QWidget& tabView, QSize size) : tab(item)
    {
        tabView.resize(size);
        tab.setUpViewWithTabView(&tabView);
        QWidget& window = *tab.scrollView();
        window.resize(size);
        window.show();
        view().installEventFilter(&counter);
        flushPaints();
    }
    ~ShownTab() { view().removeEventFilter(&counter); }

    KRVGraphicView& view() { return *tab.scrollView()->documentView(); }
    KRVClipView& clip() { return tab.scrollView()->clipView(); }

    // Paints what is waiting to be painted, as the event loop would before the next frame.
    void flushPaints()
    {
        QApplication::processEvents();
        QApplication::sendPostedEvents(tab.scrollView()->window(), QEvent::UpdateRequest);
    }

    // Shows the part of the rect (view coordinates) that is `fraction` of its width, from its
    // centre, drawn properly: no zoom pause is left running.
    void showPart(NSRect whole, double fraction)
    {
        const double w = whole.size.width * fraction, h = whole.size.height * fraction;
        view().vsibleRectFitToRect({{whole.origin.x + (whole.size.width - w) / 2,
                                     whole.origin.y + (whole.size.height - h) / 2},
                                    {w, h}});
        settleZoom();
    }
    // Ends the zoom pause now, as its timer would, and runs the event loop until the sheet
    // drawn anew is painted.
    void settleZoom()
    {
        view().cancelWillEndLiveMagnify();
        view().doEndLiveMagnify();
        while (view().showsScaledSheet())
            QApplication::processEvents();
        flushPaints();
    }

    // A mouse wheel notch (up: positive) at the view's pixel, delivered through the window as
    // the platform delivers it.
    void wheelNotch(QPointF pixel, int notches)
    {
        QWidget& window = *view().window();
        const QPointF at = view().mapTo(&window, pixel);
        QWheelEvent wheel(at, window.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window.windowHandle(), &wheel);
    }
};

} // namespace benchsupport
