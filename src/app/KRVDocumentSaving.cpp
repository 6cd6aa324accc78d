#include "app/KRVDocument.h"

#include "platform/Alert.h"
#include "platform/FileReplacement.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVGeneralManager.h"
#include "view/KRVDrawWindowController.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Before a form that keeps only part of the drawing is written: what it leaves out, and
// whether to write it all the same.
bool userAgreesToLeaveOut(const QString& formName, const QString& losses)
{
    pf::Alert alert;
    alert.messageText =
        QStringLiteral("The %1 file will not keep the whole drawing.").arg(formName);
    QStringList lines;
    if (!losses.isEmpty())
        lines << losses;
    lines << QStringLiteral("Only a drawing file (.vexo or .vebu) keeps all of it: changes not "
                            "yet saved in one stay marked, and closing the drawing asks to save "
                            "them.");
    alert.informativeText = lines.join(u'\n');
    alert.buttons = {QStringLiteral("Save"), QStringLiteral("Cancel")};
    return alert.runModal() == pf::Alert::FirstButtonReturn;
}

} // namespace

void KRVDocument::tellColoursRounded(const QString& typeName)
{
    // The write made the colour list of the colours the records name.
    const std::shared_ptr<KRVColorManager> colors =
        m_generalManager ? m_generalManager->colorManager() : nullptr;
    if (typeName != plistBinaryTypeName() || !colors || !m_drawWindowController)
        return;
    const long rounded = colors->countOfUserColorsTheTextFormRounds();
    if (rounded == 0)
        return;
    m_drawWindowController->showStatusMessage(
        QStringLiteral("Saved with %1 rounded to two decimals a component: the property-list "
                       "form (.vexo) keeps colours so, the keyed form (.vebu) keeps them whole.")
            .arg(rounded == 1 ? QStringLiteral("1 colour")
                              : QStringLiteral("%1 colours").arg(rounded)));
}

bool KRVDocument::keepsWholeDrawing(const QString& typeName)
{
    return !isSVGTypeName(typeName) && !sxfFileTypeOfTypeName(typeName);
}

QByteArray KRVDocument::sxfFileData(const QString& path, int fileType, QString& losses,
                                    QString& error)
{
    // The file names itself in its header: it is written under its own name, in a folder of
    // its own, and takes its place only once the user has agreed to what it leaves out.
    const QTemporaryDir folder;
    if (!folder.isValid()) {
        error = QStringLiteral("The file was not saved: no temporary folder can be made (%1).")
                    .arg(folder.errorString());
        return QByteArray();
    }
    const QString written = folder.filePath(QFileInfo(path).fileName());
    if (!archiveToDataInSXFFormatTypeToURL(written, fileType, losses, error))
        return QByteArray();
    QFile file(written);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("The file was not saved: %1").arg(file.errorString());
        return QByteArray();
    }
    return file.readAll();
}

bool KRVDocument::saveToFile(const QString& path, const QString& typeName, QString& error)
{
    error.clear();
    const QString type = typeName.isEmpty() ? plistBinaryTypeName() : typeName;
    QString losses;
    QByteArray data;
    if (const std::optional<int> sxfFileType = sxfFileTypeOfTypeName(type))
        data = sxfFileData(path, *sxfFileType, losses, error);
    else if (isSVGTypeName(type))
        data = archiveToDataInSVGType(losses, error);
    else
        data = dataOfType(type, error);
    if (data.isEmpty()) {
        if (error.isEmpty())
            error = QStringLiteral("The drawing could not be written.");
        return false;
    }
    const bool whole = keepsWholeDrawing(type);
    if (!whole && !userAgreesToLeaveOut(
                      isSVGTypeName(type) ? QStringLiteral("SVG") : QStringLiteral("SXF"), losses))
        return false;
    QString reason;
    if (!pf::replaceFileContents(path, data, reason)) {
        error = QStringLiteral("The file \"%1\" cannot be written: %2").arg(path, reason);
        return false;
    }
    setFilePath(path);
    m_fileType = type;
    // What only the drawing's own form keeps is still unsaved; the title takes the file's name
    // either way.
    if (whole)
        updateChangeCount(pf::UndoManager::Change::Cleared);
    else if (m_drawWindowController)
        m_drawWindowController->synchronizeWindowTitleWithDocumentName();
    tellColoursRounded(type);
    return true;
}
