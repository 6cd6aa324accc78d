#include "annotations/KRVTextLine.h"

#include "annotations/KRVVerticalForms.h"
#include "platform/GraphicsContext.h"

#include <QRectF>
#include <QTransform>

#include <cmath>

KRVTextLine::KRVTextLine(const QString& text, const KRVStringAttributes& attributes)
    : m_attributes(attributes)
{
    const pf::FontMetrics* font = attributes.font.get();
    if (!font || !font->isValid() || text.isEmpty())
        return;
    // One glyph a character, so that each glyph knows whether it stands upright.
    std::vector<char32_t> characters;
    QString set;
    for (const char32_t character : text.toUcs4()) {
        const char32_t shown =
            attributes.verticalForms ? KRVVerticalFormOfCharacter(character) : character;
        // A font without the vertical form keeps the character it has.
        const char32_t c = shown != character && font->supportsCharacter(shown) ? shown : character;
        characters.push_back(c);
        set.append(QString::fromUcs4(&c, 1));
    }
    const QList<pf::FontMetrics::Glyph> glyphs = font->glyphs(set);
    const bool paired = glyphs.size() == qsizetype(characters.size());
    const double expansion = std::exp(double(attributes.expansion));
    double pen = 0;
    m_glyphs.reserve(size_t(glyphs.size()));
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        Glyph glyph;
        glyph.glyph = glyphs.at(i);
        glyph.pen = pen;
        glyph.advance = font->advance(glyph.glyph);
        glyph.upright =
            attributes.verticalForms && paired && KRVIsFullWidthCharacter(characters[size_t(i)]);
        m_glyphs.push_back(glyph);
        pen += glyph.advance * expansion + double(attributes.kern);
    }
    m_width = pen;
}

double KRVTextLine::ascent() const
{
    return m_attributes.font ? std::max(0.0, m_attributes.font->ascender()) : 0.0;
}

double KRVTextLine::descent() const
{
    return m_attributes.font ? std::max(0.0, -m_attributes.font->descender()) : 0.0;
}

double KRVTextLine::leading() const
{
    return m_attributes.font ? std::max(0.0, m_attributes.font->leading()) : 0.0;
}

KRVSize KRVTextLine::size() const
{
    if (m_glyphs.empty())
        return {};
    return {m_width, ascent() + descent() + leading()};
}

KRVRect KRVTextLine::imageBounds() const
{
    const QRectF ink = outline().boundingRect();
    if (ink.isEmpty())
        return {};
    return {{ink.x(), ink.y(), 0}, {ink.width(), ink.height()}};
}

QPainterPath KRVTextLine::outline() const
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    if (m_glyphs.empty())
        return path;
    const pf::FontMetrics& font = *m_attributes.font;
    const double expansion = std::exp(double(m_attributes.expansion));
    // The glyph's y-down outline to the y-up line frame, widened and sheared.
    const QTransform shape = QTransform::fromScale(expansion, 1) *
                             KRVSlantTransform(m_attributes.obliqueness) *
                             QTransform::fromScale(1, -1);
    // An upright glyph's em box turns a quarter counter-clockwise about its centre, which
    // comes to lie on the baseline at the middle of its cell.
    const double boxMiddle = (ascent() - descent()) / 2;
    for (const Glyph& glyph : m_glyphs) {
        QTransform place = shape;
        if (glyph.upright) {
            const double half = glyph.advance * expansion / 2;
            place *= QTransform::fromTranslate(-half, -boxMiddle);
            place *= QTransform(0, 1, -1, 0, 0, 0);
            place *= QTransform::fromTranslate(glyph.pen + half, 0);
        } else {
            // Set vertically, a glyph lying on its side is centred on the line like the
            // upright ones.
            place *=
                QTransform::fromTranslate(glyph.pen, m_attributes.verticalForms ? -boxMiddle : 0);
        }
        path.addPath(font.glyphOutline(glyph.glyph, place));
    }
    return path;
}

void KRVTextLine::drawBackgroundAtPoint(QPointF baselineOrigin) const
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!context || !m_attributes.backgroundColor || m_glyphs.empty())
        return;
    const double height = descent() + ascent();
    const double bottom = m_attributes.verticalForms ? -height / 2 : -descent();
    QPainterPath box;
    box.addRect(QRectF(baselineOrigin.x(), baselineOrigin.y() + bottom, m_width, height));
    context->fillPath(box, QBrush(m_attributes.backgroundColor->toQColor()));
}

void KRVTextLine::drawAtPoint(QPointF baselineOrigin) const
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!context || m_glyphs.empty())
        return;
    drawBackgroundAtPoint(baselineOrigin);
    const pf::Color colour = m_attributes.foregroundColor.value_or(pf::Color::blackColor());
    context->fillPath(outline().translated(baselineOrigin), QBrush(colour.toQColor()));
}
