/*
 * Holds one dash pattern and carries it through its stored forms, its scripting keys and its menu
 * picture. In memory the lengths and the phase are in points; dashValue and setDashValue convert
 * the lengths to and from millimetres, and the positional array goes through them, while the keyed
 * archive stores the points themselves. setDashLength, setPhase, setDashCode and setSegment end in
 * doChangeValue; initWithCoder writes the members directly and so bypasses it. The segment count
 * is clamped wherever it is set from outside, so it stays within the fixed array of lengths.
 */
#include "resources/KRVDashItem.h"

#include "geometry/KRVPathDashing.h"
#include "geometry/KRVSinglePrecision.h"
#include "platform/BezierPath.h"
#include "platform/FontMetrics.h"
#include "platform/GraphicsContext.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVKeyedValues.h"
#include "resources/KRVLineUnits.h"
#include "resources/KRVResourceMenu.h"

#include <QtEndian>

#include <algorithm>
#include <utility>

KRVDashItem::KRVDashItem() = default;

// The toggle is not copied: a copy starts with the default.
KRVDashItem::KRVDashItem(const KRVDashItem& other)
    : KRVScriptingObject(other), KRVDashPattern(other), m_manager(other.m_manager),
      m_dashItemName(other.m_dashItemName), m_dash(other.m_dash), m_phase(other.m_phase),
      m_dashCode(other.m_dashCode), m_segment(other.m_segment)
{
}

KRVDashItem::~KRVDashItem() = default;

std::shared_ptr<KRVDashItem> KRVDashItem::copy() const
{
    // The manager's undo registration is paused until the copy is made; an item without a manager
    // passes nullptr. The copy keeps the same manager but is not put in its list here.
    const pf::UndoRegistrationPause pause(manager() ? manager()->undoManager() : nullptr);
    return std::shared_ptr<KRVDashItem>(new KRVDashItem(*this));
}

double KRVDashItem::dashLength(int i) const
{
    return i >= 0 && i < lengthCount ? m_dash[std::size_t(i)] : 0.0;
}

void KRVDashItem::setDashLength(int i, double lengthPt)
{
    // A position outside the array is ignored and does not count as a change, so doChangeValue is
    // not reached.
    if (i < 0 || i >= lengthCount)
        return;
    m_dash[std::size_t(i)] = lengthPt;
    doChangeValue();
}

void KRVDashItem::setPhase(double phasePt)
{
    m_phase = phasePt;
    doChangeValue();
}

void KRVDashItem::setDashCode(long code)
{
    m_dashCode = code;
    doChangeValue();
}

void KRVDashItem::setSegment(long count)
{
    // A count of -3 becomes 0 and one above lengthCount becomes lengthCount, so a reader that
    // takes the first m_segment lengths stays inside m_dash.
    m_segment = std::clamp(count, 0L, long(lengthCount));
    doChangeValue();
}

QVariantList KRVDashItem::dashValue() const
{
    QVariantList lengths;
    // All lengths are given, also those past the segment count, because unArchiveDashItemFromArray
    // refuses a shorter list. They are narrowed to float after the conversion.
    for (double length : m_dash)
        lengths.append(QVariant(static_cast<float>(length * KRVMillimetresPerPoint)));
    return lengths;
}

void KRVDashItem::setDashValue(const QVariantList& lengthsMm)
{
    // A shorter list changes only the lengths it reaches: two numbers leave the third and later
    // ones as they were. Surplus numbers are ignored.
    const qsizetype count = std::min<qsizetype>(lengthsMm.size(), lengthCount);
    for (qsizetype i = 0; i < count; ++i)
        m_dash[std::size_t(i)] =
            KRVWidenedFloat(KRVArchiveFloatValue(lengthsMm[i])) * KRVPointsPerMillimetre;
}

QStringList KRVDashItem::keysForStoreProperties()
{
    // The order is that of the elements in arrayOfArchiveDashItem.
    return {QStringLiteral("dashItemName"), QStringLiteral("dashValue"), QStringLiteral("phase"),
            QStringLiteral("dashCode"), QStringLiteral("segment")};
}

QStringList KRVDashItem::keysForCreateMenuProperties()
{
    return {QStringLiteral("changeValue"), QStringLiteral("phase")};
}

QImage KRVDashItem::itemImage() const
{
    QImage image = KRVNewResourceMenuImage(QSizeF(100, 9.4));
    pf::GraphicsContext::Scope scope(image);
    pf::GraphicsContext& context = scope.context();

    pf::BezierPath line;
    line.moveToPoint(QPointF(15, 4.7));
    line.lineToPoint(QPointF(100, 4.7));
    // One point: the picture is made at twice the screen's resolution and shown at its size,
    // so the line lands on a whole screen pixel; a thinner one fades to a trace of grey.
    line.setLineWidth(1);
    KRVSetDash(line, this);
    // Smoothing is off for the line alone, so that the edges of its dashes stay sharp, and on
    // again before the glyphs, which need it for their curves.
    context.setShouldAntialias(false);
    line.stroke();
    context.setShouldAntialias(true);

    // The code's text with the bottom of its line box at (0, -1.5).
    const pf::FontMetrics font(QStringLiteral("Helvetica"), 9.5);
    // Without the font the picture still shows the line, only the code's number is left out.
    if (font.isValid()) {
        pf::BezierPath text;
        // Text is placed by its baseline, and the descender is negative below it: with a descender
        // of -2 the baseline goes to 0.5, which puts the bottom of the line box at -1.5.
        text.moveToPoint(QPointF(0, -1.5 - font.descender()));
        text.appendBezierPathWithGlyphs(font.glyphIndexes(QString::number(m_dashCode)),
                                        font.rawFont());
        text.fill();
    }
    return image;
}

QVariantList KRVDashItem::arrayOfArchiveDashItem() const
{
    // Here the lengths are in millimetres but the phase stays in points, and the reader applies no
    // factor to it either; a change of unit must be made on both sides. The code and the segment
    // count are written as 8-bit numbers, so only codes from -128 to 127 come back unchanged.
    return {m_dashItemName, QVariant(dashValue()), QVariant(static_cast<float>(m_phase)),
            KRVArchiveCharNumber(m_dashCode), KRVArchiveCharNumber(m_segment)};
}

std::shared_ptr<KRVDashItem> KRVDashItem::unArchiveDashItemFromArray(
    const QVariant& entry, const std::shared_ptr<KRVDashManager>& manager, QString& error)
{
    if (!KRVArchiveIsArray(entry)) {
        error = QStringLiteral("a dash item is not an array");
        return nullptr;
    }
    const QVariantList array = entry.toList();
    // The count is tested before any element is touched. Further elements after the fifth are
    // accepted and ignored.
    if (array.size() < 5) {
        error = QStringLiteral("a dash item has %1 of its 5 elements").arg(array.size());
        return nullptr;
    }
    if (!KRVArchiveIsString(array[0])) {
        error = QStringLiteral("the name of a dash item is not text");
        return nullptr;
    }
    // Requiring all lengths means that setDashValue overwrites each default of the new item, so no
    // default mixes with stored values. The elements themselves are not checked, since the float
    // reader takes any value.
    if (!KRVArchiveIsArray(array[1]) || array[1].toList().size() < lengthCount) {
        error = QStringLiteral("the lengths of a dash item are not an array of %1 numbers")
                    .arg(lengthCount);
        return nullptr;
    }
    auto item = std::make_shared<KRVDashItem>();
    item->setManager(manager);
    item->setDashItemName(array[0].toString());
    item->setDashValue(array[1].toList());
    item->setPhase(KRVWidenedFloat(KRVArchiveFloatValue(array[2])));
    item->setDashCode(KRVArchiveCharValue(array[3]));
    // The setter clamps what the array holds: a stored -1 gives 0 segments, a stored 100 gives
    // lengthCount.
    item->setSegment(KRVArchiveCharValue(array[4]));
    return item;
}

namespace {

// The table entries "dash0" to "dash9".
template <int I> double dashAt(const KRVDashItem& item)
{
    return item.dashLength(I);
}
// Writing by key goes through setDashLength and so reports the change like a direct call.
template <int I> void setDashAt(KRVDashItem& item, double lengthPt)
{
    item.setDashLength(I, lengthPt);
}

// The table takes plain function pointers, so each position must be a template argument known at
// compile time; a run-time loop could not name dashAt<I>. The fold adds the keys in ascending
// order.
template <int... I>
pf::PropertyTableOf<KRVDashItem>& withLengthKeys(pf::PropertyTableOf<KRVDashItem>& table,
                                                 std::integer_sequence<int, I...>)
{
    (table.property(QStringLiteral("dash%1").arg(I), &dashAt<I>, &setDashAt<I>), ...);
    return table;
}

} // namespace

const pf::PropertyTable& KRVDashItem::staticPropertyTable()
{
    static const pf::PropertyTable table = [] {
        // The keys start from the table of the base class, so those inherited stay reachable. The
        // table is built once, on first use.
        pf::PropertyTableOf<KRVDashItem> keys(KRVScriptingObject::staticPropertyTable());
        keys.property("manager", &KRVDashItem::manager, &KRVDashItem::setManager)
            .property("dashItemName", &KRVDashItem::dashItemName, &KRVDashItem::setDashItemName)
            .property("phase", &KRVDashItem::phase, &KRVDashItem::setPhase)
            .property("dashCode", &KRVDashItem::dashCode, &KRVDashItem::setDashCode)
            .property("segment", &KRVDashItem::segment, &KRVDashItem::setSegment)
            .property("changeValue", &KRVDashItem::changeValue, &KRVDashItem::setChangeValue)
            .property("dashValue", &KRVDashItem::dashValue, &KRVDashItem::setDashValue);
        withScriptingProperties(keys);
        return withLengthKeys(keys, std::make_integer_sequence<int, lengthCount>());
    }();
    return table;
}

QString KRVDashItem::classNameForCoder() const
{
    return QStringLiteral("KRVDashItem");
}

QStringList KRVDashItem::classHierarchyForCoder() const
{
    // The names run from the class itself up to the root, the order in which a keyed archive lists
    // a class and its ancestors.
    return {classNameForCoder(), QStringLiteral("KRVScriptingObject"), QStringLiteral("NSObject")};
}

void KRVDashItem::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    coder.encodeConditionalObject(manager(), QStringLiteral("dashItem_manager"));
    coder.encodeObject(m_dashItemName, QStringLiteral("dashItem_name"));
    QByteArray lengths(lengthBytes, Qt::Uninitialized);
    // Each length is a little-endian double in points, whatever the machine's byte order: length 1
    // occupies bytes 8 to 15. Unlike the float millimetres of the positional form, this loses no
    // precision.
    for (int i = 0; i < lengthCount; ++i)
        qToLittleEndian(m_dash[std::size_t(i)], lengths.data() + i * sizeof(double));
    coder.encodeBytes(lengths, QStringLiteral("dashItem_dash"));
    coder.encodeFloat(static_cast<float>(m_phase), QStringLiteral("dashItem_phase"));
    coder.encodeInt32(static_cast<qint32>(m_dashCode), QStringLiteral("dashItem_dashCode"));
    coder.encodeInt32(static_cast<qint32>(m_segment), QStringLiteral("dashItem_segment"));
}

// Every field comes from the archive, none from the defaults of a new item: lengths the stored
// bytes do not reach are 0, and so is the toggle.
void KRVDashItem::initWithCoder(pf::KeyedUnarchiver& coder)
{
    // The members are set without the setters, so decoding does not call doChangeValue on an item
    // that is only half filled.
    m_manager = coder.decodeObjectOfClass<KRVDashManager>(QStringLiteral("dashItem_manager"));
    m_dashItemName = KRVDecodeString(coder, QStringLiteral("dashItem_name"),
                                     QStringLiteral("the name of a dash"))
                         .value_or(QString());
    const QByteArray stored = coder.decodeBytes(QStringLiteral("dashItem_dash"));
    std::array<char, lengthBytes> bytes{};
    // The smaller size bounds the copy on both sides: 24 stored bytes fill three lengths and leave
    // the zeroed rest, while surplus bytes are dropped.
    std::copy_n(stored.constData(), std::min<qsizetype>(stored.size(), lengthBytes), bytes.begin());
    for (int i = 0; i < lengthCount; ++i)
        m_dash[std::size_t(i)] = qFromLittleEndian<double>(bytes.data() + i * sizeof(double));
    m_phase = KRVWidenedFloat(coder.decodeFloat(QStringLiteral("dashItem_phase")));
    m_dashCode = coder.decodeInt32(QStringLiteral("dashItem_dashCode"));
    // The same limits as in setSegment have to be repeated, because the member is written
    // directly.
    m_segment = std::clamp(long(coder.decodeInt32(QStringLiteral("dashItem_segment"))), 0L,
                           long(lengthCount));
    m_changeValue = false;
}
