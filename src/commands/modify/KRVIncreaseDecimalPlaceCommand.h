#pragma once

#include "commands/modify/KRVDecimalPlaceCommand.h"

// One more decimal place in the value text of each selected dimension.
class KRVIncreaseDecimalPlaceCommand : public KRVDecimalPlaceCommand {
public:
    // The positive pattern with one more '0' after the decimal point, a first ".0" put right
    // behind the last digit placeholder (any text after it stays behind); a pattern without a
    // placeholder stays as it is.
    static QString increaseDecimalFromFormatter(const KRVNumberFormatter& formatter);

protected:
    QString steppedFormat(const KRVNumberFormatter& formatter) const override
    {
        return increaseDecimalFromFormatter(formatter);
    }
};
