#pragma once

#include "platform/Color.h"
#include "ui/controls/KRVColorMatrix.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <memory>

namespace tralm::test {

// A pick as a user makes it: the press on the control, drags and the release anywhere on
// screen (the control keeps the mouse while the button is down).
inline void pressAt(QWidget& control, QPoint local)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(local), QPointF(control.mapToGlobal(local)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&control, &event);
}

inline void dragTo(QWidget& control, QPoint global)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(control.mapFromGlobal(global)), QPointF(global),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&control, &event);
}

inline void releaseAt(QWidget& control, QPoint global)
{
    QMouseEvent event(QEvent::MouseButtonRelease, QPointF(control.mapFromGlobal(global)),
                      QPointF(global), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&control, &event);
}

// The middle of a grid cell, from the grid's top-left corner.
inline QPoint cellCentre(int row, int column)
{
    return {column * KRVColorMatrix::cellSize + KRVColorMatrix::cellSize / 2,
            row * KRVColorMatrix::cellSize + KRVColorMatrix::cellSize / 2};
}

// A shown top-level window holding the control at (10, 10), the window placed on screen;
// the control shows opaque blue, and its actions are counted.
template <class Control> struct HostedControl {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    Control* control = new Control(window.get());
    int actions = 0;

    HostedControl()
    {
        window->resize(200, 120);
        control->move(10, 10);
        window->move(100, 100);
        window->show();
        control->setSelectedColor(pf::Color(0, 0, 1));
        QObject::connect(control, &Control::colorPicked, [this] { ++actions; });
    }
    QPoint centre() const { return control->rect().center(); }
    QPoint globalCentre() const { return control->mapToGlobal(centre()); }
};

} // namespace tralm::test
