/*
 * Turns a document into one SVG text in two passes over a fresh collector. archiveToDataInSVGType
 * checks its inputs, hangs the collector on the general manager and runs collectWithGeneral, which
 * goes from sections to layers to shapes and recurses through groups and parts, filling maps keyed
 * by the address of a section or shape. The writing pass then emits definitions and layers from
 * what was collected, handing the collector to SVGShapeWriter. Collection must be finished first,
 * because the definitions stand ahead of the shapes and layer ids must avoid the generated ones.
 */
#include "exchange/svg/export/SVGArchiveManager.h"

#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "commands/modify/KRVConvertPartToGroupCommand.h"
#include "exchange/svg/export/SVGShapeWriter.h"
#include "platform/NumberText.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVGradient.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPart.h"

#include <QCoreApplication>
#include <QXmlStreamWriter>

#include <cmath>

namespace {

// Millimetres per point and points per millimetre, as the page transform has always used them.
constexpr double svgExportMillimetresPerPoint = 0.35277777777778;
// These are 72/25.4 and its inverse, both rounded. pageTransform multiplies by one and then the
// other, so a product differs from 1 only by rounding, which the tolerances below absorb.
constexpr double svgExportPointsPerMillimetre = 2.83464566929132;

// The coefficients of a placement that count as those of the identity, and its offset in user
// units (a millionth of a point).
constexpr double placementTolerance = 1e-9;
constexpr double placementOffsetTolerance = 1e-6;

// An affine map as the value of a transform attribute.
QString svgMatrixText(const pf::AffineTransform& transform)
{
    // SVG reads the six numbers as a b c d e f with x' = a x + c y + e, so m12 comes before m21
    // and the offsets come last.
    const pf::AffineTransformStruct m = transform.transformStruct();
    return QStringLiteral("matrix(%1 %2 %3 %4 %5 %6)")
        .arg(pf::formatGeneral(m.m11), pf::formatGeneral(m.m12), pf::formatGeneral(m.m21),
             pf::formatGeneral(m.m22), pf::formatGeneral(m.tX), pf::formatGeneral(m.tY));
}

QString svgExportText(const char* text)
{
    return QCoreApplication::translate("SVGArchiveManager", text);
}

} // namespace

SVGArchiveManager::SVGArchiveManager() = default;
SVGArchiveManager::~SVGArchiveManager() = default;

const QStringList& SVGArchiveManager::headerKeys()
{
    // The order is part of the contract: archiveToDataInSVGType picks the collected texts by
    // position, header[0] to header[4], so a key moved here must be moved there too.
    static const QStringList keys{QStringLiteral("svg_xml_version"), QStringLiteral("svg_doc_type"),
                                  QStringLiteral("svg_version"), QStringLiteral("svg_xmlns"),
                                  QStringLiteral("svg_xmlns:xlink")};
    return keys;
}

std::optional<QByteArray>
SVGArchiveManager::archiveToDataInSVGType(const std::shared_ptr<KRVGeneralManager>& general,
                                          SVGExportLosses& losses, QString& error)
{
    return archiveToDataInSVGType(general, KRVAppDelegate::sharedAppDelegate().applicationDefault(),
                                  losses, error);
}

std::optional<QByteArray>
SVGArchiveManager::archiveToDataInSVGType(const std::shared_ptr<KRVGeneralManager>& general,
                                          const QVariantMap& applicationDefault, QString& error)
{
    SVGExportLosses losses;
    return archiveToDataInSVGType(general, applicationDefault, losses, error);
}

std::optional<QByteArray>
SVGArchiveManager::archiveToDataInSVGType(const std::shared_ptr<KRVGeneralManager>& general,
                                          const QVariantMap& applicationDefault,
                                          SVGExportLosses& losses, QString& error)
{
    // Cleared before the first early return, so a failed write does not leave the caller with
    // counts from an earlier one.
    losses = {};
    QStringList header;
    for (const QString& key : headerKeys()) {
        const QVariant value = applicationDefault.value(key);
        // A value of another type counts as missing: a version stored as the number 1.1 instead of
        // the text "1.1" stops the export with this message.
        if (value.typeId() != QMetaType::QString || value.toString().isEmpty()) {
            error =
                svgExportText(
                    "The SVG file cannot be written: the application default \"%1\" is missing.")
                    .arg(key);
            return std::nullopt;
        }
        header.append(value.toString());
    }
    // Checked before the collector is hung, so a refused document leaves the general manager
    // untouched.
    const std::shared_ptr<KRVFormItem> form = general ? general->formItem() : nullptr;
    if (!form || !general->sectionManager()) {
        error = svgExportText("The SVG file cannot be written: the document has no sheet.");
        return std::nullopt;
    }

    // A new collector for each write is what makes the id counters start at 0 and keeps ids,
    // definitions and losses of one export out of the next.
    auto collector = std::make_shared<SVGArchiveManager>();
    collector->setGeneral(general);
    general->setSvgArchiveManager(collector);
    // The collector hangs on the general manager for this write only, however it ends.
    const struct Unhang {
        KRVGeneralManager& general;
        // Declared after the collector, this is destroyed before it, so the general manager lets
        // go while the local pointer still holds the object. It also runs when an exception leaves
        // the function.
        ~Unhang() { general.setSvgArchiveManager(nullptr); }
    } unhang{*general};

    collector->collectWithGeneral(*general);
    losses = collector->m_losses;

    QByteArray data;
    QXmlStreamWriter xml(&data);
    // Line breaks are written by hand between elements; automatic indentation would add white
    // space of its own.
    xml.setAutoFormatting(false);
    // The declaration and the document type as the application defaults give them.
    xml.writeDTD(header[0] + u'\n' + header[1]);
    xml.writeCharacters(QStringLiteral("\n"));

    // The paper in millimetres as its size; the user units stay points.
    const NSSize paper = form->paperSizeFromType(static_cast<int>(form->sheetType()),
                                                 static_cast<int>(form->orient()));
    xml.writeStartElement(QStringLiteral("svg"));
    xml.writeAttribute(QStringLiteral("version"), header[2]);
    xml.writeAttribute(QStringLiteral("xmlns"), header[3]);
    xml.writeAttribute(QStringLiteral("xmlns:xlink"), header[4]);
    xml.writeAttribute(QStringLiteral("x"), QStringLiteral("0.0"));
    xml.writeAttribute(QStringLiteral("y"), QStringLiteral("0.0"));
    xml.writeAttribute(QStringLiteral("width"),
                       pf::formatGeneral(paper.width) + QStringLiteral("mm"));
    xml.writeAttribute(QStringLiteral("height"),
                       pf::formatGeneral(paper.height) + QStringLiteral("mm"));
    // Converting millimetres to points makes one user unit one point: paper 210 mm wide gets a
    // view box about 595.28 units wide, the unit pageTransform also works in.
    xml.writeAttribute(QStringLiteral("viewBox"),
                       QStringLiteral("0.0, 0.0, %1, %2")
                           .arg(pf::formatGeneral(paper.width * 72 / 25.4),
                                pf::formatGeneral(paper.height * 72 / 25.4)));
    xml.writeCharacters(QStringLiteral("\n"));

    SVGShapeWriter writer(xml, *collector);
    if (!collector->m_definitions.empty()) {
        xml.writeStartElement(QStringLiteral("defs"));
        xml.writeCharacters(QStringLiteral("\n"));
        // Gradients, then clip paths, then masks, each kind in collection order.
        for (Definition::Kind kind :
             {Definition::Kind::Gradient, Definition::Kind::ClipPath, Definition::Kind::Mask}) {
            for (const Definition& definition : collector->m_definitions) {
                if (definition.kind != kind)
                    continue;
                KRVShape& shape = *definition.shape;
                if (kind == Definition::Kind::Gradient) {
                    // The local copy must outlive the pointer taken from it, since std::get_if
                    // answers an address inside this variant.
                    const KRVFill fill = shape.fillColor();
                    if (const auto* gradient = std::get_if<std::shared_ptr<KRVGradient>>(&fill);
                        gradient && *gradient)
                        writer.writeGradientDefinition(definition.id, shape, **gradient);
                } else if (kind == Definition::Kind::ClipPath) {
                    writer.writeClipPathDefinition(definition.id, shape);
                } else {
                    writer.writeMaskDefinition(definition.id, shape);
                }
            }
        }
        xml.writeEndElement();
        xml.writeCharacters(QStringLiteral("\n"));
    }

    // The layers in the order the view draws them: the last of the list first, so that the
    // first layer lies on top.
    for (auto layer = collector->m_layers.rbegin(); layer != collector->m_layers.rend(); ++layer) {
        // A layer without shapes writes nothing and takes no id, so it does not push a later layer
        // of the same name to a suffix.
        if (layer->shapes.empty())
            continue;
        xml.writeStartElement(QStringLiteral("g"));
        // Called once per layer, since each call takes the id it returns: two layers named "Sky"
        // become "Sky" and "Sky-1".
        xml.writeAttribute(QStringLiteral("id"),
                           collector->takeLayerId(SVGShapeWriter::textForXML(
                               layer->layer ? layer->layer->layerName() : QString())));
        xml.writeCharacters(QStringLiteral("\n"));
        // The section whose wrapper is open, or null when none is. With sections A (placed), B
        // (default place) and C (placed), A's shapes share one wrapper, B's first shape closes it
        // and opens none, and C's first shape opens another.
        const KRVSectionItem* placed = nullptr;
        for (const std::shared_ptr<KRVShape>& shape : layer->shapes) {
            // The shapes of a section come one after the other: one wrapper holds them all.
            const std::shared_ptr<KRVSectionItem> section = shape->sectionItem();
            if (placed && section.get() != placed) {
                xml.writeEndElement();
                xml.writeCharacters(QStringLiteral("\n"));
                placed = nullptr;
            }
            // Tested again after the close above, so a shape that ends one wrapper can open the
            // next in the same step.
            if (!placed) {
                if (const std::optional<pf::AffineTransform> placement =
                        collector->placementOfSection(section.get())) {
                    placed = section.get();
                    xml.writeStartElement(QStringLiteral("g"));
                    xml.writeAttribute(QStringLiteral("transform"), svgMatrixText(*placement));
                    xml.writeCharacters(QStringLiteral("\n"));
                }
            }
            // The line break follows only when the writer reports true for the shape.
            if (writer.writeShape(*shape))
                xml.writeCharacters(QStringLiteral("\n"));
        }
        // The last section's wrapper has no following shape to close it. Left open, it would take
        // the end tag meant for the layer, and the elements would no longer nest as intended.
        if (placed) {
            xml.writeEndElement();
            xml.writeCharacters(QStringLiteral("\n"));
        }
        xml.writeEndElement();
    }
    xml.writeCharacters(QStringLiteral("\n"));
    xml.writeEndElement();
    return data;
}

void SVGArchiveManager::collectWithGeneral(KRVGeneralManager& general)
{
    // Kept for collectPart, which needs the document. Of the collected state only the layer list
    // is cleared here; ids, counters, definitions and losses would carry on in a second pass over
    // the same collector.
    m_general = &general;
    m_layers.clear();
    if (const std::shared_ptr<KRVLayerManager> layers = general.layerManager()) {
        // The visible layers are listed before any section is walked, so their order follows the
        // layer list whatever order the sections come in. collectSection then only appends shapes
        // to these entries.
        for (int i = 0; i < layers->layerItemCount(); ++i) {
            const std::shared_ptr<KRVLayerItem> layer = layers->layerItemAtIndex(i);
            if (layer && layer->isVisible())
                m_layers.push_back({layer, {}});
        }
    }
    // Within a layer's group the sections stack as on the printed page.
    if (const std::shared_ptr<KRVSectionManager> sections = general.sectionManager()) {
        for (const std::shared_ptr<KRVSectionItem>& section : sections->itemsInPrintOrder())
            collectSection(section, general);
    }
}

void SVGArchiveManager::collectSection(const std::shared_ptr<KRVSectionItem>& section,
                                       KRVGeneralManager& general)
{
    NSSize paper;
    if (const std::shared_ptr<KRVFormItem>& form = general.formItem())
        paper = form->paperRectInDisplay().size;
    m_pageTransforms[section.get()] =
        pageTransform(paper.width, paper.height, section->scaleFactor());
    // Needs the page transform stored just above: placeSection looks it up and inverts it, and
    // would get the identity if the two steps were swapped.
    placeSection(*section, general);
    // A section without shapes to offer still has its page transform and placement recorded.
    const std::shared_ptr<KRVShapeManager>& store = section->shapeManager();
    if (!store)
        return;
    // Hidden layers are left out whole: their shapes, and the definitions those refer to.
    for (LayerShapes& layer : m_layers) {
        const KRVShapeManager::ShapeList* shapes = store->shapesAtLayerItem(layer.layer.get());
        if (!shapes)
            continue;
        for (const std::shared_ptr<KRVShape>& shape : *shapes) {
            if (!shape)
                continue;
            // Descends into groups and parts, while only the top-level shape is filed under the
            // layer. Ids are numbered in this walk, section by section and within a section layer
            // by layer.
            collectShape(shape);
            layer.shapes.push_back(shape);
        }
    }
}

pf::AffineTransform SVGArchiveManager::pageTransform(double paperWidth, double paperHeight,
                                                     double scaleFactor) const
{
    // Applied to a point in this order: the section origin to the paper centre (in section
    // millimetres), millimetres to points at the section's scale, y turned downwards, the
    // final offset.
    pf::AffineTransform transform;
    // Each call takes effect before the ones already made, so the steps are applied from the
    // bottom up. On paper of 600 by 800 points the section origin moves by half the paper, becomes
    // (300, -400) in points, and is flipped to (300, 400), the centre. The scale factor cancels
    // out for that offset but not for the drawing: at factor 100, 1000 mm come out as about 28.35
    // units.
    transform.translateXBy(m_deltaX, m_deltaY);
    transform.scaleXBy(1, -1);
    transform.scaleBy(m_scale * svgExportPointsPerMillimetre / scaleFactor);
    transform.translateXBy(paperWidth * 0.5 * svgExportMillimetresPerPoint * scaleFactor,
                           paperHeight * -0.5 * svgExportMillimetresPerPoint * scaleFactor);
    return transform;
}

void SVGArchiveManager::placeSection(const KRVSectionItem& section, KRVGeneralManager& general)
{
    const std::shared_ptr<KRVFormItem>& form = general.formItem();
    if (!form)
        return;
    const NSRect paper = form->paperRectInDisplay();
    // Printing draws every section with the layout's origin: the same here.
    NSPoint origin = section.originPoint();
    if (const std::shared_ptr<KRVSectionManager> sections = general.sectionManager())
        if (const std::shared_ptr<KRVSectionItem> layout = sections->layoutSectionItem())
            origin = layout->originPoint();
    pf::AffineTransform toLayout;
    // Replaces the section's own origin by the layout's: with the layout at (300, 400) and a
    // section at (310, 390), the shift is (-10, 10). For the layout section itself it is zero.
    toLayout.translateXBy(origin.x - section.originPoint().x, origin.y - section.originPoint().y);
    // Display points to user units: the paper's top-left corner at 0, y downwards.
    const pf::AffineTransform toPaper(
        pf::AffineTransformStruct{m_scale, 0, 0, -m_scale, m_deltaX - m_scale * paper.origin.x,
                                  m_deltaY + m_scale * (paper.origin.y + paper.size.height)});
    // The chain starts from coordinates already passed through the page transform, because the
    // placement wraps shapes written that way. Inverting takes them back to section millimetres;
    // the appended steps then lead to display points, the layout's origin and the paper.
    pf::AffineTransform placement = pageTransformOfSection(&section);
    // Without an inverse no placement is recorded, and the section's shapes are written without a
    // wrapper.
    if (!placement.invert())
        return;
    placement.appendTransform(section.toDisplayTransform());
    placement.appendTransform(toLayout);
    // With paper of 600 by 800 points at display origin (0, 0), scale 1 and no offset, the display
    // point (100, 700) becomes (100, 100) in user units.
    placement.appendTransform(toPaper);
    const pf::AffineTransformStruct m = placement.transformStruct();
    const bool finite = std::isfinite(m.m11) && std::isfinite(m.m12) && std::isfinite(m.m21) &&
                        std::isfinite(m.m22) && std::isfinite(m.tX) && std::isfinite(m.tY);
    // A section at its default place gives the identity, give or take the rounding of the
    // two ways of working it out.
    const bool atDefaultPlace =
        std::fabs(m.m11 - 1) < placementTolerance && std::fabs(m.m12) < placementTolerance &&
        std::fabs(m.m21) < placementTolerance && std::fabs(m.m22 - 1) < placementTolerance &&
        std::fabs(m.tX) < placementOffsetTolerance && std::fabs(m.tY) < placementOffsetTolerance;
    // Finiteness needs its own test: a NaN coefficient fails the tolerance comparisons, so the
    // section would otherwise count as moved and the NaN would reach the transform attribute.
    if (finite && !atDefaultPlace)
        m_placements[&section] = placement;
}

std::optional<pf::AffineTransform>
SVGArchiveManager::placementOfSection(const KRVSectionItem* section) const
{
    const auto found = m_placements.find(section);
    if (found == m_placements.end())
        return std::nullopt;
    return found->second;
}

pf::AffineTransform SVGArchiveManager::pageTransformOfSection(const KRVSectionItem* section) const
{
    // A null section, as from a shape that belongs to none, is simply not found and gets the
    // identity.
    const auto found = m_pageTransforms.find(section);
    return found == m_pageTransforms.end() ? pf::AffineTransform() : found->second;
}

pf::AffineTransform SVGArchiveManager::pageTransformOfShape(const KRVShape& shape) const
{
    const std::shared_ptr<KRVSectionItem> section = shape.sectionItem();
    return pageTransformOfSection(section.get());
}

QString SVGArchiveManager::takeId(const QString& prefix, unsigned long& counter)
{
    // No clash is looked for: each prefix has its own counter, and in a write the layer names take
    // their ids only after the collection is over.
    QString id = prefix + QString::number(counter++);
    m_takenIds.insert(id);
    return id;
}

QString SVGArchiveManager::takeLayerId(const QString& layerName)
{
    QString id = layerName;
    // The suffix is always put on the plain name, not on the last attempt. A layer named "Group-0"
    // in a file with a first group becomes "Group-0-1", and if that is taken, "Group-0-2".
    for (long suffix = 1; m_takenIds.contains(id); ++suffix)
        id = layerName + u'-' + QString::number(suffix);
    m_takenIds.insert(id);
    return id;
}

void SVGArchiveManager::collectShape(const std::shared_ptr<KRVShape>& shape)
{
    if (!shape)
        return;
    // Counted before the kinds part ways, so groups and parts are counted as well as the shapes
    // inside them that come back through here.
    m_losses.countShape(*shape);
    if (auto group = std::dynamic_pointer_cast<KRVGroup>(shape)) {
        collectGroup(group);
    } else if (auto part = std::dynamic_pointer_cast<KRVPart>(shape)) {
        collectPart(part);
    } else {
        collectGradient(shape);
    }
}

void SVGArchiveManager::collectGradient(const std::shared_ptr<KRVShape>& shape)
{
    const KRVFill fill = shape->fillColor();
    const auto* gradient = std::get_if<std::shared_ptr<KRVGradient>>(&fill);
    // A shape without a gradient, or with one the writer needs no definition for, gets no id;
    // gradientIdOfShape then answers the empty text.
    if (!gradient || !*gradient || !SVGShapeWriter::gradientHasDefinition(**gradient))
        return;
    // Each filled shape its own definition: a gradient is placed on the bounds of the shape
    // it fills, and one gradient object may fill many shapes.
    const QString id = takeId(QStringLiteral("Gradient-"), m_gradientIndex);
    m_gradientIds[shape.get()] = id;
    // The definition shares ownership of the shape, so the address used as a key in m_gradientIds
    // stays valid while the collector lives.
    m_definitions.push_back({Definition::Kind::Gradient, id, shape});
}

void SVGArchiveManager::collectGroup(const std::shared_ptr<KRVGroup>& group)
{
    // Taken before the children are visited, so an outer group has a lower number than the groups
    // inside it.
    m_groupIds[group.get()] = takeId(QStringLiteral("Group-"), m_groupIndex);
    const std::shared_ptr<KRVShape> last = group->lastShape();
    const unsigned long mode = group->drawMode();
    // A group without a last shape gets neither clip nor mask, whatever its mode says.
    if (last && mode == KRVGroupDrawModeClip) {
        const QString id = takeId(QStringLiteral("Clip-"), m_clipPathIndex);
        m_clipPathIds[group.get()] = id;
        m_definitions.push_back({Definition::Kind::ClipPath, id, last});
    } else if (last && mode == KRVGroupDrawModeMask) {
        const QString id = takeId(QStringLiteral("Mask-"), m_maskIndex);
        // Clip and mask ids share one map, as a group has a single draw mode. The key is the group
        // that is clipped or masked, while the definition holds its last child, the shape that
        // does it.
        m_clipPathIds[group.get()] = id;
        m_definitions.push_back({Definition::Kind::Mask, id, last});
    }
    for (const std::shared_ptr<KRVShape>& child : group->children()) {
        // The clip shape is written as path data alone; everything else, the mask shape
        // included, is written as elements and needs its ids and definitions.
        if (!child || (child == last && mode == KRVGroupDrawModeClip))
            continue;
        collectShape(child);
    }
}

void SVGArchiveManager::collectPart(const std::shared_ptr<KRVPart>& part)
{
    const std::shared_ptr<KRVPartItem>& item = part->partItem();
    // The guard is on the part item, not the part. A part met inside its own item's placement is
    // left without a placed group, which ends the recursion; two parts of one item side by side
    // are both placed, because the item is released at the end.
    if (!item || m_partItemsBeingPlaced.contains(item.get()))
        return;
    m_partItemsBeingPlaced.insert(item.get());
    // The placed copies, made once: their definitions sit where the part shows its shapes.
    std::shared_ptr<KRVGroup> placed = KRVConvertPartToGroupCommand::convertPart(
        *part, m_general ? m_general->document() : nullptr);
    // Owning the copies here keeps them alive through the writing pass. The id maps use plain
    // addresses, which would dangle, or match an unrelated later copy, if the group were freed.
    m_placedParts[part.get()] = placed;
    // Goes straight to collectGroup because collectShape has already counted the part; its placed
    // group is not counted as one more shape. The group id is filed under the placed group, so it
    // is found through placedGroupOfPart and not through the part.
    collectGroup(placed);
    m_partItemsBeingPlaced.erase(item.get());
}

QString SVGArchiveManager::gradientIdOfShape(const KRVShape& shape) const
{
    // The lookup goes by address, so it must be given the very shape that was collected; an equal
    // copy finds nothing.
    const auto found = m_gradientIds.find(&shape);
    return found == m_gradientIds.end() ? QString() : found->second;
}

QString SVGArchiveManager::groupIdOfShape(const KRVShape& shape) const
{
    const auto found = m_groupIds.find(&shape);
    return found == m_groupIds.end() ? QString() : found->second;
}

QString SVGArchiveManager::clipPathIdOfShape(const KRVShape& shape) const
{
    // Answers mask ids too, with the prefix "Mask-" instead of "Clip-". The shape to ask with is
    // the group, not its clip or mask shape.
    const auto found = m_clipPathIds.find(&shape);
    return found == m_clipPathIds.end() ? QString() : found->second;
}

std::shared_ptr<KRVGroup> SVGArchiveManager::placedGroupOfPart(const KRVPart& part) const
{
    // Null also for a part that collectPart turned away, having no item or standing inside its own
    // item's placement.
    const auto found = m_placedParts.find(&part);
    return found == m_placedParts.end() ? nullptr : found->second;
}
