#include "commands/modify/KRVStringSizeCommand.h"

#include "annotations/KRVShapeWithString.h"
#include "annotations/KRVText.h"
#include "geometry/KRVSinglePrecision.h"
#include "platform/TextStorage.h"

void KRVStringSizeCommand::stepShape(KRVShape& shape)
{
    if (auto* string = dynamic_cast<KRVShapeWithString*>(&shape)) {
        const double point = KRVRoundedToFloat(string->fontPoint());
        if (!m_larger && !(point > smallestSteppedSize))
            return;
        string->setFontPoint(m_larger ? point + step : point - step);
        string->clearCacheStringSize();
        string->clearCacheStringRect();
        string->clearCacheAttribute();
        string->makeRealBounds();
        string->didChangeBounds();
    } else if (auto* area = dynamic_cast<KRVText*>(&shape)) {
        // The whole text is replaced, so that undo puts back exactly the runs it had, the
        // ones a smaller step left alone included.
        area->setContents(KRVText::withRunSizes(area->contents(), [this](double size) {
            return m_larger ? size + step : size > smallestSteppedSize ? size - step : size;
        }));
        area->makeRealBounds();
        area->didChangeBounds();
    }
}
