#pragma once

#include "shapes/KRVShapeRecordLayout.h"

// Record layouts of the text-bearing and annotation shapes.
//
// A one-line text: the text tail (angle, slant, interval, font size, font name, kerning,
// expansion), then line and origin: 19 elements. A text area: the rectangle's tail, then its
// contents (the rich text as keyed data), insets and orientation: 18 elements. A dimension
// kind: the text tail, then the dimension's style record, number string, text origin and
// the two text spacings (22 elements), then the kind's own elements.

// The layout of a dimension kind's record: the text and dimension tails, then the kind's
// store tail, then the elements its own code writes and reads. A kind joins the records as
// one entry in KRVAddAnnotationRecordLayouts, e.g.
//   layouts.insert(KRVRadiusDimension::className(),
//                  KRVDimensionRecordLayout([] { return std::make_shared<KRVRadiusDimension>(); },
//                                           {KRVRadiusDimension::keysForStoreProperties(),
//                                            {K::PointText, K::Double, K::Double}}));
KRVRecordLayout KRVDimensionRecordLayout(std::function<std::shared_ptr<KRVShape>()> make,
                                         KRVStoreTail kindTail = {},
                                         QList<KRVRecordElement> ownTail = {},
                                         KRVWriteOwnTail writeOwnTail = {},
                                         KRVReadOwnTail readOwnTail = {});
