#include "app/KRVDocument.h"

#include "app/KRVDocumentController.h"
#include "app/KRVDocumentValueKeys.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/PropertyListValues.h"
#include "platform/TextStorage.h"
#include "resources/KRVGeneralManager.h"
#include "view/KRVDrawWindowController.h"

namespace {

const QString documentGeneralManagerKey = QStringLiteral("Dc_GM");
const QString documentWindowStateKey = QStringLiteral("Dc_WiC");
const QString documentVersionKey = QStringLiteral("Dc_vn");
const QString documentPrintInfoKey = QStringLiteral("Dc_pi");
const QString documentPreviewKey = QStringLiteral("Dc_qp");

// The format version is a single-precision 0.98 widened and written with "%g": "0.98".
QString documentCodingVersionText()
{
    return QString::asprintf("%g", double(0.98f));
}

const pf::CodingClasses& documentCodingClasses()
{
    static const pf::CodingClasses classes = [] {
        pf::CodingClasses list;
        KRVGeneralManager::addCodingClasses(list);
        return list;
    }();
    return classes;
}

bool codingFormValueIsGiven(const QString& key, const QVariant& value)
{
    if (key.startsWith(QStringLiteral("document_date")) || key == KRVApplicationVersionKey)
        return false;
    if (key == KRVDocumentMemoKey) {
        const auto memo = pf::objectFromVariant<pf::TextStorage>(value);
        return memo && !memo->string().isEmpty();
    }
    if (value.typeId() == QMetaType::QString)
        return !value.toString().isEmpty();
    return value.isValid();
}

} // namespace

QByteArray KRVDocument::archiveToDataInCodingStoreType(QString& error)
{
    error.clear();
    if (!m_generalManager) {
        error = QStringLiteral("The document holds no drawing to write.");
        return QByteArray();
    }
    pf::KeyedArchiver archiver;
    archiver.encodeObject(m_generalManager, documentGeneralManagerKey);
    const QVariantList windowState =
        m_drawWindowController ? m_drawWindowController->arrayOfArchiveDrawWindowController()
                               : KRVDrawWindowController().arrayOfArchiveDrawWindowController();
    archiver.encodeObject(QVariant(windowState), documentWindowStateKey);
    archiver.encodeObject(QVariant(documentCodingVersionText()), documentVersionKey);
    archiver.encodeObject(QVariant(m_printInfo.storedDictionary()), documentPrintInfoKey);
    archiver.encodeBytes(previewData(), documentPreviewKey);
    QByteArray data = archiver.finishEncoding();
    if (archiver.hasError()) {
        error = archiver.errorString();
        return QByteArray();
    }
    return data;
}

bool KRVDocument::unArchiveInCodingStoreTypeFromData(const QByteArray& data, QString& error)
{
    error.clear();
    const std::shared_ptr<KRVDocument> self = weak_from_this().lock();
    const KRVCreatingDocumentScope creating(self);
    pf::KeyedUnarchiver unarchiver(data, documentCodingClasses());
    if (!unarchiver.hasError() && !unarchiver.containsValueForKey(documentGeneralManagerKey)) {
        error = QStringLiteral("The document holds no drawing (\"%1\").")
                    .arg(documentGeneralManagerKey);
        return false;
    }
    if (!unarchiver.hasError() && !unarchiver.containsValueForKey(documentWindowStateKey)) {
        error = QStringLiteral("The document holds no window state (\"%1\").")
                    .arg(documentWindowStateKey);
        return false;
    }
    const std::shared_ptr<KRVGeneralManager> general =
        unarchiver.hasError()
            ? nullptr
            : unarchiver.decodeObjectOfClass<KRVGeneralManager>(documentGeneralManagerKey);
    const QVariant windowState =
        unarchiver.hasError() ? QVariant() : unarchiver.decodeObject(documentWindowStateKey);
    const QVariant version =
        unarchiver.hasError() ? QVariant() : unarchiver.decodeObject(documentVersionKey);
    const QVariant storedPrintInfo =
        unarchiver.hasError() ? QVariant() : unarchiver.decodeObject(documentPrintInfoKey);
    if (unarchiver.hasError() || !general) {
        error = QStringLiteral("The document is no keyed archive of a drawing: %1")
                    .arg(unarchiver.hasError() ? unarchiver.errorString()
                                               : QStringLiteral("no general manager"));
        return false;
    }
    QString stepError;
    std::optional<pf::PrintInfo> printInfo;
    if (storedPrintInfo.isValid()) {
        pf::PrintInfo read;
        if (!pf::PrintInfo::fromStoredDictionary(storedPrintInfo, read, stepError)) {
            error = stepError;
            return false;
        }
        printInfo = std::move(read);
    }
    installReadDrawing(general, windowState, printInfo);
    m_documentVersion = version.typeId() == QMetaType::QString ? version.toString().toDouble() : 0;
    return true;
}

std::optional<QString> KRVDocument::warningBeforeSavingInCodingStoreType() const
{
    if (!m_documentValuesDic)
        return std::nullopt;
    for (auto it = m_documentValuesDic->cbegin(); it != m_documentValuesDic->cend(); ++it) {
        if (codingFormValueIsGiven(it.key(), it.value()))
            return QStringLiteral("This form keeps no document values: the author, titles, "
                                  "keywords, dates and memo of this drawing are not saved in it.");
    }
    return std::nullopt;
}
