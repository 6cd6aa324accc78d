#pragma once

#include "geometry/KRVPoint.h"
#include "platform/BezierPath.h"
#include "platform/Color.h"
#include "shapes/KRVScriptingObject.h"
#include "shapes/KRVSxfReadValues.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>

class KRVDashItem;
class KRVHatchItem;
class KRVLineWidthItem;

// One family of parallel lines of a line hatch: direction, offset from the centre of the
// covered rect, pitch between neighbouring lines, and the stroke attributes.
//
// changeValue flips on every change of a value, and the owning item is told, so that editors
// and previews observing it redraw; its value means nothing.
//
// Scripts know a part by identity as they know every other object (its identifier is not
// stored: a part read from a file gets a new one).
class KRVHatchPart : public KRVScriptingObject {
    PF_KEY_VALUE_CODING
public:
    // More lines than this in one rect are refused: the family is too dense to draw.
    static constexpr long maximumLineCount = 100000;

    // Degree 45, offset 0, pitch 5, black, no items and no owner.
    KRVHatchPart();
    ~KRVHatchPart() override;

    // A new part with this part's items, colour, degree, offset, pitch and owner.
    std::shared_ptr<KRVHatchPart> copy() const;

    // The part's values by key: items, colour (archived in the store and copy lists, so that
    // a copy gets a colour of its own), degree, offset, pitch.
    static QStringList keysForStoreProperties();
    static QStringList keysForCopyProperties();
    static QStringList keysForEditProperties();

    std::shared_ptr<KRVHatchItem> hatch() const { return m_hatch.lock(); }
    void setHatch(const std::shared_ptr<KRVHatchItem>& hatch) { m_hatch = hatch; }

    double hatchDegree() const { return m_degree; }
    void setHatchDegree(double degrees);
    double hatchOffset() const { return m_offset; }
    void setHatchOffset(double mm);
    double hatchPitch() const { return m_pitch; }
    // A pitch that is not a positive finite number is refused with a warning: the lines
    // would not advance.
    void setHatchPitch(double mm);
    const pf::Color& strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const pf::Color& color);
    // The colour in the plain archiver's form, so that a copy by keys gets its own colour.
    QByteArray strokeColorValue() const;
    void setStrokeColorValue(const QByteArray& data);
    const std::shared_ptr<KRVLineWidthItem>& lineWidthItem() const { return m_lineWidthItem; }
    void setLineWidthItem(std::shared_ptr<KRVLineWidthItem> item);
    const std::shared_ptr<KRVDashItem>& dashItem() const { return m_dashItem; }
    void setDashItem(std::shared_ptr<KRVDashItem> item);

    bool changeValue() const { return m_changeValue; }
    void setChangeValue(bool value) { m_changeValue = value; }
    // Flips changeValue and tells the owning item.
    void doChangeValue();

    // The lines across the rect as separate move-line segments, bottom to top (or left to
    // right); the caller clips. An empty path when the pitch is not positive or the rect
    // would need more than maximumLineCount lines.
    pf::BezierPath creatBezierPathInRect(NSRect rect) const;
    // Sets the offset (without change signal) so that a line of the family passes through the
    // start point: its signed distance from the centre across the lines, reduced to within one
    // pitch.
    void setOffsetFromCenter(NSPoint center, NSPoint start);
    // A point that a line of the family passes through: the centre moved by the offset across
    // the lines. setOffsetFromCenter of it gives the offset back.
    KRVPoint startPointFromCenter(NSPoint center) const;
    // The angle and pitch an SXF file gave the family, kept beside the single-precision values
    // made of them for the next write (KRVSxfReadValues.h); not copied or stored.
    // Only what the part took: a pitch it refused is not written back.
    void keepSxfLines(double degree, double pitch)
    {
        if (float(degree) == float(m_degree))
            m_sxfDegree = KRVSxfReadNumber{degree, float(m_degree)};
        if (float(pitch) == float(m_pitch))
            m_sxfPitch = KRVSxfReadNumber{pitch, float(m_pitch)};
    }
    double sxfDegreeToWrite() const
    {
        return KRVSxfNumberToWrite(m_sxfDegree, float(m_degree), m_degree);
    }
    double sxfPitchToWrite() const
    {
        return KRVSxfNumberToWrite(m_sxfPitch, float(m_pitch), m_pitch);
    }

    // [dash code, line width code (signed 8-bit, 0 for none), colour text, degree, offset,
    // pitch (floats)].
    QVariantList arrayOfArchiveHatchPart() const;
    // A new part of the item, its items found by code in the item's document; nullptr and an
    // error for an entry that is not such an array or whose pitch is not positive.
    static std::shared_ptr<KRVHatchPart>
    unArchiveHatchPartFromArray(const QVariant& entry, const std::shared_ptr<KRVHatchItem>& hatch,
                                QString& error);

    QString classNameForCoder() const override { return QStringLiteral("KRVHatchPart"); }
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

    // Scripting (KRVHatchPartScripting.cpp): a part is one of its hatch's "hatchValues", named
    // by its position there or by its identifier. The degree, offset and pitch are given only
    // when a script makes the part; later writes are ignored. Writes register no undo.
    std::shared_ptr<KRVScriptingObject> container() const override;
    QString containerProperty() const override { return QStringLiteral("hatchValues"); }
    void setScriptingStrokeColor(const pf::Color& color);
    // The SXF codes in the document of the part's hatch; 0 without an item. A code none of the
    // document's items carries sets -10007 naming the codes they carry, and keeps the current
    // one.
    long scriptingDashCode() const;
    void setScriptingDashCode(long code);
    long scriptingLineWidthCode() const;
    void setScriptingLineWidthCode(long code);
    // What the hatch's make sends: the record must give "scriptingDegree", "scriptingOffset"
    // and "scriptingPitch" (else -10008 naming the ones missing), the pitch a number above 0 (else
    // -10007); nothing is applied then. Without colour, dash or line width the part is black with
    // the items of code 1. Then every key of the record goes through its setter.
    void setScriptingProperties(const QVariantMap& properties);

private:
    static pf::PropertyTableOf<KRVHatchPart>&
    withScriptingProperties(pf::PropertyTableOf<KRVHatchPart>&& table);
    // Tells the hatch that a script changed the part.
    void scriptingDidChange();

    std::shared_ptr<KRVLineWidthItem> m_lineWidthItem;
    std::shared_ptr<KRVDashItem> m_dashItem;
    std::weak_ptr<KRVHatchItem> m_hatch;
    pf::Color m_strokeColor = pf::Color::blackColor();
    double m_degree = 45;
    double m_offset = 0;
    double m_pitch = 5;
    bool m_changeValue = false;
    std::optional<KRVSxfReadNumber> m_sxfDegree;
    std::optional<KRVSxfReadNumber> m_sxfPitch;
};
