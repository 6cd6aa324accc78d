#include "NewFileResources.h"

#include "platform/Color.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVHatchPart.h"
#include "resources/KRVLineUnits.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"

#include <QString>

#include <initializer_list>
#include <vector>

namespace {

struct StandardWidth {
    double millimetres;
    // The colour lines of this width are shown in when the window colours by width.
    pf::Color referColor;
};

// ISO 128 line elements in multiples of the line width d, taken for d = 0.5 mm: a dash of
// 12d and a gap of 3d, a long dash of 24d, a short dash of 6d, a dot of 0.5d and the wide gap
// of the spaced dashes, 18d. In millimetres.
constexpr double dash = 6, gap = 1.5, longDash = 12, shortDash = 3, dot = 0.25, wideGap = 9;

struct StandardLineType {
    const char* name;
    std::vector<double> lengthsMm;
};

// Lines of the hatches are 3 mm apart; the concrete's aggregate repeats every 10 mm.
constexpr double hatchPitch = 3;
constexpr double aggregateStep = 10;
// The built-in symbol of scattered stones is drawn on a 200 by 200 unit tile.
constexpr double aggregateScale = aggregateStep / 200;

void setStandardItems(KRVHatchPart& part, const KRVGeneralManager& general)
{
    part.setLineWidthItem(general.lineWidthManager()->lineWidthItemFromSxfCode(1));
    part.setDashItem(general.dashManager()->dashItemFromSxfCode(1));
}

std::shared_ptr<KRVHatchItem> lineHatch(const QString& name, std::initializer_list<double> degrees,
                                        const KRVGeneralManager& general)
{
    const std::shared_ptr<KRVHatchItem> item = KRVHatchItem::make();
    item->setHatchName(name);
    // A new item holds one part; the others are added before it.
    for (std::size_t i = 1; i < degrees.size(); ++i)
        item->addHatchPart();
    std::size_t index = 0;
    for (const double degree : degrees) {
        const std::shared_ptr<KRVHatchPart> part = item->hatchPartAtIndex(unsigned(index++));
        part->setHatchDegree(degree);
        part->setHatchPitch(hatchPitch);
        setStandardItems(*part, general);
    }
    item->setCurrentHatchPartIndex(0);
    return item;
}

} // namespace

void KRVAddStandardLineWidths(const std::shared_ptr<KRVLineWidthManager>& widths)
{
    const StandardWidth standard[] = {
        {0.13, pf::Color::blackColor()},  {0.18, pf::Color::redColor()},
        {0.25, pf::Color::greenColor()},  {0.35, pf::Color::blueColor()},
        {0.5, pf::Color::magentaColor()}, {0.7, pf::Color::cyanColor()},
        {1.0, pf::Color::brownColor()},   {1.4, pf::Color::orangeColor()},
        {2.0, pf::Color::darkGrayColor()}};
    for (const StandardWidth& width : standard) {
        auto item = std::make_shared<KRVLineWidthItem>();
        item->setLineWidth(width.millimetres);
        item->setReferColor(width.referColor);
        item->setManager(widths);
        widths->addLineWidthItem(item);
    }
    widths->setCodesFromPositions();
    widths->setCurrentIndex(0);
}

void KRVAddStandardLineTypes(const std::shared_ptr<KRVDashManager>& dashes)
{
    const StandardLineType standard[] = {
        {"continuous", {}},
        {"dashed", {dash, gap}},
        {"dashed spaced", {dash, wideGap}},
        {"long dashed dotted", {longDash, gap, dot, gap}},
        {"long dashed double-dotted", {longDash, gap, dot, gap, dot, gap}},
        {"long dashed triplicate-dotted", {longDash, gap, dot, gap, dot, gap, dot, gap}},
        {"dotted", {dot, gap}},
        {"chain", {longDash, gap, shortDash, gap}},
        {"chain double dash", {longDash, gap, shortDash, gap, shortDash, gap}},
        {"dashed dotted", {dash, gap, dot, gap}},
        {"double-dashed dotted", {dash, gap, dash, gap, dot, gap}},
        {"dashed double-dotted", {dash, gap, dot, gap, dot, gap}},
        {"double-dashed double-dotted", {dash, gap, dash, gap, dot, gap, dot, gap}},
        {"dashed triplicate-dotted", {dash, gap, dot, gap, dot, gap, dot, gap}},
        {"double-dashed triplicate-dotted", {dash, gap, dash, gap, dot, gap, dot, gap, dot, gap}}};
    for (const StandardLineType& type : standard) {
        auto item = std::make_shared<KRVDashItem>();
        item->setDashItemName(QString::fromLatin1(type.name));
        for (int i = 0; i < KRVDashItem::lengthCount; ++i)
            item->setDashLength(i, i < int(type.lengthsMm.size())
                                       ? type.lengthsMm[std::size_t(i)] * KRVPointsPerMillimetre
                                       : 0);
        item->setSegment(long(type.lengthsMm.size()));
        item->setPhase(0);
        item->setManager(dashes);
        dashes->addDashItem(item);
    }
    dashes->setCodesFromPositions();
    dashes->setCurrentIndex(0);
}

void KRVAddSectionHatches(const std::shared_ptr<KRVHatchManager>& hatches)
{
    const std::shared_ptr<KRVGeneralManager> general = hatches->general();
    hatches->addHatchItem(lineHatch(QStringLiteral("45 degree lines"), {45}, *general));
    hatches->addHatchItem(lineHatch(QStringLiteral("Cross-hatch"), {45, 135}, *general));

    const std::shared_ptr<KRVHatchItem> concrete = KRVHatchItem::make();
    concrete->setHatchName(QStringLiteral("Concrete"));
    hatches->addHatchItem(concrete);
    // The symbol is found through the manager, which also gives its steps: set them after.
    concrete->setHatchKind(1);
    concrete->setSymbolName(QStringLiteral("tralm_hatch_style_5_symbol"));
    concrete->setXAngle(0);
    concrete->setYAngle(90);
    concrete->setXStep(aggregateStep);
    concrete->setYStep(aggregateStep);
    concrete->setMarkerXScale(aggregateScale);
    concrete->setMarkerYScale(aggregateScale);
    concrete->setPatternColor(pf::Color::blackColor());
    concrete->setLineWidthItem(general->lineWidthManager()->lineWidthItemFromSxfCode(1));
    concrete->setDashItem(general->dashManager()->dashItemFromSxfCode(1));
    // Its part draws nothing while the hatch is a pattern; it is ready for a change of kind.
    setStandardItems(*concrete->hatchPartAtIndex(0), *general);
    hatches->setCurrentIndex(-1);
}
