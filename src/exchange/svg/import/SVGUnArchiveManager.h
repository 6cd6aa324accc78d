#pragma once

#include "exchange/svg/SVGManager.h"
#include "exchange/svg/import/SVGStyleSheet.h"
#include "resources/KRVManager.h"
#include "shapes/KRVFill.h"

#include <QHash>
#include <QList>

#include <functional>
#include <vector>

#include <memory>
#include <optional>

class KRVDashItem;
class KRVLineWidthItem;
class KRVLineWidthManager;
class KRVShape;
class SVGParse;
class SVGParse_delegate;
class SVGParse_graphic;

// What one SVG read keeps while it runs: elements by id, the style sheets of the file, and the
// document's line width and dash items chosen for the file's stroke widths and dash arrays. The
// general manager holds it under "SVGUnArchiveManager" for the length of the read; it is
// never stored with a document.
//
// Elements are kept by plain pointer: they belong to the read's delegate, which outlives every
// use of this manager.
class SVGUnArchiveManager : public KRVManager, public SVGManager {
public:
    SVGUnArchiveManager();
    ~SVGUnArchiveManager() override;

    QString managerClassName() const override;
    QVariantList arrayOfArchiveManager() override { return {}; }
    void encodeWithCoder(pf::KeyedArchiver&) const override {}
    void initWithCoder(pf::KeyedUnarchiver&) override {}

    SVGParse_delegate* svg_delegate() const { return m_delegate; }
    void setSvg_delegate(SVGParse_delegate* delegate) { m_delegate = delegate; }

    // Registration by id (without "#"); a later element replaces an earlier one, nullptr is
    // ignored.
    void setSvgGradient(SVGParse* element, const QString& key);
    void setFilter(SVGParse* element, const QString& key);
    void setGraphic(SVGParse* element, const QString& key);
    void setMarker(SVGParse* element, const QString& key);
    SVGParse* svgGradientWithKey(const QString& key) const { return m_gradientDic.value(key); }
    SVGParse* svgFilterWithKey(const QString& key) const { return m_filterDic.value(key); }
    SVGParse* svgGraphicWithKey(const QString& key) const { return m_graphicDic.value(key); }
    SVGParse* svgMarkerWithKey(const QString& key) const { return m_markerDic.value(key); }
    // Pixels of pattern tiles the read may draw.
    static constexpr double maximumTilePixels = 64.0 * 1024 * 1024;
    // Takes that many pixels for a tile; false, taking none, when they pass the allowance.
    bool takeTilePixels(double pixels)
    {
        if (!(m_tilePixels + pixels <= maximumTilePixels))
            return false;
        m_tilePixels += pixels;
        return true;
    }
    // Shapes the read makes as copies: those of the elements that uses draw, of markers'
    // content at each vertex, and of clip paths' and masks' content for each element that
    // names them. A file whose copies would pass the limit is refused: nine levels of four
    // uses make a quarter of a million from a file of a few lines. The shapes a file writes
    // out one by one are not counted.
    static constexpr long maximumCopyCount = 100000;
    // While one is alive, the shapes made are copies.
    class Copying {
    public:
        explicit Copying(SVGUnArchiveManager& manager) : m_manager(manager)
        {
            ++m_manager.m_copyDepth;
        }
        ~Copying() { --m_manager.m_copyDepth; }
        Copying(const Copying&) = delete;
        Copying& operator=(const Copying&) = delete;

    private:
        SVGUnArchiveManager& m_manager;
    };
    // Counts one more shape made, a copy while copying; false, and from then on always false,
    // once the copies pass the limit.
    bool countShape()
    {
        if (m_copyDepth > 0)
            ++m_copyCount;
        return m_copyCount <= maximumCopyCount;
    }
    bool isOverCopyLimit() const { return m_copyCount > maximumCopyCount; }

    // The fill the paint server of that id gives the shape the element makes; no fill for an
    // unknown id.
    KRVFill gradientInShape(KRVShape& shape, const SVGParse_graphic& element, const QString& key,
                            KRVGeneralManager& general);

    // The line width item for a stroke-width text (a length with its unit): the item nearest
    // in millimetres, the lowest index winning a tie. A document that had no line width items
    // when the read began gets one new item for each different width instead. The same text
    // always answers the same item; nullptr for a text that is no length.
    std::shared_ptr<KRVLineWidthItem> addStrokeWidth(const QString& text,
                                                     KRVGeneralManager& general);
    // A file opened as a new drawing keeps its own widths: each different width is added, as
    // into a document without widths, though the template lists its standard ones.
    void setAddsLineWidths() { m_addsLineWidths = true; }
    std::shared_ptr<KRVLineWidthItem> lineWidthItemWithKey(const QString& key) const
    {
        return m_lineWidthDic.value(key);
    }
    // The line width item of a stroke that gives no width: the document's first item as it
    // was before the read added any (none when it had none), never one added for a width met
    // earlier in the file.
    std::shared_ptr<KRVLineWidthItem> lineWidthItemOfNoWidth(KRVGeneralManager& general);
    // The dash item for a stroke-dasharray text: lengths split at blanks and commas, each with
    // its unit, at most ten used. An item with the same lengths is reused, otherwise a new
    // one is added (its removal registered for undo). "none", an empty, negative, all-zero or
    // unreadable list is a solid line: the first item without lengths, or nullptr when the
    // document has none.
    std::shared_ptr<KRVDashItem> addDashArray(const QString& text, KRVGeneralManager& general);
    std::shared_ptr<KRVDashItem> dashItemWithKey(const QString& key) const
    {
        return m_dashDic.value(key);
    }
    // The lengths of a dash array text in points; nothing when it draws a solid line.
    std::optional<QList<double>> dashArrayFromString(QStringView text) const;

    // The undo of the items added while registration was off (the shapes being built),
    // registered now; none for a read into a new document, which keeps no such undo.
    void registerDeferredItemAdditions();
    void dropDeferredItemAdditions() { m_deferredRegistrations.clear(); }

    // Style sheets, in the order their elements end.
    void addSVGStyles(QStringView styleSheet) { m_styles.addStyleSheet(styleSheet); }
    const SVGStyleSheet& svgStyles() const { return m_styles; }

private:
    void noteWidthsAtStart(const KRVLineWidthManager& widths);

    SVGParse_delegate* m_delegate = nullptr;
    QHash<QString, SVGParse*> m_gradientDic;
    QHash<QString, SVGParse*> m_filterDic;
    QHash<QString, SVGParse*> m_graphicDic;
    QHash<QString, SVGParse*> m_markerDic;
    QHash<QString, std::shared_ptr<KRVLineWidthItem>> m_lineWidthDic;
    QHash<QString, std::shared_ptr<KRVDashItem>> m_dashDic;
    // Whether each different width gets an item of its own (a new drawing, or a document
    // that had no line width items when the first width came).
    std::optional<bool> m_addsLineWidths;
    // Whether the document had no line width items when the read first looked at them.
    std::optional<bool> m_startedWithoutWidths;
    SVGStyleSheet m_styles;
    long m_copyCount = 0;
    int m_copyDepth = 0;
    double m_tilePixels = 0;
    std::vector<std::function<void()>> m_deferredRegistrations;
};
