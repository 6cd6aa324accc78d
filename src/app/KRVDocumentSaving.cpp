#include "app/KRVDocument.h"

#include "platform/Alert.h"
#include "platform/FileReplacement.h"

namespace {

// After a save to an exchange form: what the file does not keep, one line a kind.
void tellWhatTheFileLeavesOut(const QString& losses)
{
    if (losses.isEmpty())
        return;
    pf::Alert alert;
    alert.messageText = QStringLiteral("The file does not carry everything in the drawing.");
    alert.informativeText = losses;
    alert.buttons = {QStringLiteral("OK")};
    alert.runModal();
}

} // namespace

bool KRVDocument::saveToFile(const QString& path, const QString& typeName, QString& error)
{
    const QString type = typeName.isEmpty() ? plistBinaryTypeName() : typeName;
    QString losses;
    if (const std::optional<int> sxfFileType = sxfFileTypeOfTypeName(type)) {
        if (!archiveToDataInSXFFormatTypeToURL(path, *sxfFileType, losses, error))
            return false;
        setFilePath(path);
        m_fileType = type;
        updateChangeCount(pf::UndoManager::Change::Cleared);
        tellWhatTheFileLeavesOut(losses);
        return true;
    }
    const QByteArray data =
        isSVGTypeName(type) ? archiveToDataInSVGType(losses, error) : dataOfType(type, error);
    if (data.isEmpty()) {
        if (error.isEmpty())
            error = QStringLiteral("The drawing could not be written.");
        return false;
    }
    QString reason;
    if (!pf::replaceFileContents(path, data, reason)) {
        error = QStringLiteral("The file \"%1\" cannot be written: %2").arg(path, reason);
        return false;
    }
    setFilePath(path);
    m_fileType = type;
    updateChangeCount(pf::UndoManager::Change::Cleared);
    tellWhatTheFileLeavesOut(losses);
    return true;
}
