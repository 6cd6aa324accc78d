#include "shapes/KRVPicture.h"

#include "platform/ImageIO.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace {

constexpr double pictureMetresPerInch = 0.0254;
constexpr double pictureDefaultDpi = 72;
// Image resolutions are kept as whole dots a metre, which moves a whole number of dots an
// inch by at most half a dot a metre; within that the whole number is meant.
constexpr double pictureDpiSnap = 0.5 * pictureMetresPerInch + 1e-9;

// What a raster answers for its resolution when nothing set one: the readers leave it so for
// data that gives none.
int pictureUnsetDotsPerMetre()
{
    static const int unset = QImage(1, 1, QImage::Format_ARGB32).dotsPerMeterX();
    return unset;
}

double pictureDpi(int dotsPerMetre)
{
    if (dotsPerMetre <= 0 || dotsPerMetre == pictureUnsetDotsPerMetre())
        return pictureDefaultDpi;
    const double dpi = dotsPerMetre * pictureMetresPerInch;
    const double whole = std::round(dpi);
    return std::abs(dpi - whole) <= pictureDpiSnap ? whole : dpi;
}

// Vector pictures, which the platform's image readers cannot turn into pixels.
QString pictureVectorKind(const QByteArray& data)
{
    if (data.startsWith("%PDF"))
        return QStringLiteral("a PDF");
    if (data.startsWith("%!PS") || data.startsWith("\xC5\xD0\xD3\xC6"))
        return QStringLiteral("an EPS");
    return {};
}

} // namespace

std::shared_ptr<const KRVPicture> KRVPicture::pictureWithData(const QByteArray& data,
                                                              QString& error)
{
    if (const QString kind = pictureVectorKind(data); !kind.isEmpty()) {
        error = QStringLiteral("The picture is %1 document, which cannot be shown here; only "
                               "bitmap pictures (TIFF, PNG, JPEG, GIF, BMP) can be placed.")
                    .arg(kind);
        return nullptr;
    }
    QImage image = pf::readImage(data, error);
    if (image.isNull())
        return nullptr;
    return std::shared_ptr<const KRVPicture>(new KRVPicture(std::move(image), data));
}

std::shared_ptr<const KRVPicture> KRVPicture::pictureWithImage(const QImage& image, QString& error)
{
    if (image.isNull()) {
        error = QStringLiteral("There is no picture: the image is empty.");
        return nullptr;
    }
    QImage raster = image;
    if (raster.dotsPerMeterX() == pictureUnsetDotsPerMetre() ||
        raster.dotsPerMeterY() == pictureUnsetDotsPerMetre()) {
        const int dotsPerMetre = qRound(pictureDefaultDpi / pictureMetresPerInch);
        raster.setDotsPerMeterX(dotsPerMetre);
        raster.setDotsPerMeterY(dotsPerMetre);
    }
    QByteArray data = pf::tiffData(raster, error);
    if (data.isEmpty())
        data = pf::pngData(raster, error);
    if (data.isEmpty())
        return nullptr;
    return std::shared_ptr<const KRVPicture>(new KRVPicture(std::move(raster), std::move(data)));
}

QString KRVPicture::formatName() const
{
    QByteArray data = m_data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return QString::fromLatin1(QImageReader::imageFormat(&buffer)).toUpper();
}

QSizeF KRVPicture::size() const
{
    return {m_image.width() * pictureDefaultDpi / pictureDpi(m_image.dotsPerMeterX()),
            m_image.height() * pictureDefaultDpi / pictureDpi(m_image.dotsPerMeterY())};
}

QImage KRVSepiaToneImage(const QImage& image, double intensity)
{
    QImage toned = image.convertToFormat(QImage::Format_ARGB32);
    const double mix = std::isfinite(intensity) ? std::clamp(intensity, 0.0, 1.0) : 1.0;
    for (int y = 0; y < toned.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(toned.scanLine(y));
        for (int x = 0; x < toned.width(); ++x) {
            const double r = qRed(row[x]);
            const double g = qGreen(row[x]);
            const double b = qBlue(row[x]);
            const double sepia[3] = {0.393 * r + 0.769 * g + 0.189 * b,
                                     0.349 * r + 0.686 * g + 0.168 * b,
                                     0.272 * r + 0.534 * g + 0.131 * b};
            const double original[3] = {r, g, b};
            int out[3];
            for (int i = 0; i < 3; ++i)
                out[i] = std::clamp(
                    qRound(original[i] + mix * (std::min(sepia[i], 255.0) - original[i])), 0, 255);
            row[x] = qRgba(out[0], out[1], out[2], qAlpha(row[x]));
        }
    }
    return toned;
}
