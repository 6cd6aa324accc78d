#pragma once

#include "shapes/KRVScriptingObject.h"

#include <memory>

class KRVLayerItem;

// The base of every drawn shape. So far it holds the shape's layer, which the line width and
// dash managers read when a new shape takes its attributes "by layer".
class KRVShape : public KRVScriptingObject {
    PF_KEY_VALUE_CODING
public:
    KRVShape();
    ~KRVShape() override;

    const std::shared_ptr<KRVLayerItem>& layerItem() const { return m_layerItem; }
    void setLayerItem(std::shared_ptr<KRVLayerItem> layer) { m_layerItem = std::move(layer); }

private:
    std::shared_ptr<KRVLayerItem> m_layerItem;
};
