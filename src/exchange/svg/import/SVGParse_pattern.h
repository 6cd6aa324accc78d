#pragma once

#include "exchange/svg/import/SVGParse.h"

#include <QHash>
#include <QImage>
#include <QTransform>

#include <optional>
#include <vector>

class KRVGradient;
class SVGParse_graphic;

// A "pattern" paint server: its content repeated over a lattice of tiles. The tile is x, y,
// width and height as fractions of the filled shape's bounds (patternUnits
// objectBoundingBox, the default) or as lengths of the user space (userSpaceOnUse); the
// content is fitted into the tile by a view box, or stands in the user space
// (patternContentUnits userSpaceOnUse, the default) or in fractions of the bounds, clipped to
// its tile; patternTransform places the lattice. Attributes and content it lacks come from
// the pattern it names with "href".
//
// The fill is a pattern image: one tile drawn as the lattice meets the corner of the shape's
// bounds, where the drawing anchors the image, turned and scaled as the page shows the
// pattern's space. A tile without area, a lattice the page cannot show, and a pattern reached
// again while its content is drawn (filled by itself, directly or through others) fill
// nothing.
class SVGParse_pattern : public SVGParse {
public:
    // A tile image's pixels at the most; a larger tile is drawn at a lower resolution. The
    // read's tiles together have an allowance (SVGUnArchiveManager::maximumTilePixels) past
    // which patterns fill nothing.
    static constexpr double maximumTilePixels = 1024.0 * 1024.0;

    SVGParse_pattern(SVGParse* parent, const SVGParseInfo& info);
    ~SVGParse_pattern() override;

    void removeSubElement(SVGParse* child, KRVGeneralManager& general) override;
    KRVFill paintServerFillInShape(KRVShape& shape, const SVGParse_graphic& element,
                                   KRVGeneralManager& general) override;

    // The attribute from this pattern or the first along its chain that gives it; a null
    // text when none does.
    QString chainAttribute(const QString& name) const;
    // A pattern fill of the image, each pixel that many display points, turned by the
    // degrees.
    static std::shared_ptr<KRVGradient> imageFill(const QImage& image, double scale,
                                                  double rotation);
    // The tile in the pattern's space for a shape of those bounds; none without area, or in
    // bounding box units without bounds.
    std::optional<QRectF> tileRect(const std::optional<QRectF>& bounds) const;
    // From the content's coordinates to the tile's, its corner at the origin.
    QTransform contentTransform(const QRectF& tile, const std::optional<QRectF>& bounds) const;

private:
    struct Tile {
        QImage image;
        double scale = 1;
        double rotation = 0;
    };

    // This pattern and those it names, in order, each once.
    std::vector<const SVGParse_pattern*> chain() const;
    bool isObjectBoundingBox(const QString& name) const;
    // The content's shapes in millimetres, made once.
    const std::vector<std::shared_ptr<KRVShape>>& contentShapes(KRVGeneralManager& general);
    // The tile of the lattice that meets the shape's corner, for a shape whose user space
    // maps onto the section's display through that transform.
    std::optional<Tile> tileForShape(KRVShape& shape, const QTransform& userToDisplay,
                                     KRVGeneralManager& general);

    std::vector<SVGParse_graphic*> m_graphics;
    std::optional<std::vector<std::shared_ptr<KRVShape>>> m_content;
    QHash<QString, Tile> m_tiles;
    bool m_makingTile = false;
};
