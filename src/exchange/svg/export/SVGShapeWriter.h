#pragma once

#include "platform/AffineTransform.h"
#include "platform/BezierPath.h"
#include "platform/Color.h"
#include "shapes/KRVFill.h"

#include <QString>
#include <QXmlStreamAttributes>

#include <optional>
#include <vector>

class KRVArc;
class KRVCircle;
class KRVDimension;
class KRVEllipseArc;
class KRVGradient;
class KRVGroup;
class KRVImage;
class KRVLetter;
class KRVMarker;
class KRVPart;
class KRVPolygon;
class KRVRectangle;
class KRVShape;
class KRVShapeWithString;
class KRVSpline;
class KRVText;
class QXmlStreamWriter;
class SVGArchiveManager;

// Writes shapes and the definitions they refer to as SVG elements into one XML stream, each
// shape through the page transform of its section and with the ids of the collection pass.
//
// Every shape class with an element has one writer here, reached through the shape's virtual
// acceptSVGWriter; a class without one (the base shape) writes nothing. The writers of texts
// and dimensions are in SVGShapeWriterTexts.cpp. Each writer answers whether it wrote an element,
// so that the containers put a line feed after each element written and after nothing else.
//
// The markup follows fixed templates: attributes in a fixed order, line feeds only where the
// templates have them, numbers in the C locale's "%g". The stream does the escaping of texts.
class SVGShapeWriter {
public:
    SVGShapeWriter(QXmlStreamWriter& xml, const SVGArchiveManager& collector);

    // The element of the shape, by its class; false when nothing was written.
    bool writeShape(KRVShape& shape);

    bool writeRectangle(KRVRectangle& rectangle);
    bool writeCircle(KRVCircle& circle);
    bool writeArc(KRVArc& arc);
    bool writeEllipseArc(KRVEllipseArc& arc);
    bool writePolygon(KRVPolygon& polygon);
    bool writeSpline(KRVSpline& spline);
    bool writeMarker(KRVMarker& marker);
    bool writeImage(KRVImage& image);
    bool writeGroup(KRVGroup& group);
    bool writePart(KRVPart& part);
    bool writeLetter(KRVLetter& letter);
    // A group of the dimension line, the extension lines, the two arrowheads and the text,
    // each present; a dimension with none of them is the group holding two line feeds.
    bool writeDimension(KRVDimension& dimension);
    // A group of the frame and, after it, the laid-out lines as texts.
    bool writeTextArea(KRVText& text);

    // A text element turned by 360 − degrees (the model turns counter-clockwise with y up)
    // about the anchor in page units, where the content's baseline starts; it holds one span
    // at (0, 0) with the shape's font, size and colour. Its blanks are kept as written, so
    // every reader sets the content as the shape shows it.
    void writeTextElement(KRVShapeWithString& shape, QPointF anchor, double degrees,
                          const QString& content);
    // The span's font family, its size in paper points and its colour (the stroke colour).
    QXmlStreamAttributes stringAttributes(const KRVShapeWithString& shape) const;
    // A dimension's lines: no fill, the shape's stroke.
    QXmlStreamAttributes dimPathAttributes(const KRVShape& dimension) const;
    // An arrowhead by its fill-draw style: 2 solid (the stroke colour, no stroke), 1 hollow
    // (white inside the stroke), any other open (the stroke alone). No dash, cap or join.
    QXmlStreamAttributes arrowAttributes(const KRVShape& dimension, int fillDrawStyle) const;

    // The definitions, each followed by a line feed: a gradient (or pattern) placed on the
    // bounds of the shape it fills; a clip path from the outline of the clip shape; a mask
    // holding the element of the mask shape. False when the definition has nothing to write
    // (a pattern without a tile).
    bool writeGradientDefinition(const QString& id, KRVShape& shape, KRVGradient& gradient);
    void writeClipPathDefinition(const QString& id, KRVShape& shape);
    void writeMaskDefinition(const QString& id, KRVShape& shape);

    // Whether the fill has a definition to refer to: a colour gradient, or a pattern with a
    // tile.
    static bool gradientHasDefinition(const KRVGradient& gradient);

    // Attribute texts as the files hold them.
    // "#rrggbb" of the colour, or "url(#id)" of the gradient filling the shape; none without
    // a fill or a definition.
    std::optional<QString> colorString(const KRVShape& shape, const KRVFill& fill) const;
    // The alpha when it is to be written: a colour not opaque within DBL_EPSILON.
    static std::optional<double> opacityOfColor(const pf::Color& color);
    QXmlStreamAttributes fillAttributes(const KRVShape& shape) const;
    QXmlStreamAttributes strokeAttributes(const KRVShape& shape) const;
    // Fill and stroke; with no fill, fill="none" first when the class asks for it.
    QXmlStreamAttributes paintAttributes(const KRVShape& shape, bool noneWithoutFill) const;
    // The text without the characters XML cannot hold (controls other than tab, line feed and
    // carriage return, unpaired surrogates, U+FFFE and U+FFFF); the stream escapes the rest.
    static QString textForXML(QStringView text);
    // "x y,x y" of the points through the transform.
    static QString pointsText(const std::vector<QPointF>& points);

private:
    struct ClipPiece {
        QString data;
        pf::BezierPath::WindingRule rule;
    };

    void writeEmptyElement(const QString& name, const QXmlStreamAttributes& leading,
                           const QXmlStreamAttributes& paint);
    // The colour, width and opacity of the stroke; stroke="none" without a colour.
    QXmlStreamAttributes strokeColorAttributes(const KRVShape& shape) const;
    // A path element through the page transform, then a line feed.
    void writePathLine(const pf::BezierPath& path, const pf::AffineTransform& page,
                       const QXmlStreamAttributes& paint);
    // The letter's line placed where the letter shows it; a vertical line a text a character.
    void writeLetterLines(KRVLetter& letter);
    // "translate(x y) rotate(a)".
    static QString translateRotate(QPointF at, double degrees);
    void startTurnedGroup(QPointF at, double degrees);
    void endTurnedGroup();
    bool writeArcPaths(KRVShape& arc, const std::optional<pf::BezierPath>& fillPath,
                       const pf::BezierPath& strokePath);
    bool writeOutlineWithHoles(KRVShape& shape, const QString& element,
                               const QXmlStreamAttributes& leading, bool hasHoles);
    void collectClipPieces(KRVShape& shape, std::vector<ClipPiece>& pieces) const;
    void writePattern(const QString& id, KRVShape& shape, KRVGradient& gradient);

    QXmlStreamWriter& m_xml;
    const SVGArchiveManager& m_collector;
};
