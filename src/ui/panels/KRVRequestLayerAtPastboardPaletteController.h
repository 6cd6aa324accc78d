#pragma once

#include "platform/ApplicationOwned.h"

#include <QDialog>
#include <memory>

class QButtonGroup;
class QPushButton;

// The small modal window that asks, when shapes copied from another drawing are pasted, where
// they go: row 0 puts them on the current layer, row 1 lets each keep the layer of its name.
class KRVRequestLayerAtPastboardPaletteController {
public:
    static KRVRequestLayerAtPastboardPaletteController&
    sharedRequestLayerAtPastboardPaletteController();
    KRVRequestLayerAtPastboardPaletteController();
    ~KRVRequestLayerAtPastboardPaletteController();
    KRVRequestLayerAtPastboardPaletteController(
        const KRVRequestLayerAtPastboardPaletteController&) = delete;
    KRVRequestLayerAtPastboardPaletteController&
    operator=(const KRVRequestLayerAtPastboardPaletteController&) = delete;

    static constexpr long currentLayerRow = 0;
    static constexpr long ownLayersRow = 1;

    // Runs the window application-modally: the row chosen when OK is pressed, -1 when the
    // window is closed without it.
    long runModal();

    // The window's parts, for its tests.
    QDialog& window();
    QButtonGroup& matrix() { return *m_matrix; }
    QPushButton& okButton() { return *m_okButton; }

private:
    void build();

    // The shared controller outlives the application object.
    pf::ApplicationOwned<QDialog> m_window;
    QButtonGroup* m_matrix = nullptr;
    QPushButton* m_okButton = nullptr;
};
