#pragma once

#include "exchange/svg/import/SVGParse_rect.h"

#include <QImage>
#include <QRectF>

// An "image": a bitmap from Base64 data or from a file beside the SVG file, placed in its box
// as "preserveAspectRatio" says (stretched, whole inside the box, or filling the box cropped).
class SVGParse_image : public SVGParse_rect {
public:
    SVGParse_image(SVGParse* parent, const SVGParseInfo& info);
    ~SVGParse_image() override;

    // The bitmap; a null image when none could be read.
    const QImage& image() const { return m_image; }
    const QString& aspectRatio() const { return m_aspectRatio; }
    const QString& adjustStyle() const { return m_adjustStyle; }
    double opacity() const { return m_opacity; }

    // The bitmap of a file named relative to the SVG file's folder. Only a file inside that
    // folder is read (after "..", "." and links are resolved): absolute names, URLs, names
    // leading out and a read without the SVG file's path give a null image.
    static QImage imageFromFileName(const QString& name, const QString& svgFilePath);
    // The bitmap of Base64 data, characters outside the alphabet skipped; a null image for
    // data that holds none, or more than the image reader's allocation limit.
    static QImage imageFromBase64(QStringView text);

    // The rectangle the bitmap of that pixel size takes in the box, and the part of the
    // bitmap shown (in pixels from its top left): the box and the whole bitmap when
    // stretched (no second word, or "none"); under "meet" (and any second word but "slice")
    // a smaller rectangle and the whole bitmap; under "slice" the box and a crop. Without
    // pixels the box.
    struct Placement {
        QRectF rectangle;
        QRect crop;
    };
    Placement rectangleFromImageSize(QSize pixels) const;

    // A picture shape of the bitmap (cropped), mirrored so that the page's flip sets it
    // upright; without a bitmap an empty picture shape in the box. None for an empty box.
    std::shared_ptr<KRVShape> createShapeWithGeneral(KRVGeneralManager& general) override;

private:
    QImage m_image;
    QString m_aspectRatio;
    QString m_adjustStyle = QStringLiteral("none");
    double m_opacity = 1.0;
};
