#include "platform/FontConfiguration.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>

#include <fontconfig/fontconfig.h>

namespace pf {

bool installFontConfiguration(const QString& bundleDir)
{
    const QString path = QDir(bundleDir).absoluteFilePath(QStringLiteral("fonts/fonts.conf"));
    if (!QFileInfo(path).isReadable()) {
        qWarning("Font configuration %s is missing; font names are matched by the system only",
                 qPrintable(path));
        return false;
    }
    const QByteArray file = QFile::encodeName(path);
    // A fresh configuration made current takes effect even when fontconfig was
    // already initialised (the application object or a font lookup may have
    // done so); the environment variable keeps any later re-initialisation
    // and child processes on the same file.
    FcConfig* config = FcConfigCreate();
    if (!config ||
        !FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(file.constData()), FcTrue) ||
        !FcConfigBuildFonts(config) || !FcConfigSetCurrent(config)) {
        if (config)
            FcConfigDestroy(config);
        qWarning("Font configuration %s could not be loaded", qPrintable(path));
        return false;
    }
    FcConfigDestroy(config); // the current configuration holds its own reference
    qputenv("FONTCONFIG_FILE", file);
    return true;
}

} // namespace pf
