#include "annotations/KRVLetter.h"

#include "annotations/KRVTextLine.h"
#include "annotations/KRVVerticalString.h"
#include "app/KRVDocument.h"
#include "curves/KRVModelEnvironment.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTextForms.h"
#include "geometry/KRVTransformHelpers.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "resources/KRVKeyedValues.h"
#include "resources/KRVSectionItem.h"

#include <algorithm>
#include <cmath>

namespace {

const QString letterLineKey = QStringLiteral("string");
const QString letterOriginKey = QStringLiteral("string_origin");

const QString placeholderPrefix = QStringLiteral("$$");
const QString datedPlaceholderPrefix = QStringLiteral("$$Date");
const QString datedValueKeyPrefix = QStringLiteral("document_date_");
// A dated value set to a date this close after 1970-01-01 00:00 UTC is an unset one.
constexpr qint64 unsetDateSeconds = 36000;

// Bits 25 to 29 (shadow, snapping, hatch, dash, line width) off, stroke and fill on.
constexpr quint32 letterFlagsCleared = 0x1Fu << 25;
constexpr quint32 letterFlagsSet = KRVShape::canDrawStrokeFlag | KRVShape::canDrawFillFlag;

bool letterUndoIsReplaying(const pf::UndoManager* manager)
{
    return manager && (manager->isUndoing() || manager->isRedoing());
}

} // namespace

KRVLetter::KRVLetter()
{
    fitFlagsToLetter();
}

KRVLetter::~KRVLetter() = default;

void KRVLetter::fitFlagsToLetter()
{
    setGFlags((gFlags() & ~letterFlagsCleared) | letterFlagsSet);
}

void KRVLetter::setLine(const QString& line)
{
    if (KRVIsSameString(line, m_line))
        return;
    registerUndo([old = m_line](KRVShape& shape) { static_cast<KRVLetter&>(shape).setLine(old); });
    m_line = line.isNull() ? QString() : QString(line.constData(), line.size());
    if (letterUndoIsReplaying(undoManager())) {
        clearCacheStringSize();
        clearCacheStringRect();
        makeRealBounds();
        didChangeBounds();
    }
}

QString KRVLetter::reference() const
{
    if (!m_line.startsWith(placeholderPrefix))
        return m_line;
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    const std::shared_ptr<KRVDocument> document =
        section ? section->document() : KRVModelEnvironment::shared().currentDocument();
    if (!document)
        return m_line;

    std::optional<QString> value;
    bool unsetDate = false;
    if (m_line.startsWith(datedPlaceholderPrefix)) {
        const std::optional<QDateTime> date =
            document->dateOfDatedValue(datedValueKeyPrefix + m_line.back());
        unsetDate = date && date->isValid() && date->toSecsSinceEpoch() < unsetDateSeconds;
    }
    if (!unsetDate)
        value = document->documentValueForKey(m_line);
    if (value && !value->isEmpty())
        return *value;
    if (pf::UserDefaults::standardUserDefaults().boolForKey(
            QStringLiteral("showKeyWhenEntryIsBlank")))
        return m_line;
    return QString();
}

void KRVLetter::setOrigin(KRVPoint origin)
{
    if (!KRVEqualPoints(m_origin, origin))
        registerUndo(
            [old = m_origin](KRVShape& shape) { static_cast<KRVLetter&>(shape).setOrigin(old); });
    m_origin = origin;
    if (letterUndoIsReplaying(undoManager())) {
        clearCacheStringRect();
        makeRealBounds();
        didChangeBounds();
    }
}

QString KRVLetter::originValue() const
{
    return KRVStringFromPoint(m_origin);
}

void KRVLetter::setOriginValue(const QString& text)
{
    setOrigin(KRVPointFromString(text));
}

KRVSize KRVLetter::lineSize()
{
    if (m_stringSize.width != 0 || m_stringSize.height != 0)
        return m_stringSize;
    if (m_line.isNull())
        return {};
    const QString text = reference();
    if (stringDirect() == horizontalDirect)
        m_stringSize = KRVTextLine(text, stringAttributes()).size();
    else
        m_stringSize = KRVVerticalString(text, stringAttributes()).imageBounds().size;
    return m_stringSize;
}

KRVRect KRVLetter::stringRect()
{
    if (!KRVEqualRects(m_stringRect, KRVRect{}))
        return m_stringRect;
    const KRVSize size = lineSize();
    m_stringRect = drawRectFromOrigin(KRVPoint{}, size.width, size.height, stringPlacement());
    return m_stringRect;
}

const pf::AffineTransform& KRVLetter::stringTransform()
{
    if (!m_stringTransform)
        refreshTransform();
    return *m_stringTransform;
}

const pf::AffineTransform& KRVLetter::invertStringTransform()
{
    if (!m_invertStringTransform)
        refreshTransform();
    return *m_invertStringTransform;
}

void KRVLetter::setStringTransform(std::optional<pf::AffineTransform> transform)
{
    m_stringTransform = std::move(transform);
}

void KRVLetter::setInvertStringTransform(std::optional<pf::AffineTransform> transform)
{
    m_invertStringTransform = std::move(transform);
}

void KRVLetter::refreshTransform()
{
    pf::AffineTransform transform;
    transform.rotateByDegrees(stringAngle());
    pf::AffineTransform translation;
    translation.translateXBy(m_origin.x, m_origin.y);
    transform.appendTransform(translation);
    pf::AffineTransform inverse = transform;
    inverse.invert();
    m_stringTransform = transform;
    m_invertStringTransform = inverse;
}

KRVPoint KRVLetter::centerKRVPoint()
{
    const KRVRect r = stringRect();
    return KRVTransformPoint(stringTransform(), KRVMakePoint(r.origin.x + r.size.width / 2,
                                                             r.origin.y + r.size.height / 2));
}

void KRVLetter::clearCacheStringRect()
{
    m_stringRect = KRVRect{};
    clearCacheTransform();
}

void KRVLetter::clearCacheStringSize()
{
    m_stringSize = KRVSize{};
}

void KRVLetter::clearCacheTransform()
{
    m_stringTransform.reset();
    m_invertStringTransform.reset();
}

KRVFourPoints KRVLetter::transformedCorners()
{
    const KRVRect r = stringRect();
    const double minX = r.origin.x, minY = r.origin.y;
    const double maxX = minX + r.size.width, maxY = minY + r.size.height;
    const pf::AffineTransform& transform = stringTransform();
    return {KRVTransformPoint(transform, KRVMakePoint(minX, minY)),
            KRVTransformPoint(transform, KRVMakePoint(minX, maxY)),
            KRVTransformPoint(transform, KRVMakePoint(maxX, maxY)),
            KRVTransformPoint(transform, KRVMakePoint(maxX, minY))};
}

void KRVLetter::makeCornerPoints()
{
    setP(transformedCorners());
}

// Only the outline goes with the bounds: the attributes and transforms stay, so that making
// the bounds of many letters does not set their fonts up again.
void KRVLetter::makeRealBounds()
{
    KRVRect bounds;
    if (!KRVEqualDoubles(stringAngle(), 0)) {
        makeCornerPoints();
        bounds = KRVBoundsOfPoints(p().data(), 4);
    } else {
        const KRVRect r = stringRect();
        bounds = {KRVTransformPoint(stringTransform(), r.origin), r.size};
    }
    bounds.origin.z = 0;
    setRealBounds(bounds);
    setDrawPath(std::nullopt);
}

void KRVLetter::setFillColor(KRVFill fill)
{
    KRVShapeWithString::setFillColor(std::move(fill));
    clearCacheValue();
}

QStringList KRVLetter::keysForCopyProperties()
{
    return {QStringLiteral("line"), QStringLiteral("originValue")};
}

QStringList KRVLetter::keysForStoreProperties()
{
    return keysForCopyProperties();
}

QStringList KRVLetter::keysForEditProperties()
{
    return {QStringLiteral("line"),         QStringLiteral("stringAngle"),
            QStringLiteral("stringSlant"),  QStringLiteral("stringPlacement"),
            QStringLiteral("fontPoint"),    QStringLiteral("fontName"),
            QStringLiteral("kerningPoint"), QStringLiteral("expansion"),
            QStringLiteral("stringDirect")};
}

std::shared_ptr<KRVShape> KRVLetter::copy() const
{
    std::shared_ptr<KRVShape> shape = KRVShapeWithString::copy();
    if (auto* letter = dynamic_cast<KRVLetter*>(shape.get())) {
        letter->applyProperties(KRVLetter::keysForCopyProperties(), *this);
        // The list carries the origin as text, to six decimals: a copy keeps it whole.
        letter->m_origin = m_origin;
        letter->makeRealBounds();
    }
    return shape;
}

std::shared_ptr<KRVShape> KRVLetter::makeShapeOfSameClass() const
{
    return std::make_shared<KRVLetter>();
}

void KRVLetter::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    KRVShapeWithString::encodeWithCoder(coder);
    if (!m_line.isNull())
        coder.encodeObject(m_line, letterLineKey);
    coder.encodeObject(originValue(), letterOriginKey);
}

// A missing line leaves a letter without text; an origin whose text is no point of finite
// numbers would place the text nowhere: it reads as (0, 0, 0) and marks the archive as bad.
void KRVLetter::initWithCoder(pf::KeyedUnarchiver& coder)
{
    KRVShapeWithString::initWithCoder(coder);
    if (!archiveHoldsFlagWord(coder))
        fitFlagsToLetter();
    KRVDecodeNeededKeys(coder, *this, {letterOriginKey});
    m_line = KRVDecodeString(coder, letterLineKey, QStringLiteral("the line of a letter"))
                 .value_or(QString());
    m_origin = KRVDecodePointText(coder, letterOriginKey, QStringLiteral("the origin of a letter"))
                   .value_or(KRVPoint{});
    clearCacheStringSize();
    clearCacheStringRect();
    makeRealBounds();
    // Sizes and spacings each finite can still set a text too large for any number; its
    // corners could then not be stored again.
    const KRVFourPoints& corners = p();
    const bool finiteCorners = std::all_of(corners.begin(), corners.end(), [](KRVPoint c) {
        return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z);
    });
    const KRVRect bounds = realBounds();
    if (!finiteCorners || !std::isfinite(bounds.size.width) || !std::isfinite(bounds.size.height))
        coder.failWithError(QStringLiteral("a letter is set too large to be placed"));
}

const pf::PropertyTable& KRVLetter::staticPropertyTable()
{
    static const pf::PropertyTable table =
        withScriptingProperties(
            pf::PropertyTableOf<KRVLetter>(KRVShapeWithString::staticPropertyTable()))
            .property("line", &KRVLetter::line, &KRVLetter::setLine)
            .property("origin", &KRVLetter::origin, &KRVLetter::setOrigin)
            .property("originValue", &KRVLetter::originValue, &KRVLetter::setOriginValue)
            .readOnly("lineLength", &KRVLetter::lineLength)
            .readOnly("reference", &KRVLetter::reference);
    return table;
}
