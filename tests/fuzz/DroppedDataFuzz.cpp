// The data of a drop on a graphic view: the first byte picks the type the rest is offered
// under (a colour, a gradient, a file list, image data), and every reader of the drop takes
// it without fault, answering none for what it cannot use.

#include "FuzzSupport.h"

#include "resources/KRVGradient.h"
#include "shapes/KRVPicture.h"
#include "view/KRVDroppedData.h"

#include <QMimeData>

#include <array>

TRALM_FUZZ_TARGET(dropped_data)
{
    if (size == 0)
        return 0;
    static const std::array<QString, 6> types{
        QStringLiteral("application/x-color"), KRVGradient::dragType(),
        QStringLiteral("text/uri-list"),       QStringLiteral("image/png"),
        QStringLiteral("image/tiff"),          QStringLiteral("application/octet-stream")};
    QMimeData mime;
    mime.setData(types[data[0] % types.size()], fuzz::bytesOf(data + 1, size - 1));

    const KRVDroppedData::Kind kind = KRVDroppedData::kindOf(mime);
    (void)KRVDroppedData::colorOf(mime);
    QString error;
    const std::shared_ptr<KRVGradient> gradient = KRVDroppedData::gradientOf(mime, error);
    fuzz::check(gradient || !error.isEmpty(), "a refused gradient says why");
    if (gradient)
        fuzz::check(!gradient->gradientData().isEmpty(), "a gradient read writes back");
    for (const QString& path : KRVDroppedData::filePathsOf(mime)) {
        fuzz::check(!path.isEmpty(), "file paths are not empty");
        (void)KRVDroppedData::isImageFileType(path);
        (void)KRVDroppedData::isSVGFile(path);
    }
    error.clear();
    const std::shared_ptr<const KRVPicture> picture = KRVDroppedData::pictureOf(mime, error);
    fuzz::check(picture || !error.isEmpty(), "a refused picture says why");
    fuzz::check(kind != KRVDroppedData::Kind::ImageData ||
                    !KRVDroppedData::imageTypeOf(mime).isEmpty(),
                "image data has an image type");
    return 0;
}
