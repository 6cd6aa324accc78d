#pragma once

#include <QEvent>
#include <QObject>

// Counts the paints of the widget it filters the events of.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
