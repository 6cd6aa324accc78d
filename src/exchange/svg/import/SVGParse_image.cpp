/*
 * Reads the bitmap an element names while the element is constructed, and later makes a picture
 * shape of it. The constructor takes the bitmap from Base64 text or from a file in the SVG file's
 * folder, and leaves it null when neither can be read. When a shape is asked for, the box and the
 * pixel size give a target rectangle and a crop. The shape takes both before the shared finishing
 * steps add clip, mask and transform.
 */
#include "exchange/svg/import/SVGParse_image.h"

#include "exchange/svg/SVGText.h"
#include "exchange/svg/import/SVGUnArchiveManager.h"
#include "shapes/KRVImage.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace {

// The most bytes of image data the reader is let to hold: the limit Qt's image reader puts on
// the pixels it allocates.
qint64 imageDataLimit()
{
    // Qt gives the limit in megabytes, with 0 for no limit, so 0 turns into the largest qint64.
    // The cast comes before the multiplication because 2048 megabytes would already overflow an
    // int.
    const int megabytes = QImageReader::allocationLimit();
    return megabytes > 0 ? qint64(megabytes) * 1024 * 1024 : std::numeric_limits<qint64>::max();
}

QImage imageFromDevice(QIODevice& device)
{
    QImageReader reader(&device);
    // Applies the orientation stored in the data, so the size fitted into the box later is that of
    // the upright bitmap.
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace

SVGParse_image::SVGParse_image(SVGParse* parent, const SVGParseInfo& info)
    : SVGParse_rect(parent, info)
{
    // A plain "href" wins over "xlink:href", even when its text is empty, since the second is just
    // the default for a missing key.
    const QString href =
        attributeDic().value(QStringLiteral("href"), attributeDic().value("xlink:href"));
    // The 7 is the length of "base64,". The media type in front of it is not looked at; a data URL
    // without that mark goes on to the file branch, which refuses it for its colon.
    if (const qsizetype data = href.indexOf(QLatin1StringView("base64,")); data >= 0)
        m_image = imageFromBase64(QStringView(href).mid(data + 7));
    else if (!href.isEmpty())
        m_image = imageFromFileName(href, info.inform.value(QStringLiteral("filePath")).toString());
    const QStringList words =
        stringsWithGeneral(attributeDic().value(QStringLiteral("preserveAspectRatio")));
    if (!words.isEmpty())
        m_aspectRatio = words.first();
    if (words.size() > 1)
        m_adjustStyle = words.at(1);
    if (hasAttribute(QStringLiteral("opacity")))
        m_opacity = std::clamp(lengthAttribute(QStringLiteral("opacity")), 0.0, 1.0);
}

SVGParse_image::~SVGParse_image() = default;

QImage SVGParse_image::imageFromFileName(const QString& name, const QString& svgFilePath)
{
    if (svgFilePath.isEmpty() || name.isEmpty() || QDir::isAbsolutePath(name) ||
        name.contains(QLatin1StringView(":")))
        return {};
    const QFileInfo svgFile(svgFilePath);
    // The canonical path has links resolved and is empty for a folder that does not exist. Folder
    // and target must both be canonical, or the prefix test below would compare different
    // spellings of one place.
    const QString folder = svgFile.absoluteDir().canonicalPath();
    if (folder.isEmpty())
        return {};
    const QString target = QFileInfo(svgFile.absoluteDir().filePath(name)).canonicalFilePath();
    // The closing slash keeps out neighbours with a longer name: for the folder /a/art, the file
    // /a/art2/x.png must not match. A root folder already ends with one.
    const QString inside = folder.endsWith(u'/') ? folder : folder + u'/';
    if (target.isEmpty() || !target.startsWith(inside))
        return {};
    QFile file(target);
    if (!QFileInfo(target).isFile() || !file.open(QIODevice::ReadOnly) ||
        file.size() > imageDataLimit())
        return {};
    return imageFromDevice(file);
}

QImage SVGParse_image::imageFromBase64(QStringView text)
{
    // Three bytes for every four characters: refused before any decoding when over the limit.
    if (qint64(text.size()) / 4 * 3 > imageDataLimit())
        return {};
    // Line breaks and indentation within the data drop out here. The characters kept are all
    // ASCII, so narrowing them to char loses nothing.
    QByteArray alphabet;
    alphabet.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
            u == '+' || u == '/' || u == '=')
            alphabet.append(char(u));
    }
    QByteArray data = QByteArray::fromBase64(alphabet);
    if (data.isEmpty())
        return {};
    // The buffer reads from the byte array without a copy of its own, so the array has to live
    // until the image is decoded.
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    return imageFromDevice(buffer);
}

SVGParse_image::Placement SVGParse_image::rectangleFromImageSize(QSize pixels) const
{
    const QRectF box(x(), y(), width(), height());
    const QRect whole(QPoint(0, 0), pixels);
    // A second word that is neither "meet" nor "slice" counts as "meet", SVG's default.
    const bool slice = m_adjustStyle == QLatin1StringView("slice");
    const bool meet = !slice && m_adjustStyle != QLatin1StringView("none");
    // The negated comparison also catches NaN sides. Returning here keeps the ratios below from
    // dividing by zero.
    if ((!meet && !slice) || pixels.isEmpty() || !(box.width() > 0 && box.height() > 0))
        return {box, whole};
    const double a = pixels.width(), b = pixels.height();
    const double iR = a / b, bR = box.width() / box.height();
    // Where the image sits along an axis with room to spare: the start, the end or the middle.
    const auto along = [&](const char* min, const char* max) {
        if (m_aspectRatio.contains(QLatin1StringView(min)))
            return 0.0;
        if (m_aspectRatio.contains(QLatin1StringView(max)))
            return 1.0;
        return 0.5;
    };
    if (meet) {
        // An image wider in proportion than the box fills its width: 200 by 100 pixels in a 100 by
        // 100 box give h = 50, placed 25 down for the middle, 0 for YMin and 50 for YMax.
        if (iR > bR) {
            const double h = box.width() / iR;
            return {{box.x(), box.y() + (box.height() - h) * along("YMin", "YMax"), box.width(), h},
                    whole};
        }
        const double w = iR * box.height();
        return {{box.x() + (box.width() - w) * along("xMin", "xMax"), box.y(), w, box.height()},
                whole};
    }
    QRectF crop;
    // The crop takes the box's proportions, measured in pixels: 200 by 100 pixels for a square box
    // give c = 100, so the middle crop starts at pixel 50.
    if (iR > bR) {
        const double c = bR * b;
        crop = {(a - c) * along("xMin", "xMax"), 0, c, b};
    } else {
        const double c = a / bR;
        crop = {0, (b - c) * along("YMin", "YMax"), a, c};
    }
    // Rounding outwards to whole pixels can step over the bitmap's edge, and the intersection
    // brings the crop back inside it.
    return {box, crop.toAlignedRect().intersected(whole)};
}

std::shared_ptr<KRVShape> SVGParse_image::createShapeWithGeneral(KRVGeneralManager& general)
{
    if (!(width() > 0 && height() > 0))
        return nullptr;
    const Placement placement = rectangleFromImageSize(m_image.size());
    std::shared_ptr<const KRVPicture> picture;
    if (!m_image.isNull()) {
        QString error;
        // The bitmap is cut just when the crop differs from the whole. The error text is not
        // passed on: without a picture the shape stays empty.
        picture = KRVPicture::pictureWithImage(
            placement.crop == m_image.rect() ? m_image : m_image.copy(placement.crop), error);
    }
    auto shape = createShapeOfClass<KRVImage>(general);
    const QRectF& r = placement.rectangle;
    shape->setRectangle({{r.x(), r.y(), 0}, {r.width(), r.height()}});
    if (picture)
        shape->setImage(std::move(picture));
    shape->setFraction(float(m_opacity));
    shape->setAttributesFromSVGGraphic(*this, general);
    shape->setFlippedVertically(true);
    shape->setRotationAngle(180);
    return finishShape(shape, general);
}
