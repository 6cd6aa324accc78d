/*
 * Makes the element object for a name met in an SVG file and holds what the element classes have
 * in common. createElement looks the name up in a fixed table and calls the factory found there;
 * the constructor then takes the delegate over from the parent and reads the id, class and link
 * target. Most context is found by walking up the parent links: the page, a named ancestor, the
 * viewport that percentages refer to. The manager and the receiving section are reached through
 * the shared delegate, which must be set before they are asked for.
 */
#include "exchange/svg/import/SVGParse.h"

#include "exchange/svg/SVGParse_value.h"
#include "exchange/svg/import/SVGParse_circle.h"
#include "exchange/svg/import/SVGParse_clipPath.h"
#include "exchange/svg/import/SVGParse_defs.h"
#include "exchange/svg/import/SVGParse_delegate.h"
#include "exchange/svg/import/SVGParse_filter.h"
#include "exchange/svg/import/SVGParse_g.h"
#include "exchange/svg/import/SVGParse_graphic.h"
#include "exchange/svg/import/SVGParse_image.h"
#include "exchange/svg/import/SVGParse_innerSvg.h"
#include "exchange/svg/import/SVGParse_linearGradient.h"
#include "exchange/svg/import/SVGParse_marker.h"
#include "exchange/svg/import/SVGParse_path.h"
#include "exchange/svg/import/SVGParse_pattern.h"
#include "exchange/svg/import/SVGParse_polyline.h"
#include "exchange/svg/import/SVGParse_radialGradient.h"
#include "exchange/svg/import/SVGParse_rect.h"
#include "exchange/svg/import/SVGParse_stop.h"
#include "exchange/svg/import/SVGParse_style.h"
#include "exchange/svg/import/SVGParse_svg.h"
#include "exchange/svg/import/SVGParse_switch.h"
#include "exchange/svg/import/SVGParse_symbol.h"
#include "exchange/svg/import/SVGParse_text.h"
#include "exchange/svg/import/SVGParse_title.h"
#include "exchange/svg/import/SVGParse_tspan.h"
#include "exchange/svg/import/SVGParse_use.h"
#include "exchange/svg/import/SVGUnArchiveManager.h"
#include "platform/BezierPath.h"
#include "platform/FontMetrics.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVShape.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVTabViewItem.h"

#include <QHash>

#include <cmath>

namespace {

using Factory = std::unique_ptr<SVGParse> (*)(SVGParse*, const SVGParseInfo&);

// Gives every element class a function of one signature, so that the table can hold plain function
// pointers, with makeSvg among them.
template <class Element> std::unique_ptr<SVGParse> make(SVGParse* parent, const SVGParseInfo& info)
{
    return std::make_unique<Element>(parent, info);
}

// The outermost "svg" is the page; one inside the drawing is a viewport of its own.
std::unique_ptr<SVGParse> makeSvg(SVGParse* parent, const SVGParseInfo& info)
{
    // The whole chain is searched, not just the direct parent, so an "svg" within a "g" of the
    // page is still an inner one.
    for (SVGParse* element = parent; element; element = element->parent()) {
        if (dynamic_cast<SVGParse_svg*>(element))
            return make<SVGParse_innerSvg>(parent, info);
    }
    return make<SVGParse_svg>(parent, info);
}

// The element classes by element name, fixed: a file's names never choose anything else.
// Elements that are read but make nothing of their own (definitions, titles, paint servers,
// filters, and the elements accepted only to be ignored with their content) are plain
// elements; those whose presentation properties reach their children are graphics.
const QHash<QString, Factory>& elementTable()
{
    // Built once, at the first call, and only read afterwards.
    static const QHash<QString, Factory> table = [] {
        QHash<QString, Factory> t;
        t.insert(QStringLiteral("svg"), makeSvg);
        t.insert(QStringLiteral("g"), make<SVGParse_g>);
        t.insert(QStringLiteral("use"), make<SVGParse_use>);
        t.insert(QStringLiteral("symbol"), make<SVGParse_symbol>);
        t.insert(QStringLiteral("switch"), make<SVGParse_switch>);
        t.insert(QStringLiteral("defs"), make<SVGParse_defs>);
        for (const char* name : {"title", "desc"})
            t.insert(QString::fromLatin1(name), make<SVGParse_title>);
        t.insert(QStringLiteral("style"), make<SVGParse_style>);
        t.insert(QStringLiteral("text"), make<SVGParse_text>);
        t.insert(QStringLiteral("tspan"), make<SVGParse_tspan>);
        t.insert(QStringLiteral("rect"), make<SVGParse_rect>);
        // Names that share a class are told apart later by elementName(): a circle reads "r", an
        // ellipse "rx" and "ry".
        for (const char* name : {"circle", "ellipse"})
            t.insert(QString::fromLatin1(name), make<SVGParse_circle>);
        for (const char* name : {"line", "polyline", "polygon"})
            t.insert(QString::fromLatin1(name), make<SVGParse_polyline>);
        // SVGParse_clipPath::isMask() tells these two apart by the name.
        for (const char* name : {"clipPath", "mask"})
            t.insert(QString::fromLatin1(name), make<SVGParse_clipPath>);
        t.insert(QStringLiteral("path"), make<SVGParse_path>);
        t.insert(QStringLiteral("image"), make<SVGParse_image>);
        t.insert(QStringLiteral("marker"), make<SVGParse_marker>);
        t.insert(QStringLiteral("linearGradient"), make<SVGParse_linearGradient>);
        t.insert(QStringLiteral("radialGradient"), make<SVGParse_radialGradient>);
        t.insert(QStringLiteral("stop"), make<SVGParse_stop>);
        t.insert(QStringLiteral("pattern"), make<SVGParse_pattern>);
        t.insert(QStringLiteral("filter"), make<SVGParse_filter>);
        // The base class itself serves here: its hooks keep neither text nor children. Being in
        // the table makes isElementName true for these names.
        for (const char* name :
             {"feGaussianBlur", "feOffset", "feFlood", "feComposite", "feBlend", "feColorMatrix",
              "feComponentTransfer", "feConvolveMatrix", "feDiffuseLighting", "feDisplacementMap",
              "feImage", "feMerge", "feMorphology", "feSpecularLighting", "feTile", "feTurblence",
              "foreignObject"})
            t.insert(QString::fromLatin1(name), make<SVGParse>);
        return t;
    }();
    return table;
}

} // namespace

// The delegate is copied from the parent before any derived constructor body runs, so those bodies
// may already call manager(). An object without a parent has no delegate until setDelegate is
// called.
SVGParse::SVGParse(SVGParse* parent, const SVGParseInfo& info)
    : m_parent(parent), m_delegate(parent ? parent->m_delegate : nullptr), m_info(info),
      m_elementName(info.elementName)
{
    m_svgID = info.attributes.value(QStringLiteral("id"));
    m_className = info.attributes.value(QStringLiteral("class"));
    // simplified() turns tabs, line breaks and runs of blanks into single spaces, so splitting at
    // a space is enough: "a  b" gives a and b.
    m_classNames = m_className.simplified().split(u' ', Qt::SkipEmptyParts);
    // Plain "href" is the newer spelling and wins when both are given.
    const QString href =
        info.attributes.value(QStringLiteral("href"), info.attributes.value("xlink:href"));
    // The fallback above applies only when "href" is missing; an empty "href" still wins over
    // "xlink:href". One leading "#" is taken off at most.
    m_xlinkHref = href.startsWith(u'#') ? href.mid(1) : href;
}

SVGParse::~SVGParse() = default;

std::unique_ptr<SVGParse> SVGParse::createElement(const QString& name, SVGParse* parent,
                                                  const SVGParseInfo& info)
{
    // value() gives a null pointer for an unknown name and adds nothing to the table.
    const Factory factory = elementTable().value(name);
    if (!factory)
        return nullptr;
    // The caller's info is left as it is; the copy carries the looked-up name, which the
    // constructor takes as m_elementName and classes serving several names depend on.
    SVGParseInfo own = info;
    own.elementName = name;
    return factory(parent, own);
}

bool SVGParse::isElementName(QStringView name)
{
    return elementTable().contains(name.toString());
}

// Dereferences the delegate without a test, so it must be set by then.
SVGUnArchiveManager& SVGParse::manager() const
{
    return m_delegate->manager();
}

void SVGParse::getCharacters(const QString&, const SVGParseInfo&, KRVGeneralManager&) {}

void SVGParse::getCDATA(const QString&, const SVGParseInfo&, KRVGeneralManager&) {}

void SVGParse::cleanupElement(const SVGParseInfo&, KRVGeneralManager&) {}

// Overrides that keep the child must still call this, or subElement() would go on naming an
// element that has ended.
void SVGParse::removeSubElement(SVGParse*, KRVGeneralManager&)
{
    m_subElement = nullptr;
}

KRVFill SVGParse::paintServerFillInShape(KRVShape&, const SVGParse_graphic&, KRVGeneralManager&)
{
    return {};
}

// The outline comes first. A horizontal line has an outline of height 0, which fails
// hasFiniteArea, so the real bounds are tried, and they must pass the same test.
std::optional<QRectF> SVGParse::shapeOutlineBounds(KRVShape& shape)
{
    const std::optional<pf::BezierPath> outline = shape.bezierPathWithRatio(1.0f);
    if (outline && !outline->isEmpty() && hasFiniteArea(outline->bounds()))
        return outline->bounds();
    const KRVRect real = shape.realBounds();
    const QRectF bounds(real.origin.x, real.origin.y, real.size.width, real.size.height);
    return hasFiniteArea(bounds) ? std::optional<QRectF>(bounds) : std::nullopt;
}

// The comparisons with 0 already turn away NaN sizes, as any comparison with NaN is false;
// isfinite is needed for infinite sizes and for the position.
bool SVGParse::hasFiniteArea(const QRectF& r)
{
    return r.width() > 0 && r.height() > 0 && std::isfinite(r.width()) &&
           std::isfinite(r.height()) && std::isfinite(r.x()) && std::isfinite(r.y());
}

// The percent sign is taken off before the number is read. "50%" gives 0.5 in bounding box units,
// and 100 along x in a viewport 200 wide; a plain "25" gives 25 in either kind of units.
double SVGParse::lengthInUnits(QStringView text, bool boundingBox, bool alongX) const
{
    const QStringView trimmed = text.trimmed();
    const bool percent = trimmed.endsWith(u'%');
    const double number = manager().svgValue(percent ? trimmed.chopped(1) : trimmed);
    if (!percent)
        return number;
    if (boundingBox)
        return number / 100;
    const QSizeF viewport = nearestViewportSize();
    return number / 100 * (alongX ? viewport.width() : viewport.height());
}

QString SVGParse::selector() const
{
    QString text = m_elementName;
    if (!m_svgID.isEmpty())
        text += QStringLiteral(" #") + m_svgID;
    if (!m_className.isEmpty())
        text += QStringLiteral(" .") + m_className;
    return text;
}

SVGParse* SVGParse::parentWithName(QStringView name) const
{
    for (SVGParse* element = m_parent; element; element = element->m_parent) {
        // The delegate ends the parent chain without being an element of the file, so its name is
        // not compared.
        if (element != m_delegate && element->m_elementName == name)
            return element;
    }
    return nullptr;
}

// The walk goes on to the top and each match replaces the one before, which leaves the outermost.
SVGParse_svg* SVGParse::rootSvg() const
{
    SVGParse_svg* root = nullptr;
    for (SVGParse* element = m_parent; element; element = element->m_parent) {
        if (auto* svg = dynamic_cast<SVGParse_svg*>(element))
            root = svg;
    }
    return root;
}

// The first ancestor that reports a size wins. With none, the size of 0 × 0 makes every percentage
// of it 0.
QSizeF SVGParse::nearestViewportSize() const
{
    for (const SVGParse* element = m_parent; element; element = element->m_parent) {
        if (const std::optional<QSizeF> size = element->viewportSizeOfContent())
            return *size;
    }
    return QSizeF(0, 0);
}

std::shared_ptr<KRVSectionItem>
SVGParse::currentSectionItemWithGeneral(KRVGeneralManager& general) const
{
    // A new document needs at least two sections here, as the second one is taken; with fewer
    // there is no receiving section, and the shown tab is not tried instead.
    if (m_delegate->takeInType() == SVGParse_delegate::newFileTakeInType()) {
        const std::shared_ptr<KRVSectionManager> sections = general.sectionManager();
        return sections && sections->items().size() > 1 ? sections->items()[1] : nullptr;
    }
    // A section the delegate names for the drop goes before that of the current tab.
    if (std::shared_ptr<KRVSectionItem> section = m_delegate->dropSection())
        return section;
    const KRVDrawWindowController* controller = general.drawWindowController();
    const std::shared_ptr<KRVTabViewItem> tab =
        controller ? controller->currentTabViewItem() : nullptr;
    return tab ? tab->sectionItem() : nullptr;
}

// The section is looked up anew at each call, so the result follows the delegate's current target.
QTransform SVGParse::pageToDisplayWithGeneral(KRVGeneralManager& general) const
{
    const std::shared_ptr<KRVSectionItem> section = currentSectionItemWithGeneral(general);
    return section ? section->toDisplayTransform().toQTransform() : QTransform();
}

double SVGParse::gapAdjustmentForFontName(const QString& fontName, double fontSize)
{
    // The named font is tried first, then the substitute at the same size, and each must be both
    // present and valid before its metrics are used.
    std::shared_ptr<const pf::FontMetrics> font = pf::FontMetrics::shared(fontName, fontSize);
    if (!font || !font->isValid())
        font = pf::FontMetrics::shared(QStringLiteral("Osaka"), fontSize);
    if (!font || !font->isValid())
        return 0;
    // The metrics are in points at the given size, while the drawing is placed in millimetres.
    return (font->descender() + font->leading()) * SVGParse_value::millimetresPerPoint;
}
