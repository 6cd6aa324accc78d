#pragma once

#include "curves/KRVOutlineResources.h"

#include <memory>

class KRVGeneralManager;

// A document's resources as outlines see them in their stored forms: the general
// manager's colour list and its line width and dash items by code. A manager the
// general manager lacks answers "not found" (no colour, no item).
//
// Reading colours from the import general manager (the document that last put
// shapes on the pasteboard) comes with the application's pasteboard; until then
// the document's own colour list answers.
class KRVGeneralManagerOutlineResources : public KRVOutlineResources {
public:
    explicit KRVGeneralManagerOutlineResources(std::shared_ptr<KRVGeneralManager> general);

    long indexFromColor(const pf::Color& color) const override;
    std::optional<pf::Color> colorFromIndex(unsigned long index) const override;
    long lineWidthCode(const pf::Coding& lineWidthItem) const override;
    long dashCode(const pf::Coding& dashItem) const override;
    std::shared_ptr<pf::Coding> lineWidthItemFromSxfCode(long code) const override;
    std::shared_ptr<pf::Coding> dashItemFromSxfCode(long code) const override;

private:
    std::shared_ptr<KRVGeneralManager> m_general;
};
