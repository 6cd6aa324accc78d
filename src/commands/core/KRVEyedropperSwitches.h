#pragma once

#include <array>
#include <functional>

// The twelve switches of the eyedropper's value view, one for each attribute group in this
// order: line width, dash, stroke colour, fill colour, hatch, shadow, font, character
// spacing, string position, number format, arrows, dimension lines.
//
// Whether a switch is on belongs to the user and lasts for the run; whether it can be used
// follows the picked source shape. The command panel's check boxes show this model and set
// `checked` through it; it tells them of every change through the observer.
class KRVEyedropperSwitches {
public:
    static constexpr int count = 12;

    // Every switch on and unusable.
    KRVEyedropperSwitches() { m_checked.fill(true); }

    // Indexes outside 0 to 11 answer false and change nothing.
    bool isEnabled(int index) const { return inRange(index) && m_enabled[index]; }
    void setEnabled(int index, bool on) { store(m_enabled, index, on); }
    bool isChecked(int index) const { return inRange(index) && m_checked[index]; }
    void setChecked(int index, bool on) { store(m_checked, index, on); }
    void disableAll()
    {
        for (int index = 0; index < count; ++index)
            setEnabled(index, false);
    }

    // Called with the index of a switch whose state changed.
    void setObserver(std::function<void(int)> observer) { m_observer = std::move(observer); }

private:
    static bool inRange(int index) { return index >= 0 && index < count; }
    void store(std::array<bool, count>& states, int index, bool on)
    {
        if (!inRange(index) || states[index] == on)
            return;
        states[index] = on;
        if (m_observer)
            m_observer(index);
    }

    std::array<bool, count> m_enabled{};
    std::array<bool, count> m_checked{};
    std::function<void(int)> m_observer;
};
