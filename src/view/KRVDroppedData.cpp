/*
 * Sorts a drop into one kind and then reads its content by a function for that kind. A caller asks
 * kindOf first and then the matching reader, which checks the content again, since an offered type
 * name says nothing about the bytes behind it. Image types are chosen in one place, imageTypeOf,
 * so that the kind reported and the data read as a picture agree.
 */
#include "view/KRVDroppedData.h"

#include "resources/KRVGradient.h"
#include "shapes/KRVPicture.h"

#include <QColor>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

namespace KRVDroppedData {

namespace {

const QString droppedColorType = QStringLiteral("application/x-color");
const QString droppedFilesType = QStringLiteral("text/uri-list");
const QString droppedPdfType = QStringLiteral("application/pdf");
// EPS is taken only to be refused with a word: nothing here draws it.
const QStringList droppedEpsTypes{QStringLiteral("image/x-eps"), QStringLiteral("application/eps"),
                                  QStringLiteral("application/postscript")};
// Picture files beside those the image reader knows: PDF, which is placed, and EPS.
const QList<QByteArray> droppedVectorSuffixes{"pdf", "eps", "epsf", "epsi"};

} // namespace

Kind kindOf(const QMimeData& data)
{
    if (data.hasFormat(droppedColorType))
        return Kind::Color;
    if (data.hasFormat(KRVGradient::dragType()))
        return Kind::Gradient;
    if (data.hasFormat(droppedFilesType))
        return Kind::Files;
    // EPS data also counts as ImageData here, so it reaches pictureOf and the user gets a message
    // instead of a drop that is silently ignored.
    return imageTypeOf(data).isEmpty() ? Kind::None : Kind::ImageData;
}

std::optional<pf::Color> colorOf(const QMimeData& data)
{
    // Two checks are needed: the variant may hold something other than a QColor, and a QColor may
    // itself be invalid.
    const QVariant value = data.colorData();
    if (value.typeId() != QMetaType::QColor)
        return std::nullopt;
    const QColor color = value.value<QColor>();
    if (!color.isValid())
        return std::nullopt;
    return pf::Color::fromQColor(color);
}

std::shared_ptr<KRVGradient> gradientOf(const QMimeData& data, QString& error)
{
    return KRVGradient::gradientFromCheckedData(data.data(KRVGradient::dragType()), error);
}

QStringList filePathsOf(const QMimeData& data)
{
    QStringList paths;
    // The result can be empty even when kindOf answered Files, for instance when only web
    // addresses were dropped.
    for (const QUrl& url : data.urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths.append(url.toLocalFile());
    return paths;
}

QString imageTypeOf(const QMimeData& data)
{
    const QList<QByteArray> known = QImageReader::supportedMimeTypes();
    const QStringList formats = data.formats();
    // Two passes let a placeable picture win over EPS whatever the order offered:
    // "application/postscript" followed by "application/pdf" gives the PDF. Within a pass the
    // source's order decides.
    for (const QString& format : formats)
        if (format == droppedPdfType || known.contains(format.toLatin1()))
            return format;
    for (const QString& format : formats)
        if (droppedEpsTypes.contains(format))
            return format;
    return QString();
}

std::shared_ptr<const KRVPicture> pictureOf(const QMimeData& data, QString& error)
{
    const QString type = imageTypeOf(data);
    if (type.isEmpty()) {
        error = QStringLiteral("The dropped data holds no picture.");
        return nullptr;
    }
    return KRVPicture::pictureWithData(data.data(type), error);
}

bool isImageFileType(const QString& path)
{
    // Only the part after the last dot counts, in lower case: "Plan.v2.PDF" gives "pdf". A name
    // without an extension is refused.
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    return !suffix.isEmpty() && (droppedVectorSuffixes.contains(suffix) ||
                                 QImageReader::supportedImageFormats().contains(suffix));
}

bool isSVGFile(const QString& path)
{
    return path.endsWith(QStringLiteral(".svg"));
}

} // namespace KRVDroppedData
