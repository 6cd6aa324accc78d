#pragma once

#include "commands/modify/KRVSelectedShapesStepCommand.h"

// Steps the spacing of a dimension's text from its line by half a paper millimetre: across the
// line (vertical) or along it (horizontal). Only dimensions whose text follows the line take
// part, and only in arrangements where the spacing shows: the vertical one not for a text on
// the line (4 to 6), the horizontal one not for a text in the middle (2, 5, 8) except on a
// leader note. Making smaller never takes a spacing below 0.
class KRVDimStringOffsetCommand : public KRVSelectedShapesStepCommand {
public:
    static constexpr double step = 0.5;

protected:
    KRVDimStringOffsetCommand(bool vertical, bool larger) : m_vertical(vertical), m_larger(larger)
    {
    }
    void stepShape(KRVShape& shape) override;

private:
    bool m_vertical;
    bool m_larger;
};
