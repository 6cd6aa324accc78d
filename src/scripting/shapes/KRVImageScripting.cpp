#include "shapes/KRVImage.h"

#include "scripting/KRVScriptCodes.h"
#include "scripting/KRVScriptCommand.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

// A larger file is no picture anybody places on a drawing, and reading it whole would take the
// memory of the program.
constexpr qint64 maxPictureFileBytes = qint64(256) << 20;

// The local path of a file reference; a null string for anything else.
QString pathOfFile(const QVariant& file)
{
    if (file.typeId() == QMetaType::QUrl) {
        const QUrl url = file.toUrl();
        return url.isLocalFile() ? url.toLocalFile() : QString();
    }
    if (file.typeId() == QMetaType::QString) {
        const QUrl url(file.toString());
        return url.isLocalFile() ? url.toLocalFile() : file.toString();
    }
    return QString();
}

} // namespace

bool KRVImage::loadScriptingFile(const QString& path, QString& error)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        error = QStringLiteral("\"%1\" is no file").arg(path);
        return false;
    }
    if (info.size() > maxPictureFileBytes) {
        error = QStringLiteral("\"%1\" is larger than 256 MiB").arg(path);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("\"%1\" cannot be opened: %2").arg(path, file.errorString());
        return false;
    }
    // The file may have grown since it was measured.
    const QByteArray data = file.read(maxPictureFileBytes + 1);
    if (data.size() > maxPictureFileBytes) {
        error = QStringLiteral("\"%1\" is larger than 256 MiB").arg(path);
        return false;
    }
    QString reason;
    if (!setBoundedImageData(data, reason)) {
        error = QStringLiteral("\"%1\" holds no picture that can be placed: %2").arg(path, reason);
        return false;
    }
    return true;
}

void KRVImage::setScriptingFilePath(const QVariant& path)
{
    QString error;
    if (!loadScriptingFile(pathOfFile(path), error)) {
        KRVSetScriptPropertiesInsufficient(error);
        return;
    }
    refreshBoundsUnlessCreating();
}

void KRVImage::setScriptingFile(const QVariant& file)
{
    setScriptingFilePath(file);
}

void KRVImage::setScriptingFraction(double fraction)
{
    setFraction(float(fraction));
    refreshUnlessCreating();
}

void KRVImage::setScriptingFlipped(bool flipped)
{
    // The setter makes the bounds and redraws.
    setFlippedVertically(flipped);
}

void KRVImage::setScriptingProperties(const QVariantMap& properties, const QString& key)
{
    const QString pathKey = QStringLiteral("scriptingFilePath");
    const QString fileKey = QStringLiteral("scriptingFile");
    // The file is read once, below, and the rectangle's four values are not all required.
    QVariantMap values = properties;
    const QVariant source =
        values.contains(pathKey) ? values.value(pathKey) : values.value(fileKey);
    values.remove(pathKey);
    values.remove(fileKey);
    KRVShape::setScriptingProperties(values, key);
    const QString x = QStringLiteral("xOrigin"), y = QStringLiteral("yOrigin");
    if (!source.isValid()) {
        KRVSetScriptPropertiesInsufficient(QStringLiteral("an image needs its file"));
        return;
    }
    if (!hasRequiredScriptingKeys(properties, {x, y}))
        return;
    const QString width = QStringLiteral("widthOfRectangle");
    const QString height = QStringLiteral("heightOfRectangle");
    const bool sized = properties.contains(width) && properties.contains(height);
    QVariantList numbers{properties.value(x), properties.value(y)};
    if (sized)
        numbers << properties.value(width) << properties.value(height);
    if (!areFiniteScriptingNumbers(numbers))
        return;
    QString error;
    if (!loadScriptingFile(pathOfFile(source), error)) {
        KRVSetScriptPropertiesInsufficient(error);
        return;
    }
    const KRVPoint origin = KRVMakePoint(scriptingNumber(numbers[0]), scriptingNumber(numbers[1]));
    setRectangle(sized ? KRVMakeRect(origin.x, origin.y, scriptingNumber(numbers[2]),
                                     scriptingNumber(numbers[3]))
                       : makeNaturalRectWithOrigin(origin));
}

void KRVImage::refreshScriptingCommand()
{
    clearCacheValue();
    clearCacheTransform();
    makeRealBounds();
    didChangeBounds();
}

pf::PropertyTableOf<KRVImage>&
KRVImage::withScriptingProperties(pf::PropertyTableOf<KRVImage>&& table)
{
    // The file keys are written only: an image keeps its picture, not where it came from.
    table
        .property(
            "scriptingFilePath", [](const KRVImage&) { return QVariant(); },
            &KRVImage::setScriptingFilePath)
        .property(
            "scriptingFile", [](const KRVImage&) { return QVariant(); },
            &KRVImage::setScriptingFile)
        .property(
            "scriptingFraction", [](const KRVImage& s) { return double(s.fraction()); },
            &KRVImage::setScriptingFraction)
        .property("scriptingFlipped", &KRVImage::flippedVertically, &KRVImage::setScriptingFlipped);
    return table;
}
