#include "app/KRVDocument.h"

#include <QFileInfo>

#include "app/KRVAppDelegate.h"
#include "app/KRVDocumentController.h"
#include "platform/ModalLoop.h"
#include "platform/NotificationCenter.h"
#include "platform/StringTable.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVGeneralManager.h"
#include "view/KRVDrawWindow.h"
#include "view/KRVDrawWindowController.h"

KRVDocument::KRVDocument() : m_undoManager(std::make_unique<pf::UndoManager>())
{
    QObject::connect(m_undoManager.get(), &pf::UndoManager::changeRecorded,
                     [this](pf::UndoManager::Change change) { updateChangeCount(change); });
}

KRVDocument::~KRVDocument()
{
    // Shapes on the clipboard name the resources of the document that put them there: once
    // that document is gone they must not be pasted any more.
    KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
    if (delegate.importGeneral() == m_generalManager)
        delegate.setImportGeneral(nullptr);
}

void KRVDocument::setGeneralManager(std::shared_ptr<KRVGeneralManager> generalManager)
{
    m_generalManager = std::move(generalManager);
}

void KRVDocument::updateChangeCount(pf::UndoManager::Change change)
{
    switch (change) {
    case pf::UndoManager::Change::Done:
    case pf::UndoManager::Change::Redone:
        ++m_changeCount;
        break;
    case pf::UndoManager::Change::Undone:
        --m_changeCount;
        break;
    case pf::UndoManager::Change::Cleared:
        m_changeCount = 0;
        break;
    }
    // The window's title marks unsaved changes.
    if (m_drawWindowController)
        m_drawWindowController->synchronizeWindowTitleWithDocumentName();
}

QString KRVDocument::displayName() const
{
    return m_filePath.isEmpty() ? propertyName() : QFileInfo(m_filePath).fileName();
}

void KRVDocument::makeWindowControllers()
{
    if (!m_drawWindowController) {
        m_drawWindowController = std::make_unique<KRVDrawWindowController>();
        m_drawWindowController->setDocument(weak_from_this());
    }
}

bool KRVDocument::windowControllerDidLoadNib(KRVDrawWindowController& controller, QString& error)
{
    bool read = false;
    if (!m_filePath.isEmpty()) {
        const QString path = m_filePath;
        // The document keeps its file: a save writes back to it.
        read = unArchiveFromFilePath(path, m_fileType, error);
    } else {
        QString templatePath;
        const QByteArray data = dataFromNewFileWithURL(templatePath, error);
        read = error.isEmpty() && unArchiveFromData(data, error);
        if (read)
            controller.showFirstSection();
        else
            error = QStringLiteral("The new-document template cannot be read: %1").arg(error);
    }
    controller.sectionTabView().fitSegments();
    m_undoManager->removeAllActions();
    updateChangeCount(pf::UndoManager::Change::Cleared);
    return read;
}

void KRVDocument::close()
{
    // A loop may run on top of the window (a dialog's, a context menu's, a drag's, a tool's
    // tracking), its caller inside the window, its view or the window controller, working on
    // this document: the window's own loops end as cancelled, and the window and document go
    // only once every loop has returned.
    if (pf::ModalLoopScope::isAnyRunning()) {
        if (m_drawWindowController && m_drawWindowController->isWindowLoaded())
            pf::cancelLoopsOfWindow(*m_drawWindowController->window());
        pf::whenNoModalLoopRuns([weak = weak_from_this()] {
            if (const std::shared_ptr<KRVDocument> document = weak.lock())
                document->close();
        });
        return;
    }
    if (m_generalManager &&
        m_generalManager->drawWindowController() == m_drawWindowController.get())
        m_generalManager->setDrawWindowController(nullptr);
    m_drawWindowController.reset();
    KRVDocumentController::sharedDocumentController().removeDocument(weak_from_this().lock());
}

void KRVDocument::setPrintInfo(const pf::PrintInfo& printInfo)
{
    // Undo and redo announce the settings they put back, as a change does: the forms' page
    // frames and the views follow the print settings only through the announcement.
    m_undoManager->registerUndo(
        *this, [old = m_printInfo, followed = m_printInfoFollowsPaperForm](KRVDocument& document) {
            if (!followed) {
                document.shouldChangePrintInfo(old);
                return;
            }
            // The paper form may have changed since: the settings follow it as it is now, and
            // are announced once.
            document.setPrintInfo(old);
            document.followPaperFormWithPrintInfo();
        });
    m_printInfo = printInfo;
    m_printInfoFollowsPaperForm = false;
    m_undoManager->setActionName(pf::StringTable::localizedString(
        QStringLiteral("Change Print Info"), QStringLiteral("UndoStrings")));
}

bool KRVDocument::shouldChangePrintInfo(const std::optional<pf::PrintInfo>& printInfo)
{
    if (printInfo)
        setPrintInfo(*printInfo);
    postPrintInfoDidChange();
    return true;
}

void KRVDocument::followPaperFormWithPrintInfo()
{
    const std::shared_ptr<KRVFormItem> form =
        m_generalManager ? m_generalManager->formItem() : nullptr;
    if (!form)
        return;
    const pf::PrintInfo sheet = form->wholeSheetPrintInfo();
    for (auto it = sheet.dictionary().cbegin(); it != sheet.dictionary().cend(); ++it)
        m_printInfo.dictionary().insert(it.key(), it.value());
    m_printInfoFollowsPaperForm = true;
    postPrintInfoDidChange();
}

void KRVDocument::postPrintInfoDidChange()
{
    pf::NotificationCenter::defaultCenter().post(KRVPrintInfoDidChangeNotification, this);
}
