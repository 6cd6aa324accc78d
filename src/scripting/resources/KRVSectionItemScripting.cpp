#include "resources/KRVSectionItem.h"

#include "app/KRVDocument.h"
#include "platform/PropertyList.h"
#include "platform/UndoManager.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVShapeManager.h"
#include "scripting/KRVScriptCodes.h"
#include "scripting/KRVScriptCommand.h"
#include "scripting/resources/KRVResourceScripting.h"
#include "scripting/shapes/KRVScriptClassNames.h"
#include "shapes/KRVShape.h"
#include "view/KRVGraphicView.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"

#include <cmath>

namespace {

constexpr qint32 errorPropertiesInsufficient = -10008;
constexpr qint32 errorTextIsNotCorrect = -10009;

const QString shapesKey = QStringLiteral("shapes");
const QString selectedShapesKey = QStringLiteral("selectedShapes");

void setPropertiesInsufficient()
{
    KRVSetScriptError(errorPropertiesInsufficient,
                      QStringLiteral("your properties is insufficiency"));
}

QVariantList variantsOf(const std::vector<std::shared_ptr<KRVShape>>& shapes)
{
    QVariantList list;
    list.reserve(qsizetype(shapes.size()));
    for (const auto& shape : shapes)
        list << pf::objectVariant(shape);
    return list;
}

KRVDrawingView* graphicViewOf(const KRVSectionItem& section)
{
    const auto& tab = section.tabViewItem();
    return tab ? tab->graphicView() : nullptr;
}

// A rect in section millimetres from a script: at least four finite numbers, the width and
// height above 0; none, with -10008 set, otherwise.
std::optional<KRVRect> scriptRect(const QVariantList& values)
{
    if (values.size() < 4) {
        setPropertiesInsufficient();
        return std::nullopt;
    }
    double v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = KRVShape::scriptingNumber(values[i]);
    if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !(v[2] > 0) || !(v[3] > 0) ||
        !std::isfinite(v[2]) || !std::isfinite(v[3])) {
        setPropertiesInsufficient();
        return std::nullopt;
    }
    return KRVMakeRect(v[0], v[1], v[2], v[3]);
}

// Zooms and scrolls the section's view so that the rect fills it, centred.
void fitViewToRect(const KRVSectionItem& section, const QVariantList& values)
{
    const std::optional<KRVRect> rect = scriptRect(values);
    if (!rect)
        return;
    if (auto* view = dynamic_cast<KRVGraphicView*>(graphicViewOf(section)))
        view->vsibleRectFitToRect(section.convertRectToDisplayFromInner(*rect));
}

// A number argument as scripts send it: a number or a text read leniently.
double numberArgument(const KRVScriptCommand& command, const QString& key, double missing)
{
    if (!command.hasArgument(key))
        return missing;
    const KRVScriptDescriptor value = command.argument(key);
    if (const auto number = value.doubleValue())
        return *number;
    return KRVShape::scriptingNumber(value.stringValue().value_or(QString()));
}

} // namespace

KRVScriptReference KRVSectionItem::objectSpecifier() const
{
    KRVScriptReference specifier = KRVScriptingObject::objectSpecifier();
    if (const auto owner = document()) {
        specifier.containerClassName = QStringLiteral("KRVDocument");
        specifier.containerSpecifier =
            std::make_shared<const KRVScriptReference>(owner->objectSpecifier());
    }
    return specifier;
}

std::vector<std::shared_ptr<KRVShape>> KRVSectionItem::editableShapes() const
{
    return m_shapeManager ? m_shapeManager->selectableShapes()
                          : std::vector<std::shared_ptr<KRVShape>>{};
}

QVariantList KRVSectionItem::shapesWithElementKey(const QString& key) const
{
    QVariantList list;
    for (const auto& shape : editableShapes()) {
        if (shape->containerProperty() == key)
            list << pf::objectVariant(shape);
    }
    return list;
}

QVariantList KRVSectionItem::scriptingShapes() const
{
    return variantsOf(shapes());
}

QVariantList KRVSectionItem::selectedShapes() const
{
    const KRVDrawingView* view = graphicViewOf(*this);
    const KRVSelectManager* select = view ? view->selectManager() : nullptr;
    if (!select || !select->selectedShapes())
        return {};
    return variantsOf(*select->selectedShapes());
}

void KRVSectionItem::setScriptingScale(double scale)
{
    const auto ratio = static_cast<float>(scale);
    if (!std::isfinite(ratio) || !(ratio > 0)) {
        setPropertiesInsufficient();
        return;
    }
    setRatio_x(ratio);
    setRatio_y(ratio);
    setTransform();
    // As after the section editor: the tab's scale read-out and rulers and the dimensions,
    // whose texts read the scale, follow the new one.
    pf::NotificationCenter::defaultCenter().post(KRVCoordinateValueDidChangeNotification,
                                                 pf::ObjectId(this));
}

QStringList KRVSectionItem::scriptingVisibleRect() const
{
    const auto* view = dynamic_cast<const KRVGraphicView*>(graphicViewOf(*this));
    if (!view)
        return {};
    const NSRect visible = view->visibleRect();
    const KRVRect inner = convertRectToInnerFromDisplay(
        KRVMakeRect(visible.origin.x, visible.origin.y, visible.size.width, visible.size.height));
    const auto text = [](double value) { return QString::asprintf("%f", value); };
    return {text(inner.origin.x), text(inner.origin.y), text(inner.size.width),
            text(inner.size.height)};
}

void KRVSectionItem::setScriptingVisibleRect(const QStringList& rect)
{
    QVariantList values;
    for (const QString& text : rect)
        values << text;
    fitViewToRect(*this, values);
}

QVariant KRVSectionItem::valueAtIndex(long index, const QString& key) const
{
    const QVariantList list = valueForKey(key).toList();
    if (index < 0 || index >= list.size())
        return QVariant();
    return list.at(index);
}

QVariant KRVSectionItem::valueWithName(const QString&, const QString&) const
{
    return QVariant();
}

QVariant KRVSectionItem::valueWithUniqueID(const QString& uniqueID, const QString& key) const
{
    if (key == selectedShapesKey) {
        for (const QVariant& shape : selectedShapes())
            if (const auto s = pf::objectFromVariant<KRVShape>(shape);
                s && s->uniqueID() == uniqueID)
                return shape;
        return QVariant();
    }
    // Every shape the section lists is found by its identifier, also one of a hidden or locked
    // layer that "shapes" lists: the specifier a list answers for it names it again.
    for (const auto& shape : shapes())
        if (shape->uniqueID() == uniqueID)
            return pf::objectVariant(shape);
    return QVariant();
}

long KRVSectionItem::countOfValues(const QString& key) const
{
    return long(valueForKey(key).toList().size());
}

bool KRVSectionItem::answersInvalidIndex(const QString& key) const
{
    return key == shapesKey || key == selectedShapesKey || KRVShapeElementKeys().contains(key);
}

std::shared_ptr<pf::KeyValueCoding>
KRVSectionItem::newScriptingObjectOfClass(const QString& className, const QString& key,
                                          const QVariant&, const QVariantMap& properties)
{
    const std::shared_ptr<KRVShape> shape =
        KRVShape::newScriptingShape(className, generalManager().get());
    if (!shape)
        return nullptr;
    shape->setSectionItem(std::static_pointer_cast<KRVSectionItem>(shared_from_this()));
    shape->applyScriptingMakeProperties(properties, key);
    // A refused make adds nothing: no half-made shape for the writers, no step to undo.
    if (KRVShape::isRefusedScriptMake())
        return nullptr;
    if (m_shapeManager)
        m_shapeManager->addShape(shape);
    shape->didChange();
    return shape;
}

void KRVSectionItem::beginUndoGroupingScriptCommand(KRVScriptCommand& command)
{
    if (const auto owner = document())
        owner->beginUndoGroupingScriptCommand(command);
}

void KRVSectionItem::endUndoGroupingScriptCommand(KRVScriptCommand& command)
{
    if (const auto owner = document())
        owner->endUndoGroupingScriptCommand(command);
}

void KRVSectionItem::fitViewScriptCommand(KRVScriptCommand& command)
{
    const QString key = QStringLiteral("WithRect");
    if (!command.hasArgument(key))
        return;
    QVariantList values;
    const KRVScriptDescriptor rect = command.argument(key);
    for (const KRVScriptDescriptor& item : rect.listItems())
        values << (item.doubleValue() ? QVariant(*item.doubleValue())
                                      : QVariant(item.stringValue().value_or(QString())));
    fitViewToRect(*this, values);
}

void KRVSectionItem::clearSelectedShapesScriptCommand(KRVScriptCommand&)
{
    KRVDrawingView* view = graphicViewOf(*this);
    if (KRVSelectManager* select = view ? view->selectManager() : nullptr)
        select->clearSelectedShapes();
}

std::optional<std::vector<std::shared_ptr<KRVShape>>>
KRVSectionItem::shapesFromTextScriptCommand(KRVScriptCommand& command)
{
    const double xOffset = numberArgument(command, QStringLiteral("xOffset"), 0);
    const double yOffset = numberArgument(command, QStringLiteral("yOffset"), 0);
    const QString lineWidthKey = QStringLiteral("lineWidthCode");
    const QString dashKey = QStringLiteral("dashCode");
    const QString layerName =
        command.argument(QStringLiteral("layerName")).stringValue().value_or(QString());
    const KRVScriptDescriptor text = command.argument(QStringLiteral("withProperties"));
    if (text.isNull())
        return std::nullopt;
    const auto general = generalManager();
    // A code that is no whole number, or that no item carries, is refused before anything is
    // made, as a shape's own setters refuse it: the dash list would otherwise stand in its
    // second item, "abc" in code 0 and 2.5 in code 2.
    std::shared_ptr<KRVLineWidthItem> lineWidth;
    std::shared_ptr<KRVDashItem> dash;
    if (command.hasArgument(lineWidthKey) && general && general->lineWidthManager()) {
        lineWidth =
            KRVScriptingLineWidthOfValue(general, command.argument(lineWidthKey), lineWidthKey);
        if (!lineWidth)
            return std::nullopt;
    }
    if (command.hasArgument(dashKey) && general && general->dashManager()) {
        dash = KRVScriptingDashOfValue(general, command.argument(dashKey), dashKey);
        if (!dash)
            return std::nullopt;
    }
    const auto refuse = [&command](const QString& reason) {
        KRVSetScriptError(errorTextIsNotCorrect, QStringLiteral("the text is not correct"));
        command.setScriptErrorString(command.scriptErrorString() + QStringLiteral(": ") + reason);
    };
    QString error;
    const QVariant parsed =
        pf::PropertyList::fromOpenStepText(text.stringValue().value_or(QString()), error);
    if (parsed.typeId() != QMetaType::QVariantList) {
        refuse(error.isEmpty() ? QStringLiteral("no list of shape records") : error);
        return std::nullopt;
    }
    const auto self = std::static_pointer_cast<KRVSectionItem>(shared_from_this());
    std::vector<std::shared_ptr<KRVShape>> made;
    for (const QVariant& record : parsed.toList()) {
        if (record.typeId() != QMetaType::QVariantMap) {
            refuse(QStringLiteral("an element is no shape record"));
            return std::nullopt;
        }
        auto shape = KRVShape::unArchiveShapeFromDictionary(record.toMap(), self, error);
        if (!shape) {
            // A record refused for one of its codes keeps the error its check set (-1700,
            // -10007), as the same code given as an argument answers.
            if (command.scriptErrorNumber() == 0)
                refuse(error);
            return std::nullopt;
        }
        made.push_back(std::move(shape));
    }
    pf::UndoRegistrationPause pause(undoManager());
    for (const auto& shape : made) {
        if (general && !layerName.isNull() && general->layerManager())
            if (auto layer = general->layerManager()->layerItemFromName(layerName))
                shape->setLayerItem(layer);
        if (lineWidth)
            shape->setLineWidthItem(lineWidth);
        if (dash)
            shape->setDashItem(dash);
        shape->makeRealBounds();
        // Moved as the window moves shapes: a transform would make the values again from the
        // corners, and read them otherwise than the record gave them.
        shape->moveBySize({xOffset, yOffset});
    }
    return made;
}

void KRVSectionItem::makeShapeWithTextScriptCommand(KRVScriptCommand& command)
{
    const auto made = shapesFromTextScriptCommand(command);
    if (!made)
        return;
    pf::UndoGroup group(undoManager());
    for (const auto& shape : *made) {
        if (m_shapeManager)
            m_shapeManager->addShape(shape);
        shape->didChange();
    }
}

pf::PropertyTableOf<KRVSectionItem>&
KRVSectionItem::withScriptingProperties(pf::PropertyTableOf<KRVSectionItem>&& table)
{
    // The sheet's place and turn: the transforms follow, which draws the sheet again on its
    // own tab and on the layout.
    const auto placed = [](auto setter) {
        return [setter](KRVSectionItem& section, double value) {
            (section.*setter)(value);
            section.setTransform();
        };
    };
    table
        .property("scriptingSectionName", &KRVSectionItem::sectionName,
                  &KRVSectionItem::setSectionName)
        .property("xOrigin", &KRVSectionItem::positionX, placed(&KRVSectionItem::setPositionX))
        .property("yOrigin", &KRVSectionItem::positionY, placed(&KRVSectionItem::setPositionY))
        .property(
            "scriptingAngle", &KRVSectionItem::angle,
            [turn = placed(&KRVSectionItem::setAngle)](KRVSectionItem& section, double degrees) {
                turn(section, degrees);
                // The texts that follow their lines read by the sheet's turn: they are
                // laid out again, as after the section's edit sheet.
                pf::NotificationCenter::defaultCenter().post(
                    KRVCoordinateValueDidChangeNotification, pf::ObjectId(&section));
            })
        .property("scriptingScale", &KRVSectionItem::scriptingScale,
                  &KRVSectionItem::setScriptingScale)
        .property("scriptingVisibleRect", &KRVSectionItem::scriptingVisibleRect,
                  &KRVSectionItem::setScriptingVisibleRect)
        .readOnly("selectedShapes", &KRVSectionItem::selectedShapes)
        .readOnly("shapes", &KRVSectionItem::scriptingShapes);
    for (const QString& key : KRVShapeElementKeys()) {
        if (key != shapesKey)
            table.readOnly(key, [key](const KRVSectionItem& section) {
                return section.shapesWithElementKey(key);
            });
    }
    return table;
}
