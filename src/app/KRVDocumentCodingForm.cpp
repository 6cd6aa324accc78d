/*
 * Turns a document into a keyed archive and reads one back. Writing puts each part under its own
 * key and looks at the archiver's error state once, after finishing. Reading decodes into local
 * variables first and hands the results to the document only after the last check, so a refused
 * archive returns before any of those assignments. Both directions report failure through the
 * error text as well as the return value.
 */
#include "app/KRVDocument.h"

#include "app/KRVDocumentController.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/PropertyListValues.h"
#include "resources/KRVGeneralManager.h"
#include "view/KRVDrawWindowController.h"

namespace {

// These strings are part of the stored form: writer and reader share them, so changing one makes
// existing archives fail the key checks or lose that entry.
const QString documentGeneralManagerKey = QStringLiteral("Dc_GM");
const QString documentWindowStateKey = QStringLiteral("Dc_WiC");
const QString documentVersionKey = QStringLiteral("Dc_vn");
const QString documentPrintInfoKey = QStringLiteral("Dc_pi");
const QString documentPreviewKey = QStringLiteral("Dc_qp");
// Added to the form: readers that know only the five keys above pass it over.
const QString documentValuesKey = QStringLiteral("Dc_dv");

// The format version is a single-precision 0.98 widened and written with "%g": "0.98".
QString documentCodingVersionText()
{
    // "%g" keeps six significant digits, which drops the widening residue: 0.98f as a double is
    // about 0.98000002, printed as "0.98".
    return QString::asprintf("%g", double(0.98f));
}

const pf::CodingClasses& documentCodingClasses()
{
    // Built on the first call and shared by later reads, so a class that must be decodable has to
    // be added through addCodingClasses.
    static const pf::CodingClasses classes = [] {
        pf::CodingClasses list;
        KRVGeneralManager::addCodingClasses(list);
        return list;
    }();
    return classes;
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
    // Without a window controller a temporary one supplies the array, so the entry is still
    // written. The reader refuses an archive that lacks this key.
    const QVariantList windowState =
        m_drawWindowController ? m_drawWindowController->arrayOfArchiveDrawWindowController()
                               : KRVDrawWindowController().arrayOfArchiveDrawWindowController();
    archiver.encodeObject(QVariant(windowState), documentWindowStateKey);
    archiver.encodeObject(QVariant(documentCodingVersionText()), documentVersionKey);
    archiver.encodeObject(QVariant(m_printInfo.storedDictionary()), documentPrintInfoKey);
    // Written as raw bytes rather than as an object; the reader below does not decode this entry.
    archiver.encodeBytes(previewData(), documentPreviewKey);
    archiver.encodeObject(QVariant(documentValueArchived()), documentValuesKey);
    // The error is checked only after finishing, so one test covers the encoding calls above, and
    // a failed archive is returned as empty data, not as a partial one.
    QByteArray data = archiver.finishEncoding();
    if (archiver.hasError()) {
        error = archiver.errorString();
        return QByteArray();
    }
    return data;
}

bool KRVDocument::unArchiveInCodingStoreTypeFromRoot(const QVariant& root, QString& error)
{
    error.clear();
    // lock() gives null when no shared pointer owns this document, where shared_from_this() would
    // throw.
    const std::shared_ptr<KRVDocument> self = weak_from_this().lock();
    // Until this function returns, objects that ask for the application's current document while
    // being decoded or installed get this one, although it may not be listed or have a window yet.
    const KRVCreatingDocumentScope creating(self);
    pf::KeyedUnarchiver unarchiver(root, documentCodingClasses());
    // The two required keys are tested before decoding so that the message can name the absent
    // one. An unarchiver that has already failed skips both tests and is reported further down
    // with its own error text.
    if (!unarchiver.hasError() && !unarchiver.containsValueForKey(documentGeneralManagerKey)) {
        error =
            QStringLiteral("its archive holds no drawing (\"%1\")").arg(documentGeneralManagerKey);
        return false;
    }
    if (!unarchiver.hasError() && !unarchiver.containsValueForKey(documentWindowStateKey)) {
        error = QStringLiteral("its archive holds no window state (\"%1\")")
                    .arg(documentWindowStateKey);
        return false;
    }
    // Each decode runs only while there is no error, so decoding stops at the first failure and
    // all failures meet in the single test below.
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
    const QVariant storedValues =
        unarchiver.hasError() ? QVariant() : unarchiver.decodeObject(documentValuesKey);
    if (unarchiver.hasError() || !general) {
        error = QStringLiteral("its archive cannot be read: %1")
                    .arg(unarchiver.hasError() ? unarchiver.errorString()
                                               : QStringLiteral("no general manager"));
        return false;
    }
    // An archive without document values is accepted; only an entry of another kind is refused.
    if (storedValues.isValid() &&
        pf::plistValueKind(storedValues) != pf::PlistValueKind::Dictionary) {
        error = QStringLiteral("its document values (\"%1\") are not a dictionary")
                    .arg(documentValuesKey);
        return false;
    }
    QString stepError;
    // Stays empty when the archive has no print settings, which lets installReadDrawing tell that
    // case from settings that were read.
    std::optional<pf::PrintInfo> printInfo;
    if (storedPrintInfo.isValid()) {
        pf::PrintInfo read;
        if (!pf::PrintInfo::fromStoredDictionary(storedPrintInfo, read, stepError)) {
            error = QStringLiteral("its print settings cannot be read: %1").arg(stepError);
            return false;
        }
        printInfo = std::move(read);
    }
    // Absent values are passed on as nullopt, distinct from a dictionary that is present but
    // empty.
    setStoredDocumentValues(
        storedValues.isValid() ? std::optional(pf::plistDictionary(storedValues)) : std::nullopt);
    installReadDrawing(general, windowState, printInfo);
    // The text "0.98" becomes 0.98. A missing version, one stored as another type, or text that is
    // not a number gives 0, and the read still succeeds.
    m_documentVersion = version.typeId() == QMetaType::QString ? version.toString().toDouble() : 0;
    return true;
}
