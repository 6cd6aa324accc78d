/*
 * Reads and writes the document's contents as files. A read runs from readFromURL to
 * unArchiveFromFilePath, which hands SVG and SXF types to their own readers and lets the bytes
 * themselves decide between the keyed and the property-list form. The property-list reader parses
 * its parts first and then passes them to installReadDrawing, which replaces the current drawing
 * and refills the window; installExchangeDrawing does the same for a drawing that brings no
 * settings. Writing starts at dataOfType, and the property-list writer and reader must agree on
 * the order of the elements in one array.
 */
#include "app/KRVDocument.h"

#include <utility>

#include "app/KRVAppDelegate.h"
#include "app/KRVDocumentController.h"
#include "app/KRVDocumentValueKeys.h"
#include "platform/Bundle.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/NotificationCenter.h"
#include "platform/PlainArchiver.h"
#include "platform/PropertyList.h"
#include "platform/PropertyListValues.h"
#include "platform/TextStorage.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVRenderingView.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The type identifiers' domain; only their last component is fixed.
const QString documentTypeDomain = QStringLiteral("app.tralm.");

// Elements the property-list form must hold; the preview after them is never read.
constexpr qsizetype documentPlistReadLength = 4;

// A file that cannot be opened and an empty file both give empty bytes, so callers tell them apart
// by the error text. It is set only on failure and must be cleared before the call.
QByteArray documentFileBytes(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("The file \"%1\" cannot be read: %2").arg(path, file.errorString());
        return QByteArray();
    }
    return file.readAll();
}

} // namespace

// Types are compared as whole strings, here and in the writer. This one also stands for files
// whose extension names no exchange form.
QString KRVDocument::plistBinaryTypeName()
{
    return documentTypeDomain + QStringLiteral("tralm-plistbinary");
}

// typeNameForFile does not give this type, even for ".vebu"; on reading, a document gets it when
// the bytes turn out to be a keyed archive.
QString KRVDocument::codingTypeName()
{
    return documentTypeDomain + QStringLiteral("tralm-coding");
}

// Serves both the opening of a document and the reading of a file into one that already has its
// window. Only the second case reads the file here.
bool KRVDocument::readFromURL(const QString& path, const QString& typeName, QString& error)
{
    error.clear();
    // Shapes on the clipboard name resources of the drawing they were copied from, which a
    // read may replace.
    KRVAppDelegate::sharedAppDelegate().setImportGeneral(nullptr);
    // Without a window there is nothing to fill yet: the path and type are kept for the window's
    // first read, and true says nothing about whether the file can be read.
    if (!m_drawWindowController) {
        m_filePath = path;
        m_fileType = typeName;
        return true;
    }
    // Posted before the read, while the old drawing is still in place, and so also when the read
    // then fails.
    pf::NotificationCenter::defaultCenter().post(KRVRevertNotification, this);
    if (!unArchiveFromFilePath(path, typeName, error))
        return false;
    // The recorded steps belong to the drawing just replaced. They are dropped only after a
    // successful read, so a failed one keeps both the undo history and the edited state.
    m_undoManager->removeAllActions();
    updateChangeCount(pf::UndoManager::Change::Cleared);
    return true;
}

// Goes by the last extension alone, in either case: "plan.SFC" gives SFC, while "plan.sfc.bak"
// falls through to the property-list type.
QString KRVDocument::typeNameForFile(const QString& path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("sfc"))
        return QStringLiteral("SFC");
    if (extension == QLatin1String("p21"))
        return QStringLiteral("P21");
    if (extension == QLatin1String("svg"))
        return QStringLiteral("SVG");
    return plistBinaryTypeName();
}

// Test the result for presence, not for its value: SFC is 0, which would read as false if the
// number itself were tested.
std::optional<int> KRVDocument::sxfFileTypeOfTypeName(const QString& typeName)
{
    if (typeName == QLatin1String("SFC") || typeName == QLatin1String("sfc"))
        return 0;
    if (typeName == QLatin1String("P21") || typeName == QLatin1String("p21"))
        return 1;
    return std::nullopt;
}

bool KRVDocument::isSVGTypeName(const QString& typeName)
{
    return typeName == QLatin1String("SVG");
}

// On failure the document keeps its former path and type whichever form was tried, because each
// branch puts back what it exchanged.
bool KRVDocument::unArchiveFromFilePath(const QString& givenPath, const QString& givenType,
                                        QString& error)
{
    error.clear();
    // Copies: the window's first read passes the document's own path and type, which the read
    // replaces.
    const QString path = givenPath;
    const QString typeName = givenType;
    const bool svg = isSVGTypeName(typeName);
    if (svg || sxfFileTypeOfTypeName(typeName)) {
        // The SXF read takes its form from the document's type; a failed read leaves the
        // document's own file and type.
        const QString previousPath = std::exchange(m_filePath, path);
        const QString previousType = std::exchange(m_fileType, typeName);
        const bool read = svg ? unArchiveInSVGTypeFromFilePath(path, error)
                              : unArchiveInSXFTypeFromFilePath(path, error);
        if (!read) {
            m_filePath = previousPath;
            m_fileType = previousType;
        }
        return read;
    }
    // The drawing's own two types are treated alike from here on. Either name will do for either
    // form, since unArchiveFromData looks at the contents.
    if (typeName != codingTypeName() && typeName != plistBinaryTypeName()) {
        error = QStringLiteral("Files of the type \"%1\" are not read here.").arg(typeName);
        return false;
    }
    // An empty file sets no error here and goes on to unArchiveFromData, which refuses it.
    const QByteArray bytes = documentFileBytes(path, error);
    if (!error.isEmpty())
        return false;
    // The readers see the file being read; once it is read it is the document's file (a
    // save writes it back), and a failed read leaves the document's own.
    const QString previousPath = std::exchange(m_filePath, path);
    QString reason;
    const std::optional<QString> form = unArchiveFromData(bytes, reason);
    if (!form) {
        m_filePath = previousPath;
        error = QStringLiteral("\"%1\" is not a Tralm drawing, or it is damaged: %2")
                    .arg(QFileInfo(path).fileName(), reason);
        return false;
    }
    // The form found replaces the one asked for: a keyed archive in a file named ".vexo" leaves
    // the document with codingTypeName().
    m_fileType = *form;
    return true;
}

// Returns the type name of the form it recognised and read, or nothing with the reason in error.
std::optional<QString> KRVDocument::unArchiveFromData(const QByteArray& data, QString& error)
{
    error.clear();
    if (data.isEmpty()) {
        error = QStringLiteral("the file is empty");
        return std::nullopt;
    }
    QString parseError;
    const QVariant root = pf::PropertyList::read(data, parseError);
    if (!parseError.isEmpty()) {
        error = QStringLiteral("it is not a property list (%1)").arg(parseError);
        return std::nullopt;
    }
    // A keyed archive is itself a property list, so both forms get through the parse above and are
    // told apart by their root.
    if (pf::KeyedUnarchiver::isKeyedArchive(root)) {
        if (!unArchiveInCodingStoreTypeFromRoot(root, error))
            return std::nullopt;
        return codingTypeName();
    }
    if (KRVArchiveIsArray(root)) {
        if (!unArchiveInPListBinaryTypeFromRoot(root, error))
            return std::nullopt;
        return plistBinaryTypeName();
    }
    error = QStringLiteral("its property list is neither a keyed archive nor an array");
    return std::nullopt;
}

// An unknown type, the SXF ones included, gives empty bytes and an error. For SVG the list of what
// is left out stays here; only the error reaches the caller.
QByteArray KRVDocument::dataOfType(const QString& typeName, QString& error)
{
    error.clear();
    if (typeName == plistBinaryTypeName())
        return archiveToDataInPListBinaryType(error);
    if (typeName == codingTypeName())
        return archiveToDataInCodingStoreType(error);
    if (isSVGTypeName(typeName)) {
        QString losses;
        return archiveToDataInSVGType(losses, error);
    }
    error = QStringLiteral("Files of the type \"%1\" are not written here.").arg(typeName);
    return QByteArray();
}

// Works on a copy, so the document's own dictionary keeps its live memo text while the copy holds
// the memo as archived data. A memo entry with no text behind it is dropped.
QVariantMap KRVDocument::documentValueArchived() const
{
    QVariantMap stored = m_documentValuesDic.value_or(QVariantMap());
    if (stored.contains(KRVDocumentMemoKey)) {
        const std::shared_ptr<pf::TextStorage> memo = memoOf(stored);
        if (memo)
            stored.insert(KRVDocumentMemoKey, memo->plainArchivedData());
        else
            stored.remove(KRVDocumentMemoKey);
    }
    // Replaces any version carried over from the file that was read, so the stored one is that of
    // the program writing now.
    stored.insert(KRVApplicationVersionKey, KRVAppDelegate::applicationVersion());
    return stored;
}

// Gives empty bytes when there is no drawing, no section manager or no paper form.
QByteArray KRVDocument::previewData()
{
    const std::shared_ptr<KRVSectionManager> sections =
        m_generalManager ? m_generalManager->sectionManager() : nullptr;
    const std::shared_ptr<KRVFormItem> form =
        m_generalManager ? m_generalManager->formItem() : nullptr;
    if (!sections || !form)
        return QByteArray();
    const NSRect paper = form->paperRectInDisplay();
    KRVRenderingView view({{0, 0}, {100, 100}}, weak_from_this().lock());
    QString error;
    QByteArray data =
        view.bitmapImageRepWithSectionItem(sections->layoutSectionItem(), paper, error);
    // The error stays local: a drawing is saved even if its preview fails, and the reader asks for
    // only the four elements before it.
    if (!error.isEmpty())
        qWarning("The preview of the drawing is left out: %s", qPrintable(error));
    return data;
}

// The array's order is the file format: document values, print settings, managers, window state,
// preview. The reader takes the elements by index, so a new one can only go at the end.
QByteArray KRVDocument::archiveToDataInPListBinaryType(QString& error)
{
    error.clear();
    if (!m_generalManager) {
        error = QStringLiteral("The document holds no drawing to write.");
        return QByteArray();
    }
    const QByteArray printInfo =
        pf::PlainArchiver::archivedData(QVariant(m_printInfo.storedDictionary()), error);
    if (!error.isEmpty())
        return QByteArray();
    // A document without a window stores the state of a fresh controller, which keeps the fourth
    // element in its place.
    const QVariantList windowState =
        m_drawWindowController ? m_drawWindowController->arrayOfArchiveDrawWindowController()
                               : KRVDrawWindowController().arrayOfArchiveDrawWindowController();
    const QVariantList root{documentValueArchived(), printInfo,
                            m_generalManager->arrayOfArchiveManagers(), windowState, previewData()};
    return pf::PropertyList::write(QVariant(root), pf::PropertyListFormat::Binary, error);
}

// The document values, print settings and drawing are replaced only by the last two calls, after
// every part they need has been read.
bool KRVDocument::unArchiveInPListBinaryTypeFromRoot(const QVariant& root, QString& error)
{
    error.clear();
    const QVariantList elements = pf::plistArray(root);
    // Guards the indexing below. Four elements are enough, so a file without a preview still
    // opens, while one with three is refused.
    if (elements.size() < documentPlistReadLength) {
        error = QStringLiteral("its array holds %1 elements, not at least %2")
                    .arg(elements.size())
                    .arg(documentPlistReadLength);
        return false;
    }
    // The window state, element 3, is not checked here; it is passed on as found.
    if (pf::plistValueKind(elements[0]) != pf::PlistValueKind::Dictionary ||
        pf::plistValueKind(elements[1]) != pf::PlistValueKind::Data ||
        !KRVArchiveIsArray(elements[2])) {
        error = QStringLiteral("its elements are not the document values, the print settings "
                               "and the managers");
        return false;
    }
    QString stepError;
    const QVariant storedPrintInfo =
        pf::PlainArchiver::unarchive(elements[1].toByteArray(), stepError);
    pf::PrintInfo printInfo;
    if (!stepError.isEmpty() ||
        !pf::PrintInfo::fromStoredDictionary(storedPrintInfo, printInfo, stepError)) {
        error = QStringLiteral("its print settings cannot be read: %1").arg(stepError);
        return false;
    }

    const std::shared_ptr<KRVDocument> self = weak_from_this().lock();
    // A named variable, so that the scope lasts through the making, reading and installing of the
    // managers.
    const KRVCreatingDocumentScope creating(self);
    std::shared_ptr<KRVGeneralManager> general = KRVGeneralManager::make();
    if (!general->unArchiveManagersFromArray(pf::plistArray(elements[2]), self, stepError)) {
        error = QStringLiteral("its drawing cannot be read: %1").arg(stepError);
        return false;
    }
    setStoredDocumentValues(pf::plistDictionary(elements[0]));
    installReadDrawing(general, elements[3], printInfo);
    return true;
}

// Clears the date and replaces the whole dictionary, so nothing of the previous drawing's values
// remains. A memo that cannot be read costs only the memo: the other values are kept and the read
// goes on.
void KRVDocument::setStoredDocumentValues(const std::optional<QVariantMap>& stored)
{
    setDateOfDocument(std::nullopt);
    if (!stored) {
        setDocumentValuesDic(std::nullopt);
        return;
    }
    QString memoError;
    setDocumentValuesDic(documentValueUnarchivedFromDictionary(*stored, memoError));
    if (!memoError.isEmpty())
        qWarning("The memo of the document is left empty: %s", qPrintable(memoError));
}

void KRVDocument::installReadDrawing(const std::shared_ptr<KRVGeneralManager>& general,
                                     const QVariant& windowState,
                                     const std::optional<pf::PrintInfo>& printInfo)
{
    // The outgoing manager is unlinked from the window while it can still be reached, before
    // setGeneralManager replaces it, and only if it is linked to this window.
    if (m_generalManager &&
        m_generalManager->drawWindowController() == m_drawWindowController.get())
        m_generalManager->setDrawWindowController(nullptr);
    general->setDocument(weak_from_this().lock());
    setGeneralManager(general);
    // Without settings of its own a drawing printed the default portrait page's middle part
    // of a landscape sheet.
    const std::shared_ptr<KRVFormItem> form = general->formItem();
    // The paper form decides the page when settings are absent, empty or already print the whole
    // sheet. Other settings are taken over as stored.
    if (form &&
        (!printInfo || printInfo->dictionary().isEmpty() || form->printsWholeSheet(*printInfo))) {
        m_printInfo = printInfo.value_or(pf::PrintInfo());
        followPaperFormWithPrintInfo();
    } else {
        shouldChangePrintInfo(printInfo);
    }
    // Without a window the drawing and its print settings are all there is to install.
    if (!m_drawWindowController)
        return;
    general->setDrawWindowController(m_drawWindowController.get());
    KRVSectionTabView& tabs = m_drawWindowController->sectionTabView();
    // The old drawing's tabs go before the new sections add theirs, or both sets would show. The
    // window state is applied last, when the drawing and its tabs are in place.
    tabs.removeAllTabViewItems();
    if (const std::shared_ptr<KRVSectionManager> sections = general->sectionManager())
        sections->setUpSectionItemsWithTabView(tabs);
    m_drawWindowController->setUpDrawWindowControllerWithArray(windowState);
}

// Exchange files bring neither print settings nor window state, so the page follows the paper form
// and the window is set here: own stroke colour, and the layout section's tab in front if it has
// one.
void KRVDocument::installExchangeDrawing(const std::shared_ptr<KRVGeneralManager>& general)
{
    installReadDrawing(general, QVariant(), std::nullopt);
    setDateOfDocument(std::nullopt);
    if (!m_drawWindowController)
        return;
    m_drawWindowController->setCurrentStrokeColorIndex(KRVDrawWindowController::OwnStrokeColor);
    const std::shared_ptr<KRVSectionManager> sections = general->sectionManager();
    const std::shared_ptr<KRVSectionItem> layout =
        sections ? sections->layoutSectionItem() : nullptr;
    if (layout && layout->tabViewItem())
        m_drawWindowController->sectionTabView().selectTabViewItem(layout->tabViewItem());
}

// Sets path to the bundled template even when reading it fails. The bytes are returned unparsed,
// and an empty result needs the error to be understood.
QByteArray KRVDocument::dataFromNewFileWithURL(QString& path, QString& error)
{
    path = pf::Bundle::path(QStringLiteral("newFile.plist"));
    error.clear();
    return documentFileBytes(path, error);
}
