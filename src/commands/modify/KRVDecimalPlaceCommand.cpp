#include "commands/modify/KRVDecimalPlaceCommand.h"

#include "annotations/KRVDimension.h"
#include "annotations/KRVDimensionStyle.h"

long KRVDecimalPlaceCommand::indexOfNumber(const QString& format)
{
    for (qsizetype i = format.size() - 1; i >= 0; --i)
        if (format[i] == u'#' || format[i] == u'0')
            return static_cast<long>(i);
    return -1;
}

void KRVDecimalPlaceCommand::stepShape(KRVShape& shape)
{
    auto* dimension = dynamic_cast<KRVDimension*>(&shape);
    const auto style = dimension ? dimension->styleAs<KRVDimensionStyle>() : nullptr;
    if (!style || !style->numberFormatter())
        return;
    style->setPositiveNumberFormat(steppedFormat(*style->numberFormatter()));
    dimension->makeRealBounds();
    dimension->didChangeBounds();
}
