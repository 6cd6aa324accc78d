/*
 * Turns the root element's attributes into a page size and a page transform, and carries the
 * shapes of its children onto a section or into one group. The constructor reads the sizes, and
 * removeSubElement collects the children as they end. Only after that can makeShapesWithGeneral or
 * makeGroupInLayer do their work, since both walk the collected list. Both move shapes by the same
 * transform, which is kept after its first use. The paste take-in type makes the transform ignore
 * the view box and leaves the sheet form untouched.
 */
#include "exchange/svg/import/SVGParse_svg.h"

#include "exchange/svg/SVGText.h"
#include "exchange/svg/import/SVGParse_delegate.h"
#include "exchange/svg/import/SVGParse_g.h"
#include "exchange/svg/import/SVGUnArchiveManager.h"
#include "exchange/svg/import/SVGViewBox.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVGroup.h"

namespace {

// The isGraphic test is what makes the downcast valid; any other element counts as making no
// shape.
std::shared_ptr<KRVShape> shapeOfElement(SVGParse* element, KRVGeneralManager& general)
{
    if (!element || !element->isGraphic())
        return nullptr;
    return static_cast<SVGParse_graphic*>(element)->shapeWithGeneral(general);
}

} // namespace

SVGParse_svg::SVGParse_svg(SVGParse* parent, const SVGParseInfo& info) : SVGParse(parent, info)
{
    const SVGUnArchiveManager& svg = manager();
    const QMap<QString, QString>& attributes = info.attributes;
    // A missing attribute leaves both the value and the unit as they were. The order of the calls
    // decides the unit: x="1mm" with width="10cm" ends with "cm".
    const auto length = [&](const char* name, double& value, bool* inPercent) {
        const auto text = attributes.constFind(QString::fromLatin1(name));
        if (text == attributes.constEnd())
            return;
        value = svg.svgValue(*text);
        const QString unit = svg.unitFromString(*text);
        if (!unit.isEmpty())
            m_svgViewUnit = unit;
        if (inPercent)
            *inPercent = text->trimmed().endsWith(u'%');
    };
    length("x", m_x, nullptr);
    length("y", m_y, nullptr);
    length("width", m_width, &m_widthInPercent);
    length("height", m_height, &m_heightInPercent);
    m_viewBox = SVGViewBoxAttribute(attributes);
    m_inkscapeVersion = attributes.value(QStringLiteral("inkscape:version"));
}

SVGParse_svg::~SVGParse_svg() = default;

// Each axis is judged by itself: a width of "100%" with a view box 800 wide gives 800, and 0
// without a view box, whatever the height says.
double SVGParse_svg::pageWidth() const
{
    if (m_widthInPercent)
        return m_viewBox ? m_viewBox->size.width : 0;
    return m_width;
}

double SVGParse_svg::pageHeight() const
{
    if (m_heightInPercent)
        return m_viewBox ? m_viewBox->size.height : 0;
    return m_height;
}

std::optional<QSizeF> SVGParse_svg::viewportSizeOfContent() const
{
    if (m_viewBox)
        return QSizeF(m_viewBox->size.width, m_viewBox->size.height);
    return QSizeF(pageWidth(), pageHeight());
}

pf::AffineTransform SVGParse_svg::transformWithGeneral(KRVGeneralManager&)
{
    // The first result is kept, so the take-in type counts as it stands at the first call.
    if (m_transform)
        return *m_transform;
    const double w = pageWidth(), h = pageHeight();
    const double a = manager().ratioForUnit(m_svgViewUnit);
    pf::AffineTransformStruct m;
    if (!m_viewBox || delegate().takeInType() == SVGParse_delegate::pasteTakeInType()) {
        // The negative fourth value turns y upwards and the last two centre the page. On a page of
        // 200 by 100, the point (100, 50) lands on (0, 0) and the corner (0, 0) on (-100a, 50a).
        m = {a, 0, 0, -a, -w / 2 * a, h / 2 * a};
    } else {
        const NSRect& box = *m_viewBox;
        // One scale, taken from the widths alone, serves both axes, so shapes keep their
        // proportions. A page 200 wide with a view box 400 wide gives 0.5; without a page width
        // the scale is 1. The box's origin is taken off too, so its middle lands on the section
        // origin wherever the box begins.
        const double s = w > 0 ? w / box.size.width : 1;
        m = {a * s,
             0,
             0,
             -a * s,
             -(box.origin.x + box.size.width / 2) * a * s,
             (box.origin.y + box.size.height / 2) * a * s};
    }
    m_transform = pf::AffineTransform(m);
    return *m_transform;
}

void SVGParse_svg::cleanupElement(const SVGParseInfo&, KRVGeneralManager& general)
{
    if (delegate().takeInType() == SVGParse_delegate::pasteTakeInType())
        return;
    const std::shared_ptr<KRVFormItem> form = general.formItem();
    if (!form)
        return;
    const double w = pageWidth(), h = pageHeight();
    // Both sides are needed for a user size; with only one the standard sheet is used. The ratio
    // is the one the page transform uses, so sheet and drawing agree.
    if (w > 0 && h > 0) {
        const double a = manager().ratioForUnit(m_svgViewUnit);
        form->setSheetType(9);
        form->setPaperWidth(static_cast<float>(w * a));
        form->setPaperHeight(static_cast<float>(h * a));
    } else {
        form->setSheetType(4);
        form->setOrient(0);
    }
}

void SVGParse_svg::removeSubElement(SVGParse* child, KRVGeneralManager& general)
{
    // Names are compared exactly, case included. Other children are kept even if they are no
    // graphics; those simply make no shape later. The list holds plain pointers, so the elements
    // must live until the shapes are made.
    static const QStringList dropped{"defs", "title", "desc", "style", "clipPath", "marker"};
    if (!dropped.contains(child->elementName()))
        m_svgGraphics.push_back(child);
    SVGParse::removeSubElement(child, general);
}

void SVGParse_svg::makeShapesWithGeneral(KRVGeneralManager& general)
{
    const std::shared_ptr<KRVSectionManager> sections = general.sectionManager();
    const std::shared_ptr<KRVLayerManager> layers = general.layerManager();
    // The shapes go into the second section, so a document with fewer than two gets nothing.
    if (!sections || sections->items().size() < 2 || !layers)
        return;
    const std::shared_ptr<KRVSectionItem> section = sections->items()[1];
    // Taken before the loop, so layers inserted at the front below do not change where loose
    // shapes go.
    const std::shared_ptr<KRVLayerItem> firstLayer =
        layers->items().empty() ? nullptr : layers->items().front();
    const pf::AffineTransform page = transformWithGeneral(general);
    // Lives until the method returns, so the pause covers every shape placed below.
    const pf::UndoRegistrationPause pause(general.undoManager());
    const auto place = [&](const std::shared_ptr<KRVShape>& shape,
                           const std::shared_ptr<KRVLayerItem>& layer) {
        if (!shape)
            return;
        // The shape gets its layer and its page coordinates before the section receives it.
        shape->setLayerItem(layer);
        shape->transformate(page, KRVTransformModeGeneral);
        section->addShapes({shape});
    };
    for (SVGParse* element : m_svgGraphics) {
        const QString& name = element->elementName();
        // With an editor version present, a group with an id takes the last branch instead and
        // stays one shape on the first layer.
        if (name == QLatin1StringView("g") && !element->svgID().isEmpty() &&
            m_inkscapeVersion.isNull()) {
            auto& group = static_cast<SVGParse_g&>(*element);
            // A layer the document already has (the template's "0", say, in a file this
            // program wrote) takes the group's shapes: two layers of one name could not be
            // told apart.
            std::shared_ptr<KRVLayerItem> layer = layers->layerItemFromName(element->svgID());
            if (!layer) {
                layer = KRVLayerItem::makeWithName(element->svgID(), layers);
                // Inserting at 0 puts a later group's layer before an earlier one's: new groups
                // "a" then "b" leave the order b, a.
                layers->insertLayerItem(layer, 0);
            }
            // A clip or mask belongs to the group as a whole: it stays one shape.
            if (!group.clip_path().isEmpty() || !group.mask().isEmpty()) {
                place(group.shapeWithGeneral(general), layer);
                continue;
            }
            // The group itself is dissolved here, so its own transform must be applied to each
            // child's shape, and before the page transform that place applies.
            for (const std::shared_ptr<KRVShape>& shape : group.childShapesWithGeneral(general)) {
                group.applyOwnTransform(*shape, general);
                place(shape, layer);
            }
        } else if (name == QLatin1StringView("switch")) {
            // A switch is also an SVGParse_g, so the cast holds. It is dissolved like a layer
            // group but names no layer.
            auto& group = static_cast<SVGParse_g&>(*element);
            for (const std::shared_ptr<KRVShape>& shape : group.childShapesWithGeneral(general)) {
                group.applyOwnTransform(*shape, general);
                place(shape, firstLayer);
            }
        } else {
            place(shapeOfElement(element, general), firstLayer);
        }
    }
}

std::shared_ptr<KRVShape>
SVGParse_svg::makeGroupInLayer(const std::shared_ptr<KRVLayerItem>& layer,
                               const std::shared_ptr<KRVSectionItem>& section,
                               KRVGeneralManager& general)
{
    auto group = std::make_shared<KRVGroup>();
    group->setSectionItem(section);
    group->setLayerItem(layer);
    const pf::AffineTransform page = transformWithGeneral(general);
    for (SVGParse* element : m_svgGraphics) {
        if (const std::shared_ptr<KRVShape> shape = shapeOfElement(element, general)) {
            // Each member is moved onto the page before it joins; the group itself is not
            // transformed.
            shape->transformate(page, KRVTransformModeGeneral);
            group->addChild(shape);
        }
    }
    // The group's own attributes, kept off its members.
    group->KRVShape::setFillColor(KRVFill());
    group->KRVShape::setStrokeColor(pf::Color(0, 0, 0));
    group->KRVShape::setLineWidthItem(manager().lineWidthItemOfNoWidth(general));
    if (const std::shared_ptr<KRVDashManager> dashes = general.dashManager())
        group->KRVShape::setDashItem(dashes->dashItemAtIndex(0));
    // Comes last, when all members are in place.
    group->makeRealBounds();
    return group;
}
