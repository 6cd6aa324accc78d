#include "resources/KRVHatchPart.h"

#include "geometry/KRVAngles.h"
#include "geometry/KRVSinglePrecision.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/PlainArchiver.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVKeyedValues.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"

#include <QtGlobal>

#include <cmath>

namespace {

bool isPositivePitch(double pitch)
{
    return std::isfinite(pitch) && pitch > 0;
}

// One family's lines run between two edges of the rect: the near ends on one edge at
// positions a, the far ends on the other at b, a and b moving together by step. The walk
// first shifts both down (left) by whole steps while the higher of them stays above the low
// edge, then appends a line per step while the lower one stays within the high edge. False
// when the family would need more than the maximum count of lines.
template <class AppendLine>
bool walkLines(float a, float b, float step, double low, double high, AppendLine appendLine)
{
    if (!std::isfinite(step) || !(step > 0))
        return true;
    const long maximum = KRVHatchPart::maximumLineCount;
    // Far above the low edge, whole steps are taken at once: one by one they would not end
    // (or not advance at all in single precision).
    const double above = (std::max(a, b) - low) / step;
    if (above > maximum) {
        const double whole = std::floor(above) - 2;
        a = static_cast<float>(a - whole * step);
        b = static_cast<float>(b - whole * step);
    }
    // Far below it, the lines wholly below the low edge are passed over at once; they would
    // be clipped away anyway.
    const double below = (low - std::max(a, b)) / step;
    if (below > maximum) {
        const double whole = std::floor(below) - 2;
        a = static_cast<float>(a + whole * step);
        b = static_cast<float>(b + whole * step);
    }
    for (long shifts = 0; (b >= a ? b : a) - step > low; ++shifts) {
        if (shifts > maximum)
            return false;
        a -= step;
        b -= step;
    }
    for (long count = 0; (b >= a ? a : b) <= high; ++count) {
        if (count >= maximum)
            return false;
        appendLine(a, b);
        a += step;
        b += step;
    }
    return true;
}

} // namespace

KRVHatchPart::KRVHatchPart() = default;

KRVHatchPart::~KRVHatchPart() = default;

std::shared_ptr<KRVHatchPart> KRVHatchPart::copy() const
{
    auto part = std::make_shared<KRVHatchPart>();
    part->m_dashItem = m_dashItem;
    part->m_lineWidthItem = m_lineWidthItem;
    part->m_strokeColor = m_strokeColor;
    part->m_degree = m_degree;
    part->m_offset = m_offset;
    part->m_pitch = m_pitch;
    part->m_hatch = m_hatch;
    return part;
}

QStringList KRVHatchPart::keysForStoreProperties()
{
    return {QStringLiteral("dashItem"),         QStringLiteral("lineWidthItem"),
            QStringLiteral("strokeColorValue"), QStringLiteral("hatchDegree"),
            QStringLiteral("hatchOffset"),      QStringLiteral("hatchPitch")};
}

QStringList KRVHatchPart::keysForCopyProperties()
{
    return keysForStoreProperties();
}

QStringList KRVHatchPart::keysForEditProperties()
{
    return {QStringLiteral("dashItem"),    QStringLiteral("lineWidthItem"),
            QStringLiteral("strokeColor"), QStringLiteral("hatchDegree"),
            QStringLiteral("hatchOffset"), QStringLiteral("hatchPitch")};
}

void KRVHatchPart::setHatchDegree(double degrees)
{
    m_degree = KRVRoundedToFloat(degrees);
    doChangeValue();
}

void KRVHatchPart::setHatchOffset(double mm)
{
    m_offset = KRVRoundedToFloat(mm);
    doChangeValue();
}

void KRVHatchPart::setHatchPitch(double mm)
{
    const double pitch = KRVRoundedToFloat(mm);
    if (!isPositivePitch(pitch)) {
        qWarning("KRVHatchPart: a pitch of %g mm is refused; it must be positive", mm);
        return;
    }
    m_pitch = pitch;
    doChangeValue();
}

void KRVHatchPart::setStrokeColor(const pf::Color& color)
{
    m_strokeColor = color;
    doChangeValue();
}

QByteArray KRVHatchPart::strokeColorValue() const
{
    return pf::PlainArchiver::archivedData(QVariant::fromValue(m_strokeColor));
}

void KRVHatchPart::setStrokeColorValue(const QByteArray& data)
{
    QString error;
    const QVariant value = pf::PlainArchiver::unarchive(data, error);
    if (!value.canConvert<pf::Color>() || value.typeId() != qMetaTypeId<pf::Color>()) {
        qWarning("KRVHatchPart: the stroke colour data is no colour");
        return;
    }
    setStrokeColor(value.value<pf::Color>());
}

void KRVHatchPart::setLineWidthItem(std::shared_ptr<KRVLineWidthItem> item)
{
    m_lineWidthItem = std::move(item);
    doChangeValue();
}

void KRVHatchPart::setDashItem(std::shared_ptr<KRVDashItem> item)
{
    m_dashItem = std::move(item);
    doChangeValue();
}

void KRVHatchPart::doChangeValue()
{
    setChangeValue(!m_changeValue);
    if (const std::shared_ptr<KRVHatchItem> item = hatch())
        item->doChangeValue();
}

pf::BezierPath KRVHatchPart::creatBezierPathInRect(NSRect rect) const
{
    pf::BezierPath path;
    if (!isPositivePitch(m_pitch))
        return path;
    const double r = m_degree / 180 * KRVPi;
    const double T = std::tan(r), S = std::sin(r), C = std::cos(r);
    const double x0 = rect.origin.x, y0 = rect.origin.y;
    const double x1 = x0 + rect.size.width, y1 = y0 + rect.size.height;
    const float Wf = static_cast<float>(rect.size.width);
    const float Hf = static_cast<float>(rect.size.height);
    const float quotient = Hf / Wf;
    bool complete = true;
    if (!(std::fabs(T) >= quotient)) {
        // Shallow lines, left edge to right edge.
        const float shift = static_cast<float>(m_offset / C);
        const float yL = static_cast<float>(y0 + (Hf - T * Wf) / 2) - shift;
        const float yR = static_cast<float>(y0 + (Hf + T * Wf) / 2) - shift;
        const float step = static_cast<float>(std::fabs(m_pitch / C));
        complete = walkLines(yL, yR, step, y0, y1, [&](float left, float right) {
            path.moveToPoint({x0, KRVWidenedFloat(left)});
            path.lineToPoint({x1, KRVWidenedFloat(right)});
        });
    } else {
        // Steep lines, bottom edge to top edge; nearly vertical ones are taken as vertical.
        const double k = (T > 114.6 || T < -114.6) ? 0 : 1 / T;
        const float shift = static_cast<float>(m_offset / S);
        const float xB = static_cast<float>(x0 + (Wf - Hf * k) / 2) + shift;
        const float xT = static_cast<float>(x0 + (Wf + Hf * k) / 2) + shift;
        const float step = static_cast<float>(std::fabs(m_pitch / S));
        complete = walkLines(xB, xT, step, x0, x1, [&](float bottom, float top) {
            path.moveToPoint({KRVWidenedFloat(bottom), y0});
            path.lineToPoint({KRVWidenedFloat(top), y1});
        });
    }
    if (!complete) {
        qWarning("KRVHatchPart: a pitch of %g mm needs more than %ld lines in the rect; none "
                 "are drawn",
                 m_pitch, maximumLineCount);
        return {};
    }
    return path;
}

void KRVHatchPart::setOffsetFromCenter(NSPoint center, NSPoint start)
{
    const double p = m_pitch;
    if (!isPositivePitch(p))
        return;
    // The signed distance of the start point's line from the centre, along the direction
    // (sin θ, −cos θ) in which the line generation moves a family by its offset: a family at
    // that offset has a line through the start point. An unsigned distance would draw the
    // families of a multi-family hatch on top of each other.
    const double r = m_degree / 180 * KRVPi;
    double m = (start.x - center.x) * std::sin(r) - (start.y - center.y) * std::cos(r);
    if (!std::isfinite(m))
        return;
    // Taking whole pitches off until |m| <= p, at once: an |m| that equals a multiple of the
    // pitch keeps one whole pitch.
    if (std::fabs(m) > p) {
        const double rest = std::fmod(m, p);
        m = rest == 0 ? std::copysign(p, m) : rest;
    }
    m_offset = KRVRoundedToFloat(m);
}

KRVPoint KRVHatchPart::startPointFromCenter(NSPoint center) const
{
    const double r = m_degree / 180 * KRVPi;
    return {center.x + m_offset * std::sin(r), center.y - m_offset * std::cos(r), 0};
}

QVariantList KRVHatchPart::arrayOfArchiveHatchPart() const
{
    return {KRVArchiveCharNumber(m_dashItem ? m_dashItem->dashCode() : 0),
            KRVArchiveCharNumber(m_lineWidthItem ? m_lineWidthItem->lineWidthCode() : 0),
            m_strokeColor.colorString(),
            QVariant(static_cast<float>(m_degree)),
            QVariant(static_cast<float>(m_offset)),
            QVariant(static_cast<float>(m_pitch))};
}

std::shared_ptr<KRVHatchPart> KRVHatchPart::unArchiveHatchPartFromArray(
    const QVariant& entry, const std::shared_ptr<KRVHatchItem>& hatch, QString& error)
{
    if (!KRVArchiveIsArray(entry)) {
        error = QStringLiteral("a hatch part is not an array");
        return nullptr;
    }
    const QVariantList array = entry.toList();
    if (array.size() < 6) {
        error = QStringLiteral("a hatch part has %1 of its 6 elements").arg(array.size());
        return nullptr;
    }
    if (!KRVArchiveIsString(array[2])) {
        error = QStringLiteral("the colour of a hatch part is not text");
        return nullptr;
    }
    for (int i = 3; i < 6; ++i) {
        if (!KRVArchiveIsNumber(array[i]) || !std::isfinite(KRVArchiveFloatValue(array[i]))) {
            error = QStringLiteral("element %1 of a hatch part is not a finite number").arg(i);
            return nullptr;
        }
    }
    if (!isPositivePitch(KRVArchiveFloatValue(array[5]))) {
        error = QStringLiteral("the pitch of a hatch part is %1; it must be positive")
                    .arg(KRVArchiveFloatValue(array[5]));
        return nullptr;
    }
    std::shared_ptr<KRVGeneralManager> general;
    if (hatch)
        if (const std::shared_ptr<KRVHatchManager> manager = hatch->manager())
            general = manager->general();
    auto part = std::make_shared<KRVHatchPart>();
    part->setHatch(hatch);
    const std::shared_ptr<KRVDashManager> dashes = general ? general->dashManager() : nullptr;
    part->setDashItem(dashes ? dashes->dashItemFromSxfCode(KRVArchiveCharValue(array[0]))
                             : nullptr);
    const std::shared_ptr<KRVLineWidthManager> widths =
        general ? general->lineWidthManager() : nullptr;
    part->setLineWidthItem(widths ? widths->lineWidthItemFromSxfCode(KRVArchiveCharValue(array[1]))
                                  : nullptr);
    part->setStrokeColor(pf::Color::colorFromString(array[2].toString()));
    part->setHatchDegree(KRVWidenedFloat(KRVArchiveFloatValue(array[3])));
    part->setHatchOffset(KRVWidenedFloat(KRVArchiveFloatValue(array[4])));
    part->setHatchPitch(KRVWidenedFloat(KRVArchiveFloatValue(array[5])));
    return part;
}

void KRVHatchPart::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    coder.encodeConditionalObject(m_lineWidthItem, QStringLiteral("hatchPart_lineWidthItem"));
    if (m_dashItem)
        coder.encodeConditionalObject(m_dashItem, QStringLiteral("hatchPart_dashItem"));
    coder.encodeConditionalObject(hatch(), QStringLiteral("hatchPart_hatch"));
    coder.encodeObject(QVariant::fromValue(m_strokeColor), QStringLiteral("hatchPart_strokeColor"));
    coder.encodeDouble(m_degree, QStringLiteral("hatchPart_degree"));
    coder.encodeDouble(m_offset, QStringLiteral("hatchPart_offset"));
    coder.encodeDouble(m_pitch, QStringLiteral("hatchPart_pitch"));
}

void KRVHatchPart::initWithCoder(pf::KeyedUnarchiver& coder)
{
    m_lineWidthItem =
        coder.decodeObjectOfClass<KRVLineWidthItem>(QStringLiteral("hatchPart_lineWidthItem"));
    if (coder.containsValueForKey(QStringLiteral("hatchPart_dashItem")))
        m_dashItem = coder.decodeObjectOfClass<KRVDashItem>(QStringLiteral("hatchPart_dashItem"));
    if (coder.containsValueForKey(QStringLiteral("hatchPart_hatch")))
        m_hatch = coder.decodeObjectOfClass<KRVHatchItem>(QStringLiteral("hatchPart_hatch"));
    m_strokeColor = KRVDecodeColor(coder, QStringLiteral("hatchPart_strokeColor"),
                                   QStringLiteral("the colour of a hatch part"))
                        .value_or(pf::Color::blackColor());
    m_degree = KRVRoundedToFloat(coder.decodeDouble(QStringLiteral("hatchPart_degree")));
    m_offset = KRVRoundedToFloat(coder.decodeDouble(QStringLiteral("hatchPart_offset")));
    m_pitch = KRVRoundedToFloat(coder.decodeDouble(QStringLiteral("hatchPart_pitch")));
    if (!std::isfinite(m_degree) || !std::isfinite(m_offset) || !isPositivePitch(m_pitch))
        coder.failWithError(QStringLiteral(
            "A hatch part's degree, offset or pitch is not a number, or its pitch not positive."));
    m_changeValue = false;
}

const pf::PropertyTable& KRVHatchPart::staticPropertyTable()
{
    static const pf::PropertyTable table =
        withScriptingProperties(
            pf::PropertyTableOf<KRVHatchPart>(KRVScriptingObject::staticPropertyTable()))
            .property("dashItem", &KRVHatchPart::dashItem, &KRVHatchPart::setDashItem)
            .property("lineWidthItem", &KRVHatchPart::lineWidthItem,
                      &KRVHatchPart::setLineWidthItem)
            .property("strokeColorValue", &KRVHatchPart::strokeColorValue,
                      &KRVHatchPart::setStrokeColorValue)
            .property("strokeColor", &KRVHatchPart::strokeColor, &KRVHatchPart::setStrokeColor)
            .property("hatchDegree", &KRVHatchPart::hatchDegree, &KRVHatchPart::setHatchDegree)
            .property("hatchOffset", &KRVHatchPart::hatchOffset, &KRVHatchPart::setHatchOffset)
            .property("hatchPitch", &KRVHatchPart::hatchPitch, &KRVHatchPart::setHatchPitch)
            .property("hatch", &KRVHatchPart::hatch, &KRVHatchPart::setHatch)
            .property("changeValue", &KRVHatchPart::changeValue, &KRVHatchPart::setChangeValue);
    return table;
}
