#pragma once

#include "exchange/svg/import/SVGParse.h"

#include <QImage>

#include <optional>
#include <vector>

class SVGParse_graphic;

// A "pattern" paint server: a tile of its child graphics, drawn once per read into a bitmap
// and filled as a pattern image. Size and content it lacks come from the pattern it names with
// "href". A tile wider or higher than maximumTileSide pixels, or less than one, fills nothing;
// so does a pattern reached again while its tile is drawn (a pattern whose content is filled
// by itself, directly or through others).
class SVGParse_pattern : public SVGParse {
public:
    static constexpr int maximumTileSide = 4096;

    SVGParse_pattern(SVGParse* parent, const SVGParseInfo& info);
    ~SVGParse_pattern() override;

    void removeSubElement(SVGParse* child, KRVGeneralManager& general) override;
    KRVFill paintServerFillInShape(KRVShape& shape, KRVGeneralManager& general) override;

    // The tile size in user units (points) along the chain; 0 when nothing gives it.
    double width() const;
    double height() const;
    // The tile, drawn on first request: the content at one pixel a user unit, y down as the
    // file has it; a null image for a tile refused as above.
    const QImage& createPatternImageWithGeneral(KRVGeneralManager& general);

private:
    // This pattern and those it names, in order, each once.
    std::vector<const SVGParse_pattern*> chain() const;
    double chainLength(const QString& name) const;

    std::vector<SVGParse_graphic*> m_graphics;
    std::optional<QImage> m_tile;
    bool m_makingTile = false;
};
