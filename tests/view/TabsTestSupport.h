#pragma once

#include "../resources/SectionFixtures.h"
#include "resources/KRVLayoutSectionItem.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSectionTabView.h"
#include "view/KRVTabViewItem.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace tabstest {

// A document whose window shows one tab per named section, in order; the name "layout"
// makes the layout sheet.
struct TabsDocument : SectionDocument {
    KRVDrawWindowController window;
    std::vector<std::shared_ptr<KRVSectionItem>> tabs;

    explicit TabsDocument(const QStringList& names)
    {
        general->setDrawWindowController(&window);
        sections->removeAllSectionItems();
        for (const QString& name : names) {
            auto made = name == QStringLiteral("layout")
                            ? KRVLayoutSectionItem::makeWithSectionManager(sections)
                            : KRVSectionItem::makeWithSectionManager(sections);
            made->setSectionName(name);
            sections->addSectionItem(made);
            tabs.push_back(made);
        }
        sections->setUpSectionItemsWithTabView(window.sectionTabView());
        undo().removeAllActions();
        document->updateChangeCount(pf::UndoManager::Change::Cleared);
    }
    ~TabsDocument() { general->setDrawWindowController(nullptr); }

    KRVSectionTabView& row() { return window.sectionTabView(); }
    // The section names in the order of the document's list.
    QStringList sectionOrder() const
    {
        QStringList names;
        for (const auto& held : sections->items())
            names.append(held->sectionName());
        return names;
    }
    // The sections of the tabs, in tab order.
    std::vector<std::shared_ptr<KRVSectionItem>> tabOrder() const
    {
        std::vector<std::shared_ptr<KRVSectionItem>> order;
        for (const auto& tab : window.sectionTabView().tabViewItems())
            order.push_back(tab->sectionItem());
        return order;
    }
};

} // namespace tabstest
