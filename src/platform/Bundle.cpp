#include "platform/Bundle.h"

#include "platform/PropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>

namespace pf {

namespace {

struct BundleState {
    QMutex mutex;
    QString directory;
};

BundleState& bundleState()
{
    static BundleState s;
    return s;
}

} // namespace

QString Bundle::directory()
{
    {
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
    for (const char* suffix : {".png", ".tiff", ".tif"}) {
        if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive)) {
            QImage image(path(QStringLiteral("images/") + name));
            if (!image.isNull())
                return image;
        }
    }
    for (const char* suffix : {".png", ".tiff", ".tif"}) {
        QImage image(path(QStringLiteral("images/") + name + QLatin1String(suffix)));
        if (!image.isNull())
            return image;
    }
    return {};
}

} // namespace pf
