/*
 * Keeps styled text in a rectangular frame and edits, measures, scales, stores and undoes it. The
 * text lives in m_contents; edits register their inverse, change it and drop m_layout, which
 * layoutManagerInDraw builds again when it is next needed. That method compares just the direction
 * and the line length, so code that changes the text or its fonts has to reset m_layout itself.
 * textTransform, containerLineLength and containerDepth link the layout's points to the section's
 * millimetres. The frame stays upright: a turn or mirror moves its centre and leaves the text
 * reading as before.
 */
#include "annotations/KRVText.h"

#include "curves/KRVModelEnvironment.h"
#include "resources/KRVClassNameWords.h"
#include "resources/KRVGeneralManager.h"
#include "shapes/KRVGroup.h"

#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVSinglePrecision.h"
#include "geometry/KRVTransformHelpers.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "resources/KRVClassNameWords.h"
#include "resources/KRVKeyedValues.h"
#include "resources/KRVLineUnits.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVShapeRecordLayout.h"

#include <QtDebug>

#include <cmath>

namespace {

// The key of the storage inside contentsValue, spelt as stored files have it.
const QString textAreaContentsKey = QStringLiteral("text_contets");
// encodeWithCoder writes under these keys and initWithCoder asks for the same ones, so a changed
// spelling would no longer find the values in stored archives.
const QString textAreaInsetWidthKey = QStringLiteral("text_insetWidth");
const QString textAreaInsetHeightKey = QStringLiteral("text_insetHeight");
const QString textAreaOrientationKey = QStringLiteral("text_orientation");

// Fonts of this size or smaller are left alone by a size change.
constexpr double smallestAreaFontSize = 0.5;

bool textAreaUndoIsReplaying(const pf::UndoManager* manager)
{
    return manager && (manager->isUndoing() || manager->isRedoing());
}

// Lets setAttributesContents skip copying the old runs when no undo would be recorded.
bool textAreaRegisters(const pf::UndoManager* manager)
{
    return manager && manager->isUndoRegistrationEnabled();
}

// The classes the unarchiver in readContentsValue is given: the text storage alone. The list is
// built on the first call and shared afterwards.
const pf::CodingClasses& textAreaContentsClasses()
{
    static const pf::CodingClasses classes = [] {
        pf::CodingClasses c;
        c.add<pf::TextStorage>(pf::TextStorage::className());
        return c;
    }();
    return classes;
}

} // namespace

KRVText::KRVText()
{
    setFlag(drawsHatchFlag, false);
    setFlag(drawsDashLineFlag, false);
    setFlag(drawsLineWidthFlag, false);
}

KRVText::~KRVText()
{
    // The body of a destructor runs before the members are destroyed, so the editing view goes
    // while m_contents still exists.
    deleteEditingView();
}

QStringList KRVText::classHierarchyForCoder() const
{
    QStringList hierarchy = KRVRectangle::classHierarchyForCoder();
    if (!hierarchy.contains(className()))
        hierarchy.prepend(className());
    return hierarchy;
}

// Follows a change of m_contents. Replacing the whole text passes true and reports changed bounds;
// edits of a range pass false and report them just while undo or redo is replaying, when the
// change does not come from a direct edit.
void KRVText::contentsChanged(bool always)
{
    m_layout.reset();
    reloadEditorFromStorage();
    if (always || textAreaUndoIsReplaying(undoManager()))
        didChangeBounds();
}

// The old text is copied into the undo action before it is overwritten. Running that action calls
// this method again, which registers the text it replaces and so provides the redo. Passing the
// area's own storage does nothing and leaves no undo step.
void KRVText::setContents(const pf::TextStorage& text)
{
    if (&text == &m_contents)
        return;
    registerUndo(
        [old = m_contents](KRVShape& shape) { static_cast<KRVText&>(shape).setContents(old); });
    m_contents = text;
    contentsChanged(true);
}

void KRVText::setContents(const QString& text)
{
    // The captured text is a storage, not a string, so the undo goes to the other overload and
    // brings back the old runs with their attributes.
    registerUndo(
        [old = m_contents](KRVShape& shape) { static_cast<KRVText&>(shape).setContents(old); });
    // A plain text takes the attributes the text begins with.
    m_contents.setString(text, m_contents.attributesAtIndex(0));
    contentsChanged(true);
}

// The inverse puts back the replaced characters with their attributes: as plain text they
// would take the attributes of their neighbour, and undo would lose every other run's font.
void KRVText::replaceContentsInRange(qsizetype location, qsizetype length, const QString& string)
{
    // The location is clamped first because the room left for the length depends on it. In a text
    // of 10 characters, location 8 with length 5 becomes 8 and 2, and location 12 becomes an
    // insertion at 10.
    location = std::clamp<qsizetype>(location, 0, m_contents.length());
    length = std::clamp<qsizetype>(length, 0, m_contents.length() - location);
    // The undo has to cover the new characters, so it captures the new string's size: 3 characters
    // at 4 replaced by 5 are undone by replacing 5 at 4 with the old 3. Captured names are not yet
    // in scope in the capture list, so the substring still uses the clamped old length.
    registerUndo([location, length = string.size(),
                  old = m_contents.attributedSubstring(location, length)](KRVShape& shape) {
        static_cast<KRVText&>(shape).replaceContentsInRange(location, length, old);
    });
    m_contents.replaceCharactersInRange(location, length, string);
    contentsChanged(false);
}

// Serves as the inverse of the plain string overload and of itself, so after the first undo the
// redo and undo steps carry attributed text in both directions.
void KRVText::replaceContentsInRange(qsizetype location, qsizetype length,
                                     const pf::TextStorage& text)
{
    location = std::clamp<qsizetype>(location, 0, m_contents.length());
    length = std::clamp<qsizetype>(length, 0, m_contents.length() - location);
    registerUndo([location, length = text.length(),
                  old = m_contents.attributedSubstring(location, length)](KRVShape& shape) {
        static_cast<KRVText&>(shape).replaceContentsInRange(location, length, old);
    });
    m_contents.replaceCharactersInRange(location, length, text);
    contentsChanged(false);
}

void KRVText::setAttributesContents(const pf::TextAttributes& attributes, qsizetype location,
                                    qsizetype length)
{
    location = std::clamp<qsizetype>(location, 0, m_contents.length());
    length = std::clamp<qsizetype>(length, 0, m_contents.length() - location);
    // The old attributes can differ along the range, so one inverse is registered for each run.
    // Runs of 4 and 6 characters from location 20 give the ranges (20, 4) and (24, 6). The
    // characters do not change, so these ranges still fit when the undo runs.
    if (textAreaRegisters(undoManager())) {
        const pf::TextStorage old = m_contents.attributedSubstring(location, length);
        qsizetype at = location;
        for (const pf::TextRun& run : old.runs()) {
            registerUndo([a = run.attributes, at, n = run.length](KRVShape& shape) {
                static_cast<KRVText&>(shape).setAttributesContents(a, at, n);
            });
            at += run.length;
        }
    }
    m_contents.setAttributes(attributes, location, length);
    contentsChanged(false);
}

// Packs the text alone into an archive of its own, which is how it travels through property
// records and copies. The typing batch is ended before m_contents is read.
QByteArray KRVText::contentsValue() const
{
    endTypingBatch();
    pf::KeyedArchiver archiver;
    archiver.encodeObject(std::make_shared<pf::TextStorage>(m_contents), textAreaContentsKey);
    return archiver.finishEncoding();
}

void KRVText::setContentsValue(const QByteArray& data)
{
    QString problem;
    if (!readContentsValue(data, problem))
        qWarning("The text of a text area could not be read (%s); the text is left as it was",
                 qPrintable(problem));
}

// Does the reading for setContentsValue but hands the reason for a failure back in problem. The
// text is set after the checks have passed, so a failure leaves the area and the undo stack as
// they were; success goes through setContents and can be undone.
bool KRVText::readContentsValue(const QByteArray& data, QString& problem)
{
    pf::KeyedUnarchiver unarchiver(data, textAreaContentsClasses());
    const std::shared_ptr<pf::TextStorage> text =
        unarchiver.decodeObjectOfClass<pf::TextStorage>(textAreaContentsKey);
    // An archive can decode without an error and still have no text under the key, so the null
    // result is tested as well.
    if (unarchiver.hasError() || !text) {
        problem = QStringLiteral("the text's archive cannot be read: %1")
                      .arg(unarchiver.hasError() ? unarchiver.errorString()
                                                 : QStringLiteral("it holds no text"));
        return false;
    }
    setContents(*text);
    return true;
}

// The inset is kept unscaled; textContainerRect multiplies it by the scale factor. In horizontal
// text a new width inset changes the line length and with it the line breaks.
void KRVText::setInsetWidth(double inset)
{
    registerUndo(
        [old = m_insetWidth](KRVShape& shape) { static_cast<KRVText&>(shape).setInsetWidth(old); });
    m_insetWidth = inset;
    m_layout.reset();
    refreshIfUndoingOrRedoing();
}

void KRVText::setInsetHeight(double inset)
{
    registerUndo([old = m_insetHeight](KRVShape& shape) {
        static_cast<KRVText&>(shape).setInsetHeight(old);
    });
    m_insetHeight = inset;
    m_layout.reset();
    refreshIfUndoingOrRedoing();
}

void KRVText::setOrientation(long orientation)
{
    if (orientation == m_orientation)
        return;
    // Both the line breaks and textTransform depend on the direction, so the layout and the cached
    // transform go together. The view is refreshed after the new value is in place.
    m_layout.reset();
    clearCacheTransform();
    m_orientation = orientation;
    refreshTextView();
}

// Returns a copy of the text with sizeOf applied to the font size of its runs; the text passed in
// stays as it is. Doubling runs of 5 characters at 10 points and 3 at 12 collects the changes (0,
// 5, 20) and (5, 3, 24). Sizes alone change, so the collected locations stay valid while they are
// applied.
pf::TextStorage KRVText::withRunSizes(const pf::TextStorage& text,
                                      const std::function<double(double)>& sizeOf)
{
    // The new attributes are collected first and set afterwards: setting them merges runs.
    struct Change {
        qsizetype location;
        qsizetype length;
        pf::TextAttributes attributes;
    };
    std::vector<Change> changes;
    qsizetype at = 0;
    for (const pf::TextRun& run : text.runs()) {
        const double size = sizeOf(run.attributes.fontSize);
        if (size != run.attributes.fontSize) {
            pf::TextAttributes attributes = run.attributes;
            attributes.fontSize = size;
            changes.push_back({at, run.length, attributes});
        }
        at += run.length;
    }
    pf::TextStorage sized = text;
    for (const Change& change : changes)
        sized.setAttributes(change.attributes, change.location, change.length);
    return sized;
}

// Multiplies the font sizes by value or adds value to them, run by run. The inverse is the
// reciprocal or the negative: a factor of 2 takes 10 points to 20 and 0.5 takes it back. Factors
// of zero or less are refused, since they give no usable size.
void KRVText::changeFontSizeWithValue(double value, bool isMagnification)
{
    if (!std::isfinite(value) || (isMagnification && !(value > 0)))
        return;
    registerUndo(
        [inverse = isMagnification ? 1 / value : -value, isMagnification](KRVShape& shape) {
            static_cast<KRVText&>(shape).changeFontSizeWithValue(inverse, isMagnification);
        });
    m_contents = withRunSizes(m_contents, [value, isMagnification](double old) {
        // A run whose new size would be 0.5 or less, or not finite, keeps its old one: 4 points
        // reduced by 3.8 stays 4.
        const double size = isMagnification ? old * value : old + value;
        return size > smallestAreaFontSize && std::isfinite(size) ? size : old;
    });
    m_layout.reset();
}

KRVRect KRVText::textContainerRect() const
{
    const double s = scaleFactor();
    return KRVInsetRect(rectangle(), m_insetWidth * s, m_insetHeight * s);
}

// Horizontal: (u, v) → (X + k s u, Y + H − k s v). Vertical, turned 270 degrees:
// (u, v) → (X + W − k s v, Y + H − k s u).
QTransform KRVText::textTransform() const
{
    // QTransform takes m11, m12, m21, m22, dx, dy, so x is m11 u + m21 v + dx. The two −ks off the
    // diagonal swap the axes: vertical lines run down from the top edge, and later lines lie
    // further left from the right edge.
    const KRVRect r = textContainerRect();
    const double ks = KRVMillimetresPerPoint * scaleFactor();
    const double top = r.origin.y + r.size.height;
    if (isVertical())
        return QTransform(0, -ks, -ks, 0, r.origin.x + r.size.width, top);
    return QTransform(ks, 0, 0, -ks, r.origin.x, top);
}

// Undoes the factor ks of textTransform to get the line length in the layout's points: a container
// 100 wide at scale 2 gives 50 × KRVPointsPerMillimetre. Vertical lines run along the height, so
// that side is measured instead.
double KRVText::containerLineLength() const
{
    const KRVRect r = textContainerRect();
    return (isVertical() ? r.size.height : r.size.width) * KRVPointsPerMillimetre / scaleFactor();
}

double KRVText::containerDepth() const
{
    const KRVRect r = textContainerRect();
    return (isVertical() ? r.size.width : r.size.height) * KRVPointsPerMillimetre / scaleFactor();
}

// Gives the layout for the present frame, building it when there is none or when the direction or
// line length differs. The depth plays no part, so a horizontal area that just gets taller keeps
// its layout. The reference holds until the layout is next reset or rebuilt.
const KRVTextAreaLayout& KRVText::layoutManagerInDraw()
{
    const double length = containerLineLength();
    if (!m_layout || m_layout->isVertical() != isVertical() || m_layout->lineLength() != length)
        m_layout = std::make_unique<KRVTextAreaLayout>(m_contents, isVertical(), length);
    return *m_layout;
}

bool KRVText::isContainAllStrings()
{
    return layoutManagerInDraw().characterCountWithinDepth(containerDepth()) >= m_contents.length();
}

// The layout measures width along the lines and height across them, so the two are swapped for
// vertical text: 200 along and 30 across become a width of 30 and a height of 200, before
// conversion to scaled millimetres.
KRVSize KRVText::naturalSize()
{
    const QRectF used = layoutManagerInDraw().usedRect();
    const double s = scaleFactor();
    const double w = used.width() * KRVMillimetresPerPoint * s;
    const double h = used.height() * KRVMillimetresPerPoint * s;
    return isVertical() ? KRVSize{h, w} : KRVSize{w, h};
}

// Fits the side across the lines to the text and keeps the other. Horizontal text keeps its top
// edge: with y 10, height 20, scale 1, inset 1 and a text height of 7.9, the new height is 0.1 + 2
// + 7.9 = 10 and y becomes 20, so the top stays at 30. Vertical text keeps its right edge. The pad
// leaves the container slightly deeper than the text.
KRVRect KRVText::naturalRectangleFromTextSize(KRVSize size) const
{
    const KRVRect& r = rectangle();
    const double s = scaleFactor();
    const double pad = 0.1 * s;
    if (isVertical()) {
        const double width = pad + 2 * m_insetWidth * s + size.width;
        return {{r.origin.x + r.size.width - width, r.origin.y, 0}, {width, r.size.height}};
    }
    const double height = pad + 2 * m_insetHeight * s + size.height;
    return {{r.origin.x, r.origin.y + r.size.height - height, 0}, {r.size.width, height}};
}

// One pass is enough: the side along the lines is kept, so the line breaks behind naturalSize
// still hold in the new rectangle.
void KRVText::makeNaturalRectangle()
{
    setRectangle(naturalRectangleFromTextSize(naturalSize()));
    m_layout.reset();
}

// Counts the text's QChar units other than white space, line breaks included among the latter: "AB
// C" gives 3.
unsigned long KRVText::numberOfLetters() const
{
    unsigned long count = 0;
    for (const QChar c : m_contents.string())
        if (!c.isSpace())
            ++count;
    return count;
}

// The natural height is section millimetres: it goes into the display bounds as the display
// length it becomes, so that the rectangle comes back from the display exactly that high.
void KRVText::setHeightToMatchContents()
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    if (!section)
        return;
    // Origin and size apart: the rectangle keeps its own sides on a turned sheet too.
    const KRVRect real = realBounds();
    const NSPoint origin = section->convertPointToDisplayFromInner(real.origin);
    const NSSize size = section->convertSizeToDisplayFromInner(real.size);
    // A size of zero width is converted, so just the height is carried over to the display. The
    // origin and width below are those of the real bounds, so the area grows or shrinks from its
    // origin, where makeNaturalRectangle holds the top or right edge.
    const double height = section->convertSizeToDisplayFromInner({0, naturalSize().height}).height;
    setRectangle({section->convertPointToInnerFromDisplay({origin.x, origin.y, 0}),
                  section->convertSizeToInnerFromDisplay({size.width, height})});
    m_layout.reset();
}

// Lets through a value held as a string or a text storage. The type is tested exactly, so a number
// is not turned into text; anything else comes back as an invalid QVariant.
QVariant KRVText::coerceValueForContents(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QString>())
        return value;
    if (const std::shared_ptr<pf::TextStorage> text = pf::objectFromVariant<pf::TextStorage>(value))
        return pf::objectVariant(text);
    return QVariant();
}

KRVText::TransformedState KRVText::transformedState() const
{
    return {rectangle(),   rotationAngle(), p(),         m_insetWidth,
            m_insetHeight, radiusOfX(),     radiusOfY(), m_contents};
}

// The state is copied when this is called, not when the undo runs, so it has to be called before
// the geometry changes.
KRVShape::GeometryRestore KRVText::geometryRestore() const
{
    return [state = transformedState()](KRVShape& shape) {
        static_cast<KRVText&>(shape).restoreTransformedState(state);
    };
}

void KRVText::restoreTransformedState(const TransformedState& state)
{
    // Registering the present state first makes the restore itself undoable, which gives the redo.
    // The pause below keeps the radius setters from adding steps of their own to that one.
    registerGeometryRestore();
    {
        const pf::UndoRegistrationPause pause(undoManager());
        setRadiusOfX(state.radiusOfX);
        setRadiusOfY(state.radiusOfY);
    }
    storeGeometry(state.rectangle, state.angle);
    m_insetWidth = state.insetWidth;
    m_insetHeight = state.insetHeight;
    m_contents = state.contents;
    m_layout.reset();
    clearCacheValue();
    clearCacheTransform();
    makeRealBounds();
    setP(state.points);
    didChangeBounds();
}

// The undo puts back the state before rather than mapping through the inverse transform: a
// transform that flattens the area has no inverse, and font sizes left alone at 0.5 points
// would not come back by the inverse factor.
void KRVText::transformate(const pf::AffineTransform& transform, unsigned long mode)
{
    if (mode == KRVTransformModeRotation || mode == KRVTransformModeMirroring) {
        carryFrameCentre(transform);
        return;
    }
    // The modes are compared by number: those above translation, other than the two handled above,
    // leave the area as it is.
    if (mode > KRVTransformModeTranslation)
        return;
    // Read before transformCorners, which changes the rectangle.
    const double oldHeight = rectangle().size.height;
    registerGeometryRestore();
    transformCorners(transform);

    // The text follows the height alone: from 20 to 30 the factor is 1.5, so a 10 point font
    // becomes 15 and an inset of 2 becomes 3, while a mere widening gives 1. Rounding to single
    // precision drops tiny differences left by the arithmetic, so a plain move does not alter the
    // sizes.
    const double factor = KRVRoundedToFloat(rectangle().size.height / oldHeight);
    // An area of no height has nothing to scale by: new / 0 would make every size infinite.
    if (oldHeight != 0 && std::isfinite(factor)) {
        m_insetWidth *= factor;
        m_insetHeight *= factor;
        {
            // The state registered above already holds the radii and the text, so these setters
            // must not add undo steps. A factor of 0 takes the insets and radii to 0, but
            // changeFontSizeWithValue refuses it and the fonts keep their sizes.
            const pf::UndoRegistrationPause pause(undoManager());
            setRadiusOfX(radiusOfX() * factor);
            setRadiusOfY(radiusOfY() * factor);
            changeFontSizeWithValue(factor, true);
        }
    }
    m_layout.reset();
    clearCacheValue();
    clearCacheTransform();
    makeRealBounds();
    didChangeBounds();
}

// An empty rectangle at the frame's centre, the same point carryFrameCentre moves: origin (10, 20)
// with size 40 × 10 gives (30, 25).
KRVRect KRVText::transformBounds() const
{
    const KRVRect& r = rectangle();
    return {{r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2, 0}, {0, 0}};
}

// The frame keeps its size and stays upright, so the text reads as before; only its centre
// goes where the turn or mirror takes it. Left where it was, the area would fall out of a
// group turned or mirrored around it.
void KRVText::carryFrameCentre(const pf::AffineTransform& transform)
{
    const KRVRect& r = rectangle();
    const KRVPoint centre = KRVTransformPoint(
        transform, KRVMakePoint(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2));
    // Tested before the undo is registered, so a transform that yields no usable centre leaves no
    // step behind.
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y))
        return;
    registerGeometryRestore();
    KRVRect moved = KRVRectAroundPoint(centre, r.size);
    moved.origin.z = r.origin.z;
    // Angle 0 keeps the frame upright. The size and the text are unchanged, so the layout can
    // stay.
    storeGeometry(moved, 0);
    clearCacheValue();
    clearCacheTransform();
    makeRealBounds();
    didChangeBounds();
}

// The names are looked up in the property table, so they have to match those in
// staticPropertyTable. The stored record uses this same list: a key added here is stored too.
QStringList KRVText::keysForCopyProperties()
{
    return {QStringLiteral("contentsValue"), QStringLiteral("insetWidth"),
            QStringLiteral("insetHeight"), QStringLiteral("orientation")};
}

QStringList KRVText::keysForStoreProperties()
{
    return keysForCopyProperties();
}

QStringList KRVText::keysForEditProperties()
{
    return {QStringLiteral("insetWidth"), QStringLiteral("insetHeight"),
            QStringLiteral("radiusOfX"), QStringLiteral("rectWidth"), QStringLiteral("rectHeight")};
}

// The text travels through contentsValue, so the copy has a storage of its own.
std::shared_ptr<KRVShape> KRVText::copy() const
{
    std::shared_ptr<KRVShape> shape = KRVRectangle::copy();
    if (auto* text = dynamic_cast<KRVText*>(shape.get())) {
        // Filling in the copy is not an edit, so it must not leave undo steps.
        const pf::UndoRegistrationPause pause(text->undoManager());
        text->applyProperties(keysForCopyProperties(), *this);
    }
    return shape;
}

std::shared_ptr<KRVShape> KRVText::makeShapeOfSameClass() const
{
    return std::make_shared<KRVText>();
}

void KRVText::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    KRVRectangle::encodeWithCoder(coder);
    endTypingBatch();
    coder.encodeObject(std::make_shared<pf::TextStorage>(m_contents), textAreaContentsKey);
    coder.encodeDouble(m_insetWidth, textAreaInsetWidthKey);
    coder.encodeDouble(m_insetHeight, textAreaInsetHeightKey);
    coder.encodeInteger(m_orientation, textAreaOrientationKey);
}

// Insets that are no finite numbers would place the text nowhere: they mark the archive as
// bad.
void KRVText::initWithCoder(pf::KeyedUnarchiver& coder)
{
    KRVRectangle::initWithCoder(coder);
    KRVDecodeNeededKeys(coder, *this,
                        {textAreaContentsKey, textAreaInsetWidthKey, textAreaInsetHeightKey,
                         textAreaOrientationKey});
    const std::shared_ptr<pf::TextStorage> text =
        coder.decodeObjectOfClass<pf::TextStorage>(textAreaContentsKey);
    // Without a readable text the area starts out empty rather than keeping an earlier one. The
    // members are set directly, not through the setters, so loading registers no undo for them.
    m_contents = text ? *text : pf::TextStorage();
    const auto inset = [&coder, this](const QString& key) {
        const double value = coder.decodeDouble(key);
        if (std::isfinite(value))
            return value;
        coder.failWithError(QStringLiteral("the %1 of %2 is no finite number")
                                .arg(key, KRVClassNameWithArticle(classNameForCoder())));
        return 0.0;
    };
    m_insetWidth = inset(textAreaInsetWidthKey);
    m_insetHeight = inset(textAreaInsetHeightKey);
    m_orientation = coder.decodeInt64(textAreaOrientationKey);
    m_layout.reset();
    // A turn the archive gives the frame is dropped: the frame is never turned.
    if (rotationAngle() != 0) {
        storeGeometry(rectangle(), 0);
        makeRealBounds();
    }
}

// Extends the rectangle's table with the text area's own properties. contentsValue also names
// readContentsValue, so a reader of stored records can learn why a text was refused;
// setContentsValue can just log it.
const pf::PropertyTable& KRVText::staticPropertyTable()
{
    static const pf::PropertyTable table =
        withScriptingProperties(pf::PropertyTableOf<KRVText>(KRVRectangle::staticPropertyTable()))
            .storedProperty("contentsValue", &KRVText::contentsValue, &KRVText::setContentsValue,
                            &KRVText::readContentsValue)
            .property("insetWidth", &KRVText::insetWidth, &KRVText::setInsetWidth)
            .property("insetHeight", &KRVText::insetHeight, &KRVText::setInsetHeight)
            .property("orientation", &KRVText::orientation, &KRVText::setOrientation)
            // The frame is never turned: a turn that a stored record or a copied rectangle
            // would give it is dropped.
            .readOnly("rotationAngle", [](const KRVText& s) { return s.rotationAngle(); })
            .readOnly("rotationAngleValue", [](const KRVText& s) { return s.rotationAngleValue(); })
            .readOnly("numberOfLetters", &KRVText::numberOfLetters)
            .readOnly("tag", &KRVText::tag);
    return table;
}

void KRVText::checkUsedValuesAtGeneral(KRVGeneralManager& general, QVariantMap& dictionary)
{
    if (!isChild())
        general.checkUsedLayer(layerItem().get(), dictionary);
    // The text is converted into a group and kept in m_groupForSXF, replacing the group of an
    // earlier call. What its children use is gathered first, then the group itself joins the used
    // items. The conversion has to return a group, as it is used at once.
    m_groupForSXF = KRVModelEnvironment::shared().convertGroupFromText(*this);
    for (const std::shared_ptr<KRVShape>& child : m_groupForSXF->children())
        child->checkUsedValuesAtGeneral(general, dictionary);
    KRVGeneralManager::appendUsedItem(dictionary, QStringLiteral("KRVGroupArray"),
                                      pf::objectVariant(m_groupForSXF));
}
