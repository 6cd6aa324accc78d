/*
 * Turns the document's drawing into SVG bytes, with a text of what SVG cannot hold, and replaces
 * the drawing with one read from an SVG file only once that read has succeeded.
 */
#include "app/KRVDocument.h"

#include "exchange/svg/export/SVGArchiveManager.h"
#include "exchange/svg/import/SVGFileReader.h"
#include "resources/KRVGeneralManager.h"

#include <QFileInfo>

QByteArray KRVDocument::archiveToDataInSVGType(QString& losses, QString& error)
{
    losses.clear();
    error.clear();
    if (!m_generalManager) {
        error = QStringLiteral("The document holds no drawing to write.");
        return QByteArray();
    }
    SVGExportLosses left;
    std::optional<QByteArray> data =
        SVGArchiveManager::archiveToDataInSVGType(m_generalManager, left, error);
    if (!data)
        return QByteArray();
    losses = SVGDescribeLosses(left);
    return *data;
}

bool KRVDocument::unArchiveInSVGTypeFromFilePath(const QString& path, QString& error)
{
    // Starting from the template gives the document the template's values: a read that fails
    // puts the document's own back.
    const std::optional<QVariantMap> previousValues = m_documentValuesDic;
    const std::shared_ptr<KRVGeneralManager> general =
        SVGFileReader::readNewDocument(path, shared_from_this(), error);
    if (!general) {
        setDocumentValuesDic(previousValues);
        // The name is put in front only when the reader's text does not hold the path already: "no
        // shapes" for /tmp/plan.svg becomes "plan.svg": no shapes, while a text that quotes the
        // path stays as it is.
        if (!error.contains(path))
            error = QStringLiteral("\"%1\": %2").arg(QFileInfo(path).fileName(), error);
        return false;
    }
    installExchangeDrawing(general);
    return true;
}
