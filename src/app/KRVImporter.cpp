#include "app/KRVImporter.h"

#include "app/KRVDocument.h"
#include "platform/FilePanel.h"
#include "resources/KRVGeneralManager.h"

#include <QObject>

QString KRVImporter::runOpenPanel(const QStringList& fileTypes, QWidget*) const
{
    QStringList patterns;
    for (const QString& type : fileTypes)
        patterns << QStringLiteral("*.") + type;
    pf::FilePanel panel;
    panel.kind = pf::FilePanel::Kind::Open;
    panel.title = QObject::tr("Import");
    panel.nameFilters = QObject::tr("Drawing (%1)").arg(patterns.join(QLatin1Char(' ')));
    return panel.runModal();
}

std::shared_ptr<KRVGeneralManager> KRVImporter::generalManagerFromURL(const QString& path,
                                                                      const QString& fileType,
                                                                      QString& error) const
{
    error.clear();
    QString typeName;
    if (fileType == QLatin1String("vexo"))
        typeName = KRVDocument::plistBinaryTypeName();
    else if (fileType == QLatin1String("vebu"))
        typeName = KRVDocument::codingTypeName();
    else {
        error = QObject::tr("Files of the type \"%1\" cannot be imported.").arg(fileType);
        return nullptr;
    }
    // A document of its own reads the file, as an open would, and then lets the drawing go:
    // the resources read belong to no document, window or undo list.
    const auto reader = std::make_shared<KRVDocument>();
    if (!reader->unArchiveFromFilePath(path, typeName, error))
        return nullptr;
    std::shared_ptr<KRVGeneralManager> general = reader->generalManager();
    if (!general) {
        error = QObject::tr("The file \"%1\" holds no drawing.").arg(path);
        return nullptr;
    }
    general->setDocument(nullptr);
    return general;
}
