/*
 * Turns model shapes into SVG elements on one shared XML stream. writeShape asks the shape to
 * accept the writer, the shape calls back the method for its class, and that method maps its
 * geometry to page coordinates through the collector and adds paint attributes; groups and parts
 * recurse. The result says whether an element was written, so a caller can leave out the
 * separating line break. Gradients, patterns, clip paths and masks have their own definition
 * methods, whose ids have to match those the collector hands out for references.
 */
#include "exchange/svg/export/SVGShapeWriter.h"

#include "exchange/svg/SVGColors.h"
#include "exchange/svg/SVGPathData.h"
#include "exchange/svg/export/SVGArchiveManager.h"
#include "geometry/KRVPoint.h"
#include "geometry/KRVPointGeometry.h"
#include "platform/NumberText.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVGradient.h"
#include "resources/KRVLineWidthItem.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVMarker.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVPicture.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVSpline.h"

#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"

#include <QBuffer>
#include <QImage>
#include <QXmlStreamWriter>

#include <cmath>

// The class dispatch: each shape class with an element names its writer.
bool KRVShape::acceptSVGWriter(SVGShapeWriter&)
{
    // A class that does not override this writes nothing, and the false result lets writeGroup
    // pass over it without a blank line.
    return false;
}
bool KRVRectangle::acceptSVGWriter(SVGShapeWriter& writer)
{
    return writer.writeRectangle(*this);
}
bool KRVCircle::acceptSVGWriter(SVGShapeWriter& writer)
{
    return writer.writeCircle(*this);
}
bool KRVArc::acceptSVGWriter(SVGShapeWriter& writer)
{
    return writer.writeArc(*this);
}
bool KRVEllipseArc::acceptSVGWriter(SVGShapeWriter& writer)
{
    return writer.writeEllipseArc(*this);
}
bool KRVPolygon::acceptSVGWriter(SVGShapeWriter& writer)
{
    return writer.writePolygon(*this);
}
bool KRVSpline::acceptSVGWriter(SVGShapeWriter& writer)
{
    return writer.writeSpline(*this);
}
bool KRVMarker::acceptSVGWriter(SVGShapeWriter& writer)
{
    return writer.writeMarker(*this);
}
bool KRVImage::acceptSVGWriter(SVGShapeWriter& writer)
{
    return writer.writeImage(*this);
}
bool KRVGroup::acceptSVGWriter(SVGShapeWriter& writer)
{
    return writer.writeGroup(*this);
}
bool KRVPart::acceptSVGWriter(SVGShapeWriter& writer)
{
    return writer.writePart(*this);
}

namespace {

QString svgExportNumber(double value)
{
    return pf::formatGeneral(value);
}

QPointF svgExportPoint(KRVPoint p)
{
    return {p.x, p.y};
}

// The pixels of a picture as PNG in Base64, for a data URL.
QString svgExportPngBase64(const QImage& image)
{
    // The buffer appends to this array in memory, so the array has to be declared first and
    // outlive it. Base64 is plain ASCII, which is why a Latin-1 conversion loses nothing.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

// Bounds of the outline in model units, empty when the shape has no outline. They enclose the
// control points, so they can be larger than the curve: one from (0,0) to (10,0) with both control
// points at y 8 gets height 8 though it only rises to 6.
QRectF svgExportOutlineBounds(KRVShape& shape)
{
    const std::optional<pf::BezierPath> path = shape.bezierPathWithRatio(1.0f);
    return path ? path->controlPointBounds() : QRectF();
}

} // namespace

// The collector is only read here, so its ids, placed groups and page transforms must be ready
// before the first shape is written. The XML writer cannot be copied and has to outlive this
// object.
SVGShapeWriter::SVGShapeWriter(QXmlStreamWriter& xml, const SVGArchiveManager& collector)
    : m_xml(xml), m_collector(collector)
{
}

bool SVGShapeWriter::writeShape(KRVShape& shape)
{
    return shape.acceptSVGWriter(*this);
}

// Drops what XML 1.0 does not allow in text and keeps the rest in order: "A", U+0001, "B" comes
// out as "AB". Tab, line feed and carriage return are the only control characters below U+0020
// that stay.
QString SVGShapeWriter::textForXML(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A surrogate pair is copied whole and the index moves past its second half. A high half
        // with no partner is dropped alone, and the character after it is still examined on the
        // next turn.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
                out += text[i];
                out += text[++i];
            }
            continue;
        }
        // The two ranges leave a gap for the surrogates, so a low half that follows no high half
        // is dropped here, as are U+FFFE and U+FFFF.
        const bool allowed = c == u'\t' || c == u'\n' || c == u'\r' || (c >= 0x20 && c <= 0xD7FF) ||
                             (c >= 0xE000 && c <= 0xFFFD);
        if (allowed)
            out += QChar(c);
    }
    return out;
}

// No value means the fill cannot be expressed: either there is none, or it is a gradient for which
// the collector has no id. Callers must then decide about fill="none" themselves, because SVG
// paints black when the attribute is missing.
std::optional<QString> SVGShapeWriter::colorString(const KRVShape& shape, const KRVFill& fill) const
{
    if (const auto* color = std::get_if<pf::Color>(&fill))
        return svgString(*color);
    if (const auto* gradient = std::get_if<std::shared_ptr<KRVGradient>>(&fill)) {
        const QString id = *gradient ? m_collector.gradientIdOfShape(shape) : QString();
        if (!id.isEmpty())
            return QStringLiteral("url(#%1)").arg(id);
    }
    return std::nullopt;
}

// No value stands for fully opaque, which is SVG's initial value, so callers leave the attribute
// off. Alpha 1.7 is clamped to 1 and gives no value, -0.2 gives 0, and NaN or infinity counts as
// opaque.
std::optional<double> SVGShapeWriter::opacityOfColor(const pf::Color& color)
{
    double alpha = color.alphaComponent();
    alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0;
    if (KRVEqualDoubles(alpha, 1))
        return std::nullopt;
    return alpha;
}

// Empty when the fill has no colour text. Callers test for that to tell whether the shape is
// filled at all, so nothing may be added here for an unfilled shape.
QXmlStreamAttributes SVGShapeWriter::fillAttributes(const KRVShape& shape) const
{
    QXmlStreamAttributes attributes;
    const KRVFill fill = shape.fillColor();
    const std::optional<QString> text = colorString(shape, fill);
    if (!text)
        return attributes;
    attributes.append(QStringLiteral("fill"), *text);
    // Only a plain colour carries its alpha here. A gradient's alpha goes into its stops and a
    // pattern's onto its tile image, so an opacity here as well would fade them twice.
    if (const auto* color = std::get_if<pf::Color>(&fill)) {
        if (const std::optional<double> opacity = opacityOfColor(*color))
            attributes.append(QStringLiteral("fill-opacity"), svgExportNumber(*opacity));
    }
    return attributes;
}

// Without a stroke colour the result is just stroke="none", with no width or opacity. With a
// colour but no width item the width is left off, and SVG's initial width of 1 applies.
QXmlStreamAttributes SVGShapeWriter::strokeColorAttributes(const KRVShape& shape) const
{
    QXmlStreamAttributes attributes;
    const std::optional<pf::Color> stroke = shape.strokeColor();
    if (!stroke) {
        attributes.append(QStringLiteral("stroke"), QStringLiteral("none"));
        return attributes;
    }
    attributes.append(QStringLiteral("stroke"), svgString(*stroke));
    if (const std::shared_ptr<KRVLineWidthItem> width = shape.lineWidthItem())
        attributes.append(QStringLiteral("stroke-width"),
                          svgExportNumber(width->lineWidthOfPoint()));
    if (const std::optional<double> opacity = opacityOfColor(*stroke))
        attributes.append(QStringLiteral("stroke-opacity"), svgExportNumber(*opacity));
    return attributes;
}

QXmlStreamAttributes SVGShapeWriter::strokeAttributes(const KRVShape& shape) const
{
    QXmlStreamAttributes attributes = strokeColorAttributes(shape);
    const std::optional<pf::Color> stroke = shape.strokeColor();
    // Dash code 1 writes no dash array, the same as having no dash item.
    if (const std::shared_ptr<KRVDashItem> dash = shape.dashItem(); dash && dash->dashCode() != 1) {
        // The segment count is held between 0 and the array length, so the loop cannot read past
        // the stored lengths. Two segments of 6 and 3 give "6,3"; a count of 0 gives no attribute.
        const long count = std::clamp(dash->segment(), 0L, long(KRVDashItem::lengthCount));
        QStringList lengths;
        for (long i = 0; i < count; ++i)
            lengths.append(svgExportNumber(dash->dash()[std::size_t(i)]));
        if (!lengths.isEmpty())
            attributes.append(QStringLiteral("stroke-dasharray"), lengths.join(u','));
    }
    // Style 0 is left to SVG's initial value, a butt cap. Style 2 is square, and whatever else is
    // not 0 becomes round.
    if (stroke && shape.lineCapStyle() != 0) {
        attributes.append(QStringLiteral("stroke-linecap"), shape.lineCapStyle() == 2
                                                                ? QStringLiteral("square")
                                                                : QStringLiteral("round"));
    }
    // The same scheme as for caps: 0 leaves SVG's initial miter join, 2 is bevel and other values
    // become round.
    if (stroke && shape.lineJoinStyle() != 0) {
        attributes.append(QStringLiteral("stroke-linejoin"), shape.lineJoinStyle() == 2
                                                                 ? QStringLiteral("bevel")
                                                                 : QStringLiteral("round"));
    }
    return attributes;
}

// Pass true for noneWithoutFill when the element encloses an area, or an unfilled shape would come
// out black. A line has no inside to fill, so writePolygon passes false for it.
QXmlStreamAttributes SVGShapeWriter::paintAttributes(const KRVShape& shape,
                                                     bool noneWithoutFill) const
{
    QXmlStreamAttributes attributes = fillAttributes(shape);
    if (attributes.isEmpty() && noneWithoutFill)
        attributes.append(QStringLiteral("fill"), QStringLiteral("none"));
    attributes += strokeAttributes(shape);
    return attributes;
}

// Coordinates of one point are parted by a space and points by a comma: (1,2) and (3,4) give "1
// 2,3 4". An empty list gives an empty text.
QString SVGShapeWriter::pointsText(const std::vector<QPointF>& points)
{
    QString text;
    for (const QPointF& p : points) {
        if (!text.isEmpty())
            text += u',';
        text += svgExportNumber(p.x()) + u' ' + svgExportNumber(p.y());
    }
    return text;
}

// The stream takes attributes only straight after the element is begun, so geometry and paint are
// both gathered by the caller and written here in one go.
void SVGShapeWriter::writeEmptyElement(const QString& name, const QXmlStreamAttributes& leading,
                                       const QXmlStreamAttributes& paint)
{
    m_xml.writeEmptyElement(name);
    m_xml.writeAttributes(leading);
    m_xml.writeAttributes(paint);
}

// SVG applies the rightmost transform to the points first, so the content turns about its own
// origin and is then moved to the given place. In the other order the position itself would swing
// around the page origin.
QString SVGShapeWriter::translateRotate(QPointF at, double degrees)
{
    return QStringLiteral("translate(%1 %2) rotate(%3)")
        .arg(svgExportNumber(at.x()), svgExportNumber(at.y()), svgExportNumber(degrees));
}

// Opens a group whose local origin lies at the given page point. The caller draws relative to
// (0,0) and must close it with endTurnedGroup, or the elements that follow would be nested inside
// and turned too.
void SVGShapeWriter::startTurnedGroup(QPointF at, double degrees)
{
    m_xml.writeStartElement(QStringLiteral("g"));
    m_xml.writeAttribute(QStringLiteral("transform"), translateRotate(at, degrees));
    m_xml.writeCharacters(QStringLiteral("\n"));
}

void SVGShapeWriter::endTurnedGroup()
{
    m_xml.writeCharacters(QStringLiteral("\n"));
    m_xml.writeEndElement();
}

bool SVGShapeWriter::writeRectangle(KRVRectangle& rectangle)
{
    const pf::AffineTransform page = m_collector.pageTransformOfShape(rectangle);
    const KRVRect& r = rectangle.rectangle();
    // These are opposite corners in the model, where y runs up: a is the left end of the top edge,
    // b the right end of the bottom edge. With a page that maps y to 100 - y, origin (10,20) and
    // size 30 by 40 give a = (10,40) and b = (40,80), hence x 10, y 40, width 30, height 40.
    const QPointF a = page.transformPoint({r.origin.x, r.origin.y + r.size.height});
    const QPointF b = page.transformPoint({r.origin.x + r.size.width, r.origin.y});
    const QSizeF radii = page.transformSize({rectangle.radiusOfX(), rectangle.radiusOfY()});
    // The model's angles turn counter-clockwise with y up; SVG's clockwise with y down.
    const bool turned = !KRVEqualDoubles(rectangle.rotationAngle(), 0);
    // Inside a turned group the group's transform already holds the position, so the rectangle
    // starts at zero. Writing a as well would move it twice.
    const QPointF at = turned ? QPointF() : a;
    // An angle of 30 is written as 330, which is the same turn as -30 and so reverses the
    // direction.
    if (turned)
        startTurnedGroup(page.transformPoint(svgExportPoint(rectangle.pAt1())),
                         360 - rectangle.rotationAngle());
    QXmlStreamAttributes leading;
    leading.append(QStringLiteral("x"), svgExportNumber(at.x()));
    leading.append(QStringLiteral("y"), svgExportNumber(at.y()));
    // The absolute values keep lengths positive even when the page transform flips an axis; SVG
    // does not accept a negative width or height.
    leading.append(QStringLiteral("width"), svgExportNumber(std::fabs(a.x() - b.x())));
    leading.append(QStringLiteral("height"), svgExportNumber(std::fabs(a.y() - b.y())));
    if (rectangle.isRoundedRect()) {
        leading.append(QStringLiteral("rx"), svgExportNumber(std::fabs(radii.width())));
        leading.append(QStringLiteral("ry"), svgExportNumber(std::fabs(radii.height())));
    }
    writeEmptyElement(QStringLiteral("rect"), leading, paintAttributes(rectangle, true));
    if (turned)
        endTurnedGroup();
    return true;
}

bool SVGShapeWriter::writeCircle(KRVCircle& circle)
{
    const pf::AffineTransform page = m_collector.pageTransformOfShape(circle);
    const KRVRect& r = circle.rectangle();
    const QPointF a = page.transformPoint({r.origin.x, r.origin.y + r.size.height});
    const QPointF b = page.transformPoint({r.origin.x + r.size.width, r.origin.y});
    // The midpoint of two opposite corners is the centre whichever corner the page transform puts
    // on top, and half their distance along each axis is the radius.
    const QPointF centre = (a + b) / 2;
    const double rx = std::fabs(a.x() - b.x()) / 2;
    const double ry = std::fabs(a.y() - b.y()) / 2;
    QXmlStreamAttributes leading;
    // A plain circle looks the same at every angle, so its rotation is not written. Its one radius
    // comes from the horizontal extent.
    if (!circle.isEllipse()) {
        leading.append(QStringLiteral("cx"), svgExportNumber(centre.x()));
        leading.append(QStringLiteral("cy"), svgExportNumber(centre.y()));
        leading.append(QStringLiteral("r"), svgExportNumber(rx));
        writeEmptyElement(QStringLiteral("circle"), leading, paintAttributes(circle, true));
        return true;
    }
    const bool turned = circle.rotationAngle() != 0;
    // An ellipse turns about its own centre, so the group's origin is placed there and the ellipse
    // itself sits at (0,0).
    const QPointF at = turned ? QPointF() : centre;
    if (turned)
        startTurnedGroup(centre, 360 - circle.rotationAngle());
    leading.append(QStringLiteral("cx"), svgExportNumber(at.x()));
    leading.append(QStringLiteral("cy"), svgExportNumber(at.y()));
    leading.append(QStringLiteral("rx"), svgExportNumber(rx));
    leading.append(QStringLiteral("ry"), svgExportNumber(ry));
    writeEmptyElement(QStringLiteral("ellipse"), leading, paintAttributes(circle, true));
    if (turned)
        endTurnedGroup();
    return true;
}

// Fill and stroke can follow different outlines, so each gets its own path element. Returns false,
// having written nothing, when there is neither a usable fill nor a stroke.
bool SVGShapeWriter::writeArcPaths(KRVShape& arc, const std::optional<pf::BezierPath>& fillPath,
                                   const pf::BezierPath& strokePath)
{
    const pf::AffineTransform page = m_collector.pageTransformOfShape(arc);
    // A fill without a colour text (a pattern without a tile) would fill black in SVG.
    const QXmlStreamAttributes fill = fillAttributes(arc);
    const bool fills = fillPath && !fill.isEmpty();
    const bool strokes = arc.strokeColor().has_value();
    if (!fills && !strokes)
        return false;
    // Two paths are wrapped in one group so that the arc stays a single element for the caller. A
    // lone path needs no wrapper.
    const bool both = fills && strokes;
    if (both) {
        m_xml.writeStartElement(QStringLiteral("g"));
        m_xml.writeCharacters(QStringLiteral("\n"));
    }
    // The fill comes first because SVG paints in document order, which leaves the stroke on top of
    // it. This path carries no stroke attributes, so it gets no outline of its own.
    if (fills) {
        QXmlStreamAttributes d;
        d.append(QStringLiteral("d"), pathStringWithTransform(*fillPath, page));
        writeEmptyElement(QStringLiteral("path"), d, fill);
    }
    if (both)
        m_xml.writeCharacters(QStringLiteral("\n"));
    if (strokes) {
        QXmlStreamAttributes d;
        d.append(QStringLiteral("d"), pathStringWithTransform(strokePath, page));
        QXmlStreamAttributes paint;
        // The stroke path must refuse a fill explicitly: SVG would otherwise fill the area between
        // the arc and its chord in black.
        paint.append(QStringLiteral("fill"), QStringLiteral("none"));
        paint += strokeAttributes(arc);
        writeEmptyElement(QStringLiteral("path"), d, paint);
    }
    if (both) {
        m_xml.writeCharacters(QStringLiteral("\n"));
        m_xml.writeEndElement();
    }
    return true;
}

bool SVGShapeWriter::writeArc(KRVArc& arc)
{
    std::optional<pf::BezierPath> fillPath;
    // The fill outline is only asked for when there is a fill. An unset path tells writeArcPaths
    // to write the stroke alone.
    if (!KRVFillIsNil(arc.fillColor()))
        fillPath = arc.fillPath();
    return writeArcPaths(arc, fillPath, arc.strokePath());
}

bool SVGShapeWriter::writeEllipseArc(KRVEllipseArc& arc)
{
    std::optional<pf::BezierPath> fillPath;
    if (!KRVFillIsNil(arc.fillColor()))
        fillPath = arc.fillPath();
    return writeArcPaths(arc, fillPath, arc.strokePath());
}

// Shared by polygons and splines; the caller has already put the geometry into the leading
// attributes. It writes in every case, so callers must turn away an empty outline beforehand.
bool SVGShapeWriter::writeOutlineWithHoles(KRVShape& shape, const QString& element,
                                           const QXmlStreamAttributes& leading, bool hasHoles)
{
    QXmlStreamAttributes paint = fillAttributes(shape);
    const bool fills = !paint.isEmpty();
    if (!fills)
        paint.append(QStringLiteral("fill"), QStringLiteral("none"));
    // Polygons and splines fill by the even-odd rule: their holes are holes whatever way
    // they run, and an outline that crosses itself leaves out what it encloses twice.
    if (fills || hasHoles)
        paint.append(QStringLiteral("fill-rule"), QStringLiteral("evenodd"));
    paint += strokeAttributes(shape);
    writeEmptyElement(element, leading, paint);
    return true;
}

bool SVGShapeWriter::writePolygon(KRVPolygon& polygon)
{
    const std::shared_ptr<KRVVertexes>& outline = polygon.outLine();
    if (!outline || outline->count() == 0)
        return false;
    const pf::AffineTransform page = m_collector.pageTransformOfShape(polygon);
    QXmlStreamAttributes leading;
    // Only an empty outline has been turned away so far, so this branch counts on isLine() to mean
    // that there are at least two vertexes.
    if (polygon.isLine()) {
        const QPointF p1 = page.transformPoint(svgExportPoint(outline->pointAtIndex(0)));
        const QPointF p2 = page.transformPoint(svgExportPoint(outline->pointAtIndex(1)));
        leading.append(QStringLiteral("x1"), svgExportNumber(p1.x()));
        leading.append(QStringLiteral("y1"), svgExportNumber(p1.y()));
        leading.append(QStringLiteral("x2"), svgExportNumber(p2.x()));
        leading.append(QStringLiteral("y2"), svgExportNumber(p2.y()));
        writeEmptyElement(QStringLiteral("line"), leading, paintAttributes(polygon, false));
        return true;
    }
    // A points list can hold a single outline, so a polygon with holes goes out as a path, where
    // each hole can be a subpath of its own.
    if (polygon.hasInside()) {
        const std::optional<pf::BezierPath> path = polygon.bezierPathWithRatio(1.0f);
        if (!path)
            return false;
        leading.append(QStringLiteral("d"), pathStringWithTransform(*path, page));
        return writeOutlineWithHoles(polygon, QStringLiteral("path"), leading, true);
    }
    std::vector<QPointF> points;
    points.reserve(outline->count());
    for (unsigned long i = 0; i < outline->count(); ++i)
        points.push_back(page.transformPoint(svgExportPoint(outline->pointAtIndex(i))));
    leading.append(QStringLiteral("points"), pointsText(points));
    // A polygon element joins the last point back to the first and a polyline does not. Choosing
    // by the closed state keeps an open outline from gaining an edge that is not in the model.
    return writeOutlineWithHoles(
        polygon, outline->isPathClosed() ? QStringLiteral("polygon") : QStringLiteral("polyline"),
        leading, false);
}

// Holes need no separate branch here, as a path element can hold several outlines; hasInside only
// makes sure that the even-odd rule is written.
bool SVGShapeWriter::writeSpline(KRVSpline& spline)
{
    const std::optional<pf::BezierPath> path = spline.bezierPathWithRatio(1.0f);
    if (!path)
        return false;
    const pf::AffineTransform page = m_collector.pageTransformOfShape(spline);
    QXmlStreamAttributes leading;
    leading.append(QStringLiteral("d"), pathStringWithTransform(*path, page));
    return writeOutlineWithHoles(spline, QStringLiteral("path"), leading, spline.hasInside());
}

bool SVGShapeWriter::writeMarker(KRVMarker& marker)
{
    const KRVPoint centre = marker.centerOPoint();
    // The marker's outline is built around its centre in model units, already rotated and scaled,
    // with the same scale on both axes. Only the page transform remains to be applied, so no
    // turned group is needed.
    const std::optional<pf::BezierPath> path = KRVMarker::bezierPathFromCenter(
        NSPoint{centre.x, centre.y}, marker.rotatedAngle(), marker.markerScale(),
        marker.markerScale(), marker.markerCode());
    if (!path)
        return false;
    const pf::AffineTransform page = m_collector.pageTransformOfShape(marker);
    QXmlStreamAttributes leading;
    leading.append(QStringLiteral("d"), pathStringWithTransform(*path, page));
    QXmlStreamAttributes paint;
    // A marker is drawn as lines only. The fill is refused outright, and a fill colour set on the
    // shape is not looked at.
    paint.append(QStringLiteral("fill"), QStringLiteral("none"));
    paint += strokeAttributes(marker);
    writeEmptyElement(QStringLiteral("path"), leading, paint);
    return true;
}

bool SVGShapeWriter::writeImage(KRVImage& image)
{
    const std::shared_ptr<const KRVPicture>& picture = image.image();
    if (!picture || picture->image().isNull())
        return false;
    const pf::AffineTransform page = m_collector.pageTransformOfShape(image);
    const KRVRect& r = image.rectangle();
    const QPointF a = page.transformPoint({r.origin.x, r.origin.y + r.size.height});
    const QSizeF size = page.transformSize({r.size.width, r.size.height});
    const bool turned = !KRVEqualDoubles(image.rotationAngle(), 0);
    m_xml.writeEmptyElement(QStringLiteral("image"));
    // The frame is placed by the transform alone, turned or not, which is why x and y below are
    // always 0. The untransformed case moves to the top-left corner a, the turned case to pAt1
    // with the angle reversed as for rectangles.
    m_xml.writeAttribute(QStringLiteral("transform"),
                         turned ? translateRotate(page.transformPoint(svgExportPoint(image.pAt1())),
                                                  360 - image.rotationAngle())
                                : QStringLiteral("translate(%1 %2)")
                                      .arg(svgExportNumber(a.x()), svgExportNumber(a.y())));
    // The pixels are embedded, so the file does not depend on an outside picture. The xlink prefix
    // has to be declared on an enclosing element, since this method does not declare it.
    m_xml.writeAttribute(QStringLiteral("xlink:href"), QStringLiteral("data:image/png;base64,") +
                                                           svgExportPngBase64(picture->image()));
    m_xml.writeAttribute(QStringLiteral("opacity"), svgExportNumber(image.fraction()));
    m_xml.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
    m_xml.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
    m_xml.writeAttribute(QStringLiteral("width"), svgExportNumber(std::fabs(size.width())));
    m_xml.writeAttribute(QStringLiteral("height"), svgExportNumber(std::fabs(size.height())));
    // The picture fills its frame, stretched as the view draws it.
    m_xml.writeAttribute(QStringLiteral("preserveAspectRatio"), QStringLiteral("none"));
    return true;
}

bool SVGShapeWriter::writeGroup(KRVGroup& group)
{
    const unsigned long mode = group.drawMode();
    const QString clipId = m_collector.clipPathIdOfShape(group);
    // Without an id there is no definition to refer to. The group then counts as neither clipped
    // nor masked, and its last member is drawn like the others. Any other draw mode, blending
    // included, also ends up as a plain group.
    const bool clips = mode == KRVGroupDrawModeClip && !clipId.isEmpty();
    const bool masks = mode == KRVGroupDrawModeMask && !clipId.isEmpty();
    m_xml.writeStartElement(QStringLiteral("g"));
    const QString id = m_collector.groupIdOfShape(group);
    if (!id.isEmpty())
        m_xml.writeAttribute(QStringLiteral("id"), id);
    if (clips)
        m_xml.writeAttribute(QStringLiteral("clip-path"), QStringLiteral("url(#%1)").arg(clipId));
    if (masks)
        m_xml.writeAttribute(QStringLiteral("mask"), QStringLiteral("url(#%1)").arg(clipId));
    m_xml.writeCharacters(QStringLiteral("\n"));
    const std::shared_ptr<KRVShape> last = group.lastShape();
    // Children are written in stored order, and later ones cover earlier ones in SVG. Null entries
    // are skipped, and a child that writes nothing adds no line break.
    for (const std::shared_ptr<KRVShape>& child : group.children()) {
        // The last member of a clip or mask group stands in the definitions instead.
        if (!child || ((clips || masks) && child == last))
            continue;
        if (writeShape(*child))
            m_xml.writeCharacters(QStringLiteral("\n"));
    }
    // The group element is written even if none of the children produced anything, and the result
    // is still true.
    m_xml.writeEndElement();
    return true;
}

bool SVGShapeWriter::writePart(KRVPart& part)
{
    // A part is written through the group that the collector placed for it, so the output is
    // ordinary elements. If there is none, nothing is written and the result is false.
    const std::shared_ptr<KRVGroup> placed = m_collector.placedGroupOfPart(part);
    return placed && writeGroup(*placed);
}

bool SVGShapeWriter::gradientHasDefinition(const KRVGradient& gradient)
{
    // The tile must be larger than one pixel both ways because writePattern takes a pixel off each
    // step for overlapped tiles: a width of 1 would give a step of 0, and SVG paints nothing with
    // such a pattern. Other gradients need at least one value.
    if (gradient.gradientType() == KRVGradient::Pattern)
        return !gradient.patternImage().isNull() && gradient.patternImage().width() > 1 &&
               gradient.patternImage().height() > 1;
    return !gradient.values().isEmpty();
}

bool SVGShapeWriter::writeGradientDefinition(const QString& id, KRVShape& shape,
                                             KRVGradient& gradient)
{
    // Checked before the first write, so a refused gradient leaves no half-open element on the
    // stream.
    if (!gradientHasDefinition(gradient))
        return false;
    if (gradient.gradientType() == KRVGradient::Pattern) {
        writePattern(id, shape, gradient);
        return true;
    }
    const pf::AffineTransform page = m_collector.pageTransformOfShape(shape);
    const QRectF box = svgExportOutlineBounds(shape);
    const NSRect bounds{{box.x(), box.y()}, {box.width(), box.height()}};
    const bool linear = gradient.gradientType() == KRVGradient::Linear;
    m_xml.writeStartElement(linear ? QStringLiteral("linearGradient")
                                   : QStringLiteral("radialGradient"));
    m_xml.writeAttribute(QStringLiteral("id"), id);
    // With userSpaceOnUse the coordinates below are lengths; without it SVG would read them as
    // fractions of the shape's bounding box.
    m_xml.writeAttribute(QStringLiteral("gradientUnits"), QStringLiteral("userSpaceOnUse"));
    if (linear) {
        // A detailed gradient brings its own end points. Otherwise they are worked out from the
        // outline's bounds and the angle, in model units, and only then mapped to the page.
        NSPoint start = gradient.sPoint(), end = gradient.ePoint();
        if (!gradient.isDetail())
            KRVGradient::linearGradientSPoint(start, end, bounds, gradient.linerAngle());
        const QPointF s = page.transformPoint({start.x, start.y});
        const QPointF e = page.transformPoint({end.x, end.y});
        m_xml.writeAttribute(QStringLiteral("x1"), svgExportNumber(s.x()));
        m_xml.writeAttribute(QStringLiteral("y1"), svgExportNumber(s.y()));
        m_xml.writeAttribute(QStringLiteral("x2"), svgExportNumber(e.x()));
        m_xml.writeAttribute(QStringLiteral("y2"), svgExportNumber(e.y()));
    } else {
        // SVG's outer circle corresponds to the gradient's end point and end radius, and its focus
        // to the start point. Without detail the focus coincides with the computed centre.
        NSPoint centre = gradient.ePoint(), focus = gradient.sPoint();
        double radius = gradient.eRadius();
        if (!gradient.isDetail()) {
            KRVGradient::radialGradientSPoint(centre, radius, bounds, gradient.rPosition());
            focus = centre;
        }
        const QPointF c = page.transformPoint({centre.x, centre.y});
        const QPointF f = page.transformPoint({focus.x, focus.y});
        // The radius is measured on the page, between the mapped centre and a mapped point on the
        // rim, so it takes on the page scale: radius 10 at scale 2 gives r = 20.
        const QPointF edge = page.transformPoint({centre.x + radius, centre.y});
        m_xml.writeAttribute(QStringLiteral("cx"), svgExportNumber(c.x()));
        m_xml.writeAttribute(QStringLiteral("cy"), svgExportNumber(c.y()));
        m_xml.writeAttribute(QStringLiteral("fx"), svgExportNumber(f.x()));
        m_xml.writeAttribute(QStringLiteral("fy"), svgExportNumber(f.y()));
        m_xml.writeAttribute(QStringLiteral("r"), svgExportNumber(KRVDistanceBetweenNSPoints(
                                                      {c.x(), c.y()}, {edge.x(), edge.y()})));
    }
    m_xml.writeCharacters(QStringLiteral("\n"));
    // The stops as the view draws them (with the midpoint stops of the ratios), each with its
    // alpha under the gradient's own.
    const double gradientAlpha = std::isfinite(gradient.gradientAlpha())
                                     ? std::clamp(gradient.gradientAlpha(), 0.0, 1.0)
                                     : 1.0;
    for (const KRVGradient::ColorStop& stop : gradient.cgGradientRef()) {
        m_xml.writeEmptyElement(QStringLiteral("stop"));
        // SVG offsets run from 0 to 1, so a stop outside is pulled to the nearer end and one
        // without a finite location goes to the start.
        const double location =
            std::isfinite(stop.location) ? std::clamp(stop.location, 0.0, 1.0) : 0.0;
        m_xml.writeAttribute(QStringLiteral("offset"), svgExportNumber(location));
        m_xml.writeAttribute(QStringLiteral("stop-color"), svgString(stop.color));
        const double alpha = stop.color.alphaComponent();
        // The two alphas multiply: a stop at 0.5 in a gradient at 0.5 gets stop-opacity 0.25. Both
        // are clamped first, so one value out of range cannot offset the other.
        const pf::Color faded = stop.color.withAlphaComponent(
            (std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0) * gradientAlpha);
        if (const std::optional<double> opacity = opacityOfColor(faded))
            m_xml.writeAttribute(QStringLiteral("stop-opacity"), svgExportNumber(*opacity));
        m_xml.writeCharacters(QStringLiteral("\n"));
    }
    m_xml.writeEndElement();
    m_xml.writeCharacters(QStringLiteral("\n"));
    return true;
}

// The tile anchored at the top-left corner of the filled bounds, one tile pixel a paper point,
// turned, scaled and faded by the pattern settings, as the view draws a pattern fill.
void SVGShapeWriter::writePattern(const QString& id, KRVShape& shape, KRVGradient& gradient)
{
    const pf::AffineTransform page = m_collector.pageTransformOfShape(shape);
    const QRectF box = svgExportOutlineBounds(shape);
    // The outline's bounds are in model units with y up, so bottom(), the larger y, is the upper
    // edge on the page.
    const QPointF anchor = page.transformPoint({box.left(), box.bottom()});
    const QImage& tile = gradient.patternImage();
    const double w = tile.width(), h = tile.height();
    // Overlapped tiles share one row and one column of pixels. A 16 pixel tile then repeats every
    // 15, and since the image below keeps its full 16, its last pixel is cut off by the pattern
    // cell instead of the picture being squeezed.
    const double stepWidth = gradient.patternOverlapped() ? w - 1 : w;
    const double stepHeight = gradient.patternOverlapped() ? h - 1 : h;
    const double scale = m_collector.scale();
    m_xml.writeStartElement(QStringLiteral("pattern"));
    m_xml.writeAttribute(QStringLiteral("id"), id);
    m_xml.writeAttribute(QStringLiteral("patternUnits"), QStringLiteral("userSpaceOnUse"));
    m_xml.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
    m_xml.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
    m_xml.writeAttribute(QStringLiteral("width"), svgExportNumber(stepWidth));
    m_xml.writeAttribute(QStringLiteral("height"), svgExportNumber(stepHeight));
    // Read from the right: the tile is scaled, then turned, then moved to the anchor, so neither
    // scale nor rotation shifts the anchor. The angle is negated because y points down here, and a
    // pattern scale of 2 on a page at scale 0.5 gives 1.
    m_xml.writeAttribute(QStringLiteral("patternTransform"),
                         QStringLiteral("translate(%1 %2) rotate(%3) scale(%4)")
                             .arg(svgExportNumber(anchor.x()), svgExportNumber(anchor.y()),
                                  svgExportNumber(-gradient.patternRotation()),
                                  svgExportNumber(gradient.patternScale() * scale)));
    m_xml.writeCharacters(QStringLiteral("\n"));
    m_xml.writeEmptyElement(QStringLiteral("image"));
    m_xml.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
    m_xml.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
    m_xml.writeAttribute(QStringLiteral("width"), svgExportNumber(w));
    m_xml.writeAttribute(QStringLiteral("height"), svgExportNumber(h));
    const double alpha = gradient.patternAlpha();
    // An alpha that is not finite is treated as opaque, so the attribute is left off just as for
    // 1.
    if (std::isfinite(alpha) && !KRVEqualDoubles(alpha, 1))
        m_xml.writeAttribute(QStringLiteral("opacity"),
                             svgExportNumber(std::clamp(alpha, 0.0, 1.0)));
    m_xml.writeAttribute(QStringLiteral("xlink:href"),
                         QStringLiteral("data:image/png;base64,") + svgExportPngBase64(tile));
    m_xml.writeCharacters(QStringLiteral("\n"));
    m_xml.writeEndElement();
    m_xml.writeCharacters(QStringLiteral("\n"));
}

// Flattens nested groups into a list of outlines, because a clipPath element may not contain a
// group. Each outline is mapped with its own shape's page transform and keeps its winding rule;
// shapes without an outline add nothing.
void SVGShapeWriter::collectClipPieces(KRVShape& shape, std::vector<ClipPiece>& pieces) const
{
    if (auto* group = dynamic_cast<KRVGroup*>(&shape)) {
        for (const std::shared_ptr<KRVShape>& child : group->children())
            if (child)
                collectClipPieces(*child, pieces);
        return;
    }
    const std::optional<pf::BezierPath> path = shape.bezierPathWithRatio(1.0f);
    if (!path || path->isEmpty())
        return;
    pieces.push_back({pathStringWithTransform(*path, m_collector.pageTransformOfShape(shape)),
                      path->windingRule()});
}

void SVGShapeWriter::writeClipPathDefinition(const QString& id, KRVShape& shape)
{
    // If no outline is found the clipPath is still written, but empty, and SVG then hides
    // everything clipped by it.
    std::vector<ClipPiece> pieces;
    collectClipPieces(shape, pieces);
    m_xml.writeStartElement(QStringLiteral("clipPath"));
    m_xml.writeAttribute(QStringLiteral("id"), id);
    m_xml.writeCharacters(QStringLiteral("\n"));
    // One path for each outline: the clip is the union of them, whichever way each runs.
    for (const ClipPiece& piece : pieces) {
        m_xml.writeCharacters(QStringLiteral(" "));
        m_xml.writeEmptyElement(QStringLiteral("path"));
        m_xml.writeAttribute(QStringLiteral("d"), piece.data);
        // Nonzero is SVG's initial clip rule, so only even-odd has to be named.
        if (piece.rule == pf::BezierPath::WindingRule::EvenOdd)
            m_xml.writeAttribute(QStringLiteral("clip-rule"), QStringLiteral("evenodd"));
        m_xml.writeCharacters(QStringLiteral("\n"));
    }
    m_xml.writeEndElement();
    m_xml.writeCharacters(QStringLiteral("\n"));
}

// The shape is written with its full paint, unlike a clip, which keeps outlines only. SVG derives
// the mask from brightness and opacity: white parts show the group, black or empty ones hide it. A
// shape that writes nothing leaves an empty mask, which hides the whole group.
void SVGShapeWriter::writeMaskDefinition(const QString& id, KRVShape& shape)
{
    m_xml.writeStartElement(QStringLiteral("mask"));
    m_xml.writeAttribute(QStringLiteral("id"), id);
    m_xml.writeCharacters(QStringLiteral("\n "));
    writeShape(shape);
    m_xml.writeCharacters(QStringLiteral("\n"));
    m_xml.writeEndElement();
    m_xml.writeCharacters(QStringLiteral("\n"));
}
