#pragma once

#include "annotations/KRVAnnotationStyle.h"

#include <memory>

class KRVArrow;
class KRVVertexes;

// The style of a leader with one arrowhead, on its first vertex: a name, the arrowhead's scale,
// style code (1 to 11 of the arrowhead library) and position, and the leader and arrowhead
// paths cached from the dimension's vertex list. The leader-note and balloon styles differ
// in their defaults, their archive keys and the leader they build.
//
// Position 0 is no arrowhead; 1 lays its body along the first segment; any other value
// turns it by 180 degrees, its body beyond vertex 0. There is never a second arrowhead.
//
// The three arrow setters register their inverse only for a change (the scale: |old − new|
// at most old × 2^-23, so a negative old scale always changes), store the value either way,
// and rebuild the dimension only while undoing or redoing.
class KRVSingleArrowStyle : public KRVAnnotationStyle,
                            public std::enable_shared_from_this<KRVSingleArrowStyle> {
    PF_KEY_VALUE_CODING
public:
    ~KRVSingleArrowStyle() override;

    std::shared_ptr<KRVAnnotationStyle> copyStyle() const override;

    const QString& styleName() const override { return m_styleName; }
    void setStyleName(const QString& name) override { m_styleName = name; }
    std::shared_ptr<KRVDimension> dimension() const override { return m_dimension.lock(); }
    void setDimension(const std::shared_ptr<KRVDimension>& dimension) override
    {
        m_dimension = dimension;
    }

    float arrow1Scale() const override { return m_arrow1Scale; }
    void setArrow1Scale(float scale);
    // Without undo or refresh: for restoring a transformed dimension.
    void storeArrow1Scale(float scale) { m_arrow1Scale = scale; }
    int arrow1StyleCode() const override { return m_arrow1StyleCode; }
    void setArrow1StyleCode(int code);
    int arrow1Position() const override { return m_arrow1Position; }
    void setArrow1Position(int position);
    int arrow2Position() const override { return 0; }

    const std::optional<pf::BezierPath>& dimePath() const override { return m_dimePath; }
    void setDimePath(std::optional<pf::BezierPath> path) override { m_dimePath = std::move(path); }
    const std::optional<pf::BezierPath>& arrow1Path() const override { return m_arrow1Path; }
    void setArrow1Path(std::optional<pf::BezierPath> path) override
    {
        m_arrow1Path = std::move(path);
    }
    void clearCachePath() override;

    // The application's arrowhead library.
    static KRVArrow& arrow();
    // 1 for a code of 3 or less, 0 for 4 or 8 and more, 2 for 5 to 7.
    static void arrowFillDrawStyle(int& style, int code);

    // The arrowhead on vertex 0 scaled by arrow1Scale × factor, cached; none below two
    // vertexes, for position 0 and for a code outside the library (none is cached too).
    std::optional<pf::BezierPath> arrow1BezierPathFromPoints(const KRVVertexes* vertexes,
                                                             double scaleFactor);

    // Multiplies the arrow scale (in double, stored as a float); NaN changes nothing.
    void transformateWithScale(double scale, unsigned long mode) override;
    // The arrow scale.
    std::vector<float> scaledValues() const override { return {m_arrow1Scale}; }
    void setScaledValues(const std::vector<float>& values) override
    {
        if (values.size() == 1)
            m_arrow1Scale = values.front();
    }

    // A beep, and the palette of the active window puts the field back; nothing is stored.
    void setNilValueForKey(const QString& key) override;

    // The positional record's order, a file format: "styleName", "arrow1Scale",
    // "arrow1StyleCode", "arrow1Position".
    static QStringList keysForStoreProperties();
    // The same keys.
    static QStringList keysForCopyProperties();
    // "arrow1Scale", "arrow1StyleCode", "arrow1Position".
    static QStringList keysForEditProperties();
    QStringList editPropertyKeys() const override { return keysForEditProperties(); }

    // The name, scale (32-bit float), code and position (32-bit integers) under the class's
    // key prefix. Read back from a bare style: a missing key is none or 0, not the default.
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

protected:
    KRVSingleArrowStyle(QString name, float arrowScale);
    virtual std::shared_ptr<KRVSingleArrowStyle> makeStyleOfSameClass() const = 0;
    // "lStyle" and the like: the archive keys are the prefix and "_name", "_arrow_1_scale"…
    virtual QString codingKeyPrefix() const = 0;

private:
    template <class F> void registerUndo(F action);
    void refreshDimensionIfReplaying();

    std::weak_ptr<KRVDimension> m_dimension;
    QString m_styleName;
    float m_arrow1Scale = 0;
    int m_arrow1StyleCode = 6;
    int m_arrow1Position = 1;
    std::optional<pf::BezierPath> m_dimePath;
    std::optional<pf::BezierPath> m_arrow1Path;
};
