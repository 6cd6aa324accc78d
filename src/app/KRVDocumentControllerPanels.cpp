#include "app/KRVDocumentController.h"

#include "app/KRVDocument.h"
#include "platform/Alert.h"
#include "platform/FilePanel.h"
#include "view/KRVDrawWindow.h"
#include "view/KRVDrawWindowController.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>

namespace {

const QString documentPanelFilters =
    QStringLiteral("Drawing (*.vexo);;Drawing, keyed form (*.vebu);;SXF (SFC) (*.sfc);;"
                   "SXF (Part 21) (*.p21);;SVG (*.svg)");

// The type a save writes by the extension of the file the user named: the keyed form for
// ".vebu", the exchange forms for theirs, the property-list form for any other.
QString saveTypeNameForFile(const QString& path)
{
    if (QFileInfo(path).suffix().compare(QLatin1String("vebu"), Qt::CaseInsensitive) == 0)
        return KRVDocument::codingTypeName();
    return KRVDocument::typeNameForFile(path);
}

// The drawing file a save in the drawing's own form suggests for one saved in an exchange
// form: the same name, in the same folder, with the drawing's extension.
QString drawingFileBeside(const QString& path)
{
    const QFileInfo file(path);
    return file.dir().filePath(file.completeBaseName() + QStringLiteral(".vexo"));
}

} // namespace

std::shared_ptr<KRVDocument> KRVDocumentController::openDocumentFromPanel()
{
    pf::FilePanel panel;
    panel.kind = pf::FilePanel::Kind::Open;
    panel.title = QObject::tr("Open");
    panel.nameFilters =
        QStringLiteral("Drawing (*.vexo *.vebu);;SXF (SFC) (*.sfc *.SFC);;SXF (Part 21) (*.p21 "
                       "*.P21);;SVG (*.svg *.SVG);;Any file (*)");
    const QString path = panel.runModal();
    if (path.isEmpty())
        return nullptr;
    QString error;
    std::shared_ptr<KRVDocument> document = openDocumentWithContentsOfFile(path, error);
    if (!document)
        alertOpenFailure(path, error);
    return document;
}

bool KRVDocumentController::saveDocument(const std::shared_ptr<KRVDocument>& document,
                                         bool asAnother)
{
    if (!document)
        return false;
    QString path = document->filePath();
    QString type = document->fileType();
    if (asAnother || path.isEmpty()) {
        pf::FilePanel panel;
        panel.kind = pf::FilePanel::Kind::Save;
        panel.title = QObject::tr("Save");
        panel.directory = path.isEmpty() ? document->displayName() + QStringLiteral(".vexo")
                          : KRVDocument::keepsWholeDrawing(type) ? path
                                                                 : drawingFileBeside(path);
        panel.nameFilters = documentPanelFilters;
        path = panel.runModal();
        if (path.isEmpty())
            return false;
        // A name given without an extension gets the drawing's, so the file opens again.
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".vexo");
        type = saveTypeNameForFile(path);
    }
    QString error;
    if (!document->saveToFile(path, type, error)) {
        // Cancelled in the question of what the file leaves out.
        if (error.isEmpty())
            return false;
        pf::Alert alert;
        alert.messageText = QObject::tr("The document cannot be saved.");
        alert.informativeText = error;
        alert.buttons = {QObject::tr("OK")};
        alert.runModal();
        return false;
    }
    return true;
}

bool KRVDocumentController::canCloseDocument(const std::shared_ptr<KRVDocument>& document)
{
    if (!document || !document->isDocumentEdited())
        return true;
    pf::Alert alert;
    alert.messageText = QObject::tr("Do you want to save the changes made to the document \"%1\"?")
                            .arg(document->displayName());
    // A drawing last saved in an exchange form is kept whole only in its own form: Save asks
    // where to save it as a drawing.
    const bool exchangeFile =
        !document->filePath().isEmpty() && !KRVDocument::keepsWholeDrawing(document->fileType());
    alert.informativeText =
        exchangeFile ? QObject::tr("\"%1\" does not keep the whole drawing: Save keeps it as a "
                                   "drawing (.vexo).")
                           .arg(QFileInfo(document->filePath()).fileName())
                     : QObject::tr("Your changes will be lost if you don't save them.");
    alert.buttons = {QObject::tr("Save"), QObject::tr("Cancel"), QObject::tr("Don't Save")};
    switch (alert.runModal()) {
    case pf::Alert::FirstButtonReturn:
        return saveDocument(document, exchangeFile);
    case pf::Alert::FirstButtonReturn + 2:
        return true;
    default:
        return false;
    }
}

bool KRVDocumentController::closeAllDocuments()
{
    // A copy: each close takes its document off the list.
    const std::vector<std::shared_ptr<KRVDocument>> open = m_documents;
    for (const std::shared_ptr<KRVDocument>& document : open) {
        KRVDrawWindowController* controller = document ? document->drawWindowController() : nullptr;
        if (!controller)
            continue;
        if (KRVDrawWindow* window = controller->window(); !window->close())
            return false;
    }
    return true;
}
