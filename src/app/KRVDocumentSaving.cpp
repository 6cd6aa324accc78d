#include "app/KRVDocument.h"

#include <QSaveFile>

bool KRVDocument::saveToFile(const QString& path, const QString& typeName, QString& error)
{
    const QString type = typeName.isEmpty() ? plistBinaryTypeName() : typeName;
    const QByteArray data = dataOfType(type, error);
    if (data.isEmpty()) {
        if (error.isEmpty())
            error = QStringLiteral("The drawing could not be written.");
        return false;
    }
    // Written beside the file and moved over it: a failed save leaves the old file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        error =
            QStringLiteral("The file \"%1\" cannot be written: %2").arg(path, file.errorString());
        return false;
    }
    setFilePath(path);
    m_fileType = type;
    updateChangeCount(pf::UndoManager::Change::Cleared);
    return true;
}
