/*
 * Drives one SVG read in two stages. parseData pulls events from the XML reader, and startElement,
 * characters and endElement turn them into element objects, with m_open holding the ones not yet
 * ended. Shapes are made from the finished tree once the data has ended without a fault. The tree
 * is linked by raw pointers, so m_elements keeps the objects alive as long as the delegate. The
 * take-in type has to be set before parseData, because it decides where the shapes go.
 */
#include "exchange/svg/import/SVGParse_delegate.h"

#include "exchange/svg/import/SVGCopyCount.h"
#include "exchange/svg/import/SVGParse_svg.h"
#include "exchange/svg/import/SVGUnArchiveManager.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthManager.h"
#include "shapes/KRVGroup.h"

#include <QXmlStreamReader>

namespace {

const QString xlinkNamespace = QStringLiteral("http://www.w3.org/1999/xlink");

SVGParseInfo eventInfo(const QXmlStreamReader& reader)
{
    SVGParseInfo info;
    // The reader is a local of parseData, so this pointer must not be followed once that call has
    // returned.
    info.parser = &reader;
    info.namespaceURI = reader.namespaceUri().toString();
    info.qualifiedName = reader.qualifiedName().toString();
    return info;
}

} // namespace

SVGParse_delegate::SVGParse_delegate(const std::shared_ptr<KRVDocument>& document,
                                     const QVariantMap& inform, KRVGeneralManager& general,
                                     SVGUnArchiveManager& manager)
    : SVGParse(nullptr, SVGParseInfo()), m_document(document), m_general(general),
      m_manager(manager), m_inform(inform)
{
    setDelegate(this);
    m_manager.setSvg_delegate(this);
}

SVGParse_delegate::~SVGParse_delegate()
{
    // Another delegate may have registered with the same manager since; its registration must
    // survive this one's end.
    if (m_manager.svg_delegate() == this)
        m_manager.setSvg_delegate(nullptr);
}

bool SVGParse_delegate::parseData(const QByteArray& data, QString& error)
{
    error.clear();
    if (data.trimmed().isEmpty()) {
        error = QStringLiteral("the file is empty");
        return false;
    }
    // No entity or DTD outside the data is ever loaded; the reader bounds the expansion of
    // entities declared inside it.
    QXmlStreamReader reader(data);
    int depth = 0;
    qint64 count = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            // Unknown elements count towards the depth too, since the count comes before
            // startElement. The element at depth 1000 still passes and the next is refused. The
            // break leaves just the switch; it is the raised error that makes atEnd() true and
            // ends the loop.
            if (++depth > maximumDepth) {
                reader.raiseError(
                    QStringLiteral("elements are nested more than %1 deep").arg(maximumDepth));
                break;
            }
            if (++count > maximumElementCount) {
                reader.raiseError(QStringLiteral("the file holds more than %1 elements")
                                      .arg(maximumElementCount));
                break;
            }
            startElement(reader);
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            endElement(reader);
            break;
        case QXmlStreamReader::Characters:
            characters(reader);
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        error = QStringLiteral("%1 (line %2, column %3)")
                    .arg(reader.errorString())
                    .arg(reader.lineNumber())
                    .arg(reader.columnNumber());
        // Elements still open will get no end event now, and an svg may have ended before the
        // fault, for instance with broken text after it. Both are forgotten, so that rootSVG()
        // gives nullptr after a refusal.
        m_open.clear();
        m_rootSVG = nullptr;
        return false;
    }
    if (!m_rootSVG) {
        error = QStringLiteral("the file holds no svg element");
        return false;
    }
    // Only a file read to its end without fault makes shapes, so that a refused one leaves
    // the document's resources as they were.
    const std::shared_ptr<KRVLineWidthManager> widths = m_general.lineWidthManager();
    const std::shared_ptr<KRVDashManager> dashes = m_general.dashManager();
    // These sizes mark where the lists stood before the shapes, so a refusal can cut them back to
    // here.
    const std::size_t widthCount = widths ? widths->items().size() : 0;
    const std::size_t dashCount = dashes ? dashes->items().size() : 0;
    // Copies past the limit are refused before they are made, as far as they can be
    // foreseen, and otherwise as soon as they pass it.
    const long limit = SVGUnArchiveManager::maximumCopyCount;
    // A foreseen count equal to the limit still passes. The cast relies on every element named
    // "svg" being an SVGParse_svg, as m_rootSVG is chosen by that name.
    const bool foreseen =
        SVGCopyCountOfElements(static_cast<SVGParse_svg*>(m_rootSVG)->svgGraphics(), limit,
                               m_general) <= limit;
    if (foreseen)
        makeShapes();
    // The foreseen count can be too low, so the manager's own count is asked again after the
    // shapes are made.
    if (foreseen && !m_manager.isOverCopyLimit())
        return true;
    // Too many copies: what the read made is dropped, the items it added taken back.
    m_shapes.clear();
    m_manager.dropDeferredItemAdditions();
    const pf::UndoRegistrationPause pause(m_general.undoManager());
    // Items go from the end backwards: with 4 before and 7 now, indexes 6, 5 and 4 are removed and
    // the first four keep their places.
    while (widths && widths->items().size() > widthCount)
        widths->removeLineWidthItemAtIndex(long(widths->items().size()) - 1);
    while (dashes && dashes->items().size() > dashCount)
        dashes->removeDashItemAtIndex(long(dashes->items().size()) - 1);
    error = QStringLiteral("the file's uses, markers, clip paths and masks make more than %1 "
                           "copies of shapes")
                .arg(SVGUnArchiveManager::maximumCopyCount);
    return false;
}

void SVGParse_delegate::startElement(const QXmlStreamReader& reader)
{
    SVGParseInfo info = eventInfo(reader);
    info.inform = m_inform;
    for (const QXmlStreamAttribute& attribute : reader.attributes()) {
        // The prefix is the file's choice, so x:href bound to the XLink namespace is also stored
        // as "xlink:href". A plain href keeps its own key.
        const bool xlinkHref = attribute.namespaceUri() == xlinkNamespace &&
                               attribute.name() == QLatin1StringView("href");
        info.attributes.insert(xlinkHref ? QStringLiteral("xlink:href")
                                         : attribute.qualifiedName().toString(),
                               attribute.value().toString());
    }
    SVGParse& parent = innermost();
    std::unique_ptr<SVGParse> element = createElement(reader.name().toString(), &parent, info);
    // For an unknown element the parent is handed nullptr and nothing is pushed, so the children
    // of that element attach to the nearest known ancestor.
    parent.setSubElement(element.get());
    if (!element)
        return;
    m_open.push_back(element.get());
    m_elements.push_back(std::move(element));
}

// The name test has to agree with createElement. If it accepted a name for which no object was
// made, the pop would close an enclosing element too early.
void SVGParse_delegate::endElement(const QXmlStreamReader& reader)
{
    // An unknown element made no object: its end belongs to nobody.
    if (!isElementName(reader.name()) || m_open.empty())
        return;
    const SVGParseInfo info = eventInfo(reader);
    SVGParse* element = m_open.back();
    m_open.pop_back();
    // The element completes itself first, so that the parent receives it in its final state.
    element->cleanupElement(info, m_general);
    element->parent()->removeSubElement(element, m_general);
}

void SVGParse_delegate::characters(const QXmlStreamReader& reader)
{
    SVGParseInfo info;
    info.parser = &reader;
    // Text inside an unknown element reaches the nearest known one; with no element open it
    // reaches the delegate itself.
    SVGParse& element = innermost();
    if (reader.isCDATA())
        element.getCDATA(reader.text().toString(), info, m_general);
    else
        element.getCharacters(reader.text().toString(), info, m_general);
}

void SVGParse_delegate::removeSubElement(SVGParse* child, KRVGeneralManager& general)
{
    // Just the svg elements directly below the delegate arrive here, as a nested one is reported
    // to its own parent. If several end at this level, the last becomes the root.
    if (child->elementName() == QLatin1StringView("svg"))
        m_rootSVG = child;
    SVGParse::removeSubElement(child, general);
}

void SVGParse_delegate::makeShapes()
{
    auto& root = static_cast<SVGParse_svg&>(*m_rootSVG);
    {
        // Builders of shapes record no undo: the caller adds the result as one action.
        const pf::UndoRegistrationPause pause(m_general.undoManager());
        makeShapesOfRoot(root);
    }
    // A drop takes back the items it added when it is undone; a new document starts with
    // nothing to undo.
    if (m_takeInType == pasteTakeInType())
        m_manager.registerDeferredItemAdditions();
    else
        m_manager.dropDeferredItemAdditions();
}

// The root puts the shapes of a new file into the document itself, while a paste leaves one group
// in m_shapes for the caller to place. Any other take-in type makes nothing.
void SVGParse_delegate::makeShapesOfRoot(SVGParse_svg& root)
{
    if (m_takeInType == newFileTakeInType()) {
        root.makeShapesWithGeneral(m_general);
    } else if (m_takeInType == pasteTakeInType()) {
        const std::shared_ptr<KRVLayerManager> layers = m_general.layerManager();
        const std::shared_ptr<KRVShape> group =
            root.makeGroupInLayer(layers ? layers->currentLayerItem() : nullptr,
                                  root.currentSectionItemWithGeneral(m_general), m_general);
        m_shapes.clear();
        if (group)
            m_shapes.push_back(group);
    }
}

std::shared_ptr<KRVShape> SVGParse_delegate::groupFromSVGParse() const
{
    if (m_shapes.size() == 1)
        return m_shapes.front();
    auto group = std::make_shared<KRVGroup>();
    for (const std::shared_ptr<KRVShape>& shape : m_shapes)
        group->addChild(shape);
    // The bounds depend on the children, so they are made after the last one is added.
    group->makeRealBounds();
    return group;
}
