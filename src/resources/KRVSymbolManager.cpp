/*
 * Builds a fixed set of eight hatch symbols from coordinate tables and keeps them in a map by
 * name. Creation goes through make(), which first puts the manager under a shared_ptr and then
 * fills it, because each symbol needs a link back to its manager. Menus take their order from
 * symbols(), which sorts by tag, while lookups go straight to the map. Archiving writes no symbol
 * data, so reading an array back simply runs make() again and registers the result with the
 * general manager.
 */
#include "resources/KRVSymbolManager.h"

#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVResourceMenu.h"
#include "resources/KRVSymbol.h"

#include <QMenu>
#include <QPointF>

#include <algorithm>
#include <initializer_list>

namespace {

using Polyline = std::initializer_list<QPointF>;

// Each polyline is one subpath: a move to its first point, lines to the others.
void appendPolylines(pf::BezierPath& path, std::initializer_list<Polyline> polylines,
                     bool closed = false)
{
    // Every subpath starts with its own move, so separate strokes in one table are never joined to
    // each other.
    for (const Polyline& polyline : polylines) {
        bool first = true;
        for (const QPointF& point : polyline) {
            if (first)
                path.moveToPoint(point);
            else
                path.lineToPoint(point);
            first = false;
        }
        // Closing adds the edge from the last point back to the first, so a closed table lists
        // each corner once.
        if (closed)
            path.closePath();
    }
}

pf::BezierPath style7Path()
{
    pf::BezierPath path;
    // The left edge from (0, 0) to (0, 100) is left out: at the default step of 200 the
    // neighbour's edge at x = 200 falls there. The top at y = 200 is likewise drawn by the bottom
    // line of the cell above.
    appendPolylines(path, {{{0, 0}, {200, 0}, {200, 100}, {0, 100}}, {{100, 100}, {100, 200}}});
    return path;
}

pf::BezierPath style8Path()
{
    pf::BezierPath path;
    // Corners lie on a grid of 70.71, and four of those make the 282.84 step. Strokes that stop at
    // the cell's border go on in the neighbour: the one ending at (282.84, 282.84) meets the next
    // cell's stroke from (0, 0).
    appendPolylines(path, {{{0, 0}, {70.71, 70.71}},
                           {{141.42, 0}, {0, 141.42}, {141.42, 282.84}, {212.13, 212.13}},
                           {{141.42, 141.42}, {282.84, 282.84}},
                           {{70.71, 212.13}, {282.84, 0}},
                           {{212.13, 70.71}, {282.84, 141.42}}});
    return path;
}

pf::BezierPath style1Path()
{
    pf::BezierPath path;
    // Uses the same 70.71 grid as style8Path. The diagonal is split at the corner: 70.71 across at
    // the end of one cell plus 141.42 at the start of the next makes one stroke 212.13 across.
    appendPolylines(path, {{{0, 0}, {141.42, 141.42}},
                           {{141.42, 0}, {282.84, 141.42}, {141.42, 282.84}, {70.71, 212.13}},
                           {{212.13, 70.71}, {0, 282.84}},
                           {{70.71, 70.71}, {0, 141.42}},
                           {{212.13, 212.13}, {282.84, 282.84}}});
    return path;
}

pf::BezierPath style2Path()
{
    pf::BezierPath path;
    // The upright strokes alternate between gaps of 100 and 200 when repeated every 300. In the
    // lower row they stand at 100, 200, then 400; in the upper row at 50, 250, then 350.
    appendPolylines(path, {{{0, 0}, {300, 0}},
                           {{0, 100}, {300, 100}},
                           {{100, 0}, {100, 100}},
                           {{200, 0}, {200, 100}},
                           {{50, 100}, {50, 200}},
                           {{250, 100}, {250, 200}}});
    return path;
}

pf::BezierPath style3Path()
{
    pf::BezierPath path;
    // Slanted strokes cut by the right border resume at the left one at the same height. The
    // stroke reaching (240, 103.92) continues from (0, 103.92), and the one reaching (240, 146.08)
    // from (0, 146.08), so these heights must change in pairs.
    appendPolylines(path, {{{0, 103.92}, {42.17, 177.86}},
                           {{0, 0}, {102.17, 177.86}},
                           {{60, 0}, {162.17, 177.86}},
                           {{120, 0}, {222.17, 177.86}},
                           {{180, 0}, {240, 103.92}},
                           {{0, 146.08}, {12.17, 125}},
                           {{0, 250}, {72.17, 125}},
                           {{60, 250}, {132.17, 125}},
                           {{120, 250}, {192.17, 125}},
                           {{180, 250}, {240, 146.08}},
                           {{60, 0}, {30, 51.96}},
                           {{120, 0}, {90, 51.96}},
                           {{180, 0}, {150, 51.96}},
                           {{240, 0}, {210, 51.96}}});
    return path;
}

// Two brick bonds of tenth-step lines, one horizontal and one vertical.
pf::BezierPath style4Path()
{
    // 141.42 is in neither list because the middle lines are drawn once at full length below. The
    // step of 28.284 is a tenth of the cell's 282.84.
    const double low[] = {0, 28.284, 56.568, 84.852, 113.136};
    const double high[] = {169.704, 197.988, 226.272, 254.556, 282.84};
    pf::BezierPath path;
    auto segment = [&path](QPointF from, QPointF to) {
        path.moveToPoint(from);
        path.lineToPoint(to);
    };
    // Horizontal lines fill the lower left and upper right quarters, vertical ones the other two.
    // Each border is drawn only in part: y = 0 on the left half, y = 282.84 on the right half, and
    // the adjoining cells complete it.
    for (double y : low)
        segment({0, y}, {141.42, y});
    segment({0, 141.42}, {282.84, 141.42});
    for (double y : high)
        segment({141.42, y}, {282.84, y});
    for (double x : low)
        segment({x, 141.42}, {x, 282.84});
    segment({141.42, 0}, {141.42, 282.84});
    for (double x : high)
        segment({x, 0}, {x, 141.42});
    return path;
}

pf::BezierPath style5Path()
{
    pf::BezierPath path;
    // The outlines all lie inside the 200 by 200 cell, so none has to match a piece in a
    // neighbouring cell. The final argument closes each of them.
    appendPolylines(
        path,
        {{{21.73, 100.46}, {20.48, 102.62}, {13.24, 100.46}, {14.48, 98.3}, {17.48, 97.41}},
         {{178.31, 175.55}, {173.9, 179.96}, {170.78, 178.67}, {170.78, 172.43}, {173.9, 171.14}},
         {{70.17, 55.28},
          {74.65, 62.96},
          {70.17, 70.64},
          {59.37, 73.82},
          {48.57, 70.64},
          {44.1, 62.96},
          {53.63, 52.89},
          {59.37, 52.1}},
         {{58.04, 14.25}, {56.95, 17.85}, {54.31, 19.34}, {51.67, 10.65}, {54.31, 9.16}},
         {{132.94, 95.25},
          {136.3, 118.78},
          {127.89, 130.74},
          {116.4, 130.74},
          {107.99, 118.78},
          {106.87, 110.61},
          {111.35, 95.25},
          {127.89, 90.48}},
         {{151.94, 94.43},
          {146, 102.41},
          {140.49, 97.43},
          {140.06, 94.43},
          {143.76, 87.04},
          {148.23, 87.04}}},
        true);
    return path;
}

pf::BezierPath style6Path()
{
    pf::BezierPath path;
    // Loose strokes about 8 units long, such as (65.33, 90.56) to (73.33, 90.56), each wholly
    // inside the 200 by 200 cell.
    appendPolylines(path,
                    {{{48.81, 124.03}, {56.65, 125.41}},   {{100.22, 5.6}, {92.34, 6.99}},
                     {{171.78, 22.95}, {170.54, 30.8}},    {{111.08, 34.37}, {116.84, 39.89}},
                     {{56.46, 41.96}, {51.34, 48.08}},     {{65.33, 90.56}, {73.33, 90.56}},
                     {{196.52, 112.2}, {193.11, 119.42}},  {{170.85, 155.63}, {178.85, 155.63}},
                     {{112.26, 151.26}, {107.42, 144.9}},  {{5.9, 169.58}, {13.02, 172.3}},
                     {{149.8, 184.07}, {153.52, 191.11}},  {{24.48, 140.8}, {25.91, 148.68}},
                     {{150.06, 84.77}, {151.46, 93.05}},   {{6.65, 77.15}, {14.17, 74.43}},
                     {{144.33, 126.39}, {152.17, 128.07}}, {{122.04, 65.49}, {130.04, 66.21}},
                     {{30.51, 14.87}, {22.87, 17.31}},     {{100.46, 110.2}, {107.18, 105.88}},
                     {{85.95, 173.14}, {78.19, 175.06}},   {{48.74, 187.31}, {50.42, 195.15}},
                     {{179.48, 60.49}, {186.2, 56.12}}});
    return path;
}

// One row of the built-in table. The path is a function rather than a finished path, so each
// manager's symbols get paths of their own although the table is shared. The steps must match the
// cell size the path was drawn for.
struct BuiltInSymbol {
    const char* name;
    unsigned long tag;
    double xStep, yStep;
    unsigned long lineWidthCode;
    pf::BezierPath (*path)();
};

} // namespace

// Leaves the map empty: the symbols need shared_from_this(), which cannot work until a shared_ptr
// owns the manager.
KRVSymbolManager::KRVSymbolManager() = default;

KRVSymbolManager::~KRVSymbolManager() = default;

std::shared_ptr<KRVSymbolManager> KRVSymbolManager::make()
{
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<KRVSymbolManager> manager(new KRVSymbolManager());
    manager->setPreDefinedSymbol();
    return manager;
}

KRVSymbolManager::SymbolPointer KRVSymbolManager::symbolFromName(const QString& name) const
{
    // An unknown name yields a default-constructed, null pointer and adds nothing to the map.
    return m_symbolDic.value(name);
}

void KRVSymbolManager::setSymbol(SymbolPointer symbol, const QString& name)
{
    // Keeps null pointers out of the map, which symbols() relies on when it calls tag() on each
    // entry.
    if (!symbol || name.isEmpty())
        return;
    // The key is not checked against the symbol's own name. Menu entries carry symbolName(), so a
    // symbol stored under another key would give an entry that symbolFromName cannot resolve by
    // that name.
    m_symbolDic.insert(name, std::move(symbol));
}

std::vector<KRVSymbolManager::SymbolPointer> KRVSymbolManager::symbols() const
{
    // The map yields its values in name order, and the stable sort keeps that order among equal
    // tags. By name the sxf symbols come first; by tag they follow the tralm ones as 7 and 8.
    std::vector<SymbolPointer> list(m_symbolDic.cbegin(), m_symbolDic.cend());
    std::stable_sort(list.begin(), list.end(), [](const SymbolPointer& a, const SymbolPointer& b) {
        return a->tag() < b->tag();
    });
    return list;
}

std::unique_ptr<QMenu> KRVSymbolManager::symbolsMenu() const
{
    return createSymbolsMenu();
}

std::unique_ptr<QMenu> KRVSymbolManager::createSymbolsMenu() const
{
    const std::vector<SymbolPointer> list = symbols();
    // Callers must be ready for a null menu here.
    if (list.empty())
        return nullptr;
    auto menu = std::make_unique<QMenu>();
    menu->setTitle(QStringLiteral("symbolMenu"));
    for (const SymbolPointer& symbol : list)
        KRVAddResourceMenuEntry(*menu, symbol->symbolName(), QImage(), symbol->symbolName());
    return menu;
}

void KRVSymbolManager::setPreDefinedSymbol()
{
    static const BuiltInSymbol builtIns[] = {
        {"sxf_hatch_style_7_symbol", 7, 200, 200, 1, &style7Path},
        {"sxf_hatch_style_8_symbol", 8, 282.84, 282.84, 1, &style8Path},
        {"tralm_hatch_style_1_symbol", 1, 282.84, 282.84, 1, &style1Path},
        {"tralm_hatch_style_2_symbol", 2, 300, 200, 1, &style2Path},
        {"tralm_hatch_style_3_symbol", 3, 240, 250, 1, &style3Path},
        {"tralm_hatch_style_4_symbol", 4, 282.84, 282.84, 1, &style4Path},
        {"tralm_hatch_style_5_symbol", 5, 200, 200, 11, &style5Path},
        {"tralm_hatch_style_6_symbol", 6, 200, 200, 1, &style6Path},
    };
    // Needs a shared_ptr already owning this manager, so this must not be called from the
    // constructor.
    const auto self = std::static_pointer_cast<KRVSymbolManager>(shared_from_this());
    for (const BuiltInSymbol& builtIn : builtIns) {
        auto symbol = std::make_shared<KRVSymbol>();
        // The symbol keeps only a weak link, so the manager's map and this link form no ownership
        // cycle.
        symbol->setManager(self);
        // Only codes are set here. The symbol looks up the colour, line width and dash when they
        // are first read, so no document has to be attached yet.
        symbol->setStrokeColorCode(4);
        symbol->setLineWidthCode(builtIn.lineWidthCode);
        symbol->setDashCode(1);
        symbol->setDefaultXStep(builtIn.xStep);
        symbol->setDefaultYStep(builtIn.yStep);
        symbol->setSymbolName(QString::fromLatin1(builtIn.name));
        symbol->setSymbolPath(std::make_shared<pf::BezierPath>(builtIn.path()));
        symbol->setTag(builtIn.tag);
        // The symbol's own name serves as the key, so it must be set before this. Running the
        // method again replaces all eight with fresh symbols and leaves symbols under other names
        // alone.
        setSymbol(symbol, symbol->symbolName());
    }
}

QVariantList KRVSymbolManager::arrayOfArchiveManager()
{
    return {className()};
}

std::shared_ptr<KRVSymbolManager> KRVSymbolManager::unArchiveManagerFromArray(
    const QVariantList&, const std::shared_ptr<KRVGeneralManager>& general, QString&)
{
    // Neither the array nor the error text is used, so the content of the array cannot make
    // reading fail.
    std::shared_ptr<KRVSymbolManager> manager = make();
    manager->registerWithGeneral(general);
    return manager;
}

void KRVSymbolManager::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    coder.encodeConditionalObject(general(), QStringLiteral("general"));
    // Written for the archive only; initWithCoder does not read it back.
    coder.encodeObject(className(), QStringLiteral("managerClass"));
}

void KRVSymbolManager::initWithCoder(pf::KeyedUnarchiver& coder)
{
    // The symbol map is not touched, so the manager keeps whatever symbols it had before decoding.
    setGeneral(coder.decodeObjectOfClass<KRVGeneralManager>(QStringLiteral("general")));
}

const pf::PropertyTable& KRVSymbolManager::staticPropertyTable()
{
    // Built once on the first call, on top of the base manager's table.
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVSymbolManager>(KRVManager::staticPropertyTable());
    return table;
}
