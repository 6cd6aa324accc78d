#pragma once

#include "commands/modify/KRVSelectedShapesStepCommand.h"

#include <QString>

class KRVNumberFormatter;

// Steps the number of decimal places in the value text of selected dimensions by changing the
// positive pattern of their style's number format. Dimensions whose style has no number
// format (leader notes, balloons) and other shapes are passed over.
class KRVDecimalPlaceCommand : public KRVSelectedShapesStepCommand {
public:
    // The decimal point of a pattern, whatever the user's locale shows.
    static constexpr QChar decimalSeparator = u'.';

    // The index of the last digit placeholder ('#' or '0') of the pattern; -1 without one.
    static long indexOfNumber(const QString& format);

protected:
    void stepShape(KRVShape& shape) override;
    // The formatter's positive pattern after the step.
    virtual QString steppedFormat(const KRVNumberFormatter& formatter) const = 0;
};
