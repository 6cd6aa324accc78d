#include "exchange/svg/import/SVGFileReader.h"

#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "exchange/svg/import/SVGParse_delegate.h"
#include "exchange/svg/import/SVGUnArchiveManager.h"
#include "platform/PropertyList.h"
#include "platform/PropertyListValues.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVGeneralManager.h"
#include "shapes/KRVShape.h"

#include <QFile>

namespace {

// The read's resources hang on the general manager exactly as long as the read runs, whatever
// way it ends.
class ImportManagerScope {
public:
    explicit ImportManagerScope(KRVGeneralManager& general)
        : m_general(general), m_manager(std::make_shared<SVGUnArchiveManager>())
    {
        m_manager->setGeneral(general.shared_from_this());
        m_general.setSvgUnArchiveManager(m_manager);
    }
    ~ImportManagerScope() { m_general.setSvgUnArchiveManager(nullptr); }
    ImportManagerScope(const ImportManagerScope&) = delete;
    ImportManagerScope& operator=(const ImportManagerScope&) = delete;

    SVGUnArchiveManager& manager() const { return *m_manager; }

private:
    KRVGeneralManager& m_general;
    std::shared_ptr<SVGUnArchiveManager> m_manager;
};

QByteArray fileBytes(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("The file \"%1\" cannot be read: %2").arg(path, file.errorString());
        return {};
    }
    return file.readAll();
}

QString refusal(const QString& reason)
{
    return QStringLiteral("The SVG file cannot be read: %1").arg(reason);
}

} // namespace

std::shared_ptr<KRVGeneralManager>
SVGFileReader::readNewDocument(const QString& path, const std::shared_ptr<KRVDocument>& document,
                               QString& error)
{
    error.clear();
    const QByteArray data = fileBytes(path, error);
    if (!error.isEmpty())
        return nullptr;
    return readNewDocumentFromData(data, path, document, error);
}

std::shared_ptr<KRVGeneralManager>
SVGFileReader::readNewDocumentFromData(const QByteArray& data, const QString& path,
                                       const std::shared_ptr<KRVDocument>& document, QString& error)
{
    error.clear();
    std::shared_ptr<KRVGeneralManager> general = generalManagerFromNewFileTemplate(document, error);
    if (!general)
        return nullptr;
    if (document)
        general->setDrawWindowController(document->drawWindowController());
    const KRVCreatingDocumentScope creating(document);
    const ImportManagerScope scope(*general);
    scope.manager().setAddsLineWidths();
    SVGParse_delegate delegate(document, {{QStringLiteral("filePath"), path}}, *general,
                               scope.manager());
    QString reason;
    if (!delegate.parseData(data, reason)) {
        error = refusal(reason);
        return nullptr;
    }
    return general;
}

std::shared_ptr<KRVShape> SVGFileReader::readGroup(const QString& path, KRVGeneralManager& general,
                                                   QString& error,
                                                   const std::shared_ptr<KRVSectionItem>& section)
{
    error.clear();
    const QByteArray data = fileBytes(path, error);
    if (!error.isEmpty())
        return nullptr;
    return readGroupFromData(data, general, error, section, path);
}

std::shared_ptr<KRVShape>
SVGFileReader::readGroupFromData(const QByteArray& data, KRVGeneralManager& general, QString& error,
                                 const std::shared_ptr<KRVSectionItem>& section,
                                 const QString& path)
{
    error.clear();
    const ImportManagerScope scope(general);
    QVariantMap inform;
    if (!path.isEmpty())
        inform.insert(QStringLiteral("filePath"), path);
    SVGParse_delegate delegate(general.document(), inform, general, scope.manager());
    delegate.setTakeInType(SVGParse_delegate::pasteTakeInType());
    delegate.setDropSection(section);
    QString reason;
    if (!delegate.parseData(data, reason)) {
        error = refusal(reason);
        return nullptr;
    }
    return delegate.groupFromSVGParse();
}

std::shared_ptr<KRVGeneralManager>
SVGFileReader::generalManagerFromNewFileTemplate(const std::shared_ptr<KRVDocument>& document,
                                                 QString& error)
{
    error.clear();
    QString templatePath;
    const QByteArray data = KRVDocument::dataFromNewFileWithURL(templatePath, error);
    if (!error.isEmpty())
        return nullptr;
    std::shared_ptr<KRVGeneralManager> general = KRVGeneralManager::make();
    general->setDocument(document);
    QString readError;
    if (!general->setUpManagersWithData(data, readError) ||
        !general->setUpSectionManagerForSVGWithData(data, readError)) {
        error = QStringLiteral("The new-document template cannot be read: %1").arg(readError);
        return nullptr;
    }
    return general;
}
