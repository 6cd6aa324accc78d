#include "annotations/KRVTextAreaLayout.h"

#include "annotations/KRVStringAttributes.h"
#include "annotations/KRVVerticalForms.h"
#include "platform/FontMetrics.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

// Lines longer than this are laid out this long: the text engine counts in 26.6 fixed point.
constexpr double longestAreaLine = 1e6;
// A line counts as inside its container when it overshoots by no more than rounding.
constexpr double areaDepthTolerance = 1e-6;

// Fonts are resolved for this device, whose 72 dots an inch make a point one unit of layout.
const QImage& areaPointDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return device;
}

// The tab stop distance that puts a stop every tabInterval points in a layout of point-device
// fonts. The text engine scales the distance of such a layout by the ratio of its fonts'
// resolution to the screen's (a distance of 80 gives 60 points at 96 dots an inch, 80 at 72):
// the ratio is taken from the engine itself, once, for the screen the program started on.
double areaTabStopDistance()
{
    static const double distance = [] {
        constexpr double probe = 720;
        QTextLayout layout(QStringLiteral("\t"), QFont(QFont(), &areaPointDevice()),
                           &areaPointDevice());
        QTextOption option;
        option.setTabStopDistance(probe);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(4 * probe);
        layout.endLayout();
        const double scale = line.isValid() ? line.cursorToX(1) / probe : 0;
        return KRVTextAreaLayout::tabInterval / (scale > 0 ? scale : 1);
    }();
    return distance;
}

qsizetype areaParagraphEndLength(const QString& text, qsizetype index)
{
    const QChar c = text.at(index);
    if (c == QLatin1Char('\r'))
        return index + 1 < text.size() && text.at(index + 1) == QLatin1Char('\n') ? 2 : 1;
    return c == QLatin1Char('\n') || c == QChar(0x2029) ? 1 : 0;
}

QTextCharFormat areaCharFormat(const pf::TextAttributes& attributes)
{
    QTextCharFormat format;
    format.setFont(QFont(KRVTextAreaLayout::fontForAttributes(attributes), &areaPointDevice()));
    if (attributes.foregroundColor)
        format.setForeground(attributes.foregroundColor->toQColor());
    return format;
}

// The vertical forms of the punctuation, where both forms are one UTF-16 unit, so that
// character indexes stay those of the storage.
QString verticalAreaText(const QString& text)
{
    QString shown = text;
    for (QChar& c : shown) {
        if (c.isSurrogate())
            continue;
        const char32_t form = KRVVerticalFormOfCharacter(c.unicode());
        if (form <= 0xFFFF)
            c = QChar(char16_t(form));
    }
    return shown;
}

QColor areaTextColour(const pf::TextAttributes& attributes)
{
    return attributes.foregroundColor ? attributes.foregroundColor->toQColor() : QColor(Qt::black);
}

// Leans by the slant about the baseline at y (points, y down), as the one-line texts lean
// their glyphs.
QTransform areaSlantAboutBaseline(double obliqueness, double y)
{
    return QTransform::fromTranslate(0, -y) * KRVSlantTransform(obliqueness) *
           QTransform::fromTranslate(0, y);
}

// The fonts a run's characters are drawn from in vertical text, kept by name, size and
// stretch: the same metrics, with the same fallback faces, that one-line texts are set with,
// and their faces at the size. A text of many sizes starts the list again rather than letting
// it grow without end.
struct AreaGlyphFont {
    std::shared_ptr<const pf::FontMetrics> metrics;
    // How much wider than its face a run's glyphs are set: the stretch it is laid out with.
    double widening = 1;
    QHash<const pf::FontMetrics::Face*, QRawFont> faces;

    const QRawFont& rawFont(const pf::FontMetrics::Glyph& glyph)
    {
        auto it = faces.find(glyph.face);
        if (it == faces.end())
            it = faces.insert(glyph.face, metrics->rawFont(glyph));
        return *it;
    }
};

constexpr qsizetype mostAreaGlyphFonts = 256;

AreaGlyphFont& areaGlyphFont(const pf::TextAttributes& attributes)
{
    static QHash<QString, AreaGlyphFont> fonts;
    const QFont font = KRVTextAreaLayout::fontForAttributes(attributes);
    const QString key = attributes.fontName + QLatin1Char('\n') +
                        QString::number(font.pointSizeF(), 'g', 17) + QLatin1Char('\n') +
                        QString::number(font.stretch());
    auto it = fonts.find(key);
    if (it == fonts.end()) {
        if (fonts.size() >= mostAreaGlyphFonts)
            fonts.clear();
        AreaGlyphFont entry;
        entry.metrics = pf::FontMetrics::shared(attributes.fontName, font.pointSizeF());
        entry.widening = font.stretch() > 0 ? font.stretch() / 100.0 : 1.0;
        it = fonts.insert(key, std::move(entry));
    }
    return *it;
}

} // namespace

QTextOption KRVTextAreaLayout::lineOption(double tabStopDistance)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    option.setTabStopDistance(tabStopDistance);
    return option;
}

QFont KRVTextAreaLayout::fontForAttributes(const pf::TextAttributes& attributes)
{
    QFont font;
    if (!attributes.fontName.isEmpty())
        font.setFamily(attributes.fontName);
    font.setHintingPreference(QFont::PreferNoHinting);
    // A size the engine cannot take (none, negative, huge) is set at the default size.
    const double size = attributes.fontSize;
    font.setPointSizeF(size > 0 && size < 16384 ? size : pf::TextAttributes{}.fontSize);
    if (attributes.kern != 0 && std::isfinite(attributes.kern))
        font.setLetterSpacing(QFont::AbsoluteSpacing, attributes.kern);
    if (attributes.expansion != 0 && std::isfinite(attributes.expansion))
        font.setStretch(
            std::clamp(int(std::lround(100 * std::exp(attributes.expansion))), 1, 4000));
    return font;
}

QFont KRVTextAreaLayout::fontForAttributesShownOn(const pf::TextAttributes& attributes,
                                                  double pixelsPerPoint, const QPaintDevice& device)
{
    QFont font = fontForAttributes(attributes);
    const int dpi = device.logicalDpiY();
    if (!(pixelsPerPoint > 0 && std::isfinite(pixelsPerPoint)) || dpi <= 0)
        return font;
    // Fonts come in whole pixel sizes: the drawing's is its point size rounded, and the shown
    // one is stretched by what the rounding of its own size takes away or adds.
    const double drawn = QFontInfo(QFont(font, &areaPointDevice())).pixelSize();
    const double wanted = drawn * pixelsPerPoint;
    const int stretch = font.stretch() > 0 ? font.stretch() : 100;
    font.setPointSizeF(wanted * 72 / dpi);
    if (const int shown = QFontInfo(QFont(font, &device)).pixelSize(); shown > 0)
        font.setStretch(std::clamp(int(std::lround(stretch * wanted / shown)), 1, 4000));
    // The spacing is in the device's pixels.
    if (attributes.kern != 0 && std::isfinite(attributes.kern))
        font.setLetterSpacing(QFont::AbsoluteSpacing, attributes.kern * pixelsPerPoint);
    return font;
}

QString KRVTextAreaLayout::fontNameForAttributes(const pf::TextAttributes& attributes)
{
    if (!attributes.fontName.isEmpty())
        return attributes.fontName;
    return QFontInfo(fontForAttributes(attributes)).family();
}

template <class F> void KRVTextAreaLayout::forEachRunIn(qsizetype from, qsizetype to, F each) const
{
    const auto first = std::upper_bound(m_runStarts.begin(), m_runStarts.end(), from);
    std::size_t r = std::size_t(std::max<std::ptrdiff_t>(first - m_runStarts.begin() - 1, 0));
    for (; r < m_runs.size() && m_runStarts[r] < to; ++r) {
        const qsizetype a = std::max(m_runStarts[r], from);
        const qsizetype b = std::min(m_runStarts[r] + m_runs[r].length, to);
        if (b > a)
            each(a, b, m_runs[r].attributes);
    }
}

KRVTextAreaLayout::KRVTextAreaLayout(const pf::TextStorage& storage, bool vertical,
                                     double lineLength)
    : m_text(vertical ? verticalAreaText(storage.string()) : storage.string()),
      m_runs(storage.runs()), m_vertical(vertical),
      m_lineLength(std::isfinite(lineLength) ? std::clamp(lineLength, 0.0, longestAreaLine) : 0.0)
{
    m_runStarts.reserve(m_runs.size());
    qsizetype covered = 0;
    for (const pf::TextRun& run : m_runs) {
        m_runStarts.push_back(covered);
        covered += run.length;
    }

    const QTextOption option = lineOption(areaTabStopDistance());

    double depth = 0;
    qsizetype start = 0;
    const qsizetype total = m_text.size();
    while (start < total) {
        qsizetype end = start;
        qsizetype endLength = 0;
        while (end < total && (endLength = areaParagraphEndLength(m_text, end)) == 0)
            ++end;

        Paragraph paragraph;
        paragraph.location = start;
        paragraph.firstFragment = qsizetype(m_fragments.size());
        const QFont base(fontForAttributes(storage.attributesAtIndex(start)), &areaPointDevice());
        paragraph.layout =
            std::make_unique<QTextLayout>(m_text.mid(start, end - start), base, &areaPointDevice());
        paragraph.layout->setTextOption(option);
        paragraph.layout->setCacheEnabled(true);

        // The runs that meet the paragraph, as formats relative to it.
        QList<QTextLayout::FormatRange> formats;
        forEachRunIn(start, end,
                     [&](qsizetype a, qsizetype b, const pf::TextAttributes& attributes) {
                         formats.append({int(a - start), int(b - a), areaCharFormat(attributes)});
                     });
        paragraph.layout->setFormats(formats);

        paragraph.layout->beginLayout();
        for (QTextLine line = paragraph.layout->createLine(); line.isValid();
             line = paragraph.layout->createLine()) {
            line.setLineWidth(m_lineLength);
            line.setPosition(QPointF(0, depth));
            depth += line.height();
            m_fragments.push_back({QRectF(0, line.y(), line.naturalTextWidth(), line.height()),
                                   line.ascent(), start + line.textStart(), line.textLength()});
        }
        paragraph.layout->endLayout();
        if (qsizetype(m_fragments.size()) > paragraph.firstFragment)
            m_fragments.back().length = end + endLength - m_fragments.back().location;
        m_paragraphs.push_back(std::move(paragraph));
        start = end + endLength;
    }
}

KRVTextAreaLayout::~KRVTextAreaLayout() = default;

qsizetype KRVTextAreaLayout::characterCountWithinDepth(double depth) const
{
    qsizetype count = 0;
    for (const Fragment& fragment : m_fragments) {
        if (!(fragment.usedRect.bottom() <= depth + areaDepthTolerance))
            break;
        count = fragment.location + fragment.length;
    }
    return count;
}

QRectF KRVTextAreaLayout::usedRect() const
{
    QRectF used;
    for (const Fragment& fragment : m_fragments)
        used = used.isNull() ? fragment.usedRect : used.united(fragment.usedRect);
    return used;
}

void KRVTextAreaLayout::draw(QPainter& painter, qsizetype characterCount) const
{
    const auto lineFits = [characterCount](const Paragraph& paragraph, const QTextLine& line) {
        return paragraph.location + line.textStart() + line.textLength() <= characterCount;
    };
    // Backgrounds first, so that no glyph of a neighbouring line is covered.
    for (const Paragraph& paragraph : m_paragraphs) {
        for (int i = 0; i < paragraph.layout->lineCount(); ++i) {
            const QTextLine line = paragraph.layout->lineAt(i);
            if (!lineFits(paragraph, line))
                break;
            const qsizetype lineStart = paragraph.location + line.textStart();
            forEachRunIn(lineStart, lineStart + line.textLength(),
                         [&](qsizetype a, qsizetype b, const pf::TextAttributes& attributes) {
                             if (!attributes.backgroundColor)
                                 return;
                             const double x1 = line.cursorToX(int(a - paragraph.location));
                             const double x2 = line.cursorToX(int(b - paragraph.location));
                             painter.fillRect(QRectF(std::min(x1, x2), line.y(), std::abs(x2 - x1),
                                                     line.height()),
                                              attributes.backgroundColor->toQColor());
                         });
        }
    }
    for (const Paragraph& paragraph : m_paragraphs) {
        for (int i = 0; i < paragraph.layout->lineCount(); ++i) {
            const QTextLine line = paragraph.layout->lineAt(i);
            if (!lineFits(paragraph, line))
                return;
            if (m_vertical)
                drawVerticalLine(painter, line, paragraph);
            else
                drawHorizontalLine(painter, line, paragraph);
        }
    }
}

// Run by run, each in its colour and leaning by its slant.
void KRVTextAreaLayout::drawHorizontalLine(QPainter& painter, const QTextLine& line,
                                           const Paragraph& paragraph) const
{
    const double baseline = line.y() + line.ascent();
    const qsizetype lineStart = paragraph.location + line.textStart();
    forEachRunIn(
        lineStart, lineStart + line.textLength(),
        [&](qsizetype a, qsizetype b, const pf::TextAttributes& attributes) {
            const QList<QGlyphRun> runs = line.glyphRuns(int(a - paragraph.location), int(b - a));
            if (runs.isEmpty())
                return;
            painter.save();
            painter.setPen(areaTextColour(attributes));
            painter.setTransform(areaSlantAboutBaseline(attributes.obliqueness, baseline), true);
            for (const QGlyphRun& run : runs)
                painter.drawGlyphRun(QPointF(), run);
            painter.restore();
        });
}

// Glyph by glyph, from the runs' own fonts and the faces they fall back on: characters lying
// on their side go out in runs of one face, wide characters one at a time, turned back
// upright about the middle of their cell. Each glyph is widened by its run's stretch.
void KRVTextAreaLayout::drawVerticalLine(QPainter& painter, const QTextLine& line,
                                         const Paragraph& paragraph) const
{
    const double baseline = line.y() + line.ascent();
    const qsizetype lineStart = paragraph.location + line.textStart();
    forEachRunIn(
        lineStart, lineStart + line.textLength(),
        [&](qsizetype a, qsizetype b, const pf::TextAttributes& attributes) {
            AreaGlyphFont& glyphFont = areaGlyphFont(attributes);
            const pf::FontMetrics& font = *glyphFont.metrics;
            if (!font.isValid())
                return;
            const double widening = glyphFont.widening;
            const double middle = (font.ascender() + font.descender()) / 2;
            painter.setPen(areaTextColour(attributes));
            // Glyphs lying on their side, by face; positions in the widened frame.
            QHash<const pf::FontMetrics::Face*, std::pair<QList<quint32>, QList<QPointF>>> lying;
            for (qsizetype c = a; c < b;) {
                const qsizetype width = m_text.at(c).isHighSurrogate() && c + 1 < b ? 2 : 1;
                const QString character = m_text.mid(c, width);
                const int local = int(c - paragraph.location);
                const double x = line.cursorToX(local);
                const double advance = line.cursorToX(local + int(width)) - x;
                c += width;
                const QList<pf::FontMetrics::Glyph> found = font.glyphs(character);
                if (found.isEmpty() || character.at(0).isSpace() ||
                    character.at(0).category() == QChar::Other_Control)
                    continue;
                const pf::FontMetrics::Glyph& glyph = found.first();
                if (!KRVIsFullWidthCharacter(character.toUcs4().value(0))) {
                    auto& [indexes, positions] = lying[glyph.face];
                    indexes.append(glyph.index);
                    positions.append(QPointF(x / widening, baseline));
                    continue;
                }
                QGlyphRun upright;
                upright.setRawFont(glyphFont.rawFont(glyph));
                upright.setGlyphIndexes({glyph.index});
                upright.setPositions({QPointF(-advance / 2 / widening, middle)});
                painter.save();
                painter.translate(x + advance / 2, baseline - middle);
                painter.rotate(-90);
                // Upright, the glyph leans in its own frame, about its own baseline.
                painter.setTransform(areaSlantAboutBaseline(attributes.obliqueness, middle), true);
                painter.scale(widening, 1);
                painter.drawGlyphRun(QPointF(), upright);
                painter.restore();
            }
            for (auto it = lying.cbegin(); it != lying.cend(); ++it) {
                QGlyphRun run;
                run.setRawFont(glyphFont.rawFont({0, it.key()}));
                run.setGlyphIndexes(it->first);
                run.setPositions(it->second);
                painter.save();
                painter.setTransform(areaSlantAboutBaseline(attributes.obliqueness, baseline),
                                     true);
                painter.scale(widening, 1);
                painter.drawGlyphRun(QPointF(), run);
                painter.restore();
            }
        });
}
