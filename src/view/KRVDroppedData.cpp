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

} // namespace

Kind kindOf(const QMimeData& data)
{
    if (data.hasFormat(droppedColorType))
        return Kind::Color;
    if (data.hasFormat(KRVGradient::dragType()))
        return Kind::Gradient;
    if (data.hasFormat(droppedFilesType))
        return Kind::Files;
    return imageTypeOf(data).isEmpty() ? Kind::None : Kind::ImageData;
}

std::optional<pf::Color> colorOf(const QMimeData& data)
{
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
    for (const QUrl& url : data.urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths.append(url.toLocalFile());
    return paths;
}

QString imageTypeOf(const QMimeData& data)
{
    const QList<QByteArray> known = QImageReader::supportedMimeTypes();
    for (const QString& format : data.formats())
        if (known.contains(format.toLatin1()))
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
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    return !suffix.isEmpty() && QImageReader::supportedImageFormats().contains(suffix);
}

bool isSVGFile(const QString& path)
{
    return path.endsWith(QStringLiteral(".svg"));
}

} // namespace KRVDroppedData
