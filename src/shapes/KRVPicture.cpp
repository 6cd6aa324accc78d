/*
 * Makes shareable pictures from encoded bytes or from a raster, and draws them. Bytes are sorted
 * by content: EPS is refused, PDF is kept as a document, and the rest goes to the raster reader. A
 * raster's resolution decides its size in points, so the helpers work out whether the data really
 * gives one. A PDF gets stored pixels only when image() is asked for them, while drawInRect
 * renders straight from the document. The sepia function stands alone and works on a plain image.
 */
#include "shapes/KRVPicture.h"

#include "platform/GraphicsContext.h"
#include "platform/ImageIO.h"
#include "platform/PdfPicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <optional>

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

// Whether PNG data gives its resolution: a pHYs chunk in metres before the image data. The
// raster cannot tell, since it answers the screen's resolution where none was given, and a
// picture made at that very resolution would otherwise be taken at 72. Other data: unknown.
std::optional<bool> picturePngGivesResolution(const QByteArray& data)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (!data.startsWith(signature))
        return std::nullopt;
    // Each chunk is a 4-byte big-endian length, a 4-byte type, the data and a 4-byte checksum, so
    // a step is 12 plus the length: 21 for a pHYs chunk of 9 bytes.
    qsizetype at = signature.size();
    while (at + 8 <= data.size()) {
        const quint32 length = qFromBigEndian<quint32>(data.constData() + at);
        const QByteArray type = data.mid(at + 4, 4);
        if (type == "IDAT" || type == "IEND")
            return false;
        // The data is two 4-byte densities and then a unit byte, where 1 stands for metres. The
        // size test keeps that read inside data that was cut short.
        if (type == "pHYs" && length >= 9 && at + 8 + 9 <= data.size())
            return data.at(at + 8 + 8) == 1;
        // A length beyond the whole data means a damaged chunk, and stopping here also keeps the
        // step below bounded.
        if (length > quint32(data.size()))
            return false;
        at += 12 + qsizetype(length);
    }
    return false;
}

double pictureDpi(int dotsPerMetre)
{
    if (dotsPerMetre <= 0)
        return pictureDefaultDpi;
    // 2835 dots a metre give 72.009, close enough to answer 72; 2850 give 72.39 and stay so.
    const double dpi = dotsPerMetre * pictureMetresPerInch;
    const double whole = std::round(dpi);
    return std::abs(dpi - whole) <= pictureDpiSnap ? whole : dpi;
}

// The pixels of a PDF picture's raster: a page too large for them at 72 pixels an inch is
// rendered coarser.
constexpr double pictureMaxRasterPixels = 4096.0 * 4096.0;

// EPS, which nothing here can draw.
bool pictureIsEps(const QByteArray& data)
{
    return data.startsWith("%!PS") || data.startsWith("\xC5\xD0\xD3\xC6");
}

} // namespace

std::shared_ptr<const KRVPicture> KRVPicture::pictureWithData(const QByteArray& data,
                                                              QString& error)
{
    if (pictureIsEps(data)) {
        error = QStringLiteral("The picture is an EPS document, which cannot be shown here; only "
                               "PDF and bitmap pictures (TIFF, PNG, JPEG, GIF, BMP) can be "
                               "placed.");
        return nullptr;
    }
    if (pf::PdfPicture::isPdfData(data)) {
        std::unique_ptr<const pf::PdfPicture> pdf = pf::PdfPicture::pictureWithData(data, error);
        if (!pdf)
            return nullptr;
        // The constructors are private, so make_shared could not reach them.
        return std::shared_ptr<const KRVPicture>(new KRVPicture(std::move(pdf), data));
    }
    QImage image = pf::readImage(data, error);
    if (image.isNull())
        return nullptr;
    // For PNG the chunk decides. For other data, one axis that differs from the unset value is
    // enough to count as given.
    const bool givesResolution = picturePngGivesResolution(data).value_or(
        image.dotsPerMeterX() != pictureUnsetDotsPerMetre() ||
        image.dotsPerMeterY() != pictureUnsetDotsPerMetre());
    return std::shared_ptr<const KRVPicture>(
        new KRVPicture(std::move(image), data, givesResolution));
}

std::shared_ptr<const KRVPicture> KRVPicture::pictureWithImage(const QImage& image, QString& error)
{
    if (image.isNull()) {
        error = QStringLiteral("There is no picture: the image is empty.");
        return nullptr;
    }
    QImage raster = image;
    if (raster.dotsPerMeterX() == pictureUnsetDotsPerMetre() &&
        raster.dotsPerMeterY() == pictureUnsetDotsPerMetre()) {
        // 72 / 0.0254 rounds to 2835, which pictureDpi takes back to 72, so the size in points
        // equals the size in pixels. This comes before encoding so that the data records it too.
        const int dotsPerMetre = qRound(pictureDefaultDpi / pictureMetresPerInch);
        raster.setDotsPerMeterX(dotsPerMetre);
        raster.setDotsPerMeterY(dotsPerMetre);
    }
    QByteArray data = pf::tiffData(raster, error);
    if (data.isEmpty())
        data = pf::pngData(raster, error);
    if (data.isEmpty())
        return nullptr;
    return std::shared_ptr<const KRVPicture>(
        new KRVPicture(std::move(raster), std::move(data), true));
}

// Defined here because unique_ptr needs the full PdfPicture type to delete it, and the header only
// declares that type.
KRVPicture::~KRVPicture() = default;

const QImage& KRVPicture::image() const
{
    if (!m_pdf || m_rendered)
        return m_image;
    // Set before rendering, so a page that fails to render is not tried again at each call.
    m_rendered = true;
    double dpi = pictureDefaultDpi;
    const double pixels = m_size.width() * m_size.height();
    // Both sides shrink by the same factor, hence the root: 8192 by 8192 points is four times the
    // limit, so the resolution halves to 36 and each side becomes 4096.
    if (pixels > pictureMaxRasterPixels)
        dpi *= std::sqrt(pictureMaxRasterPixels / pixels);
    const auto side = [dpi](double points) {
        return qRound(std::clamp(points * dpi / pictureDefaultDpi, 1.0,
                                 double(pf::PdfPicture::maxWholeSide)));
    };
    const QSize whole(side(m_size.width()), side(m_size.height()));
    m_image = m_pdf->render(whole, QRect(QPoint(0, 0), whole));
    if (!m_image.isNull()) {
        const int dotsPerMetre = qRound(dpi / pictureMetresPerInch);
        m_image.setDotsPerMeterX(dotsPerMetre);
        m_image.setDotsPerMeterY(dotsPerMetre);
    }
    return m_image;
}

QString KRVPicture::formatName() const
{
    if (m_pdf)
        return QStringLiteral("PDF");
    QByteArray data = m_data;
    // QBuffer takes a pointer to a non-const array, hence the local copy, which shares its bytes
    // with m_data.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return QString::fromLatin1(QImageReader::imageFormat(&buffer)).toUpper();
}

void KRVPicture::drawInRect(pf::GraphicsContext& context, const QRectF& destination,
                            double opacity) const
{
    if (!m_pdf) {
        context.drawImage(m_image, destination, QRectF(), opacity);
        return;
    }
    const pf::PdfPicture& pdf = *m_pdf;
    // The callback refers to the document this picture owns, so the picture must outlive any use
    // of the callback.
    context.drawScalableImage(
        destination,
        [&pdf](const QSize& whole, const QRect& part) { return pdf.render(whole, part); }, opacity);
}

KRVPicture::KRVPicture(QImage image, QByteArray data, bool givesResolution)
    : m_image(std::move(image)), m_data(std::move(data))
{
    // Each axis has its own resolution: 600 pixels at 300 dots an inch are 600 * 72 / 300 = 144
    // points.
    const double dpiX = givesResolution ? pictureDpi(m_image.dotsPerMeterX()) : pictureDefaultDpi;
    const double dpiY = givesResolution ? pictureDpi(m_image.dotsPerMeterY()) : pictureDefaultDpi;
    m_size = QSizeF(m_image.width() * pictureDefaultDpi / dpiX,
                    m_image.height() * pictureDefaultDpi / dpiY);
}

// Members are initialised in the header's order, where m_size stands before m_pdf. With the two
// swapped there, the size would be asked of a pointer already moved away.
KRVPicture::KRVPicture(std::unique_ptr<const pf::PdfPicture> pdf, QByteArray data)
    : m_data(std::move(data)), m_size(pdf->size()), m_pdf(std::move(pdf))
{
}

QImage KRVSepiaToneImage(const QImage& image, double intensity)
{
    // ARGB32 holds one QRgb a pixel with colours not multiplied by alpha, which the row access
    // below relies on.
    QImage toned = image.convertToFormat(QImage::Format_ARGB32);
    // A NaN would pass through clamp, so any intensity that is not finite counts as full.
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
            // White gives sums of 344.5, 306.8 and 238.9, so full intensity ends at 255, 255 and
            // 239; at half intensity blue ends at 247.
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
