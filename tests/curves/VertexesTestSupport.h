#pragma once

#include "CurvesTestSupport.h"
#include "curves/KRVVertexes.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"

#include <memory>
#include <vector>

namespace vertexes_test {

using curves_test::Owner;

// A document's general manager for the stored forms: a colour list and the line width and
// dash items it knows by their codes. It stands where the forms take the general manager.
struct Resources {
    std::shared_ptr<KRVGeneralManager> general = KRVGeneralManager::make();
    std::shared_ptr<KRVColorManager> colors = std::make_shared<KRVColorManager>();
    std::shared_ptr<KRVLineWidthManager> widths = KRVLineWidthManager::make();
    std::shared_ptr<KRVDashManager> dashes = KRVDashManager::make();
    std::vector<std::shared_ptr<KRVLineWidthItem>> lineWidths;

    Resources()
    {
        for (const std::shared_ptr<KRVManager>& manager :
             std::initializer_list<std::shared_ptr<KRVManager>>{colors, widths, dashes}) {
            manager->setGeneral(general);
            general->setManager(manager);
        }
    }
    operator const KRVGeneralManager&() const { return *general; }

    void setColors(std::initializer_list<pf::Color> list)
    {
        colors->removeAllUserColors();
        for (const pf::Color& color : list)
            colors->addColor(color);
    }
    std::shared_ptr<KRVLineWidthItem> addLineWidth(long code)
    {
        auto item = std::make_shared<KRVLineWidthItem>();
        item->setLineWidthCode(code);
        widths->addLineWidthItem(item);
        lineWidths.push_back(item);
        return item;
    }
    // The dash of an SXF code: the manager finds dashes by position (codes 1 to 15 and 17 to
    // 32 name positions 0 to 14 and 15 to 30), so the list is filled up to it.
    std::shared_ptr<KRVDashItem> addDash(long code)
    {
        const long position = code <= 15 ? code - 1 : code - 2;
        while (long(dashes->items().size()) < position)
            dashes->addDashItem(std::make_shared<KRVDashItem>());
        auto item = std::make_shared<KRVDashItem>();
        item->setDashCode(code);
        dashes->addDashItem(item);
        return item;
    }
};

inline std::shared_ptr<KRVVertexes> makeVertexes(const std::vector<KRVPoint>& points,
                                                 bool closed = false)
{
    auto vertexes = std::make_shared<KRVVertexes>();
    vertexes->vertexes() = points;
    vertexes->setIsPathClosed(closed);
    return vertexes;
}

} // namespace vertexes_test
