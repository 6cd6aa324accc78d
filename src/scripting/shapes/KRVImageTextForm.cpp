#include "shapes/KRVImage.h"

#include "platform/ImageIO.h"
#include "platform/PdfPicture.h"
#include "scripting/shapes/KRVShapeTextRecord.h"

QVariantMap KRVImage::dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const
{
    QVariantMap record = KRVRectangle::dictionaryOfArchiveShapeWithGeneral(general);
    if (const QByteArray data = imageValue(); !data.isEmpty())
        record.insert(QStringLiteral("image_value"), data);
    record.insert(QStringLiteral("image_horizontally_flipped"),
                  KRVShapeText::boolean(flippedHorizontallyValue()));
    record.insert(QStringLiteral("image_vertically_flipped"),
                  KRVShapeText::boolean(flippedVerticallyValue()));
    record.insert(QStringLiteral("image_fraction"), fraction());
    return record;
}

void KRVImage::unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                            KRVGeneralManager& general)
{
    KRVRectangle::unArchiveShapeFromDictionary(record, general);
    if (const std::optional<QByteArray> data = record.data(QStringLiteral("image_value"))) {
        QString error;
        if (!setBoundedImageData(*data, error))
            record.fail(QStringLiteral("\"image_value\": %1").arg(error));
    }
    if (const std::optional<bool> flipped =
            record.boolean(QStringLiteral("image_horizontally_flipped")))
        setFlippedHorizontallyValue(*flipped);
    if (const std::optional<bool> flipped =
            record.boolean(QStringLiteral("image_vertically_flipped")))
        setFlippedVerticallyValue(*flipped);
    if (const std::optional<float> fraction = record.singleReal(QStringLiteral("image_fraction")))
        setFraction(*fraction);
}

bool KRVImage::setBoundedImageData(const QByteArray& data, QString& error)
{
    // A raster is decoded within bounds before the picture decodes it for good.
    const bool fits =
        pf::PdfPicture::isPdfData(data) || !pf::readBoundedImage(data, error).isNull();
    return fits && setImageData(data, error);
}
