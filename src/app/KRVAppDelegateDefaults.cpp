/*
 * Holds the table of registered preferences and the cached reads of three of them: the handle
 * colour, the background colour and the flatness. The table is built once and registered before a
 * shared delegate exists; afterwards each getter reads the user defaults when its cache is empty
 * and keeps the result through its setter. Those setters matter, because the background colour's
 * also repaints the open sections' views and the flatness one posts a notification. Resetting
 * preferences and emptying the caches are separate calls, and removing the stored values alone
 * leaves the cached ones in use.
 */
#include "app/KRVAppDelegate.h"

#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "platform/NotificationCenter.h"
#include "platform/PlainArchiver.h"
#include "platform/UserDefaults.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVGradientManager.h"
#include "resources/KRVLayoutSectionItem.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVShape.h"
#include "view/KRVTabViewItem.h"

#include <QStringList>

#include <limits>
#include <utility>

namespace {

// Colours are stored as archived data, the form colorForKey is expected to turn back into a
// colour; a bare pf::Color in the table would not match it.
QVariant defaultColor(const pf::Color& color)
{
    return pf::PlainArchiver::archivedData(QVariant::fromValue(color));
}

// The entries are stored as doubles even where the table writes whole numbers, so 455 goes in as
// 455.0.
QVariantList defaultNumbers(std::initializer_list<double> numbers)
{
    QVariantList list;
    for (double number : numbers)
        list.append(number);
    return list;
}

// Command name and key text; the keys are the modifier signs ⌥ ⇧ ⌘ in that order, then the
// key's name.
const std::pair<const char*, const char*> defaultShortCuts[] = {
    {"select", "X"},
    {"createLineByMouse", "1"},
    {"createLineOnRightAngleByMouse", "⌥1"},
    {"createDoubleLineByMouse", "2"},
    {"createPolygonByMouse", "3"},
    {"createDoublePolygonByMouse", "⌥3"},
    {"createRectangleByMouse", "4"},
    {"createRectangleByNumber", "5"},
    {"createTiltedRectangleByMouse", "⌥4"},
    {"createCircleByMouseOnRect", "⌥6"},
    {"createCircleByNumber", "7"},
    {"createCircleByMouseCenterAndRadius", "6"},
    {"createArcByMouseOnAngle", "8"},
    {"createArcByMouseThreePoints", "⇧8"},
    {"createArcByMouseTwoPointsAndRadius", "⌥8"},
    {"createLetter", "S"},
    {"createTextByMouse", "T"},
    {"createBezierPath", "B"},
    {"createStraightDimensionByMouse", "!"},
    {"createStraightDimensionVorHByMouse", "#"},
    {"createStraightDimensionOnRightAngleByMouse", "\""},
    {"createAngleDimensionByMouse", "$"},
    {"createRadiusDimensionByMouse", "%"},
    {"createDiameterDimensionByMouse", "&"},
    {"createLeaderNoteByMouse", "L"},
    {"createBalloonByMouse", "K"},
    {"createMarkerByMouse", "9"},
    {"createDoorSwingByMouse", "D"},
    {"createInsulatorByMouse", "I"},
    {"createGroup", "G"},
    {"createDisGroup", "⇧G"},
    {"createPartItem", "⇧P"},
    {"createPart", "P"},
    {"moveByMouse", "M"},
    {"moveByNumber", "⇧M"},
    {"moveByDistanceAndDirection", "⌥M"},
    {"rotateByMouse", "R"},
    {"rotateByNumber", "⇧R"},
    {"rotateByRightAngle", "⌥R"},
    {"scaleByNumber", "⇧T"},
    {"mirrorByMouse", "⇧Y"},
    {"bringToFrontShape", "⇧F"},
    {"sendToBackShape", "⇧B"},
    {"arrangeShapes", "⇧H"},
    {"offsetTransformate", "⇧X"},
    {"listCopyByMouse", "⇧C"},
    {"addEdgeByMouse", "⇧Z"},
    {"splitShapes", "⇧D"},
    {"joinLinesByMouseClick", "⇧J"},
    {"joinLinesOnSelectedShapes", "J"},
    {"trueUpTheEdgesToSelectElement", "⌥J"},
    {"addGLOperation", "⇧A"},
    {"intersectOperation", "⇧I"},
    {"subtractOperation", "⇧S"},
    {"subtractWithRemainOperation", "⌥⇧S"},
    {"cutAndDivideOperation", "⇧E"},
    {"makeStringsLarger", "⌘↑"},
    {"makeStringsSmaller", "⌘↓"},
    {"moveToLeftByArrowKey", "←"},
    {"moveToLeftByArrowKey", "⇧←"},
    {"moveToLeftByArrowKey", "⌥←"},
    {"moveToRightByArrowKey", "→"},
    {"moveToRightByArrowKey", "⇧→"},
    {"moveToRightByArrowKey", "⌥→"},
    {"moveToBelowByArrowKey", "↓"},
    {"moveToBelowByArrowKey", "⇧↓"},
    {"moveToBelowByArrowKey", "⌥↓"},
    {"moveToAboveByArrowKey", "↑"},
    {"moveToAboveByArrowKey", "⇧↑"},
    {"moveToAboveByArrowKey", "⌥↑"},
    {"viewZoomUp", "C"},
    {"grabHandMoveView", "Z"},
    {"changeCurrentLayer", "E"},
    {"measurement", "Y"},
    {"viewFitToSelectShapes", "⌥A"},
    {"viewZoomDown", "V"},
    {"viewFitToPaperRect", "A"},
    {"rotateRightAngle", "F"},
    {"delete", "⌫"},
};

// The result is a list of rows and not a map by command, because a command may have several keys:
// moveToLeftByArrowKey has three rows, for ←, ⇧← and ⌥←. The row order is kept. The texts must be
// read as UTF-8, since signs such as ⌥ are not ASCII.
QVariantList defaultShortCutKeys()
{
    QVariantList table;
    for (const auto& [command, key] : defaultShortCuts)
        table.append(QVariantMap{{QStringLiteral("commandName"), QString::fromUtf8(command)},
                                 {QStringLiteral("shortCutKey"), QString::fromUtf8(key)}});
    return table;
}

// Inserting a key twice keeps only the later value, so each preference should appear once. A key
// added here is also covered by removeObjectForAllKeys, which walks this table; a preference left
// out of it has to be named there by hand.
QVariantMap buildUserDefaultDic()
{
    QVariantMap table;
    table.insert(QStringLiteral("modulMan"), true);
    table.insert(QStringLiteral("isSelectedOnCreateShape"), true);
    table.insert(QStringLiteral("backGroundColor"), defaultColor(pf::Color::whiteColor()));
    table.insert(QStringLiteral("handleColor"), defaultColor(pf::Color(0.8, 0.2, 0.2, 1.0)));
    table.insert(QStringLiteral("shouldOpenUntitledFile"), true);
    table.insert(QStringLiteral("showKeyWhenEntryIsBlank"), true);
    table.insert(QStringLiteral("lineColorChange"), false);
    table.insert(QStringLiteral("speedyLiveMagnify"), false);
    table.insert(QStringLiteral("authorNameForSXF"), QStringLiteral("anonymous"));
    table.insert(QStringLiteral("organizationForSXF"), QStringLiteral("anywhere"));
    table.insert(QStringLiteral("strokeByArrowKey"), 5.0);
    table.insert(QStringLiteral("multipleAtArrowWithShiftKey"), 10.0);
    table.insert(QStringLiteral("multipleAtArrowWithOptionKey"), 0.2);
    // The user's own font collection, as the font menus list it.
    table.insert(QStringLiteral("fontCollection"), QStringLiteral("UserFonts"));
    table.insert(QStringLiteral("expressFontStyle"), false);
    // Each of these four identifiers also stands in the allowed list below; renaming one means
    // changing both lists.
    table.insert(
        QStringLiteral("toolBarDefaultItemIdentifiers"),
        QStringList{"SelectSnaps", "SelectStrokeColor", "ShouldAntialias", "SelectLineWidthType"});
    table.insert(QStringLiteral("toolbarAllowedItemIdentifiers"),
                 QStringList{"SelectSnaps", "SelectLineWidthType", "SelectStrokeColor",
                             "LineWidthEdit", "DashEdit", "HatchEdit", "FormEdit",
                             "ShowPanelForPrinting", "ChangeTextSize", "ShortCutEdit", "StyleEdit",
                             "ValuesEdit", "PreferencesEdit", "ShouldAntialias",
                             "ShowPredicatePalette", "ShowAttachArrows", "alignDimStringPosition",
                             "ChangeFormatter", "Separator"});
    table.insert(QStringLiteral("letterStr"), QStringList{"和室", "玄関", "洋室", "台所", "居間"});
    // The rows differ in how many values they take: the first two have two %@ places, the third
    // has three. Code that fills them has to go by the row.
    table.insert(QStringLiteral("leaderNoteStr"),
                 QStringList{"土台 - %@ × %@", "大引 - %@ × %@", "根太 - %@ × %@ - @%@"});
    table.insert(QStringLiteral("balloonStr"), QStringList{"X%@", "Y%@"});
    // Zero, six positive values, and the same six negated; a value added on one side needs its
    // counterpart to keep the list symmetric.
    table.insert(QStringLiteral("moveValue"),
                 defaultNumbers({0, 455, 910, 1365, 1820, 2730, 3640, -455, -910, -1365, -1820,
                                 -2730, -3640}));
    table.insert(QStringLiteral("createRect"), defaultNumbers({30, 45, 60, 90, 105, 120, 135, 150,
                                                               180, 210, 240, 270, 300, 360}));
    // The f suffix makes this a float entry, while strokeByArrowKey and its neighbours are
    // doubles.
    table.insert(QStringLiteral("snapMarkSize"), 12.0f);
    table.insert(QStringLiteral("snapMarkStrokeWidth"), 2.0f);
    table.insert(QStringLiteral("snapMarkColor"), defaultColor(pf::Color::magentaColor()));
    table.insert(QStringLiteral("highlightColor"), defaultColor(pf::Color::redColor()));
    table.insert(QStringLiteral("gridColor"), defaultColor(pf::Color(0.25, 0.0, 0.0, 1.0)));
    table.insert(QStringLiteral("subGridColor"), defaultColor(pf::Color::fromWhite(0.2)));
    table.insert(QStringLiteral("controlOfSplineColor"), defaultColor(pf::Color::blueColor()));
    table.insert(QStringLiteral("controlOfSplinePointWidth"), 8.0f);
    table.insert(QStringLiteral("oppositeFillColor"), false);
    table.insert(QStringLiteral("reflectChildren"), false);
    // The key's spelling is what stored preferences carry.
    table.insert(QStringLiteral("defalutFlatness"), 0.6f);
    // The cast fixes the stored type as a 64-bit integer; a plain 1 would be stored as an int.
    table.insert(QStringLiteral("resolutionTimes"), qint64(1));
    table.insert(QStringLiteral("subTextSeparator"), QStringLiteral(","));
    table.insert(QStringLiteral("shortCutKeys"), defaultShortCutKeys());
    // Taken from the gradient manager, so that the registered gradients are defined in one place
    // only.
    table.insert(QStringLiteral("gradients"), KRVGradientManager::registeredDefaultGradients());
    table.insert(QStringLiteral("showingPanels"),
                 QVariantMap{{QStringLiteral("isShowGradientPanel"), false},
                             {QStringLiteral("isShowInspectorPanel"), true},
                             {QStringLiteral("isShowLayerPanel"), true},
                             {QStringLiteral("isShowToolPanel"), true}});
    return table;
}

} // namespace

// The reference stays valid and names the same map on each call, which the loop in
// removeObjectForAllKeys depends on.
const QVariantMap& KRVAppDelegate::userDefaultDic()
{
    static const QVariantMap table = buildUserDefaultDic();
    return table;
}

// Static because sharedAppDelegate calls it before there is a delegate. Whoever constructs a
// delegate over other preferences has to call it first for those.
void KRVAppDelegate::initializeUserDefault(pf::UserDefaults& defaults)
{
    defaults.registerDefaults(userDefaultDic());
}

void KRVAppDelegate::removeObjectForAllKeys()
{
    // Both iterators must come from one map. They do because userDefaultDic answers a reference to
    // a single table; returning a copy would make this loop compare iterators of different maps.
    for (auto it = userDefaultDic().constBegin(); it != userDefaultDic().constEnd(); ++it)
        m_defaults.removeObjectForKey(it.key());
    // Preferences without a registered default: the boolean engine goes back to the
    // application's choice, and no external boolean tool is set.
    for (const char* key : {"defaultGLOperation", "externalBooleanTool"})
        m_defaults.removeObjectForKey(QString::fromLatin1(key));
}

// The steps go through the setters, so their effects happen here too: the open sections' views are
// given no background colour until backGroundColor is next called, and the flatness is announced
// as -1. An observer that then asks defaultsFlatness makes it read the stored value, which is
// announced in turn if it differs from -1.
void KRVAppDelegate::clearCacheUserDefaultValues()
{
    setHandleColor(std::nullopt);
    setBackGroundColor(std::nullopt);
    setDefaultsFlatness(-1.0);
}

std::optional<pf::Color> KRVAppDelegate::handleColor()
{
    if (!m_handleColor)
        setHandleColor(m_defaults.colorForKey(QStringLiteral("handleColor")));
    return m_handleColor;
}

// The first read does more than fill the cache: through the setter it also gives the colour to the
// views of the open sections. While the stored data is no colour the cache stays empty, and each
// call reads and applies again.
std::optional<pf::Color> KRVAppDelegate::backGroundColor()
{
    if (!m_backGroundColor)
        setBackGroundColor(m_defaults.colorForKey(QStringLiteral("backGroundColor")));
    return m_backGroundColor;
}

void KRVAppDelegate::setBackGroundColor(const std::optional<pf::Color>& color)
{
    // Equal colours in the platform's sense: single-precision channels.
    const bool same = m_backGroundColor && color && m_backGroundColor->isEqualToColor(*color);
    if (same)
        return;
    // The member is set before the views are told, so a view that asks back while being updated
    // gets the new colour.
    m_backGroundColor = color;
    applyScrollViewsOnBackgroundColor(color);
}

// Goes from each open document through its general manager and section manager to the sections'
// tab items, and passes over whatever link is missing. It keeps nothing itself: a section opened
// later is not reached by this call.
void KRVAppDelegate::applyScrollViewsOnBackgroundColor(const std::optional<pf::Color>& color)
{
    for (const auto& document : KRVDocumentController::sharedDocumentController().documents()) {
        const auto general = document ? document->generalManager() : nullptr;
        const auto sections = general ? general->sectionManager() : nullptr;
        if (!sections)
            continue;
        for (const auto& section : sections->items()) {
            if (!section || dynamic_cast<const KRVLayoutSectionItem*>(section.get()))
                continue;
            if (const auto& tab = section->tabViewItem())
                tab->setBackgroundColor(color);
        }
    }
}

// The member starts at -1. With 0.6 stored, the first call reads it, holds and announces it, and
// later calls return at the first test. With 0 stored, the first call announces 0; the next reads
// 0 again, finds it equal and stays silent. The registered 0.6 is single precision and comes back
// as about 0.60000002, so do not compare it with the double 0.6.
double KRVAppDelegate::defaultsFlatness()
{
    if (m_defaultsFlatness > 0)
        return m_defaultsFlatness;
    // A stored 0 or less is read again on every call; announcing each such read would set off
    // observers that read it back in a loop, so only a new value is announced.
    const double stored = m_defaults.floatForKey(QStringLiteral("defalutFlatness"));
    if (stored != m_defaultsFlatness)
        setDefaultsFlatness(stored);
    return m_defaultsFlatness;
}

// Announces even when the value is unchanged; a caller that wants silence has to compare first, as
// defaultsFlatness does. The value is stored before the announcement so that observers reading it
// back get the new one.
void KRVAppDelegate::setDefaultsFlatness(double flatness)
{
    m_defaultsFlatness = flatness;
    postDefaultsFlatnessDidChange();
}

// The notification carries the delegate's identity and not the flatness, so observers have to ask
// defaultsFlatness for the value.
void KRVAppDelegate::postDefaultsFlatnessDidChange()
{
    pf::NotificationCenter::defaultCenter().post(KRVDefaultFlatnessDidChangeNotification,
                                                 pf::ObjectId(this));
}
