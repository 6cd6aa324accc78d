#include "app/KRVApplication.h"

#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "app/KRVDocumentValueKeys.h"
#include "platform/FileReplacement.h"
#include "platform/NumberText.h"
#include "platform/PropertyList.h"
#include "scripting/DisplayTableCommand.h"
#include "scripting/KRVAlignCommand.h"
#include "scripting/KRVCloneScriptCommand.h"
#include "scripting/KRVDeleteScriptCommand.h"
#include "scripting/KRVGetValueOfRecordCommand.h"
#include "scripting/KRVMoveScriptCommand.h"
#include "scripting/KRVRecordFromTextCommand.h"
#include "scripting/KRVRotateCommand.h"
#include "scripting/KRVScaleCommand.h"
#include "scripting/KRVScriptCommand.h"
#include "scripting/KRVScriptConversions.h"
#include "scripting/KRVScriptSpecifier.h"
#include "scripting/KRVSortedFilesCommand.h"
#include "scripting/ListFromTextCommand.h"
#include "scripting/ReturnCodeCommand.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The path a command's direct parameter names: a file URL or a path; empty, with the error
// set, for none.
QString directFilePath(KRVScriptCommand& command)
{
    const KRVScriptDescriptor direct = command.directParameter();
    QString path = direct.stringValue().value_or(QString());
    if (direct.descriptorType() == KRVScriptDescriptor::typeFileURL)
        path = QUrl(path).toLocalFile();
    if (path.isEmpty())
        command.setScriptError(KRVScriptCommand::errorParameterMissing,
                               QStringLiteral("%1 needs a drawing file.").arg(command.name()));
    return path;
}

// A drawing in the property-list form: its top array, whose element 0 is the stored
// document values. None, with the script error set, for a file that cannot be read (-43) or
// holds something else (-10025).
std::optional<QVariantList> readDrawingArray(KRVScriptCommand& command, const QString& path)
{
    // No larger than a drawing's values are read from for sorting, and never whole first.
    const std::optional<QByteArray> bytes = KRVReadDocumentValueFile(path);
    if (!bytes) {
        command.setScriptError(KRVApplication::errorFileNotReadable,
                               QStringLiteral("The file %1 can't be read or is larger than %2 MiB.")
                                   .arg(path)
                                   .arg(KRVDocumentValueFileMaxBytes >> 20));
        return std::nullopt;
    }
    QString error;
    const QVariant root = pf::PropertyList::read(*bytes, error);
    const QVariantList array = root.toList();
    if (root.typeId() != QMetaType::QVariantList || array.isEmpty() ||
        array.first().typeId() != QMetaType::QVariantMap) {
        command.setScriptError(KRVApplication::errorNotADrawing,
                               QStringLiteral("the file is not a drawing: %1").arg(path));
        return std::nullopt;
    }
    return array;
}

// A value as the metadata record carries it: numbers as "%g" texts, a dated value as its
// date, texts as they are.
QVariant metaDataValue(const QVariant& value)
{
    if (KRVIsNumberValue(value))
        return pf::formatGeneral(value.toDouble());
    if (value.typeId() == QMetaType::QVariantMap)
        return value.toMap().value(KRVDatedValueDateKey);
    return value;
}

// The stored values with the script's properties written in: the memo is never written, a
// dated value only changes its date and keeps its style, and a text "0" clears a text value.
void applyMetaData(QVariantMap& stored, const QVariantMap& properties)
{
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        const QString& key = it.key();
        if (key == KRVDocumentMemoKey)
            continue;
        if (key.startsWith(KRVDocumentDateKey)) {
            const QVariantMap dated = stored.value(key).toMap();
            const QVariant style = dated.value(KRVDatedValueStyleKey);
            if (it.value().typeId() == QMetaType::QDateTime && style.isValid())
                stored.insert(key, QVariantMap{{KRVDatedValueDateKey, it.value()},
                                               {KRVDatedValueStyleKey, style}});
        } else if (KRVIntegerDocumentValueKeys.contains(key)) {
            stored.insert(key, it.value());
        } else {
            const bool zero = it.value().typeId() == QMetaType::QString &&
                              it.value().toString() == QLatin1String("0");
            stored.insert(key, zero ? QVariant(QString(QLatin1String(""))) : it.value());
        }
    }
}

// The document a document command is sent to; none, with the error set, when the direct
// parameter names no document.
std::shared_ptr<KRVDocument> directDocument(KRVScriptCommand& command,
                                            pf::KeyValueCoding& application)
{
    const auto specifier = command.directParameter().specifierValue();
    if (!specifier) {
        command.setScriptError(
            KRVScriptCommand::errorParameterMissing,
            QStringLiteral("The %1 command needs a document.").arg(command.name()));
        return nullptr;
    }
    int error = 0;
    QString failure;
    const std::optional<QVariant> value = specifier->resolve(application, error, failure);
    if (!value) {
        command.setScriptError(error,
                               QStringLiteral("Can't get %1: %2.").arg(specifier->path(), failure));
        return nullptr;
    }
    auto document = pf::objectFromVariant<KRVDocument>(*value);
    if (!document)
        command.setScriptError(
            KRVScriptCommand::errorCantHandleClass,
            QStringLiteral("The %1 command is for documents only.").arg(command.name()));
    return document;
}

KRVScriptDescriptor saveCommand(KRVScriptCommand& command, pf::KeyValueCoding& application)
{
    // At the application level a save does nothing: a document saves itself.
    if (command.directParameter().isNull()) {
        KRVApplication::handleSaveScriptCommand(command);
        return {};
    }
    if (const auto document = directDocument(command, application))
        return document->handleSaveScriptCommand(command);
    return {};
}

// A handler of documents.
template <class Handler> KRVScriptCommand::Handler documentCommand(Handler handler)
{
    return [handler](KRVScriptCommand& command,
                     pf::KeyValueCoding& application) -> KRVScriptDescriptor {
        const auto document = directDocument(command, application);
        if (!document)
            return {};
        if constexpr (std::is_void_v<
                          std::invoke_result_t<Handler, KRVDocument&, KRVScriptCommand&>>) {
            std::invoke(handler, *document, command);
            return {};
        } else {
            return std::invoke(handler, *document, command);
        }
    };
}

} // namespace

void KRVApplication::registerScriptCommandHandlers()
{
    // The table panel, and the text, record and file services that need no open document.
    KRVScriptCommand::registerHandler(QStringLiteral("displayTable"),
                                      &DisplayTableCommand::performDefaultImplementation);
    KRVScriptCommand::registerHandler(QStringLiteral("returnCode"),
                                      &ReturnCodeCommand::performDefaultImplementation);
    KRVScriptCommand::registerHandler(QStringLiteral("sortedFiles"),
                                      &KRVSortedFilesCommand::performDefaultImplementation);
    KRVScriptCommand::registerHandler(QStringLiteral("recordFromText"),
                                      &KRVRecordFromTextCommand::performDefaultImplementation);
    KRVScriptCommand::registerHandler(QStringLiteral("listFromText"),
                                      &ListFromTextCommand::performDefaultImplementation);
    KRVScriptCommand::registerHandler(QStringLiteral("valueOfRecord"),
                                      &KRVGetValueOfRecordCommand::performDefaultImplementation);

    // The commands that act on shapes and resources as objects.
    KRVScriptCommand::registerHandler(QStringLiteral("delete"),
                                      &KRVDeleteScriptCommand::performDefaultImplementation);
    KRVScriptCommand::registerHandler(QStringLiteral("duplicate"),
                                      &KRVCloneScriptCommand::performDefaultImplementation);
    KRVScriptCommand::registerHandler(QStringLiteral("move"),
                                      &KRVMoveScriptCommand::performDefaultImplementation);
    KRVScriptCommand::registerHandler(QStringLiteral("rotate"),
                                      &KRVRotateCommand::performDefaultImplementation);
    KRVScriptCommand::registerHandler(QStringLiteral("scale"),
                                      &KRVScaleCommand::performDefaultImplementation);
    KRVScriptCommand::registerHandler(QStringLiteral("align"),
                                      &KRVAlignCommand::performDefaultImplementation);

    registerShapeScriptCommandHandlers();
    KRVScriptCommand::registerHandler(QStringLiteral("save"), &saveCommand);
    KRVScriptCommand::registerHandler(QStringLiteral("print"),
                                      documentCommand(&KRVDocument::handlePrintScriptCommand));
    KRVScriptCommand::registerHandler(
        QStringLiteral("addExistingValues"),
        documentCommand(&KRVDocument::addExistingValuesScriptCommand));
    KRVScriptCommand::registerHandler(
        QStringLiteral("getDocumentMetaData"),
        [](KRVScriptCommand& command, pf::KeyValueCoding&) -> KRVScriptDescriptor {
            const QVariantMap result = handleGetDocumentMetaDataScriptCommand(command);
            if (command.scriptErrorNumber() != 0)
                return {};
            return KRVScriptingRecordDescriptor(result);
        });
    KRVScriptCommand::registerHandler(
        QStringLiteral("setDocumentMetaData"),
        [](KRVScriptCommand& command, pf::KeyValueCoding&) -> KRVScriptDescriptor {
            handleSetDocumentMetaDataScriptCommand(command);
            return {};
        });
}

QVariantMap KRVApplication::handleGetDocumentMetaDataScriptCommand(KRVScriptCommand& command)
{
    const QString path = directFilePath(command);
    if (path.isEmpty())
        return {};
    const std::optional<QVariantList> array = readDrawingArray(command, path);
    if (!array)
        return {};
    QString error;
    const QVariantMap values =
        KRVDocument::documentValueUnarchivedFromDictionary(array->first().toMap(), error);
    QVariantMap result;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString code = KRVDocument::scriptiongCodeFromDocumentValuesKey(it.key());
        if (!code.isNull())
            result.insert(code, metaDataValue(it.value()));
    }
    return result;
}

void KRVApplication::handleSetDocumentMetaDataScriptCommand(KRVScriptCommand& command)
{
    const QString path = directFilePath(command);
    if (path.isEmpty() || !command.hasArgument(QStringLiteral("WithProperties")))
        return;
    const std::optional<QVariantMap> properties =
        KRVScriptingRecordWithDescriptor(command.argument(QStringLiteral("WithProperties")));
    if (!properties) {
        command.setScriptError(KRVScriptCommand::errorCoercionFailed,
                               QStringLiteral("WithProperties must be a record."));
        return;
    }
    // The window's next save would write its own values over the file's.
    if (KRVDocumentController::sharedDocumentController().documentForFile(path)) {
        command.setScriptError(errorDrawingIsOpen,
                               QStringLiteral("the drawing is open: %1").arg(path));
        return;
    }
    // A link is followed: the drawing it points at is rewritten, the link stays.
    const QString target = QFileInfo(path).canonicalFilePath();
    std::optional<QVariantList> array = readDrawingArray(command, target.isEmpty() ? path : target);
    if (!array)
        return;
    QVariantMap stored = array->first().toMap();
    applyMetaData(stored, *properties);
    (*array)[0] = stored;
    QString error;
    const QByteArray bytes = pf::PropertyList::write(*array, pf::PropertyListFormat::Binary, error);
    const QFileDevice::Permissions permissions = QFile::permissions(target);
    QString reason;
    if (bytes.isEmpty() || !pf::replaceFileContents(target, bytes, reason)) {
        command.setScriptError(
            KRVScriptCommand::errorEventFailed,
            QStringLiteral("%1 can't be written: %2").arg(path, error.isEmpty() ? reason : error));
        return;
    }
    QFile::setPermissions(target, permissions);
}
