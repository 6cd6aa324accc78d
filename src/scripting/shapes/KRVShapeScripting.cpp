/*
 * Gives scripts their view of a shape: values are read out as text, numbers, lists or colours, and
 * script values are turned back into the shape's own items. Names and codes are resolved through
 * managers of the document that owns the shape's section, so a shape needs its section before such
 * a value can be set. Many setters end in a refresh that is held back while the shape is being
 * made. In a making, defaults are filled in first and the given properties are applied over them.
 * The property table at the end ties the script keys to these accessors.
 */
#include "shapes/KRVShape.h"

#include "platform/NumberText.h"
#include "platform/PropertyList.h"
#include "platform/UndoManager.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVGradient.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVSectionItem.h"
#include "scripting/KRVScriptCodes.h"
#include "scripting/KRVScriptCommand.h"
#include "scripting/KRVScriptConversions.h"
#include "scripting/KRVScriptDescriptor.h"
#include "scripting/KRVScriptErrorTexts.h"
#include "scripting/resources/KRVResourceScripting.h"
#include "scripting/shapes/KRVScriptClassNames.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVShadowValue.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Null when the shape has no section or its section no document. Callers test for it and then
// leave the shape as it is or answer a fixed value.
std::shared_ptr<KRVGeneralManager> generalOf(const KRVShape& shape)
{
    const auto section = shape.sectionItem();
    return section ? section->generalManager() : nullptr;
}

// The selection of the view that shows the shape's section; none without one.
KRVSelectManager* selectManagerOf(const KRVShape& shape)
{
    // Section, tab and view can each be missing, so the walk checks every link and ends in null.
    const auto section = shape.sectionItem();
    const auto tab = section ? section->tabViewItem() : nullptr;
    KRVDrawingView* view = tab ? tab->graphicView() : nullptr;
    return view ? view->selectManager() : nullptr;
}

// A colour as scripts send it: an RGB colour, or the list of four numbers of a colour with
// alpha.
std::optional<pf::Color> scriptColor(const QVariant& value)
{
    // The type is compared exactly, so no other type gets converted to a colour here.
    if (value.metaType() == QMetaType::fromType<pf::Color>())
        return value.value<pf::Color>();
    // A list of texts counts as a list as well. A list that gives no descriptor falls through to
    // the empty result below.
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        if (const auto descriptor = KRVScriptDescriptorFromValue(value))
            return KRVScriptingRGBAColorWithDescriptor(*descriptor);
    }
    return std::nullopt;
}

// Texts, dimensions, leader notes, balloons, parts and markers draw no shadow: a shadow set on
// one would answer as set and never show. -10007 and true for such a shape, which stays as it
// was.
bool refusesShadow(const KRVShape& shape, const QString& key)
{
    // True tells the calling setter to return before it writes anything, with the script error
    // already set. False leaves both the shape and the error untouched.
    if (shape.canHasShadow())
        return false;
    constexpr qint32 outOfRange = -10007;
    QString shapeInWords = KRVScriptObjectInWords(shape);
    // Indexing the first character needs a text that has one, hence the test for empty.
    if (!shapeInWords.isEmpty())
        shapeInWords[0] = shapeInWords[0].toUpper();
    KRVSetScriptError(
        outOfRange,
        QStringLiteral("%1 draws no shadow: %2 cannot be set on it.").arg(shapeInWords, key));
    return true;
}

} // namespace

// A member of a group answers its group. A child whose parent is no KRVGroup falls through to the
// section, as does a top-level shape, so the result is null when there is no section either.
std::shared_ptr<KRVScriptingObject> KRVShape::container() const
{
    if (isChild()) {
        if (auto group = std::dynamic_pointer_cast<KRVGroup>(parents()))
            return group;
    }
    return sectionItem();
}

// The key follows the script class name, which tells an ellipse from a circle and a line from a
// polygon although each pair shares one class.
QString KRVShape::containerProperty() const
{
    return KRVElementKeyFromScriptClassName(scriptClassName());
}

// Goes by the layer item, not by the layer name the shape stores; without a layer the text is
// empty.
QString KRVShape::scriptingLayerName() const
{
    const auto layer = layerItem();
    return layer ? layer->layerName() : QString();
}

// Looks the name up in the document and changes the shape if the layer exists. An unknown name, or
// a shape outside a document, leaves everything as it was and sets no error here.
void KRVShape::setScriptingLayerName(const QString& name)
{
    const auto general = generalOf(*this);
    const auto layer = general && general->layerManager()
                           ? general->layerManager()->layerItemFromName(name)
                           : nullptr;
    if (!layer)
        return;
    // The old layer has to be read before the new one is set, because the section is told both to
    // move the shape from one list to the other.
    const auto old = layerItem();
    setLayerItem(layer);
    // A stored shape moves to its new layer's list too, or the layer's switches would not
    // reach it.
    if (old != layer && !isChild())
        if (const auto section = sectionItem(); section && sharedShape())
            section->changeLayerItemOfShape(sharedShape(), old, layer);
    // Reached even when the name is that of the layer the shape already has; just the move between
    // lists is skipped then.
    refreshUnlessCreating();
}

QString KRVShape::scriptingHatchName() const
{
    const auto hatch = hatchItem();
    return hatch ? hatch->hatchName() : QString();
}

// Works like the layer name: a hatch the document does not know changes nothing. It looks in the
// document's own hatches and, unlike the reading of a text record, brings in none from elsewhere.
void KRVShape::setScriptingHatchName(const QString& name)
{
    const auto general = generalOf(*this);
    const auto hatch = general && general->hatchManager()
                           ? general->hatchManager()->hatchItemFromName(name)
                           : nullptr;
    if (!hatch)
        return;
    setHatchItem(hatch);
    refreshUnlessCreating();
}

// -1 stands for no code to give: no document, no dash manager or no dash on the shape.
long KRVShape::scriptingDashCode() const
{
    const auto general = generalOf(*this);
    if (!general || !general->dashManager() || !dashItem())
        return -1;
    return general->dashManager()->sxfCodeOfDashItem(dashItem().get());
}

void KRVShape::setScriptingDashCode(long code)
{
    const auto general = generalOf(*this);
    if (!general || !general->dashManager())
        return;
    // The property's name is handed along with the code. A null answer keeps the present dash and
    // skips the refresh.
    if (auto dash = KRVScriptingDashToSet(general, code, QStringLiteral("scriptingDashCode"))) {
        setDashItem(std::move(dash));
        refreshUnlessCreating();
    }
}

// Two different answers for nothing: 0 when there is no document or manager to ask, LONG_MAX when
// there is one but the shape has no line width.
long KRVShape::scriptingLineWidthCode() const
{
    const auto general = generalOf(*this);
    if (!general || !general->lineWidthManager())
        return 0;
    if (!lineWidthItem())
        return LONG_MAX;
    return general->lineWidthManager()->sxfCodeOfLineWidthItem(lineWidthItem().get());
}

void KRVShape::setScriptingLineWidthCode(long code)
{
    const auto general = generalOf(*this);
    if (!general || !general->lineWidthManager())
        return;
    // As with the dash, a code that yields no item leaves the line width alone.
    if (auto width =
            KRVScriptingLineWidthToSet(general, code, QStringLiteral("scriptingLineWidthCode"))) {
        setLineWidthItem(std::move(width));
        refreshUnlessCreating();
    }
}

// A shape without a stroke answers an invalid QVariant, so a caller can tell it from black.
QVariant KRVShape::scriptingStrokeColor() const
{
    const auto color = strokeColor();
    return color ? QVariant::fromValue(*color) : QVariant();
}

// A value that is neither a colour nor a list that makes one is ignored, so this setter cannot be
// used to take the stroke away.
void KRVShape::setScriptingStrokeColor(const QVariant& color)
{
    const auto value = scriptColor(color);
    if (!value)
        return;
    setStrokeColor(*value);
    refreshUnlessCreating();
}

// A fill holds one of several kinds. A plain colour is answered here; for a gradient or no fill
// the result is an invalid QVariant, and scriptingFillGradient answers the gradient.
QVariant KRVShape::scriptingFillColor() const
{
    const KRVFill fill = fillColor();
    if (const auto* color = std::get_if<pf::Color>(&fill))
        return QVariant::fromValue(*color);
    return QVariant();
}

void KRVShape::setScriptingFillColor(const QVariant& color)
{
    const auto value = scriptColor(color);
    if (!value)
        return;
    // Replaces the whole fill, so a gradient the shape had is gone after this.
    setFillColor(*value);
    refreshUnlessCreating();
}

QVariant KRVShape::scriptingFillColorWithAlpha() const
{
    const KRVFill fill = fillColor();
    const auto* color = std::get_if<pf::Color>(&fill);
    if (!color)
        return QVariant();
    QVariantList components;
    // Each part is clamped to 0 to 1 before scaling, so the list stays within the range the setter
    // accepts. 1.0 becomes 65535, and 0.5 gives 32767.5, which rounds to 32768.
    for (const double component : {color->redComponent(), color->greenComponent(),
                                   color->blueComponent(), color->alphaComponent()})
        components.append(qint64(std::lround(std::clamp(component, 0.0, 1.0) * 65535)));
    return components;
}

// Checks the list strictly and sets an error for a bad one, then leaves the conversion, the fill
// and the refresh to setScriptingFillColor, which by itself would ignore a bad value without a
// word.
void KRVShape::setScriptingFillColorWithAlpha(const QVariant& color)
{
    const QVariantList components = color.toList();
    const bool fourComponents =
        KRVIsListValue(color) && components.size() == 4 &&
        std::all_of(components.cbegin(), components.cend(), [](const QVariant& component) {
            bool number = false;
            const double value = component.toDouble(&number);
            // Text that reads as a whole number passes. 128.5 fails the truncation test, 65536 and
            // -1 fail the range, and a NaN fails the first comparison.
            return number && value >= 0 && value <= 65535 && value == std::trunc(value);
        });
    if (!fourComponents) {
        KRVSetScriptError(KRVScriptCommand::errorCoercionFailed,
                          QStringLiteral("scriptingFillColorWithAlpha takes four whole numbers "
                                         "from 0 to 65535: red, green, blue and alpha."));
        return;
    }
    setScriptingFillColor(color);
}

// Answers the gradient as a binary property list of its archive array, the form the setter reads
// back. A plain colour, no fill, an empty gradient pointer or a failed write gives an invalid
// QVariant.
QVariant KRVShape::scriptingFillGradient() const
{
    const KRVFill fill = fillColor();
    const auto* gradient = std::get_if<std::shared_ptr<KRVGradient>>(&fill);
    if (!gradient || !*gradient)
        return QVariant();
    QString error;
    const QByteArray data = pf::PropertyList::write((*gradient)->arrayOfArchiveGradient(),
                                                    pf::PropertyListFormat::Binary, error);
    if (data.isEmpty())
        return QVariant();
    return data;
}

void KRVShape::setScriptingFillGradient(const QVariant& value)
{
    // Bytes as data comes; a property-list text (XML) as older scripts sent it in a text.
    QByteArray data;
    // A value of any other type leaves the bytes empty and so ends in the error below, which then
    // reports 0 bytes.
    if (value.typeId() == QMetaType::QByteArray)
        data = value.toByteArray();
    else if (value.typeId() == QMetaType::QString)
        data = value.toString().toUtf8();
    // Outside bytes: the reader bounds depth and size, and only an array is a gradient.
    QString error;
    const QVariant array = data.isEmpty() ? QVariant() : pf::PropertyList::read(data, error);
    std::shared_ptr<KRVGradient> gradient;
    // Data that cannot be read, that holds something other than a list, or that holds an empty
    // list leaves the gradient null. All of these share the one error below.
    if (array.typeId() == QMetaType::QVariantList && !array.toList().isEmpty())
        gradient = KRVGradient::unArchiveGradientFromArray(array.toList(), nullptr);
    if (!gradient) {
        // Outside a running command there is nowhere to put the error, so the value is dropped and
        // the fill stays.
        if (KRVScriptCommand* command = KRVScriptCommand::currentCommand())
            command->setScriptError(
                KRVScriptCommand::errorCoercionFailed,
                QStringLiteral("scriptingFillGradient takes the data of a gradient, as reading "
                               "it gives; these %1 bytes hold none.")
                    .arg(data.size()));
        return;
    }
    setFillColor(gradient);
    refreshUnlessCreating();
}

// Four texts in the order x, y, width, height, taken from the real bounds as last made.
QStringList KRVShape::scriptingBounds() const
{
    const KRVRect& r = realBounds();
    return {pf::formatGeneral(r.origin.x), pf::formatGeneral(r.origin.y),
            pf::formatGeneral(r.size.width), pf::formatGeneral(r.size.height)};
}

// False as well when no view shows the shape's section, since there is no selection to ask.
bool KRVShape::scriptingIsSelected() const
{
    const KRVSelectManager* select = selectManagerOf(*this);
    return select && select->isSelectedForShape(this);
}

// Goes round the real bounds from the corner with both minima. For an origin of (10, 20) and a
// size of 30 by 40, index 0 is (10, 20), 1 is (10, 60), 2 is (40, 60) and 3 is (40, 20). An index
// other than 0, 1 or 2 gives the last of these.
KRVPoint KRVShape::scriptingCorner(int index) const
{
    const KRVRect& r = realBounds();
    const double minX = r.origin.x, minY = r.origin.y;
    const double maxX = minX + r.size.width, maxY = minY + r.size.height;
    switch (index) {
    case 0:
        return KRVMakePoint(minX, minY);
    case 1:
        return KRVMakePoint(minX, maxY);
    case 2:
        return KRVMakePoint(maxX, maxY);
    default:
        return KRVMakePoint(maxX, minY);
    }
}

long KRVShape::scriptingShadowType() const
{
    return long(shadowValue()->shadowType());
}

void KRVShape::setScriptingHasShadow(bool on)
{
    // Switching off what such a shape never has is no change to refuse.
    if (on && refusesShadow(*this, QStringLiteral("scriptingHasShadow")))
        return;
    setHasShadow(on);
}

void KRVShape::setScriptingShadowType(long type)
{
    // The refusal comes before the write here and in the other shadow setters, so a refused shape
    // keeps its shadow value unchanged.
    if (refusesShadow(*this, QStringLiteral("scriptingShadowType")))
        return;
    shadowValue()->setShadowType(static_cast<unsigned long>(type));
}

double KRVShape::scriptingShadowBlurRadius() const
{
    return shadowValue()->shadowBlurRadius();
}

void KRVShape::setScriptingShadowBlurRadius(double radius)
{
    if (refusesShadow(*this, QStringLiteral("scriptingShadowBlurRadius")))
        return;
    shadowValue()->setShadowBlurRadius(radius);
}

pf::Color KRVShape::scriptingShadowColor() const
{
    return shadowValue()->shadowColor();
}

void KRVShape::setScriptingShadowColor(const pf::Color& color)
{
    if (refusesShadow(*this, QStringLiteral("scriptingShadowColor")))
        return;
    shadowValue()->setShadowColor(color);
}

QVariantList KRVShape::scriptingShadowSize() const
{
    const NSSize size = shadowValue()->shadowSize();
    // Width and height pass through single precision on the way out and on the way in, so 0.1 is
    // answered as about 0.100000001 and setting that answer again changes nothing further.
    return {double(float(size.width)), double(float(size.height))};
}

void KRVShape::setScriptingShadowSize(const QVariantList& size)
{
    // The refusal is tested first, so a shape without shadows reports its error even for a list
    // that is too short. On other shapes a list of fewer than two values is ignored, and values
    // after the second are not looked at.
    if (refusesShadow(*this, QStringLiteral("scriptingShadowSize")) || size.size() < 2)
        return;
    shadowValue()->setShadowSize(
        NSSize{double(float(scriptingNumber(size[0]))), double(float(scriptingNumber(size[1])))});
}

// Fills in what the properties leave out, then applies the properties. A default goes by the
// presence of a key, not by whether its value turns out usable: an unknown layer name still counts
// as given, gets no default here, and is made good afterwards by applyScriptingMakeProperties.
void KRVShape::setShapeScriptingProperties(const QVariantMap& properties)
{
    // Either spelling of the stroke key keeps the black default away.
    if (!properties.contains(QStringLiteral("scriptingStrokeColor")) &&
        !properties.contains(QStringLiteral("scriptingStrokeColorWithAlpha")))
        setStrokeColor(pf::Color::blackColor());
    // The document's current layer, dash and line width can be had just through the section, so a
    // shape without one gets none of these defaults.
    if (const auto general = generalOf(*this)) {
        if (!properties.contains(QStringLiteral("scriptingLayerName")) && general->layerManager())
            setLayerItem(general->layerManager()->currentLayerItem());
        if (!properties.contains(QStringLiteral("scriptingDashCode")) && general->dashManager())
            setDashItem(general->dashManager()->currentDashItemWithShape(this));
        if (!properties.contains(QStringLiteral("scriptingLineWidthCode")) &&
            general->lineWidthManager())
            setLineWidthItem(general->lineWidthManager()->currentLineWidthItemWithShape(this));
    }
    // Has to follow the defaults; the other way round they could overwrite what the script gave.
    setValuesForKeysWithDictionary(properties);
}

// The key is not used by this version, which treats every shape alike.
void KRVShape::setScriptingProperties(const QVariantMap& properties, const QString&)
{
    setShapeScriptingProperties(properties);
}

bool KRVShape::hasRequiredScriptingKeys(const QVariantMap& properties,
                                        const QStringList& keys) const
{
    return KRVScriptRecordHoldsKeys(*this, properties, keys);
}

// Stops at the first value that is infinite or not a number and sets the error for it. An empty
// list passes, so a caller that needs a value has to test for that itself.
bool KRVShape::areFiniteScriptingNumbers(const QVariantList& values)
{
    for (const QVariant& value : values) {
        if (!std::isfinite(scriptingNumber(value))) {
            KRVSetScriptError(KRVScriptCommand::errorCoercionFailed,
                              QStringLiteral("A coordinate is no finite number."));
            return false;
        }
    }
    return true;
}

// Checks in turn that both keys are there, that the lists are equally long, that they are not
// empty and that all values are finite. A caller that gets a pair can therefore walk both lists
// with one index and count on at least one point. Three x values and two y values are refused, not
// cut to two points.
std::optional<std::pair<QVariantList, QVariantList>>
KRVShape::scriptingCoordinateLists(const QVariantMap& properties) const
{
    const QString xKey = QStringLiteral("xCoordinate"), yKey = QStringLiteral("yCoordinate");
    if (!hasRequiredScriptingKeys(properties, {xKey, yKey}))
        return std::nullopt;
    // A value that is no list, such as a single number, converts to an empty list and is caught by
    // the test for empty below.
    QVariantList xs = properties.value(xKey).toList();
    QVariantList ys = properties.value(yKey).toList();
    if (xs.size() != ys.size()) {
        KRVSetScriptPropertiesInsufficient(
            QStringLiteral("%1 is %2 long and %3 %4: each point takes an x and a y.")
                .arg(xKey)
                .arg(xs.size())
                .arg(yKey)
                .arg(ys.size()));
        return std::nullopt;
    }
    // A shape of no points has nowhere to be: the window never makes one.
    if (xs.isEmpty()) {
        KRVSetScriptPropertiesInsufficient(
            QStringLiteral("%1 and %2 are empty: the shape needs a point.").arg(xKey, yKey));
        return std::nullopt;
    }
    if (!areFiniteScriptingNumbers(xs) || !areFiniteScriptingNumbers(ys))
        return std::nullopt;
    return std::pair{std::move(xs), std::move(ys)};
}

// Picks which element to remove, counted from 0. With a count of 5 and no index it answers 4, the
// last one; with a count of 2 it refuses, as one element would be left. An index at or above the
// count is handed back as it came, so the upper bound is the caller's to check.
std::optional<unsigned long> KRVShape::scriptingRemovalIndex(unsigned long count,
                                                             std::optional<long> index,
                                                             const QString& elements)
{
    if (count < 3) {
        if (KRVScriptCommand* command = KRVScriptCommand::currentCommand())
            command->setScriptError(KRVScriptCommand::errorEventFailed,
                                    QStringLiteral("The %1 command can't take one of %2 %3: an "
                                                   "outline keeps two.")
                                        .arg(command->name())
                                        .arg(count)
                                        .arg(elements));
        return std::nullopt;
    }
    const long at = index.value_or(long(count) - 1);
    // A negative index is turned down before the cast, which would make a huge unsigned number of
    // it. No error is set for it here.
    if (at < 0)
        return std::nullopt;
    return static_cast<unsigned long>(at);
}

// Tries the lenient reading first and falls back to Qt's own conversion, which gives 0 for a value
// it cannot convert.
double KRVShape::scriptingNumber(const QVariant& value)
{
    return pf::kvc_detail::lenientDouble(value).value_or(value.toDouble());
}

// Setters call this after each value. While applyScriptingMakeProperties has the shape marked as
// being made, the many single changes announce nothing; that method makes the bounds once at the
// end.
void KRVShape::refreshUnlessCreating()
{
    if (!isCreating())
        didChange();
}

// The counterpart for values that alter the geometry: the bounds are made anew as well as the
// change being announced.
void KRVShape::refreshBoundsUnlessCreating()
{
    if (!isCreating())
        refreshScriptingCommand();
}

// The bounds are made before the change is announced, so that whoever reacts to it reads the new
// ones.
void KRVShape::refreshScriptingCommand()
{
    makeRealBounds();
    didChangeBounds();
}

// Adds to the present selection and leaves the other selected shapes in it. The change is
// announced even when there is no view or the shape is not held by a shared pointer.
void KRVShape::addToSelectedShapesScriptCommand()
{
    if (KRVSelectManager* select = selectManagerOf(*this); select && sharedShape())
        select->addSelectedShapes({sharedShape()});
    didChange();
}

void KRVShape::removeFromSelectedShapesScriptCommand()
{
    if (KRVSelectManager* select = selectManagerOf(*this); select && sharedShape())
        select->removeSelectedShapes({sharedShape()});
    didChange();
}

void KRVShape::replaceSelectedShapesScriptCommand(
    const std::vector<std::shared_ptr<KRVShape>>& shapes)
{
    // Each view's selection becomes the shapes of the list it shows, in the list's order: one
    // shape after another would leave only the last selected.
    std::vector<std::pair<KRVSelectManager*, std::vector<std::shared_ptr<KRVShape>>>> selections;
    // Sorts the shapes by selection manager, keeping the list's order within each. For A and B in
    // one view and C in another, the list A, C, B gives A, B for the first and C for the second.
    // Null shapes and shapes that no view shows are left out.
    for (const std::shared_ptr<KRVShape>& shape : shapes) {
        KRVSelectManager* select = shape ? selectManagerOf(*shape) : nullptr;
        if (!select)
            continue;
        const auto it = std::find_if(selections.begin(), selections.end(),
                                     [select](const auto& entry) { return entry.first == select; });
        if (it == selections.end())
            selections.push_back({select, {shape}});
        else
            it->second.push_back(shape);
    }
    // One replacement for each view found. A view that shows none of the listed shapes is not
    // touched and keeps its selection.
    for (const auto& [select, selected] : selections)
        select->replaceSelectedShapes(selected);
    // Announced after all the selections are in place, and also for shapes that no view shows.
    for (const std::shared_ptr<KRVShape>& shape : shapes)
        if (shape)
            shape->didChange();
}

// Writes the shape's record as text, as it would stand after a move by the offsets. The move is
// made on a copy, so the shape itself stays where it is. The text is empty if no copy can be made.
QString KRVShape::getPropertyScriptingCommand(double offsetX, double offsetY) const
{
    const auto general = generalOf(*this);
    const std::shared_ptr<KRVShape> moved = copy();
    if (!moved)
        return QString();
    // No move at all for no offset: a shape moved by nothing measures its values again from
    // its points, a rounding away from those set.
    if (offsetX != 0 || offsetY != 0) {
        // The copy is nobody's: its move is no user's change. Moved as the window moves
        // shapes, so that its record says what the shape's properties say: a transform makes
        // the values again from the corners, which turns a part over a definition of negative
        // size, or an empty text, and makes a negative diameter its positive twin.
        pf::UndoRegistrationPause pause(undoManager());
        moved->moveBySize({offsetX, offsetY});
    }
    QString error;
    // Single quotes, so that the text can stand inside a script's double-quoted string; a
    // single quote inside a value is escaped, so a font name such as O'Neil reads back whole.
    return pf::PropertyList::toOpenStepText(
        moved->dictionaryOfArchiveShapeWithGeneral(general.get()), error, u'\'');
}

// Adds the script keys to the table passed in and answers that same table, not a new one. The
// reference is good just as long as the caller's table: a temporary has to be copied or moved from
// within the same expression.
pf::PropertyTableOf<KRVShape>&
KRVShape::withScriptingProperties(pf::PropertyTableOf<KRVShape>&& table)
{
    table.readOnly("scriptingClassName", &KRVShape::scriptingClassName)
        .property("scriptingLayerName", &KRVShape::scriptingLayerName,
                  &KRVShape::setScriptingLayerName)
        .property("scriptingHatchName", &KRVShape::scriptingHatchName,
                  &KRVShape::setScriptingHatchName)
        .property("scriptingDashCode", &KRVShape::scriptingDashCode,
                  &KRVShape::setScriptingDashCode)
        .property("scriptingLineWidthCode", &KRVShape::scriptingLineWidthCode,
                  &KRVShape::setScriptingLineWidthCode)
        .property("scriptingStrokeColor", &KRVShape::scriptingStrokeColor,
                  &KRVShape::setScriptingStrokeColor)
        .property("scriptingFillColor", &KRVShape::scriptingFillColor,
                  &KRVShape::setScriptingFillColor)
        .property("scriptingFillColorWithAlpha", &KRVShape::scriptingFillColorWithAlpha,
                  &KRVShape::setScriptingFillColorWithAlpha)
        .property("scriptingFillGradient", &KRVShape::scriptingFillGradient,
                  &KRVShape::setScriptingFillGradient)
        .readOnly("scriptingBounds", &KRVShape::scriptingBounds)
        .readOnly("scriptingIsSelected", &KRVShape::scriptingIsSelected)
        .property("scriptingHasShadow", &KRVShape::scriptingHasShadow,
                  &KRVShape::setScriptingHasShadow)
        .property("scriptingShadowType", &KRVShape::scriptingShadowType,
                  &KRVShape::setScriptingShadowType)
        .property("scriptingShadowBlurRadius", &KRVShape::scriptingShadowBlurRadius,
                  &KRVShape::setScriptingShadowBlurRadius)
        .property("scriptingShadowColor", &KRVShape::scriptingShadowColor,
                  &KRVShape::setScriptingShadowColor)
        .property("scriptingShadowSize", &KRVShape::scriptingShadowSize,
                  &KRVShape::setScriptingShadowSize);
    // Row i holds the two keys of corner i as scriptingCorner numbers them, so the rows must keep
    // its order.
    static const char* const cornerKeys[4][2] = {
        {"xP0", "yP0"}, {"xP1", "yP1"}, {"xP2", "yP2"}, {"xP3", "yP3"}};
    for (int i = 0; i < 4; ++i) {
        // The index is captured by value, so each getter keeps its own corner after the loop has
        // ended; a reference to i would be left dangling.
        table.readOnly(cornerKeys[i][0], [i](const KRVShape& s) { return s.scriptingCorner(i).x; })
            .readOnly(cornerKeys[i][1], [i](const KRVShape& s) { return s.scriptingCorner(i).y; });
    }
    return table;
}
