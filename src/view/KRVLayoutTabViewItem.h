#pragma once

#include "view/KRVTabViewItem.h"

#include <memory>

class KRVGraphicView;

// The tab of the layout sheet. It keeps what every tab keeps and archives the same way under
// its own class name; the window shows the sheet in a layout view through it.
class KRVLayoutTabViewItem : public KRVTabViewItem {
public:
    static QString className() { return QStringLiteral("KRVLayoutTabViewItem"); }
    QString classNameForCoder() const override { return className(); }
    QStringList classHierarchyForCoder() const override
    {
        return {className(), KRVTabViewItem::className(), QStringLiteral("NSObject")};
    }

protected:
    std::unique_ptr<KRVGraphicView> makeDocumentView() const override;
};
