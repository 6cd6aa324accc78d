/*
 * Holds what drawn elements share: looking up attributes, reading paint and lengths, and turning
 * an element into a shape. shapeWithGeneral is the guarded entry and calls the virtual
 * createShapeWithGeneral; finishShape then clips, masks and transforms a result. Clip paths,
 * masks, markers and gradients are looked up by id in the manager when shapes are made, so a
 * reference may point forward in the file. While a use draws an element, xLinker leads from the
 * element to that use, and both attribute lookup and the page transform follow it.
 */
#include "exchange/svg/import/SVGParse_graphic.h"

#include "exchange/svg/SVGColors.h"
#include "exchange/svg/SVGText.h"
#include "exchange/svg/import/SVGMarkerVertex.h"
#include "exchange/svg/import/SVGParse_clipPath.h"
#include "exchange/svg/import/SVGParse_marker.h"
#include "exchange/svg/import/SVGParse_svg.h"
#include "exchange/svg/import/SVGUnArchiveManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVGradient.h"
#include "resources/KRVGradientValue.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVRectangle.h"

#include <QScopedValueRollback>

#include <algorithm>

SVGParse_graphic::SVGParse_graphic(SVGParse* parent, const SVGParseInfo& info)
    : SVGParse(parent, info)
{
    const QMap<QString, QString>& attributes = info.attributes;
    if (const auto style = attributes.constFind(QStringLiteral("style"));
        style != attributes.constEnd()) {
        m_style = *style;
        m_styleDic = SVGStyleSheet::declarationsFromString(m_style);
    }
    if (const auto transform = attributes.constFind(QStringLiteral("transform"));
        transform != attributes.constEnd())
        m_transform = manager().svgTransform(*transform);
    m_filter = attributes.value(QStringLiteral("filter"));
    // Both references are reduced to bare ids, so url(#a) is kept as a. A value without url(),
    // such as none, becomes an empty id, which clippedAndMasked takes as no reference.
    m_clipPath = idFromURL(attributes.value(QStringLiteral("clip-path")));
    m_mask = idFromURL(attributes.value(QStringLiteral("mask")));
    if (!svgID().isEmpty())
        manager().setGraphic(this, svgID());
}

SVGParse_graphic::~SVGParse_graphic() = default;

std::shared_ptr<KRVShape> SVGParse_graphic::createShapeWithGeneral(KRVGeneralManager&)
{
    return nullptr;
}

std::shared_ptr<KRVShape> SVGParse_graphic::shapeWithGeneral(KRVGeneralManager& general)
{
    // A second entry while the first is still running means the element contains a reference to
    // itself, such as a use that draws its own ancestor. Returning nothing ends the cycle.
    if (m_makingShape)
        return nullptr;
    // The lookup goes outwards, so an element inside a hidden group is hidden as well. It comes
    // before countShape, so hidden elements don't use up the limit.
    if (attributeFromName(QStringLiteral("display"), general).trimmed() ==
        QLatin1StringView("none"))
        return nullptr;
    // Uses, markers, clip paths and masks make copies of shapes: past the read's limit
    // nothing more is made, and the read is refused.
    if (!manager().countShape())
        return nullptr;
    // The flag is reset on leaving, which lets another use draw the same element again.
    const QScopedValueRollback<bool> making(m_makingShape, true);
    return createShapeWithGeneral(general);
}

std::shared_ptr<KRVShape> SVGParse_graphic::shapeOfGraphicWithKey(const QString& key,
                                                                  KRVGeneralManager& general) const
{
    if (key.isEmpty())
        return nullptr;
    SVGParse* element = manager().svgGraphicWithKey(key);
    if (!element || !element->isGraphic())
        return nullptr;
    // Going through shapeWithGeneral keeps the cycle guard, the display test and the copy count in
    // force for referenced elements. The isGraphic test above is what makes the cast valid.
    return static_cast<SVGParse_graphic*>(element)->shapeWithGeneral(general);
}

std::shared_ptr<KRVShape> SVGParse_graphic::finishShape(std::shared_ptr<KRVShape> shape,
                                                        KRVGeneralManager& general)
{
    if (!shape)
        return nullptr;
    // The clip and mask are applied before the element's own transform, so they are placed in the
    // same coordinates as its geometry and then move along with it.
    shape = clippedAndMasked(std::move(shape), general);
    applyOwnTransform(*shape, general);
    shape->makeRealBounds();
    return shape;
}

std::shared_ptr<KRVShape> SVGParse_graphic::clippedAndMasked(std::shared_ptr<KRVShape> shape,
                                                             KRVGeneralManager& general)
{
    if (m_clipPath.isEmpty() && m_mask.isEmpty())
        return shape;
    // Measured once, before any wrapping, so the bounds are those of the bare shape and not of a
    // group around it.
    const std::optional<QRectF> bounds = shapeOutlineBounds(*shape);
    // Each call replaces shape with a group of the old shape and the one that cuts it. With both
    // references set, the mask group holds the clip group and the mask's shape.
    const auto wrap = [&](const QString& id, unsigned long mode) {
        if (id.isEmpty())
            return;
        SVGParse* element = manager().svgGraphicWithKey(id);
        const SVGUnArchiveManager::Copying copying(manager());
        std::shared_ptr<KRVShape> by;
        if (auto* clip = dynamic_cast<SVGParse_clipPath*>(element))
            by = clip->shapeForBoundsWithGeneral(bounds, general);
        else
            by = shapeOfGraphicWithKey(id, general);
        // A reference that yields no shape leaves the content as it is rather than hiding it.
        if (!by)
            return;
        auto group = createShapeOfClass<KRVGroup>(general);
        group->addChild(shape);
        group->addChild(by);
        group->setDrawMode(mode);
        shape = std::move(group);
    };
    wrap(m_clipPath, KRVGroupDrawModeClip);
    wrap(m_mask, KRVGroupDrawModeMask);
    return shape;
}

std::shared_ptr<KRVShape> SVGParse_graphic::clippedToRect(std::shared_ptr<KRVShape> shape,
                                                          const QRectF& rect,
                                                          KRVGeneralManager& general)
{
    auto edge = createShapeOfClass<KRVRectangle>(general);
    edge->setRectangle({{rect.x(), rect.y(), 0}, {rect.width(), rect.height()}});
    edge->setFillColor(pf::Color(0, 0, 0));
    // Without a stroke the edge is the rectangle itself, with no line width added around it.
    edge->setStrokeColor(std::nullopt);
    edge->makeRealBounds();
    auto clipped = createShapeOfClass<KRVGroup>(general);
    clipped->addChild(std::move(shape));
    clipped->addChild(edge);
    clipped->setDrawMode(KRVGroupDrawModeClip);
    // The group's own colours, kept off its members.
    clipped->KRVShape::setFillColor(KRVFill());
    clipped->KRVShape::setStrokeColor(std::nullopt);
    clipped->makeRealBounds();
    return clipped;
}

std::vector<SVGMarkerVertex> SVGParse_graphic::markerVertices() const
{
    // An empty list means the element has no places for markers; markersWithGeneral then makes
    // none.
    return {};
}

// Goes through the start, middle and end positions in that order, which is also the order of the
// result. An empty id or one that names no marker skips its position.
std::vector<std::shared_ptr<KRVShape>>
SVGParse_graphic::markersWithGeneral(KRVGeneralManager& general)
{
    using Position = SVGParse_marker::Position;
    std::vector<std::shared_ptr<KRVShape>> shapes;
    std::vector<SVGMarkerVertex> vertices;
    bool verticesMade = false;
    for (const Position position : {Position::Start, Position::Mid, Position::End}) {
        const QString id =
            idFromURL(attributeFromName(SVGParse_marker::propertyName(position), general));
        auto* marker = dynamic_cast<SVGParse_marker*>(manager().svgMarkerWithKey(id));
        if (id.isEmpty() || !marker)
            continue;
        // The vertices are worked out when the first usable marker is found and then shared by the
        // later positions, so an element without markers is spared the work.
        if (!verticesMade) {
            vertices = markerVertices();
            verticesMade = true;
        }
        if (vertices.empty())
            break;
        const auto place = [&](const SVGMarkerVertex& vertex) {
            if (std::shared_ptr<KRVShape> shape =
                    marker->createShapeForGraphic(*this, vertex, position, general)) {
                shape->setSectionItem(currentSectionItemWithGeneral(general));
                shapes.push_back(std::move(shape));
            }
        };
        // With four vertices the start marker goes to 0, the end marker to 3 and the middle one to
        // 1 and 2. Two vertices have no middle, and a single vertex takes both the start and the
        // end marker.
        if (position == Position::Start)
            place(vertices.front());
        else if (position == Position::End)
            place(vertices.back());
        else
            for (std::size_t i = 1; i + 1 < vertices.size(); ++i)
                place(vertices[i]);
    }
    return shapes;
}

// Markers are added after the element's own shapes. A single shape without markers is returned
// ungrouped; several shapes are grouped even when there are no markers.
std::shared_ptr<KRVShape>
SVGParse_graphic::groupWithMarkers(std::vector<std::shared_ptr<KRVShape>> shapes,
                                   KRVGeneralManager& general)
{
    if (shapes.empty())
        return nullptr;
    const std::vector<std::shared_ptr<KRVShape>> markers = markersWithGeneral(general);
    if (shapes.size() == 1 && markers.empty())
        return shapes.front();
    auto group = createShapeOfClass<KRVGroup>(general);
    for (const std::shared_ptr<KRVShape>& shape : shapes)
        group->addChild(shape);
    for (const std::shared_ptr<KRVShape>& marker : markers)
        group->addChild(marker);
    group->makeRealBounds();
    return group;
}

void SVGParse_graphic::applyOwnTransform(KRVShape& shape, KRVGeneralManager& general) const
{
    if (!m_transform)
        return;
    // The transform is part of building the shape, so it must not leave an undo step of its own.
    const pf::UndoRegistrationPause pause(general.undoManager());
    shape.transformate(*m_transform, KRVTransformModeGeneral);
}

std::optional<QTransform> SVGParse_graphic::transformOfContent() const
{
    // The base always gives a transform, the identity when the element has none. An override may
    // give no value, which ends the climb in transformToPage.
    return m_transform ? m_transform->toQTransform() : QTransform();
}

// Climbs from the element to the page, appending each outer step on the right, because QTransform
// applies the left factor first. With translate(10,0) on the element and a scale of 2 on its
// group, x = 1 becomes 11 and then 22.
QTransform SVGParse_graphic::transformToPage(KRVGeneralManager& general) const
{
    QTransform toPage = m_transform ? m_transform->toQTransform() : QTransform();
    std::vector<const SVGParse*> uses;
    for (const SVGParse* e = this;;) {
        const SVGParse* next = static_cast<const SVGParse_graphic*>(e)->xLinker();
        // A use already passed would start the same round again, so the climb stops there.
        if (next && std::find(uses.cbegin(), uses.cend(), next) != uses.cend())
            break;
        if (next)
            uses.push_back(next);
        else
            next = e->parent();
        // This test also keeps the casts in the loop valid, since e is a graphic element at each
        // turn.
        if (!next || !next->isGraphic())
            break;
        const std::optional<QTransform> step =
            static_cast<const SVGParse_graphic*>(next)->transformOfContent();
        if (!step)
            break;
        toPage *= *step;
        e = next;
    }
    // The root's transform is applied last, also when the climb stopped early.
    if (SVGParse_svg* root = rootSvg())
        toPage *= root->transformWithGeneral(general).toQTransform();
    return toPage;
}

double SVGParse_graphic::lengthAttribute(const QString& name) const
{
    const auto value = attributeDic().constFind(name);
    // A missing length counts as 0. Callers that must tell missing from zero need
    // viewportLengthAttribute.
    return value == attributeDic().constEnd() ? 0.0 : manager().svgValue(*value);
}

std::optional<double> SVGParse_graphic::viewportLengthAttribute(const QString& name,
                                                                bool alongX) const
{
    const auto value = attributeDic().constFind(name);
    if (value == attributeDic().constEnd())
        return std::nullopt;
    const QString text = value->trimmed();
    qsizetype end = 0;
    // Text that does not scan as a number is treated like a missing attribute, so the caller can
    // put its own default in place.
    if (!svgScanNumber(text, end))
        return std::nullopt;
    if (!text.endsWith(u'%'))
        return manager().svgValue(text);
    const QSizeF viewport = nearestViewportSize();
    // With a viewport 200 wide, "50%" along x gives 50 / 100 * 200 = 100.
    return manager().svgValue(QStringView(text).chopped(1)) / 100 *
           (alongX ? viewport.width() : viewport.height());
}

std::optional<double> SVGParse_graphic::opacityFromName(const QString& name,
                                                        KRVGeneralManager& general) const
{
    const QString given = attributeFromName(name, general);
    // Null means that neither the element nor the elements around it give the property, which
    // callers can tell apart from a given opacity.
    if (given.isNull())
        return std::nullopt;
    const QString text = given.trimmed();
    const bool percent = text.endsWith(u'%');
    double value = manager().svgValue(percent ? QStringView(text).chopped(1) : QStringView(text));
    if (percent)
        value /= 100;
    // Percentages are already fractions here: "50%" gives 0.5, while "1.7" is cut to 1 and "-1" to
    // 0.
    return std::clamp(value, 0.0, 1.0);
}

void SVGParse_graphic::setSvg_unit(const QString& unit)
{
    // An empty unit leaves the former one in force.
    if (!unit.isEmpty())
        m_svgUnit = unit;
}

QString SVGParse_graphic::ownAttribute(const QString& name) const
{
    const SVGStyleSheet& sheet = manager().svgStyles();
    // The matching rules are kept per element and looked up again when the number of rules has
    // changed, as it does when a further style sheet is read. The count is the sole sign of a
    // change, so rules must not be edited in place.
    if (!m_sheetRuleCount || *m_sheetRuleCount != sheet.rules().size()) {
        m_sheetDeclarations = sheet.declarationsForElement(*this);
        m_sheetRuleCount = sheet.rules().size();
    }
    const auto inlineDeclaration = m_styleDic.constFind(name);
    const bool hasInline = inlineDeclaration != m_styleDic.constEnd();
    const auto sheetDeclaration = m_sheetDeclarations.constFind(name);
    const bool hasSheet = sheetDeclaration != m_sheetDeclarations.constEnd();
    // The order of these tests is the cascade: important inline, important sheet, inline, sheet,
    // and last the plain attribute. With an inline fill of red and a sheet rule of blue marked
    // important, the second test returns blue.
    if (hasInline && inlineDeclaration->important)
        return inlineDeclaration->value;
    if (hasSheet && sheetDeclaration->declaration.important)
        return sheetDeclaration->declaration.value;
    if (hasInline)
        return inlineDeclaration->value;
    if (hasSheet)
        return sheetDeclaration->declaration.value;
    const auto attribute = attributeDic().constFind(name);
    // The null string is the signal for attributeFromName to go on outwards. An empty but non-null
    // value would stop it.
    return attribute != attributeDic().constEnd() ? *attribute : QString();
}

QString SVGParse_graphic::attributeFromName(const QString& name, KRVGeneralManager&) const
{
    // Outwards through the enclosing graphics, in a loop: chains may be a thousand elements
    // deep. The element a "use" is drawing at the moment is a copy whose parent is that use,
    // so the walk goes on at the use rather than at the element's own parent.
    std::vector<const SVGParse*> uses;
    for (const SVGParse* e = this; e && e->isGraphic();) {
        const auto* graphic = static_cast<const SVGParse_graphic*>(e);
        QString value = graphic->ownAttribute(name);
        if (!value.isNull())
            return value;
        const SVGParse* linker = graphic->xLinker();
        if (!linker || !linker->isGraphic()) {
            e = e->parent();
            continue;
        }
        // A use that draws one of its own ancestors would lead back to itself.
        if (std::find(uses.cbegin(), uses.cend(), linker) != uses.cend())
            break;
        uses.push_back(linker);
        e = linker;
    }
    return {};
}

std::optional<pf::Color> SVGParse_graphic::currentColorWithGeneral(KRVGeneralManager& general) const
{
    const SVGColorReading reading = colorInSVGFromString(attributeFromName("color", general));
    return reading.isColor() ? std::optional<pf::Color>(reading.color) : std::nullopt;
}

// Tries the gradient first and falls back to the text after the bracket: for "url(#a) red" the
// fill is gradient a if it can be made, and red otherwise. An unclosed url( has no text to fall
// back on, so whatever the manager gave is returned.
KRVFill SVGParse_graphic::fillObjectInShape(KRVShape& shape, const QString& value,
                                            KRVGeneralManager& general)
{
    QStringView text = QStringView(value).trimmed();
    if (text.startsWith(u"url(")) {
        const qsizetype close = text.indexOf(u')');
        const QString id = idFromURL(close < 0 ? text : text.left(close + 1));
        KRVFill fill = manager().gradientInShape(shape, *this, id, general);
        if (!KRVFillIsNil(fill) || close < 0)
            return fill;
        text = text.mid(close + 1).trimmed();
    }
    if (text == u"currentColor") {
        const std::optional<pf::Color> color = currentColorWithGeneral(general);
        return color ? KRVFill(*color) : KRVFill();
    }
    const SVGColorReading reading = colorInSVGFromString(text);
    return reading.isColor() ? KRVFill(reading.color) : KRVFill();
}

// A stroke holds one plain colour, so a gradient has to be reduced to one. Unlike in
// fillObjectInShape, a fallback after the bracket wins without the gradient being asked: "url(#a)
// red" gives red. Without a fallback the colour of the gradient's first value is used.
std::optional<pf::Color> SVGParse_graphic::strokeColorInShape(KRVShape& shape, const QString& value,
                                                              KRVGeneralManager& general)
{
    const QStringView text = QStringView(value).trimmed();
    if (text == u"currentColor")
        return currentColorWithGeneral(general);
    const auto colorOf = [](QStringView colorText) {
        const SVGColorReading reading = colorInSVGFromString(colorText);
        return reading.isColor() ? std::optional<pf::Color>(reading.color) : std::nullopt;
    };
    if (!text.startsWith(u"url("))
        return colorOf(text);
    const qsizetype close = text.indexOf(u')');
    if (close >= 0) {
        const QStringView fallback = text.mid(close + 1).trimmed();
        if (fallback == u"currentColor")
            return currentColorWithGeneral(general);
        if (!fallback.isEmpty())
            return colorOf(fallback);
    }
    const KRVFill fill = manager().gradientInShape(
        shape, *this, idFromURL(close < 0 ? text : text.left(close + 1)), general);
    const auto* gradient = std::get_if<std::shared_ptr<KRVGradient>>(&fill);
    // The emptiness test has to come before first(), which needs at least one value.
    if (!gradient || !*gradient || (*gradient)->values().isEmpty())
        return std::nullopt;
    return (*gradient)->values().first()->gColor();
}

// Every text other than butt and round gives 2, so square and unknown words are treated alike. The
// comparison is exact, so the caller must pass trimmed text.
int SVGParse_graphic::capstyleFromString(QStringView text)
{
    if (text == u"butt")
        return 0;
    if (text == u"round")
        return 1;
    return 2;
}

int SVGParse_graphic::joinstyleFromString(QStringView text)
{
    if (text == u"miter")
        return 0;
    if (text == u"round")
        return 1;
    // As with the caps, bevel shares its number with all unknown words.
    return 2;
}

QString SVGParse_graphic::idFromURL(QStringView text)
{
    QStringView inner = text.trimmed();
    // Text after the closing bracket makes this fail, which is why the paint readers cut the value
    // at the bracket first.
    if (!inner.startsWith(u"url(") || !inner.endsWith(u')'))
        return {};
    // Drops the four characters of url( and the closing bracket: url("#ab") has 10 characters, so
    // 5 are taken from index 4, leaving "#ab" in quotes. The steps below reduce that to ab.
    inner = inner.mid(4, inner.size() - 5).trimmed();
    // At least two characters are needed, or a lone quote would count as both the opening and the
    // closing one.
    if (inner.size() >= 2 && (inner.front() == u'"' || inner.front() == u'\'') &&
        inner.back() == inner.front())
        inner = inner.mid(1, inner.size() - 2).trimmed();
    // The # is optional, so url(ab) gives the same id as url(#ab).
    if (inner.startsWith(u'#'))
        inner = inner.mid(1);
    return inner.toString();
}
