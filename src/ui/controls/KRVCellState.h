#pragma once

// What the cells read of their control when they paint.
struct KRVCellState {
    bool enabled = true;
    // Pressed.
    bool highlighted = false;
    // The button's state is on.
    bool on = false;
    long tag = 0;
};
