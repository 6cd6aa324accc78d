#include "shapes/KRVShape.h"

#include "resources/KRVLayerItem.h"

KRVShape::KRVShape() = default;

KRVShape::~KRVShape() = default;

const pf::PropertyTable& KRVShape::staticPropertyTable()
{
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVShape>(KRVScriptingObject::staticPropertyTable())
            .property("layerItem", &KRVShape::layerItem, &KRVShape::setLayerItem);
    return table;
}
