#include "scripting/KRVStandardScriptCommands.h"

#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/KeyValueCoding.h"
#include "platform/ModalLoop.h"
#include "resources/KRVSectionItem.h"
#include "scripting/KRVScriptConversions.h"
#include "scripting/KRVScriptDefinition.h"
#include "scripting/KRVScriptPropertyAccess.h"
#include "scripting/KRVScriptSheetRange.h"
#include "scripting/KRVScriptSpecifier.h"
#include "shapes/KRVScriptContainer.h"
#include "shapes/KRVScriptingObject.h"
#include "shapes/KRVShape.h"
#include "view/KRVDrawWindow.h"
#include "view/KRVDrawWindowController.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

constexpr int errorFileNotFound = -43;
constexpr int errorUserCanceled = -128;

bool isListType(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList;
}

// `failure` says which level of the path is missing and why (see KRVScriptSpecifier::resolve).
void setNoSuchObject(KRVScriptCommand& command, const KRVScriptSpecifier& specifier, int error,
                     const QString& failure)
{
    QString text = QStringLiteral("Can't resolve %1");
    if (error == KRVScriptCommand::errorNoSuchObject ||
        error == KRVScriptCommand::errorInvalidIndex)
        text = QStringLiteral("Can't get %1");
    // After the path is in: a name in the failure may hold "%1" itself.
    text = text.arg(specifier.path());
    if (!failure.isEmpty())
        text += QStringLiteral(": ") + failure;
    else if (error == KRVScriptCommand::errorInvalidIndex)
        text += QStringLiteral(": the index is outside the list");
    command.setScriptError(error, text + QLatin1Char('.'));
}

std::shared_ptr<const KRVScriptSpecifier> directSpecifier(KRVScriptCommand& command)
{
    auto specifier = command.directParameter().specifierValue();
    if (!specifier)
        command.setScriptError(
            KRVScriptCommand::errorParameterMissing,
            QStringLiteral("The %1 command needs an object.").arg(command.name()));
    return specifier;
}

// The value the direct parameter names; none, with the error set, when there is none.
std::optional<QVariant> resolveDirect(KRVScriptCommand& command, pf::KeyValueCoding& application)
{
    const auto specifier = directSpecifier(command);
    if (!specifier)
        return std::nullopt;
    int error = 0;
    QString failure;
    std::optional<QVariant> value = specifier->resolve(application, error, failure);
    if (!value)
        setNoSuchObject(command, *specifier, error, failure);
    return value;
}

enum class Saving { Yes, No, Ask };

std::optional<Saving> savingOption(KRVScriptCommand& command)
{
    const KRVScriptDescriptor saving = command.argument(QStringLiteral("saving"));
    if (saving.isNull())
        return Saving::Ask;
    QString text = saving.stringValue().value_or(QString());
    if (auto code = saving.enumCodeValue())
        text = KRVTextFromFourCharCode(*code);
    text = text.trimmed().toLower();
    if (text == QLatin1String("yes"))
        return Saving::Yes;
    if (text == QLatin1String("no"))
        return Saving::No;
    if (text == QLatin1String("ask"))
        return Saving::Ask;
    command.setScriptError(KRVScriptCommand::errorCoercionFailed,
                           QStringLiteral("saving must be yes, no or ask."));
    return std::nullopt;
}

bool saveDocument(KRVScriptCommand& command, KRVDocument& document)
{
    if (!document.isDocumentEdited())
        return true;
    if (document.filePath().isEmpty()) {
        command.setScriptError(
            KRVScriptCommand::errorEventFailed,
            QStringLiteral("%1 has no file to be saved in.").arg(document.displayName()));
        return false;
    }
    QString error;
    if (!document.saveToFile(document.filePath(), document.fileType(), error)) {
        // No reason: the user cancelled what the file would leave out.
        if (error.isEmpty())
            command.setScriptError(errorUserCanceled, QStringLiteral("User canceled."));
        else
            command.setScriptError(KRVScriptCommand::errorEventFailed, error);
        return false;
    }
    return true;
}

bool anyEdited(const std::vector<std::shared_ptr<KRVDocument>>& documents)
{
    return std::any_of(documents.begin(), documents.end(),
                       [](const auto& document) { return document->isDocumentEdited(); });
}

// Closes the documents in turn, each saved, dropped or asked about as `saving` says; stops at
// the first that stays open (the error is set).
void closeDocuments(KRVScriptCommand& command,
                    const std::vector<std::shared_ptr<KRVDocument>>& documents, Saving saving)
{
    KRVDocumentController& controller = KRVDocumentController::sharedDocumentController();
    for (const auto& document : documents) {
        // The user may have closed it while the command waited.
        const auto open = controller.documents();
        if (std::find(open.begin(), open.end(), document) == open.end())
            continue;
        if (saving == Saving::Yes && !saveDocument(command, *document))
            return;
        if (saving == Saving::Ask && !controller.canCloseDocument(document)) {
            command.setScriptError(
                errorUserCanceled,
                QStringLiteral("The user kept %1 open.").arg(document->displayName()));
            return;
        }
        document->close();
    }
}

// Ends the program once every document is closed as `saving` says; the error is set when
// one stays open.
void quitApplication(KRVScriptCommand& command, Saving saving)
{
    KRVDocumentController& controller = KRVDocumentController::sharedDocumentController();
    if (saving == Saving::Yes)
        for (const auto& document : controller.documents())
            if (!saveDocument(command, *document))
                return;
    if (saving != Saving::No && !controller.closeAllDocuments()) {
        command.setScriptError(errorUserCanceled, QStringLiteral("The user kept a document open."));
        return;
    }
    // Their windows would otherwise ask about the unsaved changes as the program ends.
    if (saving == Saving::No) {
        const std::vector<std::shared_ptr<KRVDocument>> open = controller.documents();
        for (const auto& document : open)
            document->close();
    }
    // After the reply has gone out: the caller learns that the quit was taken.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::quit(); });
}

// The element key under which a container lists objects of the class, from the definition
// ("section" → "sections").
QString elementKeyForClass(const QString& className)
{
    const QVariantMap classes =
        KRVScriptDefinition::shared().definition().value(QStringLiteral("classes")).toMap();
    for (auto it = classes.cbegin(); it != classes.cend(); ++it) {
        const QVariantMap elements = it.value().toMap().value(QStringLiteral("elements")).toMap();
        for (auto element = elements.cbegin(); element != elements.cend(); ++element)
            if (element.value().toMap().value(QStringLiteral("class")).toString() == className)
                return element.key();
    }
    return QString();
}

} // namespace

void KRVStandardScriptCommands::addHandlers(QHash<QString, KRVScriptCommand::Handler>& handlers)
{
    handlers.insert(QStringLiteral("get"), &get);
    handlers.insert(QStringLiteral("set"), &set);
    handlers.insert(QStringLiteral("count"), &count);
    handlers.insert(QStringLiteral("exists"), &exists);
    handlers.insert(QStringLiteral("make"), &make);
    handlers.insert(QStringLiteral("open"), &open);
    handlers.insert(QStringLiteral("close"), &close);
    handlers.insert(QStringLiteral("quit"), &quit);
}

KRVScriptDescriptor KRVStandardScriptCommands::get(KRVScriptCommand& command,
                                                   pf::KeyValueCoding& application)
{
    const auto specifier = command.directParameter().specifierValue();
    if (!specifier)
        return command.directParameter();
    int error = 0;
    QString failure;
    const std::optional<QVariant> value = specifier->resolve(application, error, failure);
    if (!value) {
        setNoSuchObject(command, *specifier, error, failure);
        return {};
    }
    if (auto descriptor = KRVScriptDescriptorFromValue(*value))
        return *descriptor;
    command.setScriptError(
        KRVScriptCommand::errorCoercionFailed,
        QStringLiteral("Can't make %1 into a script value.").arg(specifier->path()));
    return {};
}

KRVScriptDescriptor KRVStandardScriptCommands::set(KRVScriptCommand& command,
                                                   pf::KeyValueCoding& application)
{
    const auto specifier = directSpecifier(command);
    if (!specifier)
        return {};
    if (!command.hasArgument(QStringLiteral("to"))) {
        command.setScriptError(KRVScriptCommand::errorParameterMissing,
                               QStringLiteral("set needs a value: to=…"));
        return {};
    }
    if (specifier->form() != KRVScriptSpecifier::Form::Property) {
        command.setScriptError(KRVScriptCommand::errorNotModifiable,
                               QStringLiteral("Can't set %1.").arg(specifier->path()));
        return {};
    }
    int error = 0;
    QString failure;
    const auto container = specifier->resolveContainer(application, error, failure);
    if (!container) {
        setNoSuchObject(command, *specifier, error, failure);
        return {};
    }
    const pf::PropertyTable::Accessors* accessors =
        container->propertyTable().find(specifier->key());
    if (accessors && !accessors->set) {
        command.setScriptError(KRVScriptCommand::errorNotModifiable,
                               QStringLiteral("%1 is read-only.").arg(specifier->path()));
        return {};
    }
    QString errorText;
    const std::optional<QVariant> value =
        KRVScriptPropertyValue(KRVScriptClassesOfObject(*container), specifier->key(),
                               command.argument(QStringLiteral("to")),
                               accessors ? container->valueForKey(specifier->key()) : QVariant(),
                               application, error, errorText);
    if (value && !accessors) {
        error = KRVScriptCommand::errorNoSuchObject;
        errorText = QStringLiteral("Can't get %1.").arg(specifier->path());
    }
    if (!value || !accessors ||
        KRVIsScriptNameTaken(*container, specifier->key(), *value, error, errorText)) {
        command.setScriptError(error, errorText);
        return {};
    }
    // Drawn again as a change by the mouse is: where the shape was and where it is now (the
    // setters of some properties draw nothing, or only the new place).
    auto shape = std::dynamic_pointer_cast<KRVShape>(container);
    const NSRect before = shape ? shape->drawingBounds() : NSRect{};
    const auto apply = [&] { container->setValueForKey(*value, specifier->key()); };
    if (!shape)
        apply();
    else if (!KRVChangeShapesInSheetRange(
                 {shape}, QStringLiteral("Setting %1").arg(specifier->key()), apply))
        return {};
    if (shape && !shape->isCreating())
        if (const auto section = shape->sectionItem())
            section->refreshGraphicViewWithRect(
                KRVUnionOfDisplayRects(before, shape->drawingBounds()));
    return {};
}

KRVScriptDescriptor KRVStandardScriptCommands::count(KRVScriptCommand& command,
                                                     pf::KeyValueCoding& application)
{
    const std::optional<QVariant> value = resolveDirect(command, application);
    if (!value)
        return {};
    if (isListType(*value))
        return KRVScriptDescriptor::integer(qint32(value->toList().size()));
    return KRVScriptDescriptor::integer(value->isValid() ? 1 : 0);
}

KRVScriptDescriptor KRVStandardScriptCommands::exists(KRVScriptCommand& command,
                                                      pf::KeyValueCoding& application)
{
    const auto specifier = directSpecifier(command);
    if (!specifier)
        return {};
    int error = 0;
    QString failure;
    if (specifier->resolve(application, error, failure))
        return KRVScriptDescriptor::boolean(true);
    // An index past the end names no element, as a name or identifier that nothing has.
    if (error == KRVScriptCommand::errorNoSuchObject ||
        error == KRVScriptCommand::errorInvalidIndex)
        return KRVScriptDescriptor::boolean(false);
    setNoSuchObject(command, *specifier, error, failure);
    return {};
}

QString KRVStandardScriptCommands::classNameOfMake(const KRVScriptCommand& command)
{
    const KRVScriptDescriptor newClass = command.argument(QStringLiteral("new"));
    if (auto code = newClass.enumCodeValue())
        return KRVScriptDefinition::shared().classNameForCode(*code).value_or(QString());
    return newClass.stringValue().value_or(QString());
}

KRVScriptDescriptor KRVStandardScriptCommands::make(KRVScriptCommand& command,
                                                    pf::KeyValueCoding& application)
{
    const QString className = classNameOfMake(command);
    if (className.isEmpty()) {
        command.setScriptError(KRVScriptCommand::errorParameterMissing,
                               QStringLiteral("make needs the class of the new object: new=…"));
        return {};
    }
    int error = 0;
    QString failure;
    std::shared_ptr<pf::KeyValueCoding> container;
    QString key = elementKeyForClass(className);
    // A position: "at" names an element of the list the new object goes in, which it is put
    // before (one past the last puts it at the end).
    std::optional<long> position;
    // Where the new object is listed, for the reply: none for the application.
    std::shared_ptr<const KRVScriptSpecifier> containerSpecifier;
    if (auto at = command.argument(QStringLiteral("at")).specifierValue()) {
        containerSpecifier = at->containerSpecifier();
        if (at->form() == KRVScriptSpecifier::Form::Index && at->key() == key) {
            container = at->resolveContainer(application, error, failure);
            if (container) {
                const long scriptIndex = at->selector().toLongLong();
                const long count = KRVScriptContainer::countOfValues(*container, key);
                position = scriptIndex > 0 ? scriptIndex - 1 : count + scriptIndex;
                if (scriptIndex == 0 || *position < 0 || *position > count) {
                    command.setScriptError(
                        KRVScriptCommand::errorInvalidIndex,
                        QStringLiteral("Can't make a %1 at %2.").arg(className, at->path()));
                    return {};
                }
            }
        } else if (at->form() == KRVScriptSpecifier::Form::Property) {
            container = at->resolveContainer(application, error, failure);
            key = at->key();
        } else if (auto resolved = at->resolve(application, error, failure)) {
            container = pf::objectFromVariant(*resolved);
            containerSpecifier = at;
        }
        if (!container) {
            setNoSuchObject(command, *at, error ? error : KRVScriptCommand::errorNoSuchObject,
                            failure);
            return {};
        }
    } else {
        container = std::shared_ptr<pf::KeyValueCoding>(std::shared_ptr<void>(), &application);
    }
    QVariant contents;
    if (command.hasArgument(QStringLiteral("withData"))) {
        auto value = KRVValueFromScriptDescriptor(command.argument(QStringLiteral("withData")),
                                                  application, error);
        if (!value) {
            command.setScriptError(error,
                                   QStringLiteral("The data of the new object is unusable."));
            return {};
        }
        contents = *value;
    }
    const std::optional<QVariantMap> properties =
        propertiesArgument(command, QStringLiteral("withProperties"), className, application);
    if (!properties)
        return {};
    auto* maker = dynamic_cast<KRVScriptContainer*>(container.get());
    std::shared_ptr<pf::KeyValueCoding> made;
    if (maker)
        made = maker->newScriptingObjectOfClass(className, key, contents, *properties);
    if (!made) {
        if (command.scriptErrorNumber() == 0)
            command.setScriptError(KRVScriptCommand::errorCantHandleClass,
                                   QStringLiteral("Can't make a %1 there.").arg(className));
        return {};
    }
    if (command.scriptErrorNumber() != 0)
        return {};
    if (position)
        maker->insertValueAtIndex(pf::objectVariant(made), *position, key);
    else
        maker->insertValue(pf::objectVariant(made), key);
    if (command.scriptErrorNumber() != 0)
        return {};
    auto specifier = KRVScriptSpecifier::ofObject(*made);
    // An object that does not know its container yet is named by where it was put.
    const auto* scripting = dynamic_cast<const KRVScriptingObject*>(made.get());
    if (scripting && !scripting->container() && containerSpecifier && !key.isEmpty())
        specifier = KRVScriptSpecifier::uniqueID(key, scripting->uniqueID(), containerSpecifier);
    if (specifier)
        return KRVScriptDescriptor::specifier(specifier);
    return {};
}

std::optional<QVariantMap>
KRVStandardScriptCommands::propertiesArgument(KRVScriptCommand& command, const QString& argumentKey,
                                              const QString& className,
                                              pf::KeyValueCoding& application)
{
    QVariantMap properties;
    const KRVScriptDescriptor record = command.argument(argumentKey);
    if (record.isNull())
        return properties;
    if (!record.isRecord()) {
        command.setScriptError(KRVScriptCommand::errorCoercionFailed,
                               QStringLiteral("%1 must be a record.").arg(argumentKey));
        return std::nullopt;
    }
    // A script that asks for a plain shape is given a rect, which takes a rect's properties.
    const QStringList classes = KRVScriptClassesOfClassName(
        className == QLatin1String("shape") ? QStringLiteral("rect") : className);
    for (const auto& [keyword, item] : record.recordItems()) {
        const QString key = KRVScriptPropertyKeyForCode(classes, keyword)
                                .value_or(KRVTextFromFourCharCode(keyword));
        int error = 0;
        QString errorText;
        auto value =
            KRVScriptPropertyValue(classes, key, item, QVariant(), application, error, errorText);
        if (!value) {
            command.setScriptError(error, errorText);
            return std::nullopt;
        }
        properties.insert(key, *value);
    }
    return properties;
}

KRVScriptDescriptor KRVStandardScriptCommands::open(KRVScriptCommand& command, pf::KeyValueCoding&)
{
    const KRVScriptDescriptor direct = command.directParameter();
    const QList<KRVScriptDescriptor> files =
        direct.isList() ? direct.listItems() : QList<KRVScriptDescriptor>{direct};
    KRVScriptDescriptor opened = KRVScriptDescriptor::list();
    for (const KRVScriptDescriptor& file : files) {
        QString path = file.stringValue().value_or(QString());
        if (file.descriptorType() == KRVScriptDescriptor::typeFileURL)
            path = QUrl(path).toLocalFile();
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            command.setScriptError(errorFileNotFound,
                                   QStringLiteral("The file %1 wasn't found.").arg(path));
            return {};
        }
        QString error;
        const auto document =
            KRVDocumentController::sharedDocumentController().openDocumentWithContentsOfFile(
                QFileInfo(path).absoluteFilePath(), error);
        if (!document) {
            command.setScriptError(KRVScriptCommand::errorEventFailed, error);
            return {};
        }
        if (auto specifier = KRVScriptSpecifier::ofObject(*document))
            opened.appendItem(KRVScriptDescriptor::specifier(specifier));
    }
    return direct.isList() ? opened : opened.itemAt(1);
}

KRVScriptDescriptor KRVStandardScriptCommands::close(KRVScriptCommand& command,
                                                     pf::KeyValueCoding& application)
{
    const auto saving = savingOption(command);
    if (!saving)
        return {};
    const std::optional<QVariant> value = resolveDirect(command, application);
    if (!value)
        return {};
    QVariantList objects = isListType(*value) ? value->toList() : QVariantList{*value};
    std::vector<std::shared_ptr<KRVDocument>> documents;
    for (const QVariant& object : objects) {
        auto document = pf::objectFromVariant<KRVDocument>(object);
        if (!document) {
            command.setScriptError(KRVScriptCommand::errorCantHandleClass,
                                   QStringLiteral("Only documents can be closed."));
            return {};
        }
        documents.push_back(document);
    }
    // Asking about unsaved changes is a dialog: it runs once the caller knows to wait. A
    // window whose dialog, context menu, drag or tool runs its loop closes after the loop
    // ends as cancelled; the answer waits for the close.
    const bool loopRuns = pf::ModalLoopScope::isAnyRunning();
    if ((*saving == Saving::Ask && anyEdited(documents)) || loopRuns) {
        for (const auto& document : documents)
            if (KRVDrawWindowController* controller = document->drawWindowController();
                controller && controller->isWindowLoaded())
                pf::cancelLoopsOfWindow(*controller->window());
        command.runWithUser([documents, saving = *saving](KRVScriptCommand& closing) {
            closeDocuments(closing, documents, saving);
            return KRVScriptDescriptor();
        });
        return {};
    }
    closeDocuments(command, documents, *saving);
    return {};
}

KRVScriptDescriptor KRVStandardScriptCommands::quit(KRVScriptCommand& command, pf::KeyValueCoding&)
{
    const auto saving = savingOption(command);
    if (!saving)
        return {};
    KRVDocumentController& controller = KRVDocumentController::sharedDocumentController();
    if (*saving == Saving::Ask && anyEdited(controller.documents())) {
        command.runWithUser([](KRVScriptCommand& asking) {
            quitApplication(asking, Saving::Ask);
            return KRVScriptDescriptor();
        });
        return {};
    }
    quitApplication(command, *saving);
    return {};
}
