#include "resources/KRVDashItem.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVSectionItem.h"

#include <gtest/gtest.h>

// The store lists fix the order of the items' positional records, so they are pinned here;
// lists a class does not have are its base's, which has none.
TEST(ResourceKeyList, StoreListsAndInheritedLists)
{
    struct Row {
        const char* name;
        QStringList keys;
        QStringList expected;
    };
    const Row rows[] = {
        {"hatch item store",
         KRVHatchItem::keysForStoreProperties(),
         {"hatchName", "hatchParts", "hatchKind", "symbolName", "patternOriginValue", "xAngle",
          "xStep", "yAngle", "yStep", "markerXScale", "markerYScale", "markerAngle",
          "patternColorValue", "dashItem", "lineWidthItem"}},
        {"line width item store",
         KRVLineWidthItem::keysForStoreProperties(),
         {"referColorValue", "lineWidth", "lineWidthCode"}},
        {"dash item store",
         KRVDashItem::keysForStoreProperties(),
         {"dashItemName", "dashValue", "phase", "dashCode", "segment"}},
        {"layer item store",
         KRVLayerItem::keysForStoreProperties(),
         {"layerNameValue", "layerColorValue", "dashItem", "lineWidthItem", "gvFlagsValue"}},
        {"section item store",
         KRVSectionItem::keysForStoreProperties(),
         {"sectionName", "originPointValue", "positionX", "positionY", "angle", "ratio_x",
          "ratio_y", "scaleFactor", "scaleRatio"}},
        {"part item store", KRVPartItem::keysForStoreProperties(), {"partName", "shapes"}},
        {"form item store",
         KRVFormItem::keysForStoreProperties(),
         {"formName", "sheetType", "orient", "numOfHeight", "numOfWidth", "paperWidth",
          "paperHeight"}},
        {"hatch item copy ends with its owner",
         KRVHatchItem::keysForCopyProperties().mid(14),
         {"lineWidthItem", "manager"}},
        {"form item edit is its store list", KRVFormItem::keysForEditProperties(),
         KRVFormItem::keysForStoreProperties()},
        {"line width item copy", KRVLineWidthItem::keysForCopyProperties(), {}},
        {"dash item edit", KRVDashItem::keysForEditProperties(), {}},
        {"section item copy", KRVSectionItem::keysForCopyProperties(), {}},
        {"form item attribute", KRVFormItem::keysForAttributeProperties(), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.keys, row.expected);
    }
}
