#pragma once

#include "commands/modify/KRVSelectedShapesStepCommand.h"

// Steps the font size of selected texts by half a point: letters and dimensions through their
// paper size, text areas run by run. Making smaller leaves a size at or below 1.5 points as it
// is, so no text shrinks to nothing.
class KRVStringSizeCommand : public KRVSelectedShapesStepCommand {
public:
    static constexpr double step = 0.5;
    static constexpr double smallestSteppedSize = 1.5;

protected:
    explicit KRVStringSizeCommand(bool larger) : m_larger(larger) {}
    void stepShape(KRVShape& shape) override;

private:
    bool m_larger;
};
