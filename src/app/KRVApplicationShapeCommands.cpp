#include "app/KRVApplication.h"

#include "app/KRVDocument.h"
#include "resources/KRVSectionItem.h"
#include "scripting/KRVScriptCommand.h"
#include "scripting/KRVScriptSpecifier.h"
#include "shapes/KRVShape.h"

namespace {

// The object the command's direct parameter names, when it is a T; none, with the error set,
// otherwise.
template <class T>
std::shared_ptr<T> directObject(KRVScriptCommand& command, pf::KeyValueCoding& application,
                                const QString& kind)
{
    const auto specifier = command.directParameter().specifierValue();
    if (!specifier) {
        command.setScriptError(
            KRVScriptCommand::errorParameterMissing,
            QStringLiteral("The %1 command needs %2.").arg(command.name(), kind));
        return nullptr;
    }
    int error = 0;
    const std::optional<QVariant> value = specifier->resolve(application, error);
    if (!value) {
        command.setScriptError(error ? error : KRVScriptCommand::errorNoSuchObject,
                               QStringLiteral("Can't get %1.").arg(specifier->path()));
        return nullptr;
    }
    auto object = pf::objectFromVariant<T>(*value);
    if (!object)
        command.setScriptError(
            KRVScriptCommand::errorCantHandleClass,
            QStringLiteral("The %1 command is for %2 only.").arg(command.name(), kind));
    return object;
}

template <class Handler> KRVScriptCommand::Handler sectionCommand(Handler handler)
{
    return [handler](KRVScriptCommand& command,
                     pf::KeyValueCoding& application) -> KRVScriptDescriptor {
        if (const auto section =
                directObject<KRVSectionItem>(command, application, QStringLiteral("a section")))
            std::invoke(handler, *section, command);
        return {};
    };
}

// A shape command without a result.
template <class Handler> KRVScriptCommand::Handler shapeCommand(Handler handler)
{
    return [handler](KRVScriptCommand& command,
                     pf::KeyValueCoding& application) -> KRVScriptDescriptor {
        if (const auto shape =
                directObject<KRVShape>(command, application, QStringLiteral("shapes")))
            std::invoke(handler, *shape);
        return {};
    };
}

template <class Measure> KRVScriptCommand::Handler measureCommand(Measure measure)
{
    return [measure](KRVScriptCommand& command,
                     pf::KeyValueCoding& application) -> KRVScriptDescriptor {
        if (const auto shape =
                directObject<KRVShape>(command, application, QStringLiteral("shapes")))
            return KRVScriptDescriptor::real(std::invoke(measure, *shape));
        return {};
    };
}

// The undo groups of a document, or of the document of a section.
template <class DocumentHandler, class SectionHandler>
KRVScriptCommand::Handler undoGroupingCommand(DocumentHandler onDocument, SectionHandler onSection)
{
    return [onDocument, onSection](KRVScriptCommand& command,
                                   pf::KeyValueCoding& application) -> KRVScriptDescriptor {
        const auto object =
            directObject<pf::KeyValueCoding>(command, application, QStringLiteral("a document"));
        if (const auto document = std::dynamic_pointer_cast<KRVDocument>(object))
            std::invoke(onDocument, *document, command);
        else if (const auto section = std::dynamic_pointer_cast<KRVSectionItem>(object))
            std::invoke(onSection, *section, command);
        else if (object)
            command.setScriptError(
                KRVScriptCommand::errorCantHandleClass,
                QStringLiteral("The %1 command is for documents and sections only.")
                    .arg(command.name()));
        return {};
    };
}

double offsetArgument(const KRVScriptCommand& command, const QString& key)
{
    const KRVScriptDescriptor value = command.argument(key);
    if (value.isNull())
        return 0;
    if (const auto number = value.doubleValue())
        return *number;
    return KRVShape::scriptingNumber(value.stringValue().value_or(QString()));
}

} // namespace

void KRVApplication::registerShapeScriptCommandHandlers()
{
    KRVScriptCommand::registerHandler(
        QStringLiteral("beginUndoGrouping"),
        undoGroupingCommand(&KRVDocument::beginUndoGroupingScriptCommand,
                            &KRVSectionItem::beginUndoGroupingScriptCommand));
    KRVScriptCommand::registerHandler(
        QStringLiteral("endUndoGrouping"),
        undoGroupingCommand(&KRVDocument::endUndoGroupingScriptCommand,
                            &KRVSectionItem::endUndoGroupingScriptCommand));
    KRVScriptCommand::registerHandler(QStringLiteral("fitView"),
                                      sectionCommand(&KRVSectionItem::fitViewScriptCommand));
    KRVScriptCommand::registerHandler(
        QStringLiteral("clearSelectedShapes"),
        sectionCommand(&KRVSectionItem::clearSelectedShapesScriptCommand));
    KRVScriptCommand::registerHandler(
        QStringLiteral("makeShapeWithText"),
        sectionCommand(&KRVSectionItem::makeShapeWithTextScriptCommand));

    KRVScriptCommand::registerHandler(QStringLiteral("refresh"),
                                      shapeCommand(&KRVShape::refreshScriptingCommand));
    KRVScriptCommand::registerHandler(QStringLiteral("area"),
                                      measureCommand(&KRVShape::areaScriptingCommand));
    KRVScriptCommand::registerHandler(QStringLiteral("perimeter"),
                                      measureCommand(&KRVShape::perimeterScriptingCommand));
    KRVScriptCommand::registerHandler(QStringLiteral("addToSelectedShapes"),
                                      shapeCommand(&KRVShape::addToSelectedShapesScriptCommand));
    KRVScriptCommand::registerHandler(
        QStringLiteral("removeFromSelectedShapes"),
        shapeCommand(&KRVShape::removeFromSelectedShapesScriptCommand));
    KRVScriptCommand::registerHandler(QStringLiteral("replaceSelectedShapes"),
                                      shapeCommand(&KRVShape::replaceSelectedShapesScriptCommand));
    KRVScriptCommand::registerHandler(
        QStringLiteral("getProperty"),
        [](KRVScriptCommand& command, pf::KeyValueCoding& application) -> KRVScriptDescriptor {
            const auto shape =
                directObject<KRVShape>(command, application, QStringLiteral("shapes"));
            if (!shape)
                return {};
            return KRVScriptDescriptor::text(shape->getPropertyScriptingCommand(
                offsetArgument(command, QStringLiteral("offsetX")),
                offsetArgument(command, QStringLiteral("offsetY"))));
        });
}
