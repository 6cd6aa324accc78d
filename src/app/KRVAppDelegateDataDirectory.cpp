#include "app/KRVAppDelegate.h"

#include "platform/FileReplacement.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QStandardPaths>

namespace {

Q_LOGGING_CATEGORY(dataDirectoryLog, "tralm.app.data")

// The path of a file named inside the data directory, or empty. The name is outside input: an
// absolute name, an empty, "." or ".." part, or a NUL (which ends the name the system sees)
// could reach a file elsewhere, so they are refused.
QString containerFilePath(const QString& fileName)
{
    const QString directory = KRVAppDelegate::applicationDataDirectory();
    if (directory.isEmpty())
        return {};
    if (fileName.isEmpty() || fileName.startsWith(u'/') || fileName.contains(QChar(0))) {
        qCWarning(dataDirectoryLog) << "refusing the data file name" << fileName;
        return {};
    }
    for (const QString& part : fileName.split(u'/')) {
        if (part.isEmpty() || part == u"." || part == u"..") {
            qCWarning(dataDirectoryLog) << "refusing the data file name" << fileName;
            return {};
        }
    }
    return directory + u'/' + fileName;
}

} // namespace

QString KRVAppDelegate::applicationDataDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

std::optional<QByteArray> KRVAppDelegate::readFromContainerWithFileName(const QString& fileName)
{
    const QString path = containerFilePath(fileName);
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool KRVAppDelegate::writeToContainerData(const QByteArray& data, const QString& fileName)
{
    const QString path = containerFilePath(fileName);
    if (path.isEmpty())
        return false;
    // The directory is never made here: a file lands only where the directory already is.
    QString reason;
    return pf::replaceFileContents(path, data, reason);
}
