// An SVG file read into a fresh general manager from the new-document template: whatever the
// bytes, the read ends, a refusal says why and leaves the document's resources and the general
// manager as they were, and in a file read every graphic answers its presentation properties
// through the cascade, and its widths and dashes map onto sound items. Read as a new document
// and as a drop, every shape made has finite bounds (clips, masks, uses, markers and patterns
// that name themselves included), and a file whose uses multiply past the shape limit is
// refused. The new document's path names a folder that does not exist: no file is read.

#include "FuzzSupport.h"

#include "exchange/svg/export/SVGArchiveManager.h"
#include "exchange/svg/import/SVGFileReader.h"
#include "exchange/svg/import/SVGParse_delegate.h"
#include "exchange/svg/import/SVGParse_graphic.h"
#include "exchange/svg/import/SVGUnArchiveManager.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVGroup.h"

#include <QXmlStreamReader>

#include <cmath>

namespace {

bool isFiniteRect(const KRVRect& r)
{
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

} // namespace

TRALM_FUZZ_TARGET(svg_document)
{
    QString error;
    const std::shared_ptr<KRVGeneralManager> general =
        SVGFileReader::generalManagerFromNewFileTemplate(nullptr, error);
    fuzz::check(bool(general), "the template reads", error);
    const QByteArray bytes = fuzz::bytesOf(data, size);

    // The drop's road: refused or one shape, and nothing of the read left behind.
    const std::size_t widths = general->lineWidthManager()->items().size();
    const std::size_t dashes = general->dashManager()->items().size();
    const std::shared_ptr<KRVShape> group =
        SVGFileReader::readGroupFromData(bytes, *general, error);
    fuzz::check(bool(group) == error.isEmpty(), "a read answers a group or a reason", error);
    fuzz::check(!general->svgUnArchiveManager(), "the read's resources are taken off");
    if (!group) {
        fuzz::check(general->lineWidthManager()->items().size() == widths &&
                        general->dashManager()->items().size() == dashes,
                    "a refused file adds no items");
        return 0;
    }
    fuzz::check(isFiniteRect(group->realBounds()), "a dropped group has finite bounds");

    // The same file as a new document: its shapes in the template's second section.
    if (const std::shared_ptr<KRVGeneralManager> document = SVGFileReader::readNewDocumentFromData(
            bytes, QStringLiteral("/nonexistent-fuzz-folder/fuzz.svg"), nullptr, error)) {
        for (const std::shared_ptr<KRVShape>& shape :
             document->sectionManager()->items()[1]->shapes())
            fuzz::check(isFiniteRect(shape->realBounds()), "a new document's shape is finite");
        const QVariantMap headers{
            {QStringLiteral("svg_xml_version"),
             QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>")},
            {QStringLiteral("svg_doc_type"),
             QStringLiteral("<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
                            "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">")},
            {QStringLiteral("svg_version"), QStringLiteral("1.1")},
            {QStringLiteral("svg_xmlns"), QStringLiteral("http://www.w3.org/2000/svg")},
            {QStringLiteral("svg_xmlns:xlink"), QStringLiteral("http://www.w3.org/1999/xlink")}};
        const std::optional<QByteArray> written =
            SVGArchiveManager::archiveToDataInSVGType(document, headers, error);
        fuzz::check(written.has_value(), "a read document is written", error);
        if (written) {
            QXmlStreamReader reader(*written);
            while (!reader.atEnd())
                reader.readNext();
            fuzz::check(!reader.hasError(), "what is written is well-formed", reader.errorString());
        }
    }

    // The tree of the same read, its properties asked.
    const auto manager = std::make_shared<SVGUnArchiveManager>();
    general->setSvgUnArchiveManager(manager);
    {
        SVGParse_delegate delegate(nullptr, {}, *general, *manager);
        fuzz::check(delegate.parseData(bytes, error), "a file read once reads again", error);
        KRVGroup shape;
        for (const std::unique_ptr<SVGParse>& element : delegate.elements()) {
            if (!element->isGraphic())
                continue;
            auto& graphic = static_cast<SVGParse_graphic&>(*element);
            for (const char* name : {"fill", "stroke"}) {
                const QString value = graphic.attributeFromName(name, *general);
                if (!value.isNull())
                    (void)graphic.fillObjectInShape(shape, value, *general);
            }
            if (const QString stroke = graphic.attributeFromName("stroke", *general);
                !stroke.isNull())
                (void)graphic.strokeColorInShape(shape, stroke, *general);
            for (const std::shared_ptr<KRVShape>& marker : graphic.markersWithGeneral(*general))
                fuzz::check(isFiniteRect(marker->realBounds()), "a marker is finite");
            const QString width = graphic.attributeFromName("stroke-width", *general);
            if (const auto item = manager->addStrokeWidth(width, *general))
                fuzz::check(std::isfinite(item->lineWidth()), "a width is finite", width);
            const QString dash = graphic.attributeFromName("stroke-dasharray", *general);
            if (const auto item = manager->addDashArray(dash, *general)) {
                fuzz::check(item->segment() >= 0 && item->segment() <= 10,
                            "a dash has at most ten lengths", dash);
                for (int i = 0; i < item->segment(); ++i)
                    fuzz::check(std::isfinite(item->dashLength(i)) && item->dashLength(i) >= 0,
                                "dash lengths are finite and not negative", dash);
            }
            (void)graphic.currentColorWithGeneral(*general);
        }
    }
    general->setSvgUnArchiveManager(nullptr);
    return 0;
}
