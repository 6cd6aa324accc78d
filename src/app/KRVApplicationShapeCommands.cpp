#include "app/KRVApplication.h"

#include "annotations/KRVShapeWithString.h"
#include "annotations/KRVText.h"
#include "app/KRVDocument.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVVertexes.h"
#include "resources/KRVSectionItem.h"
#include "scripting/KRVScriptCommand.h"
#include "scripting/KRVScriptConversions.h"
#include "scripting/KRVScriptObjectResolution.h"
#include "scripting/KRVScriptSheetRange.h"
#include "scripting/KRVScriptSpecifier.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVShape.h"
#include "shapes/KRVSpline.h"

#include <cmath>
#include <limits>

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
    QString failure;
    const std::optional<QVariant> value = specifier->resolve(application, error, failure);
    if (!value) {
        command.setScriptError(error ? error : KRVScriptCommand::errorNoSuchObject,
                               QStringLiteral("Can't get %1: %2.").arg(specifier->path(), failure));
        return nullptr;
    }
    auto object = pf::objectFromVariant<T>(*value);
    if (!object)
        command.setScriptError(
            KRVScriptCommand::errorCantHandleClass,
            QStringLiteral("The %1 command is for %2 only.").arg(command.name(), kind));
    return object;
}

// The objects of class T a command is sent to: the one its direct parameter names, or each of
// a list of object specifiers (also a specifier of a whole list, such as a section's rects), in
// order. `accepts` says which of them the command takes. A list is taken whole: when one of
// its objects is missing or not taken, none, with the error set.
template <class T> struct DirectObjects {
    std::vector<std::shared_ptr<T>> objects;
    bool isList = false;
};

template <class T, class Accepts>
std::optional<DirectObjects<T>> directObjects(KRVScriptCommand& command,
                                              pf::KeyValueCoding& application, const QString& kind,
                                              Accepts accepts)
{
    const KRVScriptDescriptor direct = command.directParameter();
    DirectObjects<T> targets;
    QVariantList objects;
    if (direct.isList()) {
        int error = 0;
        const std::optional<KRVScriptObjects> resolved =
            KRVObjectFromValue(direct, application, error);
        if (!resolved) {
            command.setScriptError(
                error,
                error == KRVScriptCommand::errorCoercionFailed
                    ? QStringLiteral("The %1 command needs object specifiers.").arg(command.name())
                    : QStringLiteral("Can't get every object to %1: nothing was done.")
                          .arg(command.name()));
            return std::nullopt;
        }
        objects = resolved->objects;
        targets.isList = true;
    } else {
        const auto specifier = direct.specifierValue();
        int error = 0;
        const std::optional<QVariant> value =
            specifier ? specifier->resolve(application, error) : std::nullopt;
        if (specifier && value && value->typeId() == QMetaType::QVariantList) {
            objects = value->toList();
            targets.isList = true;
        } else {
            // One object, with the errors of one.
            const auto object = directObject<T>(command, application, kind);
            if (!object)
                return std::nullopt;
            objects = {pf::objectVariant(object)};
        }
    }
    for (const QVariant& object : objects) {
        auto typed = pf::objectFromVariant<T>(object);
        if (!typed || !accepts(*typed)) {
            command.setScriptError(
                KRVScriptCommand::errorCantHandleClass,
                QStringLiteral("The %1 command is for %2 only.").arg(command.name(), kind));
            return std::nullopt;
        }
        targets.objects.push_back(std::move(typed));
    }
    return targets;
}

// Runs `each` on every object the command is sent to (see directObjects): the answer of one
// object, or the list of the answers of a list's objects. A list stops at the first object
// that sets an error.
template <class T, class Each, class Accepts>
KRVScriptDescriptor forEachDirectObject(KRVScriptCommand& command, pf::KeyValueCoding& application,
                                        const QString& kind, Accepts accepts, Each each)
{
    const std::optional<DirectObjects<T>> targets =
        directObjects<T>(command, application, kind, accepts);
    if (!targets)
        return {};
    if (!targets->isList)
        return each(*targets->objects.front());
    KRVScriptDescriptor answers = KRVScriptDescriptor::list();
    bool answered = false;
    for (const auto& object : targets->objects) {
        const KRVScriptDescriptor answer = each(*object);
        if (command.scriptErrorNumber() != 0)
            return {};
        answered = answered || !answer.isNull();
        answers.appendItem(answer);
    }
    return answered ? answers : KRVScriptDescriptor();
}

template <class T, class Each>
KRVScriptDescriptor forEachDirectObject(KRVScriptCommand& command, pf::KeyValueCoding& application,
                                        const QString& kind, Each each)
{
    return forEachDirectObject<T>(
        command, application, kind, [](const T&) { return true; }, each);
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
        return forEachDirectObject<KRVShape>(command, application, QStringLiteral("shapes"),
                                             [handler](KRVShape& shape) {
                                                 std::invoke(handler, shape);
                                                 return KRVScriptDescriptor();
                                             });
    };
}

template <class Measure> KRVScriptCommand::Handler measureCommand(Measure measure)
{
    return [measure](KRVScriptCommand& command,
                     pf::KeyValueCoding& application) -> KRVScriptDescriptor {
        return forEachDirectObject<KRVShape>(
            command, application, QStringLiteral("shapes"), [measure](KRVShape& shape) {
                return KRVScriptDescriptor::real(std::invoke(measure, shape));
            });
    };
}

// A command for objects of two classes, each with its own handler; `what` names them in the
// errors.
template <class First, class Second, class FirstHandler, class SecondHandler>
KRVScriptCommand::Handler eitherClassCommand(FirstHandler onFirst, SecondHandler onSecond,
                                             const QString& needed, const QString& what)
{
    return [onFirst, onSecond, needed, what](
               KRVScriptCommand& command, pf::KeyValueCoding& application) -> KRVScriptDescriptor {
        const auto object = directObject<pf::KeyValueCoding>(command, application, needed);
        if (const auto first = std::dynamic_pointer_cast<First>(object))
            std::invoke(onFirst, *first, command);
        else if (const auto second = std::dynamic_pointer_cast<Second>(object))
            std::invoke(onSecond, *second, command);
        else if (object)
            command.setScriptError(
                KRVScriptCommand::errorCantHandleClass,
                QStringLiteral("The %1 command is for %2 only.").arg(command.name(), what));
        return {};
    };
}

// The undo groups of a document, or of the document of a section.
template <class DocumentHandler, class SectionHandler>
KRVScriptCommand::Handler undoGroupingCommand(DocumentHandler onDocument, SectionHandler onSection)
{
    return eitherClassCommand<KRVDocument, KRVSectionItem>(
        onDocument, onSection, QStringLiteral("a document"),
        QStringLiteral("documents and sections"));
}

// A point a script gives: a list of exactly two items, x and y, each a finite number or a text
// that reads wholly as one ("abc", "inf" and a third coordinate are mistakes, not 0 or left
// out). None, with -1700 set, for anything else; none without an error when the argument is
// absent.
std::optional<KRVPoint> pointArgument(KRVScriptCommand& command, const QString& key)
{
    if (!command.hasArgument(key))
        return std::nullopt;
    const KRVScriptDescriptor value = command.argument(key);
    std::optional<double> x, y;
    if (value.isList() && value.count() == 2) {
        x = value.itemAt(1).doubleValue();
        y = value.itemAt(2).doubleValue();
    }
    if (!x || !y) {
        command.setScriptError(KRVScriptCommand::errorCoercionFailed,
                               QStringLiteral("A point is a list of two finite numbers."));
        return std::nullopt;
    }
    return KRVMakePoint(*x, *y);
}

// An anchor a script gives: none, with -1700 set, when it cannot be read (not exactly six
// finite numbers), and with -10007 set when its point or either control point lies beyond the
// sheet. A control point far out may leave the drawn curve's bounds small, but the drawing
// stores it and the exchange formats cannot write it.
std::shared_ptr<KRVAnchor> anchorArgument(KRVScriptCommand& command, const QString& key)
{
    if (!command.hasArgument(key))
        return nullptr;
    auto anchor = KRVScriptingKRVAnchorWithDescriptor(command.argument(key));
    if (!anchor) {
        command.setScriptError(KRVScriptCommand::errorCoercionFailed,
                               QStringLiteral("An anchor is a list of six finite numbers."));
        return nullptr;
    }
    for (const KRVPoint point :
         {anchor->control1Point(), anchor->curveToPoint(), anchor->control2Point()}) {
        if (!KRVIsPointInSheetRange(point)) {
            KRVSetScriptOutOfSheetRange(QStringLiteral("The %1 command").arg(command.name()));
            return nullptr;
        }
    }
    return anchor;
}

// The 0-based index under "at": none when absent. A value that is no whole number ("abc",
// 2.5) sets -1700 and answers none as well; the caller then changes nothing.
std::optional<long> indexArgument(KRVScriptCommand& command)
{
    const KRVScriptDescriptor value = command.argument(QStringLiteral("at"));
    if (value.isNull())
        return std::nullopt;
    std::optional<double> number = value.doubleValue();
    if (!number && value.stringValue()) {
        bool ok = false;
        const double read = value.stringValue()->trimmed().toDouble(&ok);
        if (ok)
            number = read;
    }
    if (number && std::isfinite(*number) && *number == std::trunc(*number) &&
        std::abs(*number) <= double(std::numeric_limits<int>::max()))
        return long(*number);
    command.setScriptError(
        KRVScriptCommand::errorCoercionFailed,
        QStringLiteral("The %1 command takes a whole number at \"at\".").arg(command.name()));
    return std::nullopt;
}

// The 0-based place under "at" in an outline of `count` points or anchors (`elements`,
// plural), which must lie from 0 to `last`: none when absent. A place outside sets -1719 saying
// the range, as a text range outside its text does; none then (also for a place that is no
// whole number, with -1700 set), and the caller changes nothing.
std::optional<long> outlineIndexArgument(KRVScriptCommand& command, unsigned long count, long last,
                                         const QString& elements)
{
    const std::optional<long> index = indexArgument(command);
    if (command.scriptErrorNumber() != 0 || !index)
        return std::nullopt;
    if (*index < 0 || *index > last) {
        command.setScriptError(KRVScriptCommand::errorInvalidIndex,
                               QStringLiteral("The index %1 is not inside an outline of %2 %3: "
                                              "\"at\" takes 0 to %4.")
                                   .arg(*index)
                                   .arg(count)
                                   .arg(elements)
                                   .arg(last));
        return std::nullopt;
    }
    return index;
}

// Where an insertion goes: the place under "at", 0 when absent, `count` to append; none with
// the error set when it is outside 0 to `count`.
std::optional<unsigned long> insertionIndexArgument(KRVScriptCommand& command, unsigned long count,
                                                    const QString& elements)
{
    const std::optional<long> index = outlineIndexArgument(command, count, long(count), elements);
    if (command.scriptErrorNumber() != 0)
        return std::nullopt;
    return static_cast<unsigned long>(index.value_or(0));
}

// Which element a removal takes: the place under "at", none when absent (the last one); the
// error set when it names no element of the outline.
std::optional<long> removalIndexArgument(KRVScriptCommand& command, unsigned long count,
                                         const QString& elements)
{
    return outlineIndexArgument(command, count, long(count) - 1, elements);
}

// A text command: on a text area, or on the text of a string, dimension, leader note or
// balloon; none with the error set for other objects.
template <class OnTextArea, class OnShapeWithString>
KRVScriptCommand::Handler textCommand(OnTextArea onTextArea, OnShapeWithString onShapeWithString)
{
    return [onTextArea, onShapeWithString](KRVScriptCommand& command,
                                           pf::KeyValueCoding& application) -> KRVScriptDescriptor {
        return forEachDirectObject<KRVShape>(
            command, application, QStringLiteral("strings, dimensions, labels and text areas"),
            [](const KRVShape& shape) {
                return dynamic_cast<const KRVText*>(&shape) ||
                       dynamic_cast<const KRVShapeWithString*>(&shape);
            },
            [&](KRVShape& shape) {
                if (auto* area = dynamic_cast<KRVText*>(&shape))
                    return onTextArea(*area, command, application);
                return onShapeWithString(dynamic_cast<KRVShapeWithString&>(shape), command);
            });
    };
}

// A command on the outline of a polygon or a spline. An edit that would leave the shape beyond
// the sheet's reach (a point at 1e308) is taken back whole, with -10007 set, as a move or a
// set of such a shape is.
template <class Shape, class Edit> KRVScriptCommand::Handler outlineCommand(Edit edit)
{
    return
        [edit](KRVScriptCommand& command, pf::KeyValueCoding& application) -> KRVScriptDescriptor {
            return forEachDirectObject<Shape>(
                command, application,
                std::is_same_v<Shape, KRVSpline> ? QStringLiteral("splines")
                                                 : QStringLiteral("lines and polygons"),
                [&](Shape& shape) {
                    KRVChangeShapesInSheetRange(
                        {std::static_pointer_cast<KRVShape>(shape.shared_from_this())},
                        QStringLiteral("The %1 command").arg(command.name()),
                        [&] { edit(shape, command); });
                    return KRVScriptDescriptor();
                });
        };
}

// A count or position a text command answers; nothing without one.
KRVScriptDescriptor integerResult(std::optional<long> value)
{
    return value ? KRVScriptDescriptorFromValue(qlonglong(*value)).value_or(KRVScriptDescriptor())
                 : KRVScriptDescriptor();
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
    // Into a section with undo, or into a group as its members.
    KRVScriptCommand::registerHandler(QStringLiteral("makeShapeWithText"),
                                      eitherClassCommand<KRVSectionItem, KRVGroup>(
                                          &KRVSectionItem::makeShapeWithTextScriptCommand,
                                          &KRVGroup::makeShapeWithTextInGroupScriptCommand,
                                          QStringLiteral("a section"),
                                          QStringLiteral("sections and groups")));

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
    KRVScriptCommand::registerHandler(
        QStringLiteral("replaceSelectedShapes"),
        [](KRVScriptCommand& command, pf::KeyValueCoding& application) -> KRVScriptDescriptor {
            // A list is selected whole, not shape after shape.
            if (const auto targets =
                    directObjects<KRVShape>(command, application, QStringLiteral("shapes"),
                                            [](const KRVShape&) { return true; }))
                KRVShape::replaceSelectedShapesScriptCommand(targets->objects);
            return {};
        });
    KRVScriptCommand::registerHandler(
        QStringLiteral("addPoint"),
        outlineCommand<KRVPolygon>([](KRVPolygon& polygon, KRVScriptCommand& command) {
            if (const auto point = pointArgument(command, QStringLiteral("withPoint")))
                polygon.addPointScriptingCommand(*point);
        }));
    KRVScriptCommand::registerHandler(
        QStringLiteral("insertPoint"),
        outlineCommand<KRVPolygon>([](KRVPolygon& polygon, KRVScriptCommand& command) {
            const auto point = pointArgument(command, QStringLiteral("withPoint"));
            if (!point)
                return;
            const auto index = insertionIndexArgument(command, polygon.outLine()->count(),
                                                      QStringLiteral("points"));
            if (index)
                polygon.insertPointScriptingCommand(*point, long(*index));
        }));
    KRVScriptCommand::registerHandler(
        QStringLiteral("removePoint"),
        outlineCommand<KRVPolygon>([](KRVPolygon& polygon, KRVScriptCommand& command) {
            const auto index =
                removalIndexArgument(command, polygon.outLine()->count(), QStringLiteral("points"));
            if (command.scriptErrorNumber() == 0)
                polygon.removePointScriptingCommand(index);
        }));
    KRVScriptCommand::registerHandler(
        QStringLiteral("addAnchor"),
        outlineCommand<KRVSpline>([](KRVSpline& spline, KRVScriptCommand& command) {
            spline.addAnchorScriptingCommand(anchorArgument(command, QStringLiteral("withAnchor")));
        }));
    KRVScriptCommand::registerHandler(
        QStringLiteral("insertAnchor"),
        outlineCommand<KRVSpline>([](KRVSpline& spline, KRVScriptCommand& command) {
            auto anchor = anchorArgument(command, QStringLiteral("withAnchor"));
            if (!anchor)
                return;
            const auto index =
                insertionIndexArgument(command, spline.countOfAnchors(), QStringLiteral("anchors"));
            if (index)
                spline.insertAnchorScriptingCommand(std::move(anchor), long(*index));
        }));
    KRVScriptCommand::registerHandler(
        QStringLiteral("removeAnchor"),
        outlineCommand<KRVSpline>([](KRVSpline& spline, KRVScriptCommand& command) {
            const auto index =
                removalIndexArgument(command, spline.countOfAnchors(), QStringLiteral("anchors"));
            if (command.scriptErrorNumber() == 0)
                spline.removeAnchorScriptingCommand(index);
        }));
    // The text commands; missing arguments leave the text as it is and answer nothing.
    KRVScriptCommand::registerHandler(
        QStringLiteral("searchCharactors"),
        textCommand(
            [](KRVText& area, KRVScriptCommand& command, pf::KeyValueCoding&) {
                return integerResult(area.searchCharactorsScriptCommand(command));
            },
            [](KRVShapeWithString& shape, KRVScriptCommand& command) {
                return integerResult(shape.searchCharactorsScriptCommand(command));
            }));
    KRVScriptCommand::registerHandler(
        QStringLiteral("replaceCharactors"),
        textCommand(
            [](KRVText& area, KRVScriptCommand& command, pf::KeyValueCoding&) {
                area.replaceCharactorsScriptCommand(command);
                return KRVScriptDescriptor();
            },
            [](KRVShapeWithString& shape, KRVScriptCommand& command) {
                shape.replaceCharactorsScriptCommand(command);
                return KRVScriptDescriptor();
            }));
    KRVScriptCommand::registerHandler(
        QStringLiteral("replaceString"),
        textCommand(
            [](KRVText& area, KRVScriptCommand& command, pf::KeyValueCoding&) {
                return integerResult(area.replaceStringScriptCommand(command));
            },
            [](KRVShapeWithString& shape, KRVScriptCommand& command) {
                return integerResult(shape.replaceStringScriptCommand(command));
            }));
    KRVScriptCommand::registerHandler(
        QStringLiteral("setAttributes"),
        textCommand(
            [](KRVText& area, KRVScriptCommand& command, pf::KeyValueCoding& application) {
                const QString key = QStringLiteral("TextSettings");
                if (!command.hasArgument(key))
                    return KRVScriptDescriptor();
                int error = 0;
                const auto settings =
                    KRVValueFromScriptDescriptor(command.argument(key), application, error);
                if (!settings || settings->typeId() != QMetaType::QVariantMap) {
                    command.setScriptError(KRVScriptCommand::errorCoercionFailed,
                                           QStringLiteral("TextSettings must be a record."));
                    return KRVScriptDescriptor();
                }
                area.setAttributesScriptCommand(command, settings->toMap());
                return KRVScriptDescriptor();
            },
            [](KRVShapeWithString& shape, KRVScriptCommand& command) {
                shape.setAttributesScriptCommand(command);
                return KRVScriptDescriptor();
            }));
    KRVScriptCommand::registerHandler(
        QStringLiteral("getProperty"),
        [](KRVScriptCommand& command, pf::KeyValueCoding& application) -> KRVScriptDescriptor {
            return forEachDirectObject<KRVShape>(
                command, application, QStringLiteral("shapes"), [&](KRVShape& shape) {
                    return KRVScriptDescriptor::text(shape.getPropertyScriptingCommand(
                        KRVScriptRealArgument(command, QStringLiteral("offsetX")).value_or(0),
                        KRVScriptRealArgument(command, QStringLiteral("offsetY")).value_or(0)));
                });
        });
}
