#pragma once

#include "annotations/KRVAnnotationStyle.h"
#include "annotations/KRVNumberFormatter.h"
#include "platform/BezierPath.h"
#include "platform/Coding.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class KRVArrow;
class KRVDimension;

// The drawing style of one straight, angle, radius or diameter dimension: the number
// formatter of its text, the two support lines, the spacings that place them, the two
// arrowheads (scale, style code, position), a name, and the paths the per-kind styles work
// out from their dimension's geometry and cache here.
//
// Each dimension owns a style of its own and the style points back to it (weakly): through it
// the style reaches the document's undo manager and asks for a refresh when an undo or redo
// changes a value. Spaces, corners and extras are full-size lengths; the paper values
// (space1Value and the like) divide by the dimension's scale factor.
//
// Setters register their inverse only for a change (floats: |old − new| ≤ old × 2^-23, so a
// negative old value always changes; flag fields by equality) and store the value either way;
// they refresh the dimension only while undoing or redoing.
//
// The flag word, stored whole in files: bits 0-1 kept as read, 2-3 arrow2Position, 4-5
// arrow1Position, 6-9 arrow2StyleCode, 10-13 arrow1StyleCode, 14 isSupportLine2, 15
// isSupportLine1.
class KRVDimensionStyle : public KRVAnnotationStyle,
                          public std::enable_shared_from_this<KRVDimensionStyle> {
    PF_KEY_VALUE_CODING
public:
    static constexpr quint16 newStyleFlags = 0xD994;

    // Format "#,##0;0;(#,##0)", name "default", flags 0xD994, scales 0.32 (as floats),
    // lengths 0.
    KRVDimensionStyle();
    ~KRVDimensionStyle() override;
    static std::shared_ptr<KRVDimensionStyle> make()
    {
        return std::make_shared<KRVDimensionStyle>();
    }

    static QString className() { return QStringLiteral("KRVDimensionStyle"); }
    QString classNameForCoder() const override { return className(); }

    // A style of the receiver's class with the values of the copy list; no dimension, no
    // cached paths.
    virtual std::shared_ptr<KRVDimensionStyle> copy() const;
    std::shared_ptr<KRVAnnotationStyle> copyStyle() const override { return copy(); }

    const QString& styleName() const override { return m_styleName; }
    void setStyleName(const QString& name) override;
    std::shared_ptr<KRVDimension> dimension() const override { return m_dimension.lock(); }
    void setDimension(const std::shared_ptr<KRVDimension>& dimension) override
    {
        m_dimension = dimension;
    }

    quint16 dsFlags() const { return m_dsFlags; }
    void setDsFlags(quint16 flags) { m_dsFlags = flags; }
    QVariant dsFlagsValue() const { return QVariant::fromValue<quint16>(m_dsFlags); }
    void setDsFlagsValue(const QVariant& value)
    {
        setDsFlags(static_cast<quint16>(value.toUInt()));
    }

    // None only for a style read from an archive without one.
    const std::optional<KRVNumberFormatter>& numberFormatter() const { return m_numberFormatter; }
    // Undoable; the same formatter is no change. A change drops the dimension's measured
    // text; while undoing or redoing the dimension also makes its bounds and is redrawn.
    void setNumberFormatter(const std::optional<KRVNumberFormatter>& formatter);
    // The formatter's positive part; a null string without a formatter.
    QString positiveNumberFormat() const;
    // Nothing without a formatter or for a null format; always registers. Refreshes as
    // setNumberFormatter does.
    void setPositiveNumberFormat(const QString& format);
    // The formatter as the plain archive of its three format texts; data that does not hold
    // three texts leaves the formatter as it is.
    QByteArray numberFormatterValue() const;
    void setNumberFormatterValue(const QByteArray& data);
    // The data as a stored value: empty data (no formatter) sets nothing; any other must hold
    // the three texts, or nothing is set and the reason said.
    bool readNumberFormatterValue(const QByteArray& data, QString& problem);
    // The value through the formatter; a null string without one.
    QString stringForValue(double value) const;

    bool isSupportLine1() const { return m_dsFlags & supportLine1Bit; }
    void setIsSupportLine1(bool on);
    bool isSupportLine2() const { return m_dsFlags & supportLine2Bit; }
    void setIsSupportLine2(bool on);
    // Codes are kept modulo 16, positions modulo 4.
    int arrow1StyleCode() const override { return dsField(arrow1StyleCodeShift, 4); }
    void setArrow1StyleCode(int code);
    int arrow2StyleCode() const { return dsField(arrow2StyleCodeShift, 4); }
    void setArrow2StyleCode(int code);
    int arrow1Position() const override { return dsField(arrow1PositionShift, 2); }
    void setArrow1Position(int position);
    int arrow2Position() const override { return dsField(arrow2PositionShift, 2); }
    void setArrow2Position(int position);

    float space1() const { return m_space1; }
    void setSpace1(float value);
    float space2() const { return m_space2; }
    void setSpace2(float value);
    float corner1() const { return m_corner1; }
    void setCorner1(float value);
    float corner2() const { return m_corner2; }
    void setCorner2(float value);
    float extra1() const { return m_extra1; }
    void setExtra1(float value);
    float extra2() const { return m_extra2; }
    void setExtra2(float value);
    float arrow1Scale() const override { return m_arrow1Scale; }
    void setArrow1Scale(float value);
    float arrow2Scale() const { return m_arrow2Scale; }
    void setArrow2Scale(float value);

    // Paper values: divided by the dimension's scale factor (1 without a dimension); the
    // setters multiply back and store through the undoable setters.
    float space1Value() const { return paperValue(m_space1); }
    void setSpace1Value(float value) { setSpace1(fullSizeValue(value)); }
    float space2Value() const { return paperValue(m_space2); }
    void setSpace2Value(float value) { setSpace2(fullSizeValue(value)); }
    float corner1Value() const { return paperValue(m_corner1); }
    void setCorner1Value(float value) { setCorner1(fullSizeValue(value)); }
    float corner2Value() const { return paperValue(m_corner2); }
    void setCorner2Value(float value) { setCorner2(fullSizeValue(value)); }
    float extra1Value() const { return paperValue(m_extra1); }
    void setExtra1Value(float value) { setExtra1(fullSizeValue(value)); }
    float extra2Value() const { return paperValue(m_extra2); }
    void setExtra2Value(float value) { setExtra2(fullSizeValue(value)); }

    // Cached paths of the per-kind styles.
    const std::optional<pf::BezierPath>& dimePath() const override { return m_dimePath; }
    void setDimePath(std::optional<pf::BezierPath> path) override { m_dimePath = std::move(path); }
    const std::optional<pf::BezierPath>& suppoPath() const { return m_suppoPath; }
    void setSuppoPath(std::optional<pf::BezierPath> path) { m_suppoPath = std::move(path); }
    const std::optional<pf::BezierPath>& arrow1Path() const override { return m_arrow1Path; }
    void setArrow1Path(std::optional<pf::BezierPath> path) override
    {
        m_arrow1Path = std::move(path);
    }
    const std::optional<pf::BezierPath>& arrow2Path() const { return m_arrow2Path; }
    void setArrow2Path(std::optional<pf::BezierPath> path) { m_arrow2Path = std::move(path); }
    void clearCachePath() override;

    // The application's arrowhead library.
    static KRVArrow& arrow();
    // 1 for a code of 3 or less, 0 for 4 or 8 and more, 2 for 5 to 7.
    static void arrowFillDrawStyle(int& style, int code);

    // Multiplies the eight lengths and scales (in double, stored as floats); NaN changes
    // nothing. No undo: the dimension's transform registers its own.
    void transformateWithScale(double scale, unsigned long mode) override;
    // The six lengths, then the two scales.
    std::vector<float> scaledValues() const override;
    void setScaledValues(const std::vector<float>& values) override;

    // A beep, and the palette of the active window puts the field back; the style keeps its
    // value.
    void setNilValueForKey(const QString& key) override;

    // The positional record's order, a file format: "numberFormatterValue", "styleName",
    // "dsFlagsValue", the six lengths, the two scales.
    static QStringList keysForStoreProperties();
    // "numberFormatter", "styleName", "dsFlagsValue", the six lengths, the two scales.
    static QStringList keysForCopyProperties();
    // The keys the dimension palettes and the named styles edit, the same for every kind.
    static QStringList keysForEditProperties();
    // The edit list of the receiver's class, for code that holds a style of any kind.
    QStringList editPropertyKeys() const override { return keysForEditProperties(); }

    // "dimStyle_name", "dimStyle_numFormatter" (the three-part format text), "dimStyle_dsFlags"
    // (32-bit integer), then the six lengths and the two scales as 32-bit floats. Read back
    // without the defaults of a new style: a missing key is 0 or none.
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

protected:
    virtual std::shared_ptr<KRVDimensionStyle> makeStyleOfSameClass() const { return make(); }

private:
    static constexpr quint16 supportLine1Bit = 1u << 15;
    static constexpr quint16 supportLine2Bit = 1u << 14;
    static constexpr int arrow1StyleCodeShift = 10;
    static constexpr int arrow2StyleCodeShift = 6;
    static constexpr int arrow1PositionShift = 4;
    static constexpr int arrow2PositionShift = 2;

    int dsField(int shift, int width) const { return (m_dsFlags >> shift) & ((1 << width) - 1); }
    void setDsFieldWithUndo(int shift, int width, int value,
                            void (KRVDimensionStyle::*setter)(int));
    void setDsBitWithUndo(quint16 bit, bool on, void (KRVDimensionStyle::*setter)(bool));
    void setFloatWithUndo(float& field, float value, void (KRVDimensionStyle::*setter)(float));
    template <class F> void registerUndo(F action);
    // The fields transformateWithScale multiplies, in the order of scaledValues.
    template <class Style> static auto scaledFields(Style& style);
    // While undoing or redoing: the dimension's bounds and redraw.
    void refreshBoundsIfReplaying();
    // The dimension's measured and placed text, made from the old format.
    void dropDimensionText();
    bool isReplaying() const;
    float paperValue(float value) const;
    float fullSizeValue(float value) const;

    std::optional<KRVNumberFormatter> m_numberFormatter;
    std::weak_ptr<KRVDimension> m_dimension;
    QString m_styleName;
    quint16 m_dsFlags = 0;
    float m_space1 = 0;
    float m_space2 = 0;
    float m_corner1 = 0;
    float m_corner2 = 0;
    float m_extra1 = 0;
    float m_extra2 = 0;
    float m_arrow1Scale = 0;
    float m_arrow2Scale = 0;
    std::optional<pf::BezierPath> m_dimePath;
    std::optional<pf::BezierPath> m_suppoPath;
    std::optional<pf::BezierPath> m_arrow1Path;
    std::optional<pf::BezierPath> m_arrow2Path;
};
