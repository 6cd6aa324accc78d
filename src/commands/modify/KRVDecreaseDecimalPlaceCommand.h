#pragma once

#include "commands/modify/KRVDecimalPlaceCommand.h"

// One decimal place less in the value text of each selected dimension.
class KRVDecreaseDecimalPlaceCommand : public KRVDecimalPlaceCommand {
public:
    // The positive pattern with its last decimal '0' taken away, the decimal point with the
    // last one; a pattern without decimals stays as it is.
    static QString decreaseDecimalFromFormatter(const KRVNumberFormatter& formatter);

protected:
    QString steppedFormat(const KRVNumberFormatter& formatter) const override
    {
        return decreaseDecimalFromFormatter(formatter);
    }
};
