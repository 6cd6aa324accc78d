#include "annotations/KRVAnnotationRecords.h"

#include "annotations/KRVDimension.h"
#include "annotations/KRVLetter.h"
#include "annotations/KRVShapeWithString.h"
#include "annotations/KRVText.h"
#include "shapes/KRVRectangle.h"

namespace {

using AnnotationRecordKind = KRVRecordKind;

KRVStoreTail annotationRecordStringTail()
{
    using K = AnnotationRecordKind;
    return {KRVShapeWithString::keysForStoreProperties(),
            {K::Double, K::Double, K::Double, K::Double, K::Text, K::Float, K::Float}};
}

KRVStoreTail annotationRecordDimensionTail()
{
    using K = AnnotationRecordKind;
    // The style record is read by the dimension itself: a style of a class no record makes
    // leaves the dimension without a style rather than losing the dimension.
    return {KRVDimension::keysForStoreProperties(),
            {K::Array, K::Text, K::PointText, K::Double, K::Double}};
}

} // namespace

KRVRecordLayout KRVDimensionRecordLayout(std::function<std::shared_ptr<KRVShape>()> make,
                                         KRVStoreTail kindTail, QList<KRVRecordElement> ownTail,
                                         KRVWriteOwnTail writeOwnTail, KRVReadOwnTail readOwnTail)
{
    Q_ASSERT(kindTail.keys.size() == kindTail.kinds.size());
    QList<KRVStoreTail> tails{annotationRecordStringTail(), annotationRecordDimensionTail()};
    if (!kindTail.keys.isEmpty())
        tails.append(std::move(kindTail));
    return {std::move(make), std::move(tails), std::move(ownTail), std::move(writeOwnTail),
            std::move(readOwnTail)};
}

void KRVAddAnnotationRecordLayouts(KRVRecordLayouts& layouts)
{
    using K = AnnotationRecordKind;
    layouts.insert(KRVLetter::className(),
                   {[] { return std::make_shared<KRVLetter>(); },
                    {annotationRecordStringTail(),
                     {KRVLetter::keysForStoreProperties(), {K::Text, K::PointText}}},
                    {}});
    layouts.insert(
        KRVText::className(),
        {[] { return std::make_shared<KRVText>(); },
         {{KRVRectangle::keysForStoreProperties(), {K::RectText, K::Float, K::Double, K::Double}},
          {KRVText::keysForStoreProperties(), {K::Data, K::Double, K::Double, K::Integer}}},
         {}});
}
