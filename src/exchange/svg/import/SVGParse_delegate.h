#pragma once

#include "exchange/svg/import/SVGParse.h"

#include <QByteArray>

#include <memory>
#include <vector>

class KRVDocument;
class QXmlStreamReader;
class SVGParse_svg;

// The root of an SVG read: runs the XML reader over the file and routes its events to the
// innermost open element, keeping the chain of open elements as a stack (no recursion per
// event, however deep the file). It owns every element object of the read.
//
// A read is refused, with the reason, for XML the reader rejects (its message, line and
// column), for more than maximumDepth nested elements or maximumElementCount elements, and
// for a file in which no "svg" element ends at the top of the tree (an "svg" inside unknown
// wrappers such as an XHTML page counts), and for a file whose copies of shapes (by uses,
// markers, clip paths and masks) pass the import's limit
// (SVGUnArchiveManager::maximumCopyCount).
class SVGParse_delegate : public SVGParse {
public:
    static constexpr int maximumDepth = 1000;
    static constexpr qint64 maximumElementCount = 1000000;

    static QString newFileTakeInType() { return QStringLiteral("newFile"); }
    static QString pasteTakeInType() { return QStringLiteral("paste"); }

    // Registers itself as the manager's delegate for the read; the take-in type starts as
    // "newFile". inform: entries every start event carries ("filePath").
    SVGParse_delegate(const std::shared_ptr<KRVDocument>& document, const QVariantMap& inform,
                      KRVGeneralManager& general, SVGUnArchiveManager& manager);
    ~SVGParse_delegate() override;

    std::shared_ptr<KRVDocument> document() const { return m_document.lock(); }
    KRVGeneralManager& general() const { return m_general; }
    SVGUnArchiveManager& manager() const { return m_manager; }
    const QString& takeInType() const { return m_takeInType; }
    void setTakeInType(const QString& type) { m_takeInType = type; }
    const QVariantMap& inform() const { return m_inform; }
    // The section a drop goes to; none: the section of the window's current tab.
    std::shared_ptr<KRVSectionItem> dropSection() const { return m_dropSection.lock(); }
    void setDropSection(const std::shared_ptr<KRVSectionItem>& section) { m_dropSection = section; }

    // Runs the reader over the whole data and, when the root has ended and the data was read
    // without fault, makes the shapes: those of a new document into its section, the group
    // of a drop into shapes(). False and the reason when the read is refused.
    bool parseData(const QByteArray& data, QString& error);

    // The root "svg" element once it has ended; nullptr before and for a refused read.
    SVGParse* rootSVG() const { return m_rootSVG; }
    // Every element object of the read, in the order they started.
    const std::vector<std::unique_ptr<SVGParse>>& elements() const { return m_elements; }
    // The elements open at the moment, outermost first.
    const std::vector<SVGParse*>& openElements() const { return m_open; }

    // The result of a drop.
    const std::vector<std::shared_ptr<KRVShape>>& shapes() const { return m_shapes; }
    void setShapes(std::vector<std::shared_ptr<KRVShape>> shapes) { m_shapes = std::move(shapes); }
    // The one shape of a drop, or a new group of all of them (empty when there are none).
    std::shared_ptr<KRVShape> groupFromSVGParse() const;

    void removeSubElement(SVGParse* child, KRVGeneralManager& general) override;

private:
    void startElement(const QXmlStreamReader& reader);
    void endElement(const QXmlStreamReader& reader);
    void characters(const QXmlStreamReader& reader);
    void makeShapes();
    void makeShapesOfRoot(SVGParse_svg& root);
    SVGParse& innermost() { return m_open.empty() ? *this : *m_open.back(); }

    std::weak_ptr<KRVDocument> m_document;
    KRVGeneralManager& m_general;
    SVGUnArchiveManager& m_manager;
    QString m_takeInType = newFileTakeInType();
    QVariantMap m_inform;
    std::weak_ptr<KRVSectionItem> m_dropSection;
    std::vector<std::unique_ptr<SVGParse>> m_elements;
    std::vector<SVGParse*> m_open;
    SVGParse* m_rootSVG = nullptr;
    std::vector<std::shared_ptr<KRVShape>> m_shapes;
};
