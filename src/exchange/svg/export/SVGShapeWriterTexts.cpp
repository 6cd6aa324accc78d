#include "exchange/svg/export/SVGShapeWriter.h"

#include "annotations/KRVDimension.h"
#include "annotations/KRVLetter.h"
#include "annotations/KRVText.h"
#include "annotations/KRVTextLine.h"
#include "exchange/svg/SVGColors.h"
#include "exchange/svg/SVGPathData.h"
#include "exchange/svg/export/SVGArchiveManager.h"
#include "geometry/KRVTransformHelpers.h"
#include "platform/NumberText.h"
#include "resources/KRVLineWidthItem.h"

#include <QXmlStreamWriter>

#include <cmath>

bool KRVLetter::acceptSVGWriter(SVGShapeWriter& writer)
{
    return writer.writeLetter(*this);
}
bool KRVDimension::acceptSVGWriter(SVGShapeWriter& writer)
{
    return writer.writeDimension(*this);
}
bool KRVText::acceptSVGWriter(SVGShapeWriter& writer)
{
    return writer.writeTextArea(*this);
}

KRVPoint KRVShapeWithString::svgOrigin()
{
    return {};
}

KRVPoint KRVLetter::svgOrigin()
{
    return KRVTransformPoint(stringTransform(), stringRect().origin);
}

namespace {

// Where the baseline of a text set in the attributes starts, for a text rectangle whose
// minimum corner lies at `corner` in the section and whose baseline runs at `degrees`: the
// descent above the corner, across the line.
KRVPoint baselineStart(KRVPoint corner, double degrees, const KRVTextLine& line)
{
    const double turn = degrees * M_PI / 180;
    return {corner.x - std::sin(turn) * line.descent(), corner.y + std::cos(turn) * line.descent(),
            0};
}

} // namespace

QXmlStreamAttributes SVGShapeWriter::stringAttributes(const KRVShapeWithString& shape) const
{
    QXmlStreamAttributes attributes;
    attributes.append(QStringLiteral("font-family"), textForXML(shape.fontName()));
    attributes.append(QStringLiteral("font-size"),
                      pf::formatGeneral(m_collector.scale() * shape.fontPoint()));
    const std::optional<pf::Color> colour = shape.strokeColor();
    attributes.append(QStringLiteral("fill"), colour ? svgString(*colour) : QStringLiteral("none"));
    if (colour) {
        if (const std::optional<double> opacity = opacityOfColor(*colour))
            attributes.append(QStringLiteral("fill-opacity"), pf::formatGeneral(*opacity));
    }
    return attributes;
}

void SVGShapeWriter::writeTextElement(KRVShapeWithString& shape, QPointF anchor, double degrees,
                                      const QString& content)
{
    m_xml.writeStartElement(QStringLiteral("text"));
    m_xml.writeAttribute(QStringLiteral("transform"), translateRotate(anchor, 360 - degrees));
    m_xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    m_xml.writeCharacters(QStringLiteral("\n"));
    m_xml.writeStartElement(QStringLiteral("tspan"));
    m_xml.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
    m_xml.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
    m_xml.writeAttributes(stringAttributes(shape));
    m_xml.writeCharacters(textForXML(content));
    m_xml.writeEndElement();
    m_xml.writeCharacters(QStringLiteral("\n"));
    m_xml.writeEndElement();
}

void SVGShapeWriter::writeLetterLines(KRVLetter& letter)
{
    const pf::AffineTransform page = m_collector.pageTransformOfShape(letter);
    const QString text = letter.reference();
    const KRVRect r = letter.stringRect();
    const pf::AffineTransform& frame = letter.stringTransform();
    const double angle = letter.stringAngle();
    const KRVStringAttributes& attributes = letter.stringAttributes();
    const auto place = [&](KRVPoint inFrame, const QString& content) {
        const KRVPoint at = KRVTransformPoint(frame, inFrame);
        writeTextElement(letter, page.transformPoint({at.x, at.y}), angle, content);
    };
    if (letter.stringDirect() == KRVShapeWithString::horizontalDirect) {
        const KRVPoint at = baselineStart(letter.svgOrigin(), angle, KRVTextLine(text, attributes));
        writeTextElement(letter, page.transformPoint({at.x, at.y}), angle, text);
        return;
    }
    // A vertical line runs down the centre of its rectangle from the top; each character
    // stands upright in a cell as long as its advance, centred on that line.
    double down = 0;
    bool first = true;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length;
        const KRVTextLine cell(character, attributes);
        const double advance = cell.width();
        const double middle = r.origin.y + r.size.height - down - advance / 2;
        down += advance;
        if (character.trimmed().isEmpty())
            continue;
        if (!first)
            m_xml.writeCharacters(QStringLiteral("\n"));
        first = false;
        place({r.origin.x + r.size.width / 2 - advance / 2,
               middle - (cell.ascent() - cell.descent()) / 2, 0},
              character);
    }
}

bool SVGShapeWriter::writeLetter(KRVLetter& letter)
{
    if (letter.reference().trimmed().isEmpty())
        return false;
    writeLetterLines(letter);
    return true;
}

QXmlStreamAttributes SVGShapeWriter::dimPathAttributes(const KRVShape& dimension) const
{
    QXmlStreamAttributes attributes;
    attributes.append(QStringLiteral("fill"), QStringLiteral("none"));
    attributes += strokeAttributes(dimension);
    return attributes;
}

QXmlStreamAttributes SVGShapeWriter::arrowAttributes(const KRVShape& dimension,
                                                     int fillDrawStyle) const
{
    QXmlStreamAttributes attributes;
    const std::optional<pf::Color> stroke = dimension.strokeColor();
    if (fillDrawStyle == 2) {
        if (stroke)
            attributes.append(QStringLiteral("fill"), svgString(*stroke));
        attributes.append(QStringLiteral("stroke"), QStringLiteral("none"));
        return attributes;
    }
    attributes.append(QStringLiteral("fill"),
                      fillDrawStyle == 1 ? QStringLiteral("white") : QStringLiteral("none"));
    if (stroke)
        attributes += strokeColorAttributes(dimension);
    return attributes;
}

void SVGShapeWriter::writePathLine(const pf::BezierPath& path, const pf::AffineTransform& page,
                                   const QXmlStreamAttributes& paint)
{
    QXmlStreamAttributes d;
    d.append(QStringLiteral("d"), pathStringWithTransform(path, page));
    writeEmptyElement(QStringLiteral("path"), d, paint);
    m_xml.writeCharacters(QStringLiteral("\n"));
}

bool SVGShapeWriter::writeDimension(KRVDimension& dimension)
{
    const pf::AffineTransform page = m_collector.pageTransformOfShape(dimension);
    const double factor = dimension.scaleFactor();
    m_xml.writeStartElement(QStringLiteral("g"));
    m_xml.writeCharacters(QStringLiteral("\n"));
    for (const std::optional<pf::BezierPath>& path :
         {dimension.dimensionPath(), dimension.supportPaths()}) {
        if (path)
            writePathLine(*path, page, dimPathAttributes(dimension));
    }
    int style = 0;
    if (const std::optional<pf::BezierPath> arrow = dimension.arrow1pathWithCode(style, factor))
        writePathLine(*arrow, page, arrowAttributes(dimension, style));
    style = 0;
    if (const std::optional<pf::BezierPath> arrow = dimension.arrow2pathWithCode(style, factor))
        writePathLine(*arrow, page, arrowAttributes(dimension, style));
    // A text switched off, or free without a place, is not drawn, and not written either.
    const QString text = dimension.currentString();
    if (!text.isEmpty() && dimension.showsString()) {
        NSPoint unused;
        double angle = 0;
        dimension.transformPoint(unused, angle);
        const KRVPoint at = baselineStart(dimension.svgOrigin(), angle,
                                          KRVTextLine(text, dimension.stringAttributes()));
        writeTextElement(dimension, page.transformPoint({at.x, at.y}), angle, text);
    }
    m_xml.writeCharacters(QStringLiteral("\n"));
    m_xml.writeEndElement();
    return true;
}

bool SVGShapeWriter::writeTextArea(KRVText& text)
{
    m_xml.writeStartElement(QStringLiteral("g"));
    m_xml.writeCharacters(QStringLiteral("\n"));
    writeRectangle(text);
    // The letters of the lines, in the order of the layout's lines, each in the colour of its
    // line's first character.
    for (const std::shared_ptr<KRVLetter>& letter : text.letters()) {
        m_xml.writeCharacters(QStringLiteral("\n"));
        writeLetterLines(*letter);
    }
    m_xml.writeCharacters(QStringLiteral("\n"));
    m_xml.writeEndElement();
    return true;
}
