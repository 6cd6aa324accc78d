/*
 * Finds the resource folder and loads property lists and images from it. Both loaders build their
 * file names with path(), which asks directory() anew each time, so a later setDirectory() takes
 * effect on the next load. The folder set by the caller is the one piece of shared state, and a
 * mutex guards it.
 */
#include "platform/Bundle.h"

#include "platform/PropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>

namespace pf {

namespace {

// The mutex guards directory, which is empty while no folder has been set.
struct BundleState {
    QMutex mutex;
    QString directory;
};

// A function-local static is built on the first call, so it is ready even for code that runs
// during static initialisation.
BundleState& bundleState()
{
    static BundleState s;
    return s;
}

// The order is the order of preference: a drawing wins over a bitmap of the same name.
constexpr const char* imageSuffixes[] = {".svg", ".png", ".tiff", ".tif"};

// The icons are drawings: rendered for the finest screen, they stay sharp where the
// platform scales the user interface.
QImage renderDrawing(const QString& file)
{
    QSvgRenderer drawing(file);
    const QSize size = drawing.defaultSize();
    if (!drawing.isValid() || size.isEmpty())
        return {};
    // The ratio is 1 without an application object and never less than 1. A 16 x 16 drawing at
    // ratio 2 becomes 32 x 32 pixels.
    const qreal ratio = qGuiApp ? qMax<qreal>(1, qGuiApp->devicePixelRatio()) : 1;
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawing.render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
    painter.end();
    // Set after painting: a painter opened on an image that already has a ratio scales its
    // coordinates by it, and the rectangle above is in pixels.
    image.setDevicePixelRatio(ratio);
    return image;
}

QImage readImage(const QString& file)
{
    if (file.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        return QFileInfo(file).isFile() ? renderDrawing(file) : QImage();
    return QImage(file);
}

} // namespace

QString Bundle::directory()
{
    {
        // The block releases the lock before the environment and the file system are consulted.
        BundleState& s = bundleState();
        QMutexLocker lock(&s.mutex);
        if (!s.directory.isEmpty())
            return s.directory;
    }
    const QString fromEnvironment = qEnvironmentVariable("TRALM_BUNDLE_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    if (QCoreApplication::instance()) {
        const QString besideBuild = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                    QStringLiteral("/../../bundle"));
        if (QDir(besideBuild).exists())
            return besideBuild;
    }
    // A build directory outside the source tree still finds the sources' bundle.
    return QStringLiteral(TRALM_SOURCE_BUNDLE_DIR);
}

void Bundle::setDirectory(const QString& directory)
{
    BundleState& s = bundleState();
    QMutexLocker lock(&s.mutex);
    s.directory = directory;
}

QString Bundle::path(const QString& relative)
{
    return directory() + u'/' + relative;
}

QVariant Bundle::propertyList(const QString& name, QString& error)
{
    QFile file(path(name + QStringLiteral(".plist")));
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString());
        return {};
    }
    const QVariant list = PropertyList::read(file.readAll(), error);
    if (!error.isEmpty()) {
        error = QStringLiteral("%1: %2").arg(file.fileName(), error);
        return {};
    }
    return list;
}

QImage Bundle::image(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') ||
        name.contains(u'\\'))
        return {};
    // A name that carries its own suffix ("Eyedropper.png") is the file's name.
    for (const char* suffix : imageSuffixes) {
        if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive)) {
            QImage image = readImage(path(QStringLiteral("images/") + name));
            if (!image.isNull())
                return image;
        }
    }
    // Also reached when a name with a suffix gave no image: "Eyedropper.png" is then tried as
    // "Eyedropper.png.svg", "Eyedropper.png.png" and so on.
    for (const char* suffix : imageSuffixes) {
        QImage image = readImage(path(QStringLiteral("images/") + name + QLatin1String(suffix)));
        if (!image.isNull())
            return image;
    }
    return {};
}

} // namespace pf
