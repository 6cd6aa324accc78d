#include "resources/KRVSectionItem.h"

#include "annotations/KRVLetter.h"
#include "shapes/KRVShape.h"

void KRVSectionItem::refreshRefernceLetter()
{
    for (const std::shared_ptr<KRVShape>& shape : shapes()) {
        auto* letter = dynamic_cast<KRVLetter*>(shape.get());
        if (!letter || !letter->line().startsWith(QStringLiteral("$$")))
            continue;
        letter->clearCacheStringSize();
        letter->clearCacheStringRect();
        letter->makeRealBounds();
    }
}
