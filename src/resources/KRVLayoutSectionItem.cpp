#include "resources/KRVLayoutSectionItem.h"

#include "platform/GraphicsContext.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVSectionManager.h"
#include "view/KRVLayoutTabViewItem.h"

#include <typeinfo>

std::shared_ptr<KRVSectionItem>
KRVLayoutSectionItem::makeWithSectionManager(const std::shared_ptr<KRVSectionManager>& manager)
{
    auto section = std::make_shared<KRVLayoutSectionItem>();
    setUp(section, manager);
    return section;
}

QStringList KRVLayoutSectionItem::classHierarchyForCoder() const
{
    QStringList hierarchy = KRVSectionItem::classHierarchyForCoder();
    hierarchy.insert(1, QStringLiteral("KRVSectionItem"));
    return hierarchy;
}

std::shared_ptr<KRVSectionItem> KRVLayoutSectionItem::copy() const
{
    const auto section = makeWithSectionManager(nullptr);
    copyValuesTo(*section);
    return section;
}

std::shared_ptr<KRVTabViewItem> KRVLayoutSectionItem::makeTabViewItem() const
{
    return std::make_shared<KRVLayoutTabViewItem>();
}

void KRVLayoutSectionItem::drawSectionInRect(NSRect rect, const KRVDrawingView* view) const
{
    const std::shared_ptr<KRVSectionManager> sections = manager();
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!sections || !context)
        return;
    for (const std::shared_ptr<KRVSectionItem>& section : sections->itemsInPrintOrder()) {
        if (typeid(*section) == typeid(KRVLayoutSectionItem))
            continue;
        context->saveGraphicsState();
        section->drawShapesInRect(rect, view);
        context->restoreGraphicsState();
    }
}
