/*
 * Fills a drawing's dash and line width lists so that an item's position follows from its SXF
 * code. Predefined items come first, code n at position n - 1; user items follow at code - 2,
 * because one code between the two ranges has no item. In a short list the predefined items must
 * therefore be added before a user code is looked up, and user codes taken in ascending order.
 */
#include "exchange/sxf/KRVSxfStandardItems.h"

#include "exchange/sxf/lib/P21Syntax.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLineUnits.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"

#include <array>
#include <vector>

namespace {

// The pitches of the predefined line types in code order (drawn, skipped, drawn, ...; none
// for continuous), in the usual drafting proportions; their names are the files'.
const std::array<std::vector<double>, 15>& standardPitchesMm()
{
    static const std::array<std::vector<double>, 15> pitches{{
        {},
        {3.0, 1.0},
        {3.0, 3.0},
        {12.0, 1.5, 0.5, 1.5},
        {12.0, 1.5, 0.5, 1.5, 0.5, 1.5},
        {12.0, 1.5, 0.5, 1.5, 0.5, 1.5, 0.5, 1.5},
        {0.5, 1.0},
        {9.0, 1.5, 3.0, 1.5},
        {9.0, 1.5, 3.0, 1.5, 3.0, 1.5},
        {3.0, 1.0, 0.5, 1.0},
        {3.0, 1.0, 3.0, 1.0, 0.5, 1.0},
        {3.0, 1.0, 0.5, 1.0, 0.5, 1.0},
        {3.0, 1.0, 3.0, 1.0, 0.5, 1.0, 0.5, 1.0},
        {3.0, 1.0, 0.5, 1.0, 0.5, 1.0, 0.5, 1.0},
        {3.0, 1.0, 3.0, 1.0, 0.5, 1.0, 0.5, 1.0, 0.5, 1.0},
    }};
    // One position indexes both this table and the library's names, so their lengths must agree.
    static_assert(std::size(sxf::p21::predefinedLinetypes) == 15);
    return pitches;
}

// The item at the list position, or a new one made when the list ends just before it; none
// when it ends earlier.
template <class Item, class Manager, class Make>
std::shared_ptr<Item> itemAtPosition(Manager& manager, std::size_t position, Make make)
{
    if (position < manager.items().size())
        return manager.items()[position];
    // Appending here would put the item at a lower position than its code stands for. With 15 dash
    // items, code 17 (position 15) is made, while code 18 (position 16) gives null until 17 has
    // been added.
    if (position > manager.items().size())
        return nullptr;
    return make();
}

// The item joins the list before it has a name or any lengths; the caller sets those through the
// returned pointer. shared_from_this needs the manager to be owned by a shared_ptr.
std::shared_ptr<KRVDashItem> newDashItem(KRVDashManager& dashes, long code)
{
    auto item = std::make_shared<KRVDashItem>();
    item->setManager(std::static_pointer_cast<KRVDashManager>(dashes.shared_from_this()));
    item->setDashCode(code);
    item->setSegment(0);
    item->setPhase(0);
    dashes.addDashItem(item);
    return item;
}

// The width stays in millimetres, without the conversion to points that the dash lengths get.
std::shared_ptr<KRVLineWidthItem> newLineWidthItem(KRVLineWidthManager& widths, long code,
                                                   double widthMm)
{
    auto item = std::make_shared<KRVLineWidthItem>();
    item->setManager(std::static_pointer_cast<KRVLineWidthManager>(widths.shared_from_this()));
    item->setLineWidthCode(code);
    item->setLineWidth(float(widthMm));
    widths.addLineWidthItem(item);
    return item;
}

} // namespace

void KRVSxfProvideStandardItems(KRVGeneralManager& general)
{
    if (const std::shared_ptr<KRVDashManager> dashes = general.dashManager()) {
        const auto& pitches = standardPitchesMm();
        // Starting at the current size appends only the missing tail: a list of 3 items gets codes
        // 4 to 15, one of 15 or more nothing.
        for (std::size_t position = dashes->items().size(); position < pitches.size(); ++position) {
            const std::shared_ptr<KRVDashItem> item = newDashItem(*dashes, long(position) + 1);
            const std::string_view name = sxf::p21::predefinedLinetypes[position];
            item->setDashItemName(QString::fromLatin1(name.data(), qsizetype(name.size())));
            int i = 0;
            for (const double length : pitches[position])
                item->setDashLength(i++, length * KRVPointsPerMillimetre);
            // The count matches the lengths just set: 2 for code 2, and 0 for code 1, which has
            // none.
            item->setSegment(long(pitches[position].size()));
        }
    }
    if (const std::shared_ptr<KRVLineWidthManager> widths = general.lineWidthManager()) {
        const auto& standard = sxf::p21::predefinedWidths;
        for (std::size_t position = widths->items().size(); position < std::size(standard);
             ++position)
            newLineWidthItem(*widths, long(position) + 1, standard[position]);
    }
}

std::shared_ptr<KRVDashItem> KRVSxfUserDashItemForCode(KRVGeneralManager& general, long code)
{
    const std::shared_ptr<KRVDashManager> dashes = general.dashManager();
    // Codes 17 to 32 map to positions 15 to 30; code 16 has no item.
    if (!dashes || code < 17 || code > 32)
        return nullptr;
    return itemAtPosition<KRVDashItem>(*dashes, std::size_t(code - 2),
                                       [&] { return newDashItem(*dashes, code); });
}

std::shared_ptr<KRVLineWidthItem> KRVSxfUserLineWidthItemForCode(KRVGeneralManager& general,
                                                                 long code)
{
    const std::shared_ptr<KRVLineWidthManager> widths = general.lineWidthManager();
    // Codes 11 to 16 map to positions 9 to 14, and code 10 has no item. A new item starts 1.0 mm
    // wide.
    if (!widths || code < 11 || code > 16)
        return nullptr;
    return itemAtPosition<KRVLineWidthItem>(*widths, std::size_t(code - 2),
                                            [&] { return newLineWidthItem(*widths, code, 1.0); });
}
