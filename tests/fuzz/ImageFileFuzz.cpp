// A picture file as a script hands it to an image shape: any bytes give the image a picture or
// are refused with a message, a raster being measured against the decoding bounds before its
// pixels are decoded, and a refusal leaves the image as it was.

#include "FuzzSupport.h"

#include "shapes/KRVImage.h"
#include "shapes/KRVPicture.h"

#include <cmath>

TRALM_FUZZ_TARGET(image_file)
{
    const auto image = std::make_shared<KRVImage>();
    QString error;
    const bool taken = image->setBoundedImageData(fuzz::bytesOf(data, size), error);
    fuzz::check(taken == (image->image() != nullptr), "a picture is taken exactly when answered");
    fuzz::check(taken || !error.isEmpty(), "a refused picture says why");
    if (!taken)
        return 0;
    const QSizeF points = image->image()->size();
    fuzz::check(std::isfinite(points.width()) && std::isfinite(points.height()) &&
                    points.width() >= 0 && points.height() >= 0,
                "a picture taken has a size");
    return 0;
}
