#pragma once

#include "CurvesTestSupport.h"
#include "curves/KRVOutlineResources.h"
#include "curves/KRVVertexes.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVLineWidthItem.h"

#include <memory>
#include <vector>

namespace vertexes_test {

using curves_test::Owner;

// A document's resources for the stored forms: a colour list and the line width and dash
// items it knows by their codes.
class Resources : public KRVOutlineResources {
public:
    long indexFromColor(const pf::Color& color) const override
    {
        for (std::size_t i = 0; i < colors.size(); ++i) {
            if (colors[i].isEqualToColor(color))
                return long(i);
        }
        return KRVNotFound;
    }
    std::optional<pf::Color> colorFromIndex(unsigned long index) const override
    {
        if (index >= colors.size())
            return std::nullopt;
        return colors[index];
    }
    long lineWidthCode(const pf::Coding& item) const override
    {
        return dynamic_cast<const KRVLineWidthItem&>(item).lineWidthCode();
    }
    long dashCode(const pf::Coding& item) const override
    {
        return dynamic_cast<const KRVDashItem&>(item).dashCode();
    }
    std::shared_ptr<pf::Coding> lineWidthItemFromSxfCode(long code) const override
    {
        for (const auto& item : lineWidths) {
            if (item->lineWidthCode() == code)
                return item;
        }
        return nullptr;
    }
    std::shared_ptr<pf::Coding> dashItemFromSxfCode(long code) const override
    {
        for (const auto& item : dashes) {
            if (item->dashCode() == code)
                return item;
        }
        return nullptr;
    }

    std::shared_ptr<KRVLineWidthItem> addLineWidth(long code)
    {
        auto item = std::make_shared<KRVLineWidthItem>();
        item->setLineWidthCode(code);
        lineWidths.push_back(item);
        return item;
    }
    std::shared_ptr<KRVDashItem> addDash(long code)
    {
        auto item = std::make_shared<KRVDashItem>();
        item->setDashCode(code);
        dashes.push_back(item);
        return item;
    }

    std::vector<pf::Color> colors;
    std::vector<std::shared_ptr<KRVLineWidthItem>> lineWidths;
    std::vector<std::shared_ptr<KRVDashItem>> dashes;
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
