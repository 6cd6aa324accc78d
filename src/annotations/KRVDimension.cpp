/*
 * Keeps the state that the kinds of dimension share, namely the text flags, gaps and free origin,
 * the user's text and the style, along with its undo, copying, archiving and property names. The
 * setters register their inverse before storing and refresh only during undo or redo; in ordinary
 * editing the caller must drop the text caches and make the bounds again. The text's size,
 * rectangle and transform are cached here, while the drawn paths are cached in the style and
 * cleared through it. The geometry hooks defined here answer neutral values for the kinds to
 * override.
 */
#include "annotations/KRVDimension.h"

#include "annotations/KRVDimensionStyle.h"
#include "annotations/KRVSetNilValueInDimension.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVTextForms.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "resources/KRVKeyedValues.h"
#include "resources/KRVSectionItem.h"

#include <cmath>

namespace {

const QString dimensionStyleKey = QStringLiteral("dim_style");
const QString dimensionStringKey = QStringLiteral("dim_str");
const QString dimensionOriginKey = QStringLiteral("dim_str_origin");
const QString dimensionSpaceWidthKey = QStringLiteral("dim_str_width_space");
const QString dimensionSpaceHeightKey = QStringLiteral("dim_str_height_space");

// Arrangement 8 (centred above the line) and following; the measured text.
constexpr quint32 dimensionTextFlagsCleared = (0x3Fu << KRVShape::stringArrangementShift);
// The arrangement is a four-bit number inside the flag word, so 8 is shifted into its place and is
// not a flag of its own.
constexpr quint32 dimensionTextFlagsSet =
    (8u << KRVShape::stringArrangementShift) | KRVShape::isFollowingLineFlag;
// Every dimension: marked as one, no hatch, no fill.
constexpr quint32 dimensionKindFlagsCleared = KRVShape::drawsHatchFlag | KRVShape::canDrawFillFlag;

// Without an undo manager nothing can be replaying, so the setters then act as in ordinary
// editing.
bool dimensionIsReplaying(const pf::UndoManager* manager)
{
    return manager && (manager->isUndoing() || manager->isRedoing());
}

} // namespace

KRVDimension::KRVDimension()
{
    // The field is cleared before it is set: OR-ing 8 onto a held 3 would give 11. Going through
    // setIsFollowingLine instead would also register an undo step and change the placement.
    setGFlags((gFlags() & ~dimensionTextFlagsCleared) | dimensionTextFlagsSet);
    fitFlagsToDimension();
}

KRVDimension::~KRVDimension() = default;

void KRVDimension::fitFlagsToDimension()
{
    // Changes the kind bits alone and keeps the rest of the word, so initWithCoder can run it on
    // flags the base has already decoded.
    setGFlags((gFlags() & ~dimensionKindFlagsCleared) | isDimensionFlag);
}

KRVDimensionStyleClass KRVDimension::styleClass() const
{
    return &KRVMakeAnnotationStyle<KRVDimensionStyle>;
}

void KRVDimension::transformPoint(NSPoint&, double&) const {}

double KRVDimension::directionOnSheet(double degrees) const
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    // Without a section the turn is 0. A direction of 350 in a section turned by 20 comes to 370
    // and reads as 10.
    return KRVNormalizeAngle(degrees + (section ? section->angle() : 0.0));
}

std::optional<pf::BezierPath> KRVDimension::arrow1pathWithCode(int&, double)
{
    // The code is left as the caller set it, so it means something only when a path comes back.
    return std::nullopt;
}

std::optional<pf::BezierPath> KRVDimension::arrow2pathWithCode(int&, double)
{
    return std::nullopt;
}

QString KRVDimension::styleName() const
{
    return m_style ? m_style->styleName() : QString();
}

void KRVDimension::refreshTextIfReplaying(bool clearSize)
{
    if (!dimensionIsReplaying(undoManager()))
        return;
    // The caches go before the bounds are made, since the bounds take in the placed text and would
    // otherwise use its old rectangle. The measured size is dropped only for a new text: an
    // arrangement, origin or gap moves the text without resizing it.
    clearCacheStringRect();
    if (clearSize)
        clearCacheStringSize();
    makeRealBounds();
    didChangeBounds();
}

void KRVDimension::setIsNumberString(bool on)
{
    // The flag's inverse is registered ahead of the one setNumberString may add, so an undo, which
    // runs the latest first, takes the user text away and then switches the flag off.
    const bool old = isNumberString();
    if (old != on)
        registerUndo(
            [old](KRVShape& shape) { static_cast<KRVDimension&>(shape).setIsNumberString(old); });
    // Only a null string counts as no user text; an empty one was set by someone and is kept.
    // Seeding it with the measured text keeps the same characters on show after the switch.
    if (on && m_numberString.isNull())
        setNumberString(dimensionString());
    setFlag(isNumberStringFlag, on);
    refreshIfReplaying(nullptr);
}

void KRVDimension::setIsFollowingLine(bool on)
{
    const bool old = isFollowingLine();
    if (old != on)
        registerUndo(
            [old](KRVShape& shape) { static_cast<KRVDimension&>(shape).setIsFollowingLine(old); });
    // Undo and Redo put back the placement the step changed themselves: a step that let the
    // text off its line changed none, and undoing it must not move the text's anchor.
    if (on && !old && !dimensionIsReplaying(undoManager()))
        setStringPlacement(1);
    setFlag(isFollowingLineFlag, on);
    refreshIfReplaying(nullptr);
}

void KRVDimension::setStringArrangement(int arrangement)
{
    const int old = stringArrangement();
    // Compared in the four bits that are stored: passing 24 while 8 is held is no change, since 24
    // & 0xF is 8, and leaves no undo step.
    if (old != (arrangement & 0xF))
        registerUndo([old](KRVShape& shape) {
            static_cast<KRVDimension&>(shape).setStringArrangement(old);
        });
    setFlagField(stringArrangementShift, 4, static_cast<unsigned long>(arrangement));
    refreshTextIfReplaying(false);
}

void KRVDimension::setNumOrigin(KRVPoint origin)
{
    // The old point is captured by value because m_numOrigin already holds the new one when the
    // undo runs. The undo goes through this same setter, which thereby registers the redo.
    if (!KRVEqualPoints(origin, m_numOrigin))
        registerUndo([old = m_numOrigin](KRVShape& shape) {
            static_cast<KRVDimension&>(shape).setNumOrigin(old);
        });
    m_numOrigin = origin;
    refreshTextIfReplaying(false);
}

QString KRVDimension::numOriginValue() const
{
    return KRVStringFromPoint(m_numOrigin);
}

void KRVDimension::setNumOriginValue(const QString& text)
{
    setNumOrigin(KRVPointFromString(text));
}

void KRVDimension::setNumberString(const QString& text)
{
    if (KRVIsSameString(text, m_numberString) && text.isNull() == m_numberString.isNull())
        return;
    // Null and empty compare equal in Qt but differ here, as null means that there is no user
    // text. Passing from one to the other therefore gets an undo step of its own.
    if (text != m_numberString || text.isNull() != m_numberString.isNull())
        registerUndo([old = m_numberString](KRVShape& shape) {
            static_cast<KRVDimension&>(shape).setNumberString(old);
        });
    // Takes a separate buffer instead of sharing the caller's. Null is handled apart because a
    // string built from its data would not be sure to stay null.
    m_numberString = text.isNull() ? QString() : QString(text.constData(), text.size());
    refreshTextIfReplaying(true);
}

void KRVDimension::setStrSpaceWidth(double width)
{
    registerUndo([old = m_strSpaceWidth](KRVShape& shape) {
        static_cast<KRVDimension&>(shape).setStrSpaceWidth(old);
    });
    m_strSpaceWidth = width;
    refreshTextIfReplaying(false);
}

void KRVDimension::setStrSpaceHeight(double height)
{
    registerUndo([old = m_strSpaceHeight](KRVShape& shape) {
        static_cast<KRVDimension&>(shape).setStrSpaceHeight(old);
    });
    m_strSpaceHeight = height;
    refreshTextIfReplaying(false);
}

void KRVDimension::setCurrentStringRectValue(const QVariant& value)
{
    // A value of another type gives the zero rectangle, which counts as not computed, so the text
    // is laid out again at the next request.
    m_currentStringRect = value.canConvert<KRVRect>() ? value.value<KRVRect>() : KRVRect{};
}

void KRVDimension::clearCacheValue()
{
    // The style may hand back a kept path without looking at the geometry it is given, so its
    // paths have to go together with the dimension's own caches.
    if (m_style)
        m_style->clearCachePath();
    KRVShapeWithString::clearCacheValue();
}

void KRVDimension::clearCacheStringRect()
{
    // The transform goes with the rectangle, as both depend on where the text is placed. The
    // measured size stays, since it depends on the text and not on its place.
    m_currentStringRect = {};
    m_currentStringTransform.reset();
}

void KRVDimension::receiveCoordinateValueDidChange()
{
    // Dropped before the base reacts, so that anything it works out again starts from the
    // section's new turn and scale.
    clearCacheStringRect();
    KRVShapeWithString::receiveCoordinateValueDidChange();
}

void KRVDimension::setSectionItem(const std::shared_ptr<KRVSectionItem>& section)
{
    KRVShape::setSectionItem(section);
    // One observation per section: a shape moved back and forth does not refresh twice.
    if (section && section != m_observedSection.lock()) {
        observeCoordinateValue(pf::ObjectId(section.get()));
        // Held weakly, so observing does not keep the section alive. A null section leaves this as
        // it is, so a shape taken off its section and put back on the same one does not observe it
        // again.
        m_observedSection = section;
    }
}

void KRVDimension::setNilValueForKey(const QString& key)
{
    KRVRestoreClearedDimensionField(key, &KRVSetNilValueInDimension::setNilValueInDimensionForKey);
}

QStringList KRVDimension::keysForCopyProperties()
{
    return {QStringLiteral("numberString"), QStringLiteral("currentStringRectValue"),
            QStringLiteral("numOriginValue"), QStringLiteral("strSpaceWidth"),
            QStringLiteral("strSpaceHeight")};
}

QStringList KRVDimension::keysForEditProperties()
{
    return {QStringLiteral("dimensionStyle"),  QStringLiteral("isNumberString"),
            QStringLiteral("isFollowingLine"), QStringLiteral("stringArrangement"),
            QStringLiteral("numOriginValue"),  QStringLiteral("strSpaceWidth"),
            QStringLiteral("strSpaceHeight"),  QStringLiteral("isDisplayString"),
            QStringLiteral("stringAngle"),     QStringLiteral("stringSlant"),
            QStringLiteral("stringInterval"),  QStringLiteral("stringPlacement"),
            QStringLiteral("stringDirect"),    QStringLiteral("fontPoint"),
            QStringLiteral("fontName"),        QStringLiteral("kerning"),
            QStringLiteral("expansion")};
}

QStringList KRVDimension::textEditKeys()
{
    return {QStringLiteral("isDisplayString"),
            QStringLiteral("stringAngle"),
            QStringLiteral("stringSlant"),
            QStringLiteral("stringPlacement"),
            QStringLiteral("stringDirect"),
            QStringLiteral("fontPoint"),
            QStringLiteral("fontName"),
            QStringLiteral("kerningPoint"),
            QStringLiteral("expansion"),
            QStringLiteral("numberString"),
            QStringLiteral("currentStringRectValue"),
            QStringLiteral("isNumberString"),
            QStringLiteral("isFollowingLine"),
            QStringLiteral("stringArrangement")};
}

QStringList KRVDimension::editKeysAroundOwn(const QStringList& own)
{
    // The lists are joined in this order without removing repeats: a key in own that is also a
    // text setting would appear twice.
    return textEditKeys() + own +
           QStringList{QStringLiteral("strSpaceWidth"), QStringLiteral("strSpaceHeight")};
}

std::shared_ptr<KRVShape> KRVDimension::copy() const
{
    std::shared_ptr<KRVShape> shape = KRVShapeWithString::copy();
    // If the base's copy is no dimension, it is returned with the base's values alone, as there is
    // nowhere to put the rest.
    const auto made = std::dynamic_pointer_cast<KRVDimension>(shape);
    if (!made)
        return shape;
    made->applyProperties(KRVDimension::keysForCopyProperties(), *this);
    // The list carries the text's origin as text, to six decimals: a copy keeps it whole, and
    // the four points, which the stored forms hold whether a kind keeps its geometry there or
    // only works in them.
    made->m_numOrigin = m_numOrigin;
    made->setP(p());
    if (m_style) {
        // The copy needs a style of its own, because a style keeps paths built for one geometry
        // and refers to one dimension. It is attached here by hand, since setDimensionStyle leaves
        // the style's dimension alone.
        std::shared_ptr<KRVAnnotationStyle> style = m_style->copyStyle();
        style->setDimension(made);
        made->setDimensionStyle(std::move(style));
    }
    return shape;
}

QStringList KRVDimension::classHierarchyForCoder() const
{
    return hierarchyWithClassAbove(KRVShapeWithString::classHierarchyForCoder(),
                                   QStringLiteral("KRVShapeWithString"),
                                   QStringLiteral("KRVDimension"));
}

void KRVDimension::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    KRVShapeWithString::encodeWithCoder(coder);
    // A dimension without a style or user text writes no key for it. A missing text key is read
    // back as a null string, so the difference between no user text and an empty one is not lost
    // by writing a blank in its place.
    if (m_style)
        coder.encodeObject(m_style, dimensionStyleKey);
    if (!m_numberString.isNull())
        coder.encodeObject(m_numberString, dimensionStringKey);
    coder.encodeObject(KRVStringFromPoint(m_numOrigin), dimensionOriginKey);
    // Whole, as the property-list form keeps them; single precision in older archives.
    coder.encodeDouble(m_strSpaceWidth, dimensionSpaceWidthKey);
    coder.encodeDouble(m_strSpaceHeight, dimensionSpaceHeightKey);
}

void KRVDimension::initWithCoder(pf::KeyedUnarchiver& coder)
{
    KRVShapeWithString::initWithCoder(coder);
    // An archive without a flag word cannot carry the dimension's kind bits, so they are set
    // again, after the base has decoded its part.
    if (!archiveHoldsFlagWord(coder))
        fitFlagsToDimension();
    // Anything cached before decoding belongs to another text or place, so the size, the rectangle
    // and the transform all go back to not computed.
    m_currentStringRect = {};
    m_currentStringSize = {};
    m_currentStringTransform.reset();
    m_numOrigin = KRVNoPoint;
    KRVDecodeNeededKeys(coder, *this,
                        {dimensionOriginKey, dimensionSpaceWidthKey, dimensionSpaceHeightKey});

    m_style = coder.decodeObjectOfClass<KRVAnnotationStyle>(dimensionStyleKey);
    // The decoded style has to be told its dimension, as on copying. The static cast holds because
    // the shared shape is this very object.
    if (m_style)
        m_style->setDimension(std::static_pointer_cast<KRVDimension>(sharedShape()));
    m_numberString =
        KRVDecodeString(coder, dimensionStringKey, QStringLiteral("the text of a dimension"))
            .value_or(QString());
    m_numOrigin = KRVDecodePointText(coder, dimensionOriginKey,
                                     QStringLiteral("the text origin of a dimension"))
                      .value_or(KRVPoint{});
    const auto spacing = [&coder](const QString& key) {
        const double value = coder.decodeDouble(key);
        // A NaN or infinite gap would spread through every position computed from it, so it fails
        // the decoding; the 0 returned then only leaves the field with a defined value.
        if (std::isfinite(value))
            return value;
        coder.failWithError(QStringLiteral("the %1 of a dimension is no finite number").arg(key));
        return 0.0;
    };
    m_strSpaceWidth = spacing(dimensionSpaceWidthKey);
    m_strSpaceHeight = spacing(dimensionSpaceHeightKey);
}

const pf::PropertyTable& KRVDimension::staticPropertyTable()
{
    using D = KRVDimension;
    // Built once, on the first call. Asking the base for its table here makes sure that table
    // exists before this one extends it, whatever the order in which files are initialised.
    static const pf::PropertyTable table =
        withScriptingProperties(pf::PropertyTableOf<D>(KRVShapeWithString::staticPropertyTable()))
            .property("dimensionStyle", &D::dimensionStyle, &D::setDimensionStyle)
            .readOnly("styleName", &D::styleName)
            .property("isNumberString", &D::isNumberString, &D::setIsNumberString)
            .property("isNumberStringValue", &D::isNumberStringValue, &D::setIsNumberStringValue)
            .property("isFollowingLine", &D::isFollowingLine, &D::setIsFollowingLine)
            .property("stringArrangement", &D::stringArrangement, &D::setStringArrangement)
            .property("numOriginValue", &D::numOriginValue, &D::setNumOriginValue)
            .property("numberString", &D::numberString, &D::setNumberString)
            .property("strSpaceWidth", &D::strSpaceWidth, &D::setStrSpaceWidth)
            .property("strSpaceHeight", &D::strSpaceHeight, &D::setStrSpaceHeight)
            .property("currentStringRectValue", &D::currentStringRectValue,
                      &D::setCurrentStringRectValue)
            .storedProperty("dimensionStyleValue", &D::dimensionStyleValue,
                            &D::setDimensionStyleValue, &D::readDimensionStyleValue);
    return table;
}

QVariant KRVDimension::styleOfArrow1() const
{
    // An invalid QVariant stands for no style, which a search can tell apart from a style whose
    // code is 0. The cast fixes the type held in the variant as a 32-bit integer.
    return m_style ? QVariant::fromValue(qint32(m_style->arrow1StyleCode())) : QVariant();
}

QVariant KRVDimension::scaleOfArrow1() const
{
    return m_style ? QVariant::fromValue(m_style->arrow1Scale()) : QVariant();
}
