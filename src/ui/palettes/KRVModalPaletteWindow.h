#pragma once

#include "ui/palettes/KRVModalPaletteController.h"

#include <QCloseEvent>

// The window of a modal palette, a dialog of the class Base: while the palette runs, only the
// palette's buttons end the run. The close box does nothing; Escape presses the Cancel button
// of a palette that has one (pf::installEscapePressesCancel) and does nothing in the others.
template <class Base> class KRVModalPaletteWindow : public Base {
public:
    explicit KRVModalPaletteWindow(const KRVModalPaletteController& controller)
        : m_controller(controller)
    {
    }
    void reject() override
    {
        if (!m_controller.isRunning())
            Base::reject();
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (m_controller.isRunning())
            event->ignore();
        else
            Base::closeEvent(event);
    }

private:
    const KRVModalPaletteController& m_controller;
};
