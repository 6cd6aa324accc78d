#include "app/KRVImporter.h"

#include "app/KRVDocument.h"
#include "exchange/sxf/KRVSxfDocumentRead.h"
#include "platform/FilePanel.h"
#include "resources/KRVGeneralManager.h"

#include <QDir>
#include <QObject>

QString KRVImporter::runOpenPanel(const QStringList& fileTypes, QWidget*) const
{
    QStringList patterns;
    for (const QString& type : fileTypes)
        patterns << QStringLiteral("*.") + type;
    pf::FilePanel panel;
    panel.kind = pf::FilePanel::Kind::Open;
    panel.title = QObject::tr("Import");
    panel.directory = m_cachedURL.isEmpty() ? QDir::homePath() : m_cachedURL;
    panel.nameFilters = QObject::tr("Drawing (%1)").arg(patterns.join(QLatin1Char(' ')));
    const QString path = panel.runModal();
    if (!panel.closedDirectory.isEmpty())
        m_cachedURL = panel.closedDirectory;
    return path;
}

std::shared_ptr<KRVGeneralManager> KRVImporter::generalManagerFromURL(const QString& path,
                                                                      const QString& fileType,
                                                                      QString& error) const
{
    error.clear();
    if (fileType != QLatin1String("vexo") && fileType != QLatin1String("VEXO") &&
        fileType != QLatin1String("vebu"))
        return unArchiveSXFTypeFromFilePath(path, fileType, error);
    // A document of its own reads the file, as an open would, and then lets the drawing go:
    // the resources read belong to no document, window or undo list.
    const auto reader = std::make_shared<KRVDocument>();
    if (!reader->unArchiveFromFilePath(path, KRVDocument::plistBinaryTypeName(), error))
        return nullptr;
    std::shared_ptr<KRVGeneralManager> general = reader->generalManager();
    if (!general) {
        error = QObject::tr("The file \"%1\" holds no drawing.").arg(path);
        return nullptr;
    }
    general->setDocument(nullptr);
    return general;
}

std::shared_ptr<KRVGeneralManager>
KRVImporter::unArchiveSXFTypeFromFilePath(const QString& path, const QString& fileType,
                                          QString& error) const
{
    const bool sfc = fileType == QLatin1String("sfc") || fileType == QLatin1String("SFC");
    // The read runs for a document of its own, which takes the template's values and the
    // file's header: the asking document keeps its own. Only the resources are wanted: a file
    // of figures without a sheet imports, and no font names are asked.
    const auto reader = std::make_shared<KRVDocument>();
    KRVSxfDocumentRead read(KRVSxfDocumentRead::Options{false, false});
    std::shared_ptr<KRVGeneralManager> general = read.readNewDrawing(
        path, sfc ? int(sxf::Form::SFC) : int(sxf::Form::Part21), reader, error);
    if (general)
        general->setDocument(nullptr);
    return general;
}
