/*
 * Models a colour gradient as an ordered list of stops plus the settings for its linear, radial
 * and pattern types. Two stop lists are derived from the values on demand and cached, and changes
 * to the stops or settings drop them through clearCacheValue. For storage the whole state becomes
 * an array whose positions carry the meaning, which is then written as a binary property list. The
 * lenient and the checked reader both end in unArchiveGradientFromArray. Stops link back to their
 * gradient, so a gradient must already be owned by a shared_ptr before setStops or
 * setValuesFromArray is called.
 */
#include "resources/KRVGradient.h"

#include "curves/KRVModelEnvironment.h"
#include "geometry/KRVTextForms.h"
#include "geometry/KRVTolerances.h"
#include "platform/ImageIO.h"
#include "platform/PropertyList.h"
#include "platform/PropertyListValues.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVGradientValue.h"

#include <algorithm>
#include <cmath>

namespace {

// |a − b| ≤ a × FLT_EPSILON with a the receiver's value itself: a negative receiver value
// never passes, and 0 passes only against 0.
bool equalToReceiverInFloat(double receiver, double other)
{
    return std::abs(receiver - other) <= receiver * double(KRVFloatEpsilon);
}

pf::Color meanColor(const pf::Color& a, const pf::Color& b)
{
    // Alpha is averaged like the other components: alphas of 1 and 0.5 give 0.75.
    return pf::Color((a.redComponent() + b.redComponent()) * 0.5,
                     (a.greenComponent() + b.greenComponent()) * 0.5,
                     (a.blueComponent() + b.blueComponent()) * 0.5,
                     (a.alphaComponent() + b.alphaComponent()) * 0.5);
}

QVariant pointString(NSPoint p)
{
    return KRVStringFromNSPoint(p);
}

NSPoint pointFromElement(const QVariant& element)
{
    // Anything but a string gives a default point, including the invalid QVariant that a too short
    // array returns for a missing position.
    return KRVArchiveIsString(element) ? KRVNSPointFromString(element.toString()) : NSPoint();
}

} // namespace

std::shared_ptr<KRVGradient> KRVGradient::make()
{
    // The shared_ptr must exist before the loop, because each stop is given a link to it.
    auto gradient = std::make_shared<KRVGradient>();
    for (const auto& [color, location] :
         {std::pair{pf::Color::blackColor(), 0.0}, std::pair{pf::Color::whiteColor(), 1.0}}) {
        std::shared_ptr<KRVGradientValue> value =
            KRVGradientValue::gradientWithColor(color, location);
        value->setOGradient(gradient);
        gradient->m_values.append(std::move(value));
    }
    return gradient;
}

KRVGradient::KRVGradient() = default;

KRVGradient::~KRVGradient() = default;

std::shared_ptr<KRVGradient> KRVGradient::sharedGradient()
{
    // shared_from_this throws std::bad_weak_ptr if no shared_ptr owns the object, so this must not
    // be reached from a constructor or for a gradient on the stack.
    return std::static_pointer_cast<KRVGradient>(shared_from_this());
}

std::shared_ptr<KRVGradient> KRVGradient::copy() const
{
    auto gradient = std::make_shared<KRVGradient>();
    Values values;
    values.reserve(m_values.size());
    for (const std::shared_ptr<KRVGradientValue>& value : m_values) {
        // The stops are copied one by one and linked to the new gradient. Sharing them would leave
        // their links pointing at the source and let an edit in one gradient show up in the other.
        std::shared_ptr<KRVGradientValue> stop = value->copy();
        stop->setOGradient(gradient);
        values.append(std::move(stop));
    }
    gradient->setValues(std::move(values));
    gradient->setManager(m_gradientManager);
    gradient->setGradientType(m_gradientType);
    gradient->setLinerAngle(m_angle);
    gradient->setGradientAlpha(m_alpha);
    gradient->setRPosition(m_rPosition);
    // QImage::copy duplicates the pixels at once instead of sharing them until one side is
    // written.
    gradient->setPatternImage(m_patternImage.copy());
    gradient->setPatternScale(m_patternScale);
    gradient->setPatternRotation(m_patternRotation);
    gradient->setPatternAlpha(m_patternAlpha);
    gradient->setPatternOverlapped(m_patternOverlapped);
    gradient->setIsDetail(m_isDetail);
    gradient->setSPoint(m_startPoint);
    gradient->setSRadius(m_startRadius);
    gradient->setEPoint(m_endPoint);
    gradient->setERadius(m_endRadius);
    gradient->setOption(m_option);
    return gradient;
}

void KRVGradient::setStops(const QList<Stop>& stops)
{
    const std::shared_ptr<KRVGradient> self = sharedGradient();
    // The new list is completed before it replaces the old one, so the gradient never holds a
    // half-built set of stops.
    Values values;
    for (const Stop& stop : stops) {
        std::shared_ptr<KRVGradientValue> value =
            KRVGradientValue::gradientWithColor(stop.color, stop.location);
        value->setRatio(stop.ratio);
        value->setOGradient(self);
        values.append(std::move(value));
    }
    setValues(std::move(values));
    // The derived lists may still describe the former stops, so they are dropped after the swap.
    clearCacheValue();
}

std::shared_ptr<KRVGradientValue> KRVGradient::objectInValuesAtIndex(long index) const
{
    return index >= 0 && index < countOfValues() ? m_values.at(index) : nullptr;
}

void KRVGradient::insertObjectInValuesAtIndex(std::shared_ptr<KRVGradientValue> value, long index)
{
    // An index equal to the count is valid here and appends, while reading, removing and replacing
    // need an index below the count. Null values are refused because other methods dereference
    // each stop unchecked. Unlike setStops, this leaves the value's link to its gradient as the
    // caller set it.
    if (!value || index < 0 || index > countOfValues())
        return;
    m_values.insert(index, std::move(value));
    clearCacheValue();
}

void KRVGradient::removeObjectFromValuesAtIndex(long index)
{
    if (index < 0 || index >= countOfValues())
        return;
    // No minimum number of stops is enforced. With the last one gone, firstColor answers black and
    // the derived lists are empty.
    m_values.removeAt(index);
    clearCacheValue();
}

void KRVGradient::replaceObjectInValuesAtIndex(long index, std::shared_ptr<KRVGradientValue> value)
{
    if (!value || index < 0 || index >= countOfValues())
        return;
    m_values[index] = std::move(value);
    clearCacheValue();
}

void KRVGradient::sortGradientValues()
{
    // Stability matters for stops at the same location: with red and then blue both at 0.5, their
    // order decides which side of the hard edge each colour takes.
    std::stable_sort(m_values.begin(), m_values.end(),
                     [](const auto& a, const auto& b) { return a->location() < b->location(); });
}

long KRVGradient::indexOfObjectWithLocation(double location) const
{
    for (long i = 0; i < countOfValues(); ++i) {
        // The stop is the receiver, so the tolerance scales with its location. A stop at 0.5
        // accepts a difference of about 6e-8: 0.50000005 finds it, 0.5000001 does not. Among
        // several matches the lowest index wins.
        if (equalToReceiverInFloat(m_values.at(i)->location(), location))
            return i;
    }
    return KRVNotFound;
}

pf::Color KRVGradient::firstColor() const
{
    return m_values.isEmpty() ? pf::Color::blackColor() : m_values.first()->gColor();
}

QList<pf::Color> KRVGradient::colorArray() const
{
    QList<pf::Color> colors;
    for (const std::shared_ptr<KRVGradientValue>& value : m_values)
        colors.append(value->gColor());
    return colors;
}

QList<double> KRVGradient::giveLocations() const
{
    QList<double> locations;
    for (const std::shared_ptr<KRVGradientValue>& value : m_values)
        locations.append(value->location());
    return locations;
}

bool KRVGradient::hasAlpha() const
{
    // Only the stops' own colours count; the gradient alpha and the pattern alpha have no
    // influence. Without stops the answer is false.
    return std::any_of(m_values.cbegin(), m_values.cend(),
                       [](const auto& value) { return value->gColor().alphaComponent() < 1.0; });
}

void KRVGradient::setGradientType(unsigned long type)
{
    m_gradientType = type;
    clearCacheValue();
}

void KRVGradient::setLinerAngle(double angle)
{
    m_angle = angle;
    clearCacheValue();
}

void KRVGradient::setGradientAlpha(double alpha)
{
    m_alpha = alpha;
    clearCacheValue();
}

void KRVGradient::setRPosition(NSPoint position)
{
    m_rPosition = position;
    clearCacheValue();
}

void KRVGradient::setRPositionX(double x)
{
    // The single-coordinate setters clamp to -1 to 1, so 1.5 becomes 1, and keep the other
    // coordinate. setRPosition itself stores a point as given.
    setRPosition({std::max(std::min(x, 1.0), -1.0), m_rPosition.y});
}

void KRVGradient::setRPositionY(double y)
{
    setRPosition({m_rPosition.x, std::max(std::min(y, 1.0), -1.0)});
}

void KRVGradient::setPatternScale(double scale)
{
    m_patternScale = scale;
    clearCacheValue();
}

void KRVGradient::setPatternRotation(double degrees)
{
    m_patternRotation = degrees;
    clearCacheValue();
}

void KRVGradient::setPatternAlpha(double alpha)
{
    m_patternAlpha = alpha;
    clearCacheValue();
}

void KRVGradient::setPatternOverlapped(bool overlapped)
{
    m_patternOverlapped = overlapped;
    clearCacheValue();
}

const KRVGradient::ColorStops& KRVGradient::cgGradientRef()
{
    // The list is built on first use and kept until the cache is cleared. The returned reference
    // points into that cache, so it must not be held across a call that changes the gradient.
    if (!m_cgGradient) {
        ColorStops stops;
        const long n = countOfValues();
        // Each pair of neighbours adds one entry between them, so 3 stops give 5 entries. The test
        // keeps an empty gradient from reserving -1.
        stops.reserve(n > 0 ? 2 * n - 1 : 0);
        for (long i = 0; i < n; ++i) {
            const KRVGradientValue& stop = *m_values.at(i);
            stops.append({stop.location(), stop.gColor()});
            if (i + 1 < n) {
                const KRVGradientValue& next = *m_values.at(i + 1);
                // The ratio places the mean colour within the interval. Stops at 0.2 and 0.8 with
                // ratio 0.25 put it at 0.2 + 0.6 × 0.25 = 0.35, so the first half of the colour
                // change takes a quarter of the way. The last stop's ratio is not used.
                stops.append({stop.location() + (next.location() - stop.location()) * stop.ratio(),
                              meanColor(stop.gColor(), next.gColor())});
            }
        }
        setCGGradientRef(std::move(stops));
    }
    return *m_cgGradient;
}

const KRVGradient::ColorStops& KRVGradient::gradient()
{
    // This list holds just the stops, without the mean colours that cgGradientRef inserts. An
    // empty optional means "not built yet", which differs from a built list with no entries.
    if (!m_gradient) {
        ColorStops stops;
        for (const std::shared_ptr<KRVGradientValue>& value : m_values)
            stops.append({value->location(), value->gColor()});
        setGradient(std::move(stops));
    }
    return *m_gradient;
}

void KRVGradient::setGradient(std::optional<ColorStops> stops)
{
    // An equal list, or none replacing none, returns early and leaves the gradient image in place.
    // Only a real change drops the image.
    if (stops == m_gradient)
        return;
    m_gradient = std::move(stops);
    setGradientImage(QImage());
}

void KRVGradient::clearCacheValue()
{
    setGradient(std::nullopt);
    setCGGradientRef(std::nullopt);
}

bool KRVGradient::isEqualTo(const KRVGradient& other) const
{
    const qsizetype n = std::min(m_values.size(), other.m_values.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (!m_values.at(i)->isEqualTo(*other.m_values.at(i)))
            return false;
    }
    if (m_gradientType != other.m_gradientType)
        return false;
    // Which settings count depends on the type: two linear gradients that differ only in pattern
    // scale are still equal. For linear and radial gradients, the detail flag of this object
    // chooses between explicit points and the simple settings.
    switch (m_gradientType) {
    case Linear:
        if (m_isDetail)
            return m_startPoint == other.m_startPoint && m_endPoint == other.m_endPoint &&
                   m_option == other.m_option;
        // The tolerance is relative to this object's value, so an angle of 90 accepts a difference
        // of about 0.00001. Swapping the two gradients can therefore change the result in
        // borderline cases.
        return equalToReceiverInFloat(m_angle, other.m_angle) &&
               equalToReceiverInFloat(m_alpha, other.m_alpha);
    case Radial:
        if (m_isDetail)
            return m_startPoint == other.m_startPoint &&
                   equalToReceiverInFloat(m_startRadius, other.m_startRadius) &&
                   m_endPoint == other.m_endPoint &&
                   equalToReceiverInFloat(m_endRadius, other.m_endRadius) &&
                   m_option == other.m_option;
        return m_rPosition == other.m_rPosition;
    case Pattern:
        return KRVEqualDoubles(m_patternScale, other.m_patternScale) &&
               KRVEqualDoubles(m_patternRotation, other.m_patternRotation) &&
               KRVEqualDoubles(m_patternAlpha, other.m_patternAlpha) &&
               m_patternOverlapped == other.m_patternOverlapped;
    default:
        return true;
    }
}

bool KRVGradient::isEqualToColor(const KRVFill& fill) const
{
    // get_if yields null when the fill holds another kind of value, and the pointer it holds may
    // itself be null. Both cases count as not equal.
    const auto* gradient = std::get_if<std::shared_ptr<KRVGradient>>(&fill);
    return gradient && *gradient && isEqualTo(**gradient);
}

QVariantList KRVGradient::arrayFromValues() const
{
    QVariantList array;
    // The explicit QVariant keeps each stop's array as one nested element. Appending the bare list
    // would join its elements onto the outer array, and the reader could no longer tell the stops
    // apart.
    for (const std::shared_ptr<KRVGradientValue>& value : m_values)
        array.append(QVariant(value->arrayOfArchiveGradientValue()));
    return array;
}

void KRVGradient::setValuesFromArray(const QVariantList& array)
{
    const std::shared_ptr<KRVGradient> self = sharedGradient();
    Values values;
    for (const QVariant& element : array) {
        // Elements that are not arrays are skipped, so the gradient can end up with fewer stops
        // than the array has elements.
        if (!KRVArchiveIsArray(element))
            continue;
        std::shared_ptr<KRVGradientValue> value =
            KRVGradientValue::unArchiveGradientValueFromArray(pf::plistArray(element));
        value->setOGradient(self);
        values.append(std::move(value));
    }
    setValues(std::move(values));
}

QVariantList KRVGradient::arrayOfArchiveGradient() const
{
    // The marker holds the picture's place when there is no picture or its TIFF encoding fails, so
    // the positions after it do not shift.
    QVariant image = KRVArchiveNotFoundMarker();
    if (!m_patternImage.isNull()) {
        QString error;
        const QByteArray tiff = pf::tiffData(m_patternImage, error);
        if (!tiff.isEmpty())
            image = tiff;
    }
    // The reader goes by position, 0 to 15, so this order must match unArchiveGradientFromArray:
    // both points come before both radii. Real numbers are narrowed to float, so a double such as
    // 0.1 does not come back exactly.
    return {
        QVariant(arrayFromValues()),
        qint64(m_gradientType),
        float(m_angle),
        float(m_alpha),
        pointString(m_rPosition),
        image,
        float(m_patternScale),
        float(m_patternRotation),
        float(m_patternAlpha),
        m_patternOverlapped,
        m_isDetail,
        pointString(m_startPoint),
        pointString(m_endPoint),
        float(m_startRadius),
        float(m_endRadius),
        qint64(m_option),
    };
}

std::shared_ptr<KRVGradient> KRVGradient::unArchiveGradientFromArray(const QVariantList& array,
                                                                     KRVGradientManager* manager)
{
    // The black and white stops from make() do not survive: the next steps replace them even when
    // the array has no stops. QVariantList::value returns an invalid QVariant past the end, so a
    // short array is read without going out of bounds.
    std::shared_ptr<KRVGradient> gradient = make();
    gradient->setManager(manager);
    const QVariant stops = array.value(0);
    gradient->setValuesFromArray(KRVArchiveIsArray(stops) ? pf::plistArray(stops) : QVariantList());
    gradient->setGradientType(static_cast<unsigned long>(KRVArchiveIntegerValue(array.value(1))));
    gradient->setLinerAngle(KRVArchiveFloatValue(array.value(2)));
    gradient->setGradientAlpha(KRVArchiveFloatValue(array.value(3)));
    gradient->setRPosition(pointFromElement(array.value(4)));
    const QVariant image = array.value(5);
    // An integer value of -1 marks "no picture", and anything other than a byte array is ignored
    // too. A picture that fails to decode does not stop the rest of the gradient from being read,
    // as the error text is not passed on.
    if (KRVArchiveIntValue(image) != -1 && image.typeId() == QMetaType::QByteArray) {
        // The archive may come from outside (a drop, a script, a drawing): its picture is
        // decoded only within the bounds of outside pictures.
        QString error;
        gradient->setPatternImage(pf::readBoundedImage(image.toByteArray(), error));
    }
    gradient->setPatternScale(KRVArchiveFloatValue(array.value(6)));
    gradient->setPatternRotation(KRVArchiveFloatValue(array.value(7)));
    gradient->setPatternAlpha(KRVArchiveFloatValue(array.value(8)));
    gradient->setPatternOverlapped(KRVArchiveBoolValue(array.value(9)));
    gradient->setIsDetail(KRVArchiveBoolValue(array.value(10)));
    gradient->setSPoint(pointFromElement(array.value(11)));
    gradient->setEPoint(pointFromElement(array.value(12)));
    gradient->setSRadius(KRVArchiveFloatValue(array.value(13)));
    gradient->setERadius(KRVArchiveFloatValue(array.value(14)));
    gradient->setOption(static_cast<long>(KRVArchiveIntegerValue(array.value(15))));
    return gradient;
}

QByteArray KRVGradient::gradientData() const
{
    QString error;
    return pf::PropertyList::write(QVariant(arrayOfArchiveGradient()),
                                   pf::PropertyListFormat::Binary, error);
}

std::shared_ptr<KRVGradient> KRVGradient::gradientFromData(const QByteArray& data)
{
    QString error;
    const QVariant array = pf::PropertyList::read(data, error);
    // Unreadable data is not reported here: it is read as an empty array and gives a gradient
    // without stops, not null. Callers that must tell the difference use gradientFromCheckedData.
    return unArchiveGradientFromArray(KRVArchiveIsArray(array) ? pf::plistArray(array)
                                                               : QVariantList(),
                                      &KRVModelEnvironment::shared().gradientManager());
}

std::shared_ptr<KRVGradient> KRVGradient::gradientFromCheckedData(const QByteArray& data,
                                                                  QString& error)
{
    QString readError;
    const QVariant array = pf::PropertyList::read(data, readError);
    if (!readError.isEmpty() || !KRVArchiveIsArray(array)) {
        error = QStringLiteral("The gradient data cannot be read.");
        return nullptr;
    }
    const QVariantList elements = pf::plistArray(array);
    // Reading position 1 before the size is tested is harmless, because value() gives an invalid
    // QVariant when it is absent.
    const QVariant type = elements.value(1);
    const pf::PlistValueKind kind = pf::plistValueKind(type);
    const bool isNumber =
        kind == pf::PlistValueKind::SignedInteger || kind == pf::PlistValueKind::UnsignedInteger;
    const qint64 typeValue = KRVArchiveIntegerValue(type);
    // The size test comes first, so front() is never called on an empty list. The type must be
    // stored as an integer, so a real 1.0 is refused. It is compared as a signed number, which
    // catches negative values before the reader casts them to unsigned. Later elements are not
    // checked here and are read as leniently as in gradientFromData.
    if (elements.size() < 2 || !KRVArchiveIsArray(elements.front()) || !isNumber ||
        typeValue < qint64(Linear) || typeValue > qint64(Pattern)) {
        error = QStringLiteral("The data is no gradient.");
        return nullptr;
    }
    return unArchiveGradientFromArray(elements, &KRVModelEnvironment::shared().gradientManager());
}

QString KRVGradient::classNameForCoder() const
{
    return QStringLiteral("KRVGradient");
}

QStringList KRVGradient::classHierarchyForCoder() const
{
    // The chain runs from the class itself up to the root.
    return {classNameForCoder(), QStringLiteral("KRVScriptingObject"), QStringLiteral("NSObject")};
}

void KRVGradient::encodeWithCoder(pf::KeyedArchiver&) const {}

void KRVGradient::initWithCoder(pf::KeyedUnarchiver&) {}

const pf::PropertyTable& KRVGradient::staticPropertyTable()
{
    // The table is built once, on the first call, and extends the base class's table. Writes go
    // through the ordinary setters, so a scripted rPositionX is clamped and clears the cache just
    // like a direct call. The read-only entries are computed from the current state on each read.
    static const pf::PropertyTable table =
        withScriptingProperties(
            pf::PropertyTableOf<KRVGradient>(KRVScriptingObject::staticPropertyTable()))
            .property("gradientType", &KRVGradient::gradientType, &KRVGradient::setGradientType)
            .property("linerAngle", &KRVGradient::linerAngle, &KRVGradient::setLinerAngle)
            .property("gradientAlpha", &KRVGradient::gradientAlpha, &KRVGradient::setGradientAlpha)
            .property("rPositionX", &KRVGradient::rPositionX, &KRVGradient::setRPositionX)
            .property("rPositionY", &KRVGradient::rPositionY, &KRVGradient::setRPositionY)
            .property("patternScale", &KRVGradient::patternScale, &KRVGradient::setPatternScale)
            .property("patternRotation", &KRVGradient::patternRotation,
                      &KRVGradient::setPatternRotation)
            .property("patternAlpha", &KRVGradient::patternAlpha, &KRVGradient::setPatternAlpha)
            .property("patternOverlapped", &KRVGradient::patternOverlapped,
                      &KRVGradient::setPatternOverlapped)
            .property("isDetail", &KRVGradient::isDetail, &KRVGradient::setIsDetail)
            .property("sRadius", &KRVGradient::sRadius, &KRVGradient::setSRadius)
            .property("eRadius", &KRVGradient::eRadius, &KRVGradient::setERadius)
            .property("option", &KRVGradient::option, &KRVGradient::setOption)
            .readOnly("hasAlpha", &KRVGradient::hasAlpha)
            .readOnly("gradientData", &KRVGradient::gradientData);
    return table;
}
