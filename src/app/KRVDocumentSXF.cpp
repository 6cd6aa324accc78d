/*
 * Writes the drawing as an SXF file at a path and reads one back as the document's new drawing.
 * Writing asks the user for the header's author and organization, then hands drawing and header to
 * SXFWriteFile. Reading installs the new drawing first and then copies the file's header into the
 * document.
 */
#include "app/KRVDocument.h"

#include "app/KRVAppDelegate.h"
#include "exchange/sxf/KRVSxfDocumentRead.h"
#include "exchange/sxf/export/SXFDocumentWriter.h"
#include "exchange/sxf/export/SXFExportLosses.h"
#include "resources/KRVGeneralManager.h"
#include "ui/palettes/KRVSXFFileInfomationPaletteController.h"

#include <QFile>

bool KRVDocument::archiveToDataInSXFFormatTypeToURL(const QString& path, int fileType,
                                                    QString& losses, QString& error)
{
    losses.clear();
    error.clear();
    const std::shared_ptr<KRVGeneralManager> general = generalManager();
    if (!general || (fileType != int(sxf::Form::SFC) && fileType != int(sxf::Form::Part21))) {
        error = QStringLiteral("The drawing cannot be written as SXF.");
        return false;
    }
    // Asked before the drawing or the file is touched, so a user who declines leaves both as they
    // were.
    const auto information =
        KRVSXFFileInfomationPaletteController::sharedSXFFileInfomationPaletteController()
            .askFileInformation();
    if (!information) {
        error = QStringLiteral("The file was not saved.");
        return false;
    }
    general->setDocumentType(fileType);
    const sxf::Header header{information->author, information->organization,
                             "TRALM_Ver" + KRVAppDelegate::applicationVersion().toStdString(),
                             std::string()};
    KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
    // The delegate holds this document only while the file is written. It is cleared before the
    // failure is looked at, so both outcomes clear it.
    delegate.setCreatingDocument(shared_from_this());
    const std::optional<sxf::Error> failure =
        SXFWriteFile(QFile::encodeName(path).toStdString(), sxf::Form(fileType), header, general);
    delegate.setCreatingDocument(nullptr);
    if (failure) {
        error = QStringLiteral("The file was not saved: %1")
                    .arg(QString::fromStdString(failure->text()));
        return false;
    }
    losses = SXFDescribeLosses(general->sxfExportLosses());
    return true;
}

bool KRVDocument::unArchiveInSXFTypeFromFilePath(const QString& path, QString& error)
{
    // The form comes from m_fileType, which must be set before the call. A type name that is no
    // SXF name compares unequal to SFC and is therefore read as Part21.
    const int fileType = sxfFileTypeOfTypeName(m_fileType) == int(sxf::Form::SFC)
                             ? int(sxf::Form::SFC)
                             : int(sxf::Form::Part21);
    // Starting from the template gives the document the template's values: a read that fails
    // puts the document's own back. The font names are asked only of a user who sees the
    // drawing open.
    const std::optional<QVariantMap> previousValues = m_documentValuesDic;
    KRVSxfDocumentRead reader(KRVSxfDocumentRead::Options{true, m_drawWindowController != nullptr});
    const std::shared_ptr<KRVGeneralManager> general =
        reader.readNewDrawing(path, fileType, shared_from_this(), error);
    if (!general) {
        setDocumentValuesDic(previousValues);
        return false;
    }
    installExchangeDrawing(general);
    // The library gives the header texts decoded, as UTF-8.
    const sxf::Header& header = reader.header();
    // Reached only after a successful read: a failed one has returned above, and the document
    // keeps its author, organization, translator and version.
    setFileAuthor(QString::fromStdString(header.author));
    setFileOrganization(QString::fromStdString(header.organization));
    setFileTranslatorName(QString::fromStdString(header.translator));
    setFileVersion(QString::fromStdString(header.version));
    return true;
}
