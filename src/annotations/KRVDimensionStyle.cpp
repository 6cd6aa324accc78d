/*
 * Holds the values of one dimension's drawing style, changes them undoably and converts them for
 * copies, positional records and keyed archives. The flag and length setters go through shared
 * helpers that register the old value, store the new one and refresh the owner during a replay.
 * Undo manager, scale factor and refresh are all reached through the weak pointer to the
 * dimension, so a style without an owner still takes values but registers nothing. Copying and the
 * key lists work by property name, which the table at the end binds to getters and setters.
 */
#include "annotations/KRVDimensionStyle.h"

#include "annotations/KRVArrow.h"
#include "annotations/KRVDimension.h"
#include "annotations/KRVSetNilValueInDimension.h"
#include "curves/KRVModelEnvironment.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/PlainArchiver.h"
#include "platform/UndoManager.h"
#include "resources/KRVKeyedValues.h"

#include <array>
#include <cmath>

namespace {

// These names are written into archives. With one renamed, the value stored under the old name
// would no longer be found.
const QString styleNameKey = QStringLiteral("dimStyle_name");
const QString styleFormatterKey = QStringLiteral("dimStyle_numFormatter");
const QString styleFlagsKey = QStringLiteral("dimStyle_dsFlags");
const QString styleSpace1Key = QStringLiteral("dimStyle_1_space");
const QString styleSpace2Key = QStringLiteral("dimStyle_2_space");
const QString styleCorner1Key = QStringLiteral("dimStyle_1_corner");
const QString styleCorner2Key = QStringLiteral("dimStyle_2_corner");
const QString styleExtra1Key = QStringLiteral("dimStyle_1_extra");
const QString styleExtra2Key = QStringLiteral("dimStyle_2_extra");
const QString styleArrow1ScaleKey = QStringLiteral("dimStyle_arrow_1_scale");
const QString styleArrow2ScaleKey = QStringLiteral("dimStyle_arrow_2_scale");

constexpr float newStyleArrowScale = 0.32f;

// The setter rule for floats: a change within the old value's single-precision step is none.
bool styleFloatIsUnchanged(float old, float value)
{
    // The tolerance grows with the old value: for 8 it is 8 × 2^-23, about 9.5e-7, so the next
    // float above 8 counts as unchanged. For 0 it is 0, and only another zero is unchanged. A NaN
    // on either side fails the comparison and counts as a change.
    return std::abs(double(old) - double(value)) <= double(old) * 0x1p-23;
}

} // namespace

// The flags 0xD994 read as both support lines on, both arrow style codes 6, both positions 1 and
// the low two bits 0. The formatter is passed as a value so that the optional starts filled.
KRVDimensionStyle::KRVDimensionStyle()
    : m_numberFormatter(KRVNumberFormatter()), m_styleName(QStringLiteral("default")),
      m_dsFlags(newStyleFlags), m_arrow1Scale(newStyleArrowScale), m_arrow2Scale(newStyleArrowScale)
{
}

KRVDimensionStyle::~KRVDimensionStyle() = default;

// Values travel by key from this style to a new one. The new style has no dimension, so its
// setters find no undo manager, and the owner's manager is paused as well. The key list is named
// with its class: a derived style that declares its own list still gets this one copied here.
std::shared_ptr<KRVDimensionStyle> KRVDimensionStyle::copy() const
{
    std::shared_ptr<KRVDimensionStyle> made = makeStyleOfSameClass();
    const std::shared_ptr<KRVDimension> owner = dimension();
    const pf::UndoRegistrationPause pause(owner ? owner->undoManager() : nullptr);
    for (const QString& key : KRVDimensionStyle::keysForCopyProperties())
        made->setValueForKey(valueForKey(key), key);
    return made;
}

void KRVDimensionStyle::setStyleName(const QString& name)
{
    if (KRVIsSameString(name, m_styleName))
        return;
    // The characters are copied into a string of the style's own. Null and empty stay distinct,
    // because encodeWithCoder writes an empty name but leaves out a null one.
    m_styleName = name.isNull() ? QString() : QString(name.constData(), name.size());
}

// The action receives the style as its argument, so it needs to capture only the setter and the
// old value. A replay runs the public setter again, which registers the inverse of its own change
// in turn.
template <class F> void KRVDimensionStyle::registerUndo(F action)
{
    const std::shared_ptr<KRVDimension> owner = dimension();
    if (pf::UndoManager* manager = owner ? owner->undoManager() : nullptr)
        manager->registerUndo(*this, std::move(action));
}

bool KRVDimensionStyle::isReplaying() const
{
    const std::shared_ptr<KRVDimension> owner = dimension();
    const pf::UndoManager* manager = owner ? owner->undoManager() : nullptr;
    return manager && (manager->isUndoing() || manager->isRedoing());
}

void KRVDimensionStyle::refreshBoundsIfReplaying()
{
    if (!isReplaying())
        return;
    // isReplaying is true only when a dimension with an undo manager exists, so the owner needs no
    // null test here. The bounds are made before the dimension is told that they changed.
    const std::shared_ptr<KRVDimension> owner = dimension();
    owner->makeRealBounds();
    owner->didChangeBounds();
}

// Replaces width bits at shift and leaves the others alone. With flags 0xD994,
// setArrow1StyleCode(3) has mask 15 and shift 10: the old code is 6, clearing gives 0xC194, and
// adding 3 << 10 gives 0xCD94. The old value is compared with the masked one, so passing 22 while
// the code is 6 registers nothing, since 22 & 15 is 6.
void KRVDimensionStyle::setDsFieldWithUndo(int shift, int width, int value,
                                           void (KRVDimensionStyle::*setter)(int))
{
    const int mask = (1 << width) - 1;
    const int old = dsField(shift, width);
    if (old != (value & mask))
        registerUndo([setter, old](KRVDimensionStyle& style) { (style.*setter)(old); });
    m_dsFlags = static_cast<quint16>((m_dsFlags & ~(mask << shift)) | ((value & mask) << shift));
    refreshBoundsIfReplaying();
}

// The setter passed in is the public one for this bit, so a replay comes back through here and
// reaches the refresh at the end.
void KRVDimensionStyle::setDsBitWithUndo(quint16 bit, bool on,
                                         void (KRVDimensionStyle::*setter)(bool))
{
    const bool old = m_dsFlags & bit;
    if (old != on)
        registerUndo([setter, old](KRVDimensionStyle& style) { (style.*setter)(old); });
    m_dsFlags = static_cast<quint16>(on ? m_dsFlags | bit : m_dsFlags & ~bit);
    refreshBoundsIfReplaying();
}

void KRVDimensionStyle::setFloatWithUndo(float& field, float value,
                                         void (KRVDimensionStyle::*setter)(float))
{
    // Registration must precede the store: the action captures the old value from the field
    // itself, which the assignment below overwrites.
    if (!styleFloatIsUnchanged(field, value))
        registerUndo([setter, old = field](KRVDimensionStyle& style) { (style.*setter)(old); });
    field = value;
    refreshBoundsIfReplaying();
}

void KRVDimensionStyle::setIsSupportLine1(bool on)
{
    setDsBitWithUndo(supportLine1Bit, on, &KRVDimensionStyle::setIsSupportLine1);
}

void KRVDimensionStyle::setIsSupportLine2(bool on)
{
    setDsBitWithUndo(supportLine2Bit, on, &KRVDimensionStyle::setIsSupportLine2);
}

void KRVDimensionStyle::setArrow1StyleCode(int code)
{
    setDsFieldWithUndo(arrow1StyleCodeShift, 4, code, &KRVDimensionStyle::setArrow1StyleCode);
}

void KRVDimensionStyle::setArrow2StyleCode(int code)
{
    setDsFieldWithUndo(arrow2StyleCodeShift, 4, code, &KRVDimensionStyle::setArrow2StyleCode);
}

void KRVDimensionStyle::setArrow1Position(int position)
{
    setDsFieldWithUndo(arrow1PositionShift, 2, position, &KRVDimensionStyle::setArrow1Position);
}

void KRVDimensionStyle::setArrow2Position(int position)
{
    setDsFieldWithUndo(arrow2PositionShift, 2, position, &KRVDimensionStyle::setArrow2Position);
}

void KRVDimensionStyle::setSpace1(float value)
{
    setFloatWithUndo(m_space1, value, &KRVDimensionStyle::setSpace1);
}

void KRVDimensionStyle::setSpace2(float value)
{
    setFloatWithUndo(m_space2, value, &KRVDimensionStyle::setSpace2);
}

void KRVDimensionStyle::setCorner1(float value)
{
    setFloatWithUndo(m_corner1, value, &KRVDimensionStyle::setCorner1);
}

void KRVDimensionStyle::setCorner2(float value)
{
    setFloatWithUndo(m_corner2, value, &KRVDimensionStyle::setCorner2);
}

void KRVDimensionStyle::setExtra1(float value)
{
    setFloatWithUndo(m_extra1, value, &KRVDimensionStyle::setExtra1);
}

void KRVDimensionStyle::setExtra2(float value)
{
    setFloatWithUndo(m_extra2, value, &KRVDimensionStyle::setExtra2);
}

void KRVDimensionStyle::setArrow1Scale(float value)
{
    setFloatWithUndo(m_arrow1Scale, value, &KRVDimensionStyle::setArrow1Scale);
}

void KRVDimensionStyle::setArrow2Scale(float value)
{
    setFloatWithUndo(m_arrow2Scale, value, &KRVDimensionStyle::setArrow2Scale);
}

// With a scale factor of 0.5, a full-size length of 10 gives a paper value of 20. The division is
// done in double and narrowed to float once at the end.
float KRVDimensionStyle::paperValue(float value) const
{
    const std::shared_ptr<KRVDimension> owner = dimension();
    return static_cast<float>(double(value) / (owner ? owner->scaleFactor() : 1.0));
}

// The inverse of paperValue: at factor 0.5, a paper value of 20 is stored as 10. The dimension
// must be set beforehand, since without one the factor is 1 and the length is stored unscaled.
float KRVDimensionStyle::fullSizeValue(float value) const
{
    const std::shared_ptr<KRVDimension> owner = dimension();
    return static_cast<float>(double(value) * (owner ? owner->scaleFactor() : 1.0));
}

void KRVDimensionStyle::setNumberFormatter(const std::optional<KRVNumberFormatter>& formatter)
{
    if (formatter != m_numberFormatter) {
        // The old formatter is captured before it is replaced. The measured text is dropped before
        // the refresh below, so that a replay does not make the bounds with the old text still
        // cached.
        registerUndo(
            [old = m_numberFormatter](KRVDimensionStyle& style) { style.setNumberFormatter(old); });
        m_numberFormatter = formatter;
        dropDimensionText();
    }
    refreshBoundsIfReplaying();
}

QString KRVDimensionStyle::positiveNumberFormat() const
{
    return m_numberFormatter ? m_numberFormatter->positiveFormat() : QString();
}

void KRVDimensionStyle::setPositiveNumberFormat(const QString& format)
{
    if (!m_numberFormatter || format.isNull())
        return;
    // Only the positive part is captured, so undoing this leaves the formatter's other parts as
    // they are at that moment.
    registerUndo([old = m_numberFormatter->positiveFormat()](KRVDimensionStyle& style) {
        style.setPositiveNumberFormat(old);
    });
    if (format != m_numberFormatter->positiveFormat()) {
        m_numberFormatter->setPositiveFormat(format);
        dropDimensionText();
    }
    refreshBoundsIfReplaying();
}

void KRVDimensionStyle::dropDimensionText()
{
    // The text is measured and placed from the formatted value: kept, Undo, Redo, a palette
    // or a script would leave the text its old size.
    if (const std::shared_ptr<KRVDimension> owner = dimension()) {
        owner->clearCacheStringRect();
        owner->clearCacheStringSize();
    }
}

QByteArray KRVDimensionStyle::numberFormatterValue() const
{
    // Empty data stands for a missing formatter, and readNumberFormatterValue accepts it as such.
    if (!m_numberFormatter)
        return {};
    return pf::PlainArchiver::archivedData(m_numberFormatter->formatTexts());
}

void KRVDimensionStyle::setNumberFormatterValue(const QByteArray& data)
{
    QString problem;
    // A plain setter has no way to hand back the reason, so the problem text ends here. The
    // property table also binds readNumberFormatterValue to the same key, which does report it.
    readNumberFormatterValue(data, problem);
}

bool KRVDimensionStyle::readNumberFormatterValue(const QByteArray& data, QString& problem)
{
    // Absence is valid, not a failure. The style keeps the formatter it has, which in a newly made
    // style is the default one.
    if (data.isEmpty())
        return true;
    QString error;
    const QVariant texts = pf::PlainArchiver::unarchive(data, error);
    KRVNumberFormatter formatter;
    // QVariant can convert a single string to a one-element list, so canConvert alone would let a
    // lone text through; the type test refuses it. The texts are parsed into a local formatter, so
    // a failure part way leaves the style's own untouched.
    if (!error.isEmpty() || !texts.canConvert<QStringList>() ||
        texts.metaType().id() == QMetaType::QString ||
        !KRVNumberFormatter::fromFormatTexts(texts.toStringList(), formatter)) {
        problem = QStringLiteral("the number format's archive does not hold its three formats");
        return false;
    }
    // Going through the setter makes the change undoable and drops the text measured with the old
    // format.
    setNumberFormatter(formatter);
    return true;
}

QString KRVDimensionStyle::stringForValue(double value) const
{
    return m_numberFormatter ? m_numberFormatter->stringForObjectValue(value) : QString();
}

void KRVDimensionStyle::clearCachePath()
{
    m_dimePath.reset();
    m_suppoPath.reset();
    m_arrow1Path.reset();
    m_arrow2Path.reset();
}

KRVArrow& KRVDimensionStyle::arrow()
{
    return KRVModelEnvironment::shared().arrow();
}

void KRVDimensionStyle::arrowFillDrawStyle(int& style, int code)
{
    style = KRVArrow::arrowFillDrawStyle(code);
}

// Style is deduced as const or not, so one list gives read-only pointers to scaledValues and
// writable ones to the scaling code. Since the return type is deduced too, this body must stand
// before its first use. The order pairs values with fields by position.
template <class Style> auto KRVDimensionStyle::scaledFields(Style& style)
{
    return std::array{&style.m_space1, &style.m_space2, &style.m_corner1,     &style.m_corner2,
                      &style.m_extra1, &style.m_extra2, &style.m_arrow1Scale, &style.m_arrow2Scale};
}

void KRVDimensionStyle::transformateWithScale(double scale, unsigned long)
{
    // A NaN factor would turn all eight values into NaN, which initWithCoder later rejects as not
    // finite.
    if (std::isnan(scale))
        return;
    // The fields are written directly, past the setters, so nothing is registered or refreshed. A
    // factor of 2 takes a space of 4 to 8 and an arrow scale of 0.32 to 0.64.
    for (float* value : scaledFields(*this))
        *value = static_cast<float>(double(*value) * scale);
}

std::vector<float> KRVDimensionStyle::scaledValues() const
{
    std::vector<float> values;
    for (const float* value : scaledFields(*this))
        values.push_back(*value);
    return values;
}

// Puts back a snapshot from scaledValues exactly. Multiplying by the inverse factor could round
// differently, and a factor of 0 has no inverse. A list of another length changes nothing, so the
// fields are never partly restored.
void KRVDimensionStyle::setScaledValues(const std::vector<float>& values)
{
    const auto fields = scaledFields(*this);
    if (values.size() != fields.size())
        return;
    for (std::size_t i = 0; i < fields.size(); ++i)
        *fields[i] = values[i];
}

void KRVDimensionStyle::setNilValueForKey(const QString& key)
{
    KRVRestoreClearedDimensionField(key, &KRVSetNilValueInDimension::setNilValueInStyleForKey);
}

QStringList KRVDimensionStyle::keysForCopyProperties()
{
    // The formatter goes over as itself, not as archived texts. A missing one would archive to
    // empty data, which the reader ignores, and the copy would keep the default formatter of a new
    // style.
    return {QStringLiteral("numberFormatter"), QStringLiteral("styleName"),
            QStringLiteral("dsFlagsValue"),    QStringLiteral("space1"),
            QStringLiteral("space2"),          QStringLiteral("corner1"),
            QStringLiteral("corner2"),         QStringLiteral("extra1"),
            QStringLiteral("extra2"),          QStringLiteral("arrow1Scale"),
            QStringLiteral("arrow2Scale")};
}

QStringList KRVDimensionStyle::keysForStoreProperties()
{
    // Values are matched by position, so a key inserted in the middle would make existing records
    // put later values into the wrong properties.
    return {QStringLiteral("numberFormatterValue"),
            QStringLiteral("styleName"),
            QStringLiteral("dsFlagsValue"),
            QStringLiteral("space1"),
            QStringLiteral("space2"),
            QStringLiteral("corner1"),
            QStringLiteral("corner2"),
            QStringLiteral("extra1"),
            QStringLiteral("extra2"),
            QStringLiteral("arrow1Scale"),
            QStringLiteral("arrow2Scale")};
}

QStringList KRVDimensionStyle::keysForEditProperties()
{
    // Flags are listed one by one instead of as dsFlagsValue, whose setter stores the word without
    // undo. Lengths appear as paper values, while the arrow scales are used as stored.
    return {QStringLiteral("positiveNumberFormat"), QStringLiteral("styleName"),
            QStringLiteral("isSupportLine1"),       QStringLiteral("isSupportLine2"),
            QStringLiteral("space1Value"),          QStringLiteral("space2Value"),
            QStringLiteral("corner1Value"),         QStringLiteral("corner2Value"),
            QStringLiteral("extra1Value"),          QStringLiteral("extra2Value"),
            QStringLiteral("arrow1Scale"),          QStringLiteral("arrow2Scale"),
            QStringLiteral("arrow1StyleCode"),      QStringLiteral("arrow2StyleCode"),
            QStringLiteral("arrow1Position"),       QStringLiteral("arrow2Position")};
}

void KRVDimensionStyle::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    // The name and the format are left out when missing, and initWithCoder turns an absent key
    // back into none. The numbers are written whatever their value, because the reader lists their
    // keys as needed. The dimension and the cached paths are not archived.
    if (!m_styleName.isNull())
        coder.encodeObject(m_styleName, styleNameKey);
    if (m_numberFormatter)
        coder.encodeObject(m_numberFormatter->format(), styleFormatterKey);
    coder.encodeInt32(m_dsFlags, styleFlagsKey);
    coder.encodeFloat(m_space1, styleSpace1Key);
    coder.encodeFloat(m_space2, styleSpace2Key);
    coder.encodeFloat(m_corner1, styleCorner1Key);
    coder.encodeFloat(m_corner2, styleCorner2Key);
    coder.encodeFloat(m_extra1, styleExtra1Key);
    coder.encodeFloat(m_extra2, styleExtra2Key);
    coder.encodeFloat(m_arrow1Scale, styleArrow1ScaleKey);
    coder.encodeFloat(m_arrow2Scale, styleArrow2ScaleKey);
}

// Lengths that are not finite would make paths that cannot be drawn; they read as 0 and mark
// the archive as bad.
void KRVDimensionStyle::initWithCoder(pf::KeyedUnarchiver& coder)
{
    KRVDecodeNeededKeys(coder, *this,
                        {styleFlagsKey, styleSpace1Key, styleSpace2Key, styleCorner1Key,
                         styleCorner2Key, styleExtra1Key, styleExtra2Key, styleArrow1ScaleKey,
                         styleArrow2ScaleKey});
    m_styleName =
        KRVDecodeString(coder, styleNameKey, QStringLiteral("the name of a dimension style"))
            .value_or(QString());
    const std::optional<QString> format = KRVDecodeString(
        coder, styleFormatterKey, QStringLiteral("the number format of a dimension style"));
    // The constructor has already filled in a default formatter. Without this reset, an archive
    // that has no format would come back with that default.
    m_numberFormatter.reset();
    if (format)
        m_numberFormatter = KRVNumberFormatter(*format);
    // Only the low 16 bits of the stored integer are kept: 0x1D994 would read as 0xD994.
    m_dsFlags = static_cast<quint16>(coder.decodeInt32(styleFlagsKey));
    // Decoding goes on after a bad length, so the remaining fields are still filled and each one
    // ends up finite.
    const auto length = [&coder](const QString& key) {
        const float value = coder.decodeFloat(key);
        if (std::isfinite(value))
            return value;
        coder.failWithError(
            QStringLiteral("the %1 of a dimension style is no finite number").arg(key));
        return 0.0f;
    };
    m_space1 = length(styleSpace1Key);
    m_space2 = length(styleSpace2Key);
    m_corner1 = length(styleCorner1Key);
    m_corner2 = length(styleCorner2Key);
    m_extra1 = length(styleExtra1Key);
    m_extra2 = length(styleExtra2Key);
    m_arrow1Scale = length(styleArrow1ScaleKey);
    m_arrow2Scale = length(styleArrow2ScaleKey);
    // The owner is not part of the archive. Until setDimension is called, as
    // readDimensionStyleValue does after reading, paper values use factor 1 and setters register
    // no undo.
    m_dimension.reset();
    clearCachePath();
}

const pf::PropertyTable& KRVDimensionStyle::staticPropertyTable()
{
    using S = KRVDimensionStyle;
    // Built once, on the first call, on top of the table of pf::Coding. Each name in the copy,
    // store and edit lists needs an entry here, because values are reached by these names. The
    // support line flags have two names each, both bound to the same undoable setter.
    static const pf::PropertyTable table =
        pf::PropertyTableOf<S>(pf::Coding::staticPropertyTable())
            .property("numberFormatter", &S::numberFormatter, &S::setNumberFormatter)
            .storedProperty("numberFormatterValue", &S::numberFormatterValue,
                            &S::setNumberFormatterValue, &S::readNumberFormatterValue)
            .property("positiveNumberFormat", &S::positiveNumberFormat, &S::setPositiveNumberFormat)
            .property("styleName", &S::styleName, &S::setStyleName)
            .property("dsFlagsValue", &S::dsFlagsValue, &S::setDsFlagsValue)
            .property("isSupportLine1", &S::isSupportLine1, &S::setIsSupportLine1)
            .property("isSupportLine2", &S::isSupportLine2, &S::setIsSupportLine2)
            .property("isSupportLine1Value", &S::isSupportLine1, &S::setIsSupportLine1)
            .property("isSupportLine2Value", &S::isSupportLine2, &S::setIsSupportLine2)
            .property("arrow1StyleCode", &S::arrow1StyleCode, &S::setArrow1StyleCode)
            .property("arrow2StyleCode", &S::arrow2StyleCode, &S::setArrow2StyleCode)
            .property("arrow1Position", &S::arrow1Position, &S::setArrow1Position)
            .property("arrow2Position", &S::arrow2Position, &S::setArrow2Position)
            .property("space1", &S::space1, &S::setSpace1)
            .property("space2", &S::space2, &S::setSpace2)
            .property("corner1", &S::corner1, &S::setCorner1)
            .property("corner2", &S::corner2, &S::setCorner2)
            .property("extra1", &S::extra1, &S::setExtra1)
            .property("extra2", &S::extra2, &S::setExtra2)
            .property("arrow1Scale", &S::arrow1Scale, &S::setArrow1Scale)
            .property("arrow2Scale", &S::arrow2Scale, &S::setArrow2Scale)
            .property("space1Value", &S::space1Value, &S::setSpace1Value)
            .property("space2Value", &S::space2Value, &S::setSpace2Value)
            .property("corner1Value", &S::corner1Value, &S::setCorner1Value)
            .property("corner2Value", &S::corner2Value, &S::setCorner2Value)
            .property("extra1Value", &S::extra1Value, &S::setExtra1Value)
            .property("extra2Value", &S::extra2Value, &S::setExtra2Value);
    return table;
}
