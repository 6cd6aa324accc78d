#pragma once

#include "geometry/KRVDashPattern.h"
#include "shapes/KRVScriptingObject.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <array>
#include <memory>

class KRVDashManager;

// One dash pattern of a document: up to ten lengths in points (drawn, skipped, drawn, ...), of
// which the first segment() form the pattern, the phase at which a stroke starts, and a name,
// which is also its SXF line type name. Shapes, layers, hatch parts and symbols refer to an
// item; their positional archives name it by its stored code (dashCode), which the manager
// resolves by position (see KRVDashManager).
//
// changeValue is a toggle that flips on every change of the pattern, so that editors and
// previews observing it redraw; its value means nothing. Setters register no undo.
class KRVDashItem : public KRVScriptingObject, public KRVDashPattern {
    PF_KEY_VALUE_CODING
public:
    static constexpr int lengthCount = 10;
    // The keyed form stores the lengths as this many bytes of little-endian doubles.
    static constexpr int lengthBytes = lengthCount * int(sizeof(double));

    // "userDefinition": 30 on, 10 off, then 0.05 eight times; phase 10, two segments, stored
    // code 0, no owner.
    KRVDashItem();
    ~KRVDashItem() override;

    // A new item of the receiver's class with its name, lengths, phase, stored code, segment
    // count and owner; the toggle is not copied.
    virtual std::shared_ptr<KRVDashItem> copy() const;

    std::shared_ptr<KRVDashManager> manager() const { return m_manager.lock(); }
    void setManager(const std::shared_ptr<KRVDashManager>& manager) { m_manager = manager; }

    const QString& dashItemName() const { return m_dashItemName; }
    void setDashItemName(const QString& name) { m_dashItemName = name; }

    // The ten lengths in points, read in place by drawing and export.
    std::span<const double, 10> dash() const override { return m_dash; }
    // Length i (0 to 9) in points; 0 for any other i.
    double dashLength(int i) const;
    // Ignores an i outside 0 to 9.
    void setDashLength(int i, double lengthPt);

    double phase() const override { return m_phase; }
    void setPhase(double phasePt);
    long dashCode() const { return m_dashCode; }
    void setDashCode(long code);
    // How many lengths form the pattern; 0 draws a solid line.
    long segment() const override { return m_segment; }
    // Kept within 0 to 10: no count may reach past the ten lengths.
    void setSegment(long count);

    bool changeValue() const { return m_changeValue; }
    void setChangeValue(bool value) { m_changeValue = value; }
    void doChangeValue() { m_changeValue = !m_changeValue; }

    // The ten lengths in millimetres as 32-bit float numbers.
    QVariantList dashValue() const;
    // Millimetre numbers into the lengths, as many as given up to ten (each read as a 32-bit
    // float); the others and the segment count stay.
    void setDashValue(const QVariantList& lengthsMm);

    static QStringList keysForStoreProperties();
    // The keys the menu image depends on.
    static QStringList keysForCreateMenuProperties();
    // 100 × 9.4 points: the stored code as text, then a thin line with the pattern.
    QImage itemImage() const;

    // [name, dashValue, phase as a 32-bit float, stored code and segment count as signed
    // 8-bit numbers].
    QVariantList arrayOfArchiveDashItem() const;
    // nullptr and an error when the entry is not such an array.
    static std::shared_ptr<KRVDashItem>
    unArchiveDashItemFromArray(const QVariant& entry,
                               const std::shared_ptr<KRVDashManager>& manager, QString& error);

    // Scripting (KRVDashItemScripting.cpp). An item is listed by its document under "dashes".
    KRVScriptReference objectSpecifier() const override;
    QString containerProperty() const override { return QStringLiteral("dashes"); }
    // A count above ten, or below 0, sets -10007 and changes nothing.
    void setScriptingCountOfSegments(long count);
    // The lengths in use in millimetres, as single-precision numbers.
    QVariantList scriptingSegments() const;
    // Millimetres into the first lengths; the count in use stays. The predefined dashes (code
    // below 17) are refused with -10000, more than ten lengths with -10007, a length that is no
    // finite number with -1700; nothing changes then.
    void setScriptingSegments(const QVariantList& lengthsMm);

protected:
    KRVDashItem(const KRVDashItem& other);

    QString classNameForCoder() const override;
    QStringList classHierarchyForCoder() const override;
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

private:
    static pf::PropertyTableOf<KRVDashItem>&
    withScriptingProperties(pf::PropertyTableOf<KRVDashItem>& table);

    std::weak_ptr<KRVDashManager> m_manager;
    QString m_dashItemName = QStringLiteral("userDefinition");
    std::array<double, lengthCount> m_dash = {30,   10,   0.05, 0.05, 0.05,
                                              0.05, 0.05, 0.05, 0.05, 0.05};
    double m_phase = 10;
    long m_dashCode = 0;
    long m_segment = 2;
    bool m_changeValue = true;
};
