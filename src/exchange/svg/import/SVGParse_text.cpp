/*
 * Lays out a text element as one letter shape for each run that has visible characters. While the
 * file is read, getCharacters and removeSubElement record the runs, plain text and tspans, in
 * document order. createShapeWithGeneral then works in two passes: the first moves a pen along the
 * line and measures each run, the second shifts the letters by their chunk's anchor. The shift has
 * to wait because a chunk's width is known only when its last run is measured.
 */
#include "exchange/svg/import/SVGParse_text.h"

#include "annotations/KRVLetter.h"
#include "exchange/svg/SVGText.h"
#include "exchange/svg/import/SVGParse_tspan.h"
#include "exchange/svg/import/SVGTextRuns.h"
#include "exchange/svg/import/SVGUnArchiveManager.h"
#include "shapes/KRVGroup.h"

namespace {

// A letter made of a run, with its place along the line before the text anchor is applied.
struct PlacedLetter {
    std::shared_ptr<KRVLetter> letter;
    double start = 0; // where its first character stands
    // The width of the letter's line without the blanks trimmed from its ends.
    double width = 0;
    double y = 0;
    // Index into the chunk starts and ends gathered during layout.
    std::size_t chunk = 0;
};

// Where the placement grid puts the origin along the width: start, middle or end.
double anchorShare(unsigned long placement)
{
    // Only the remainder counts: 1 and 4 give the start, 2 and 5 the middle, 3 and 6 the end.
    switch (placement % 3) {
    case 1:
        return 0;
    case 2:
        return 0.5;
    default:
        return 1;
    }
}

} // namespace

SVGParse_text::SVGParse_text(SVGParse* parent, const SVGParseInfo& info)
    : SVGParse_graphic(parent, info)
{
    setSvg_unit(manager().unitFromString(attributeDic().value(QStringLiteral("x"))));
    if (hasAttribute(QStringLiteral("x")))
        m_xArray = valuesWithGeneral(attributeDic().value(QStringLiteral("x")), manager());
    if (hasAttribute(QStringLiteral("y")))
        m_yArray = valuesWithGeneral(attributeDic().value(QStringLiteral("y")), manager());
    m_dx = svgFirstLength(*this, QStringLiteral("dx")).value_or(0.0);
    m_dy = svgFirstLength(*this, QStringLiteral("dy")).value_or(0.0);
}

SVGParse_text::~SVGParse_text() = default;

void SVGParse_text::getCharacters(const QString& text, const SVGParseInfo&, KRVGeneralManager&)
{
    m_chars = m_chars.isNull() ? text : m_chars + text;
    // Text that follows text joins its run, while text after a tspan opens a new one: "a", a tspan
    // and "c" make three runs.
    if (m_runs.empty() || m_runs.back().span)
        m_runs.push_back({text, nullptr});
    else
        m_runs.back().chars += text;
}

void SVGParse_text::removeSubElement(SVGParse* child, KRVGeneralManager& general)
{
    if (auto* span = dynamic_cast<SVGParse_tspan*>(child)) {
        m_tspans.push_back(span);
        // The run only points to the span; its characters are read when the shape is made.
        m_runs.push_back({QString(), span});
    }
    SVGParse::removeSubElement(child, general);
}

std::shared_ptr<KRVShape> SVGParse_text::createShapeWithGeneral(KRVGeneralManager& general)
{
    // Pieces, texts and runs share one index, so every run needs its piece, even an empty one.
    std::vector<SVGTextPiece> pieces;
    pieces.reserve(m_runs.size());
    for (const Run& run : m_runs) {
        if (run.span)
            pieces.push_back({run.span->chars(), svgPreservesSpace(*run.span)});
        else
            pieces.push_back({run.chars, svgPreservesSpace(*this)});
    }
    const QStringList texts = svgTextsWithSpaceRule(pieces);

    double penX = (m_xArray.isEmpty() ? 0.0 : m_xArray.front()) + m_dx;
    double penY = (m_yArray.isEmpty() ? 0.0 : m_yArray.front()) + m_dy;
    // A chunk runs from one absolute x to the next; the text anchor places it as a whole.
    std::size_t chunk = 0;
    // Starts and ends grow together, one entry each for a chunk, so the chunk number is valid in
    // both.
    std::vector<double> chunkStarts{penX};
    std::vector<double> chunkEnds{penX};
    std::vector<PlacedLetter> placed;
    for (std::size_t i = 0; i < m_runs.size(); ++i) {
        SVGParse_tspan* span = m_runs[i].span;
        if (span) {
            if (span->x()) {
                penX = *span->x();
                // The start already includes dx, which the pen gets further down: x 100 and dx 5
                // start the chunk at 105. A new y alone opens no chunk.
                chunkStarts.push_back(penX + span->dx());
                chunkEnds.push_back(penX + span->dx());
                ++chunk;
            }
            if (span->y())
                penY = *span->y();
            // Done before the test for empty text, so an empty span still shifts what follows it.
            penX += span->dx();
            penY += span->dy();
        }
        const QString& text = texts[qsizetype(i)];
        if (text.isEmpty())
            continue;
        auto letter = createShapeOfClass<KRVLetter>(general);
        SVGParse_graphic& element = span ? static_cast<SVGParse_graphic&>(*span) : *this;
        // The attributes must be set before widthOfString is asked, since the measured width
        // depends on the font.
        letter->setAttributesFromSVGGraphic(element, general);
        letter->clearCacheValue();
        // Blanks at either end of a run take room on the line but are no part of its letter.
        qsizetype first = 0, last = text.size();
        if (!pieces[i].preserve) {
            while (first < last && text[first] == u' ')
                ++first;
            while (last > first && text[last - 1] == u' ')
                --last;
        }
        const double lead = first > 0 ? letter->widthOfString(text.left(first)) : 0.0;
        const double advance = letter->widthOfString(text);
        // A run of blanks alone makes no letter but still moves the pen. For " ab " the line is
        // "ab", starting one blank after the pen, while the pen advances by the full width.
        if (!text.trimmed().isEmpty()) {
            const QString line = text.mid(first, last - first);
            letter->setLine(line);
            placed.push_back({letter, penX + lead, letter->widthOfString(line), penY, chunk});
        }
        penX += advance;
        chunkEnds[chunk] = penX;
    }
    if (placed.empty())
        return nullptr;

    // The chunk's anchor is that of its first letter.
    std::vector<unsigned long> chunkPlacements(chunkStarts.size(), 0);
    // Walked backwards so that the first letter of each chunk writes last and wins. Chunks without
    // letters keep 0, which is not read below.
    for (auto p = placed.rbegin(); p != placed.rend(); ++p)
        chunkPlacements[p->chunk] = p->letter->stringPlacement();
    std::vector<std::shared_ptr<KRVShape>> letters;
    for (PlacedLetter& p : placed) {
        KRVLetter& letter = *p.letter;
        const double chunkWidth = chunkEnds[p.chunk] - chunkStarts[p.chunk];
        const double shift = -chunkWidth * anchorShare(chunkPlacements[p.chunk]);
        // The last term moves from the letter's left edge to the point its placement hangs on.
        // With a middle anchor, a chunk from 100 to 160 shifts by -30, so a letter 20 wide
        // starting at 120 gets x = 120 - 30 + 10 = 100.
        const double x = p.start + shift + p.width * anchorShare(letter.stringPlacement());
        const double y =
            p.y - SVGParse::gapAdjustmentForFontName(letter.fontName(), letter.fontSize());
        letter.setOrigin({x, y, 0});
        // Cached values are dropped after the origin changes and before the bounds are computed.
        letter.clearCacheValue();
        letter.makeRealBounds();
        letters.push_back(p.letter);
    }
    std::shared_ptr<KRVShape> shape;
    // A lone letter stands for itself, several share a group; either way finishShape runs once, on
    // the whole text.
    if (letters.size() == 1) {
        shape = letters.front();
    } else {
        auto group = createShapeOfClass<KRVGroup>(general);
        for (const std::shared_ptr<KRVShape>& letter : letters)
            group->addChild(letter);
        shape = std::move(group);
    }
    return finishShape(shape, general);
}
