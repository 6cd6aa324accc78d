/*
 * Keeps the text settings of a shape, turns them into drawing attributes, measures strings with
 * them, and copies, archives and publishes them as properties. A setter registers its inverse,
 * stores the value and refreshes the shape only during undo or redo. The attributes are built on
 * first use from font, size, kerning, expansion, slant, direction and fill, and then stay as they
 * are until cleared. Outside undo and redo most setters leave that cache alone, so code that
 * changes a setting and then measures or draws has to clear it first.
 */
#include "annotations/KRVShapeWithString.h"

#include "annotations/KRVTextLine.h"
#include "geometry/KRVSinglePrecision.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVKeyedValues.h"
#include "resources/KRVLineUnits.h"

#include <cmath>

namespace {

// The keyed form's keys.
const QString stringIntervalKey = QStringLiteral("sString_interval");
// encodeWithCoder and initWithCoder share these keys; a changed spelling would leave the values in
// existing archives unread.
const QString stringAngleKey = QStringLiteral("sString_angle");
const QString stringSlantKey = QStringLiteral("sString_slant");
const QString stringFontSizeKey = QStringLiteral("sString_fontSize");
const QString stringFontNameKey = QStringLiteral("sString_fontName");
const QString stringKerningKey = QStringLiteral("sString_kerning");
const QString stringExpansionKey = QStringLiteral("sString_expansion");

// The text bits a new text-bearing shape starts from: direction, placement and shown, and the
// shadow switch.
constexpr quint32 stringFlagsCleared = (0x7Fu << 11) | KRVShape::canHasShadowFlag;
// Bit 11 gives direction 1 and bit 13 placement 1. The mask above empties bits 11 to 17 first, so
// no other direction or placement bit survives.
constexpr quint32 stringFlagsSet = (1u << 11) | (1u << 13) | KRVShape::isDisplayStringFlag;

// The kerning the fitting measures at, and the room left by an expansion fit.
constexpr float fittingKerning = 20;
constexpr double expansionFitOffset = 2.2;

// The setter rule for real values: a change smaller than the old value's single-precision
// step is no change. A negative old value makes the bound negative, so it always changes.
bool realSettingIsUnchanged(double old, double value)
{
    // From 8 the bound is about 0.00000095; from 0 it is 0, so only another 0 is unchanged. A NaN
    // on either side fails the comparison and counts as a change.
    return std::abs(old - value) <= old * 0x1p-23;
}

// A shape without an undo manager counts as not replaying.
bool undoIsReplaying(const pf::UndoManager* manager)
{
    return manager && (manager->isUndoing() || manager->isRedoing());
}

} // namespace

KRVShapeWithString::KRVShapeWithString()
{
    // Clearing comes before setting, so the flags outside the mask keep what the base constructor
    // gave them.
    setGFlags((gFlags() & ~stringFlagsCleared) | stringFlagsSet);
}

KRVShapeWithString::~KRVShapeWithString() = default;

void KRVShapeWithString::refreshIfReplaying(void (KRVShapeWithString::*clearCache)())
{
    if (!undoIsReplaying(undoManager()))
        return;
    // The hook runs before the bounds are made, so that they don't come from stale text caches. A
    // call through a member pointer is still virtual, so a subclass's override of the hook is the
    // one that runs.
    if (clearCache)
        (this->*clearCache)();
    makeRealBounds();
    didChangeBounds();
}

// The old value is captured before the field is overwritten: going from 8 to 10 registers the
// setter with 8. The inverse runs the same public setter, which registers the value it replaces in
// turn, and that is what makes a redo possible. The shape handed to the inverse has to be a
// KRVShapeWithString, as the cast is not checked.
template <class T>
void KRVShapeWithString::setRealWithUndo(double& field, T value,
                                         void (KRVShapeWithString::*setter)(T),
                                         void (KRVShapeWithString::*clearCache)())
{
    if (!realSettingIsUnchanged(field, double(value)))
        registerUndo([setter, old = static_cast<T>(field)](KRVShape& shape) {
            (static_cast<KRVShapeWithString&>(shape).*setter)(old);
        });
    field = double(value);
    refreshIfReplaying(clearCache);
}

void KRVShapeWithString::setStringInterval(double interval)
{
    // No cache hook, because the interval does not enter makeStringAttributes.
    setRealWithUndo(m_stringInterval, interval, &KRVShapeWithString::setStringInterval, nullptr);
}

void KRVShapeWithString::setStringAngle(double degrees)
{
    // The angle is not among the attributes; the wider clearCacheValue is passed because it also
    // drops the transform, which clearCacheAttribute would leave standing.
    setRealWithUndo(m_stringAngle, degrees, &KRVShapeWithString::setStringAngle,
                    &KRVShapeWithString::clearCacheValue);
}

void KRVShapeWithString::setStringSlant(double slant)
{
    setRealWithUndo(m_stringSlant, slant, &KRVShapeWithString::setStringSlant,
                    &KRVShapeWithString::clearCacheAttribute);
}

void KRVShapeWithString::setFontSize(double size)
{
    setRealWithUndo(m_fontSize, size, &KRVShapeWithString::setFontSize,
                    &KRVShapeWithString::clearCacheAttribute);
}

void KRVShapeWithString::setKerning(float kerning)
{
    // The float is widened into a double field and narrowed again by kerning(), so 0.1 is held as
    // about 0.100000001 and answered as the very float that was set.
    setRealWithUndo(m_kerning, kerning, &KRVShapeWithString::setKerning,
                    &KRVShapeWithString::clearCacheAttribute);
}

void KRVShapeWithString::setExpansion(float expansion)
{
    // The expansions valueForString finds are negative or 0. As a negative old value always counts
    // as changed, setting the same one again still registers an undo.
    setRealWithUndo(m_expansion, expansion, &KRVShapeWithString::setExpansion,
                    &KRVShapeWithString::clearCacheAttribute);
}

void KRVShapeWithString::setFontName(const QString& name)
{
    // Only the very string held returns here. Equal text in another buffer goes on: it registers
    // no undo but is stored and, during a replay, refreshed. A null name is stored as null and not
    // as an empty string, since makeStringAttributes and encodeWithCoder both test for null.
    if (KRVIsSameString(name, m_fontName))
        return;
    if (name != m_fontName)
        registerUndo([old = m_fontName](KRVShape& shape) {
            static_cast<KRVShapeWithString&>(shape).setFontName(old);
        });
    // A copy of its own, as the name came from an editor that may change it.
    m_fontName = name.isNull() ? QString() : QString(name.constData(), name.size());
    refreshIfReplaying(&KRVShapeWithString::clearCacheAttribute);
}

void KRVShapeWithString::setStringPlacement(unsigned long placement)
{
    const unsigned long old = stringPlacement();
    // Compared after masking, as only four bits are stored: 17 is kept as 1, so it is no change
    // from 1.
    if (old != (placement & 0xF))
        registerUndo([old](KRVShape& shape) {
            static_cast<KRVShapeWithString&>(shape).setStringPlacement(old);
        });
    setFlagField(stringPlacementShift, 4, placement);
    refreshIfReplaying(nullptr);
}

void KRVShapeWithString::setStringDirect(unsigned long direct)
{
    const unsigned long old = stringDirect();
    if (old != (direct & 0x3))
        registerUndo([old](KRVShape& shape) {
            static_cast<KRVShapeWithString&>(shape).setStringDirect(old);
        });
    setFlagField(stringDirectShift, 2, direct);
    // The direction decides verticalForms and the shape of the text box. clearCacheValue reaches
    // the attributes and the transform but neither the rectangle nor the size, hence the three
    // calls. They come before the refresh, which therefore needs no hook.
    clearCacheValue();
    clearCacheStringRect();
    clearCacheStringSize();
    refreshIfReplaying(nullptr);
}

void KRVShapeWithString::setIsDisplayString(bool on)
{
    if (on != isDisplayString())
        registerUndo([old = isDisplayString()](KRVShape& shape) {
            static_cast<KRVShapeWithString&>(shape).setIsDisplayString(old);
        });
    setFlag(isDisplayStringFlag, on);
    refreshIfReplaying(nullptr);
}

double KRVShapeWithString::fontPoint() const
{
    // At a scale factor of 50 a fontSize of 400 reads as 8 points, and setFontPoint(8) stores 400
    // again.
    return m_fontSize / scaleFactor();
}

void KRVShapeWithString::setFontPoint(double point)
{
    // Going through setFontSize makes the undo hold the full-size value, so it restores the same
    // size even if the scale factor has changed since.
    setFontSize(point * scaleFactor());
}

float KRVShapeWithString::kerningPoint() const
{
    return static_cast<float>(m_kerning / scaleFactor());
}

void KRVShapeWithString::setKerningPoint(float point)
{
    // The product is formed in double and rounded to single precision once, at the end.
    setKerning(static_cast<float>(double(point) * scaleFactor()));
}

KRVStringAttributes KRVShapeWithString::makeStringAttributes() const
{
    KRVStringAttributes attributes;
    // Only a plain colour becomes the text background; with any other kind of fill the background
    // stays as a new KRVStringAttributes has it.
    const KRVFill fill = fillColor();
    if (const auto* color = std::get_if<pf::Color>(&fill))
        attributes.backgroundColor = *color;
    if (!m_fontName.isNull())
        attributes.font = pf::FontMetrics::shared(m_fontName, m_fontSize * KRVMillimetresPerPoint);
    // A kerningPoint of 1 is a twentieth of the font size. With kerning 100, scale factor 50 and
    // fontSize 400 the kerningPoint is 2 and the kern 2 × 400 × 0.05 = 40.
    attributes.kern = static_cast<float>(double(kerningPoint()) * m_fontSize * 0.05);
    attributes.expansion = expansion();
    attributes.obliqueness = static_cast<float>(m_stringSlant);
    attributes.verticalForms = stringDirect() == verticalDirect;
    return attributes;
}

// The reference points into the cache, so it must not be held across a call that clears or
// replaces the attributes.
KRVStringAttributes& KRVShapeWithString::stringAttributes()
{
    if (!m_stringAttributes)
        m_stringAttributes = makeStringAttributes();
    return *m_stringAttributes;
}

void KRVShapeWithString::setStringAttributes(std::optional<KRVStringAttributes> attributes)
{
    m_stringAttributes = std::move(attributes);
}

// The colour lives only in the cache, and makeStringAttributes does not set it. After the
// attributes are cleared it has to be put in again before drawing.
void KRVShapeWithString::setStrokeColorToAttributes(const pf::Color& color)
{
    stringAttributes().foregroundColor = color;
}

std::optional<pf::Color> KRVShapeWithString::strokeColorFromAttributes()
{
    return stringAttributes().foregroundColor;
}

void KRVShapeWithString::setFillColor(KRVFill fill)
{
    // The attributes hold their own copy of the fill as background colour; left in place they
    // would go on showing the old one.
    clearCacheAttribute();
    KRVShape::setFillColor(std::move(fill));
}

KRVRect KRVShapeWithString::drawRectFromOrigin(KRVPoint origin, double width, double height,
                                               unsigned long placement)
{
    // The starting values are those of placement 9, and each case changes only the axes that
    // differ. For an origin of (100, 50) and a text of 40 × 10, placement 9 gives the corner (60,
    // 40), placement 5 gives (80, 45) and placement 1 the origin itself.
    double x = origin.x - width;
    double y = origin.y - height;
    switch (placement) {
    case 1:
        x = origin.x, y = origin.y;
        break;
    case 2:
        x = origin.x - width / 2, y = origin.y;
        break;
    case 3:
        y = origin.y;
        break;
    case 4:
        x = origin.x, y = origin.y - height / 2;
        break;
    case 5:
        x = origin.x - width / 2, y = origin.y - height / 2;
        break;
    case 6:
        y = origin.y - height / 2;
        break;
    case 7:
        x = origin.x;
        break;
    case 8:
        x = origin.x - width / 2;
        break;
    default:
        break;
    }
    return {{x, y, 0}, {width, height}};
}

KRVRect KRVShapeWithString::stringRect()
{
    return {};
}

double KRVShapeWithString::widthOfString(const QString& string)
{
    // Measures with the cached attributes, so a setting changed since they were built has no
    // effect until they are cleared.
    return KRVTextLine(string, stringAttributes()).width();
}

// The width grows linearly with the kerning, so two measurements give the kerning for any
// width. A target narrower than the string at kerning 0 is reached by expansion instead, by a
// rule of thumb that keeps the glyphs readable.
float KRVShapeWithString::valueForString(const QString& string, NSSize target, bool& isKerning)
{
    const float narrow = static_cast<float>(widthOfString(string));
    // Outside undo and redo setKerning does not touch the cached attributes. Without the clearing
    // after it the second measurement would repeat the first, and step would be 0.
    setKerning(fittingKerning);
    clearCacheAttribute();
    const float wide = static_cast<float>(widthOfString(string));
    setKerning(0);
    // The attributes measured at kerning 20 would otherwise outlive the setting.
    clearCacheAttribute();

    // Width gained per unit of kerning. A narrow of 100 and a wide of 140 give a step of 2, so a
    // target of 130 needs (130 - 100) / 2 = 15. A step of 0 cannot be divided by, and as isKerning
    // is not written then, the caller has to give it a value beforehand.
    const float step = (wide - narrow) / fittingKerning;
    if (step == 0)
        return 0;
    const float kerning = static_cast<float>((target.width - double(narrow)) / double(step));
    if (kerning >= 0) {
        isKerning = true;
        return kerning;
    }
    // A target width that is NaN also gets here, as it fails the comparison above; the negated
    // test below then answers 0 for it.
    isKerning = false;
    // SXF files give the target: a width of 0 would divide by zero into an endless expansion.
    if (!(target.width > 0))
        return 0;
    // With narrow 100, a target of 40 gives 2.5 - 2.2 = 0.3 and an expansion of about -0.55.
    // Targets from about 45 up to 100 give an excess of 0 or less, which answers 0 and keeps the
    // square root away from negative numbers.
    const double excess = double(narrow) / target.width - expansionFitOffset;
    return excess <= 0 ? 0 : static_cast<float>(-std::sqrt(excess));
}

void KRVShapeWithString::clearCacheValue()
{
    clearCacheAttribute();
    clearCacheTransform();
    KRVShape::clearCacheValue();
}

QStringList KRVShapeWithString::keysForCopyProperties()
{
    // A new setting has to be added here to be copied, and is then stored too, since
    // keysForStoreProperties hands on this list. Direction, placement and shown are absent because
    // they are bits of the flag word, not fields of this class.
    return {QStringLiteral("stringAngle"),    QStringLiteral("stringSlant"),
            QStringLiteral("stringInterval"), QStringLiteral("fontSize"),
            QStringLiteral("fontName"),       QStringLiteral("kerning"),
            QStringLiteral("expansion")};
}

QStringList KRVShapeWithString::keysForStoreProperties()
{
    return keysForCopyProperties();
}

std::shared_ptr<KRVShape> KRVShapeWithString::copy() const
{
    // The cast gives null both for a null copy and for one that is no text shape; the settings are
    // then skipped and the base's result is returned as it is.
    std::shared_ptr<KRVShape> shape = KRVShape::copy();
    if (auto* text = dynamic_cast<KRVShapeWithString*>(shape.get()))
        text->applyProperties(KRVShapeWithString::keysForCopyProperties(), *this);
    return shape;
}

QStringList KRVShapeWithString::classHierarchyForCoder() const
{
    return hierarchyWithClassAbove(KRVShape::classHierarchyForCoder(), QStringLiteral("KRVShape"),
                                   QStringLiteral("KRVShapeWithString"));
}

void KRVShapeWithString::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    KRVShape::encodeWithCoder(coder);
    // Whole, as the property-list form keeps them: older archives hold them in single
    // precision, which reads as well.
    coder.encodeDouble(m_stringInterval, stringIntervalKey);
    coder.encodeDouble(m_stringAngle, stringAngleKey);
    coder.encodeDouble(m_stringSlant, stringSlantKey);
    coder.encodeDouble(m_fontSize, stringFontSizeKey);
    // A null name writes no key, and initWithCoder turns the missing key back into a null name. An
    // empty name that is not null is written.
    if (!m_fontName.isNull())
        coder.encodeObject(m_fontName, stringFontNameKey);
    // Single precision loses nothing a setter stored, as setKerning and setExpansion take floats.
    coder.encodeFloat(kerning(), stringKerningKey);
    coder.encodeFloat(expansion(), stringExpansionKey);
}

// Numbers that are not finite would make a text that cannot be measured or placed; they read
// as 0 and mark the archive as bad.
void KRVShapeWithString::initWithCoder(pf::KeyedUnarchiver& coder)
{
    KRVShape::initWithCoder(coder);
    // The fields below are written directly, past the setters, so nothing else drops attributes
    // built from the earlier values and no undo is registered.
    clearCacheAttribute();
    // The font name is not among the needed keys, because encodeWithCoder leaves it out for a text
    // without one.
    KRVDecodeNeededKeys(coder, *this,
                        {stringIntervalKey, stringAngleKey, stringSlantKey, stringFontSizeKey,
                         stringKerningKey, stringExpansionKey});
    // The kerning and the expansion are single precision in both forms.
    const auto number = [&coder, this](const QString& key, bool single = false) {
        const double value = single ? coder.decodeFloat(key) : coder.decodeDouble(key);
        if (std::isfinite(value))
            return value;
        coder.failWithError(
            QStringLiteral("the %1 of a %2 is no finite number").arg(key, classNameForCoder()));
        return 0.0;
    };
    m_stringInterval = number(stringIntervalKey);
    m_stringAngle = number(stringAngleKey);
    m_stringSlant = number(stringSlantKey);
    m_fontSize = number(stringFontSizeKey);
    m_fontName =
        KRVDecodeString(coder, stringFontNameKey, QStringLiteral("the font name of a text"))
            .value_or(QString());
    m_kerning = number(stringKerningKey, true);
    m_expansion = number(stringExpansionKey, true);
}

const pf::PropertyTable& KRVShapeWithString::staticPropertyTable()
{
    // Built once, on the first call, on top of the base's table. fontPoint and kerningPoint write
    // the same fields as fontSize and kerning, which is why the copy and store lists do without
    // them.
    static const pf::PropertyTable table =
        withScriptingProperties(
            pf::PropertyTableOf<KRVShapeWithString>(KRVShape::staticPropertyTable()))
            .property("stringInterval", &KRVShapeWithString::stringInterval,
                      &KRVShapeWithString::setStringInterval)
            .property("stringAngle", &KRVShapeWithString::stringAngle,
                      &KRVShapeWithString::setStringAngle)
            .property("stringSlant", &KRVShapeWithString::stringSlant,
                      &KRVShapeWithString::setStringSlant)
            .property("fontSize", &KRVShapeWithString::fontSize, &KRVShapeWithString::setFontSize)
            .property("fontName", &KRVShapeWithString::fontName, &KRVShapeWithString::setFontName)
            .property("kerning", &KRVShapeWithString::kerning, &KRVShapeWithString::setKerning)
            .property("expansion", &KRVShapeWithString::expansion,
                      &KRVShapeWithString::setExpansion)
            .property("stringPlacement", &KRVShapeWithString::stringPlacement,
                      &KRVShapeWithString::setStringPlacement)
            .property("stringDirect", &KRVShapeWithString::stringDirect,
                      &KRVShapeWithString::setStringDirect)
            .property("isDisplayString", &KRVShapeWithString::isDisplayString,
                      &KRVShapeWithString::setIsDisplayString)
            .property("fontPoint", &KRVShapeWithString::fontPoint,
                      &KRVShapeWithString::setFontPoint)
            .property("kerningPoint", &KRVShapeWithString::kerningPoint,
                      &KRVShapeWithString::setKerningPoint);
    return table;
}

void KRVShapeWithString::checkUsedValuesAtGeneral(KRVGeneralManager& general,
                                                  QVariantMap& dictionary)
{
    KRVShape::checkUsedValuesAtGeneral(general, dictionary);
    // The name is handed over as stored, null included.
    general.checkUsedFont(m_fontName, dictionary);
}
