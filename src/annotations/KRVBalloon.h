#pragma once

#include "annotations/KRVLeaderShape.h"

struct Balloon_StructDF;
class KRVGeneralManager;

// A circled label tied to the drawing by a leader: the leader runs from vertex 0 (with its
// arrowhead) to the edge of a circle whose centre C is the last vertex, and one line of the
// user's text sits in the circle, laid out around C by its placement (5, centred, for a new
// balloon) and never turned by the leader's direction. A free text turns by minus its angle
// about its origin and stays put under rotation and scaling.
//
// A balloon follows the application's default flatness: a change rebuilds its circle.
class KRVBalloon : public KRVLeaderShape {
    PF_KEY_VALUE_CODING
public:
    // Radius 10, the user's text, placement 5, following the leader; an empty leader.
    KRVBalloon();
    ~KRVBalloon() override;

    static QString className() { return QStringLiteral("KRVBalloon"); }
    QString classNameForCoder() const override { return className(); }
    // The shape text form (KRVBalloonTextForm.cpp).
    QVariantMap dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const override;
    void unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                      KRVGeneralManager& general) override;

    KRVDimensionStyleClass styleClass() const override;

    double radius() const { return m_radius; }
    // Undoable (a NaN on either side counts as a change); refreshes only while replaying.
    void setRadius(double radius);

    // The text's rectangle and size are dropped first, then the text's setters run.
    void setFontSize(double size);
    void setFontName(const QString& name);
    void setFontPoint(double point);

    // Always 0: the text is laid out around the centre, not along a line.
    double distance() const override { return 0; }
    void transformPoint(NSPoint& point, double& angle) const override;
    NSPoint drawPointFromDistance(double distance, KRVSize size, int arrange) override;

    // The leader ending on the circle, and the circle; in every condition.
    std::optional<pf::BezierPath> dimensionPath() override;
    // The leader alone and the circle alone, for turning the balloon into plain shapes.
    std::optional<pf::BezierPath> strokePath() const;
    std::optional<pf::BezierPath> circlePath() const;

    // The leader within range, else strictly inside the circle (the range not applied).
    bool isUnderPoint(KRVPoint point, double range) override;

    // The vertexes, then the radius, the font size and the arrow scale by the stretch of
    // the radius along x; a radius of 0 or less keeps them. The free text stays as it is.
    void transformate(const pf::AffineTransform& transform, unsigned long mode) override;

    // Copy list "radius", "vertexesCopy"; store list "radius", "vertexesValue".
    static QStringList keysForCopyProperties();
    static QStringList keysForStoreProperties();
    static QStringList keysForEditProperties();

    // The leader's keys ("balloon_vertexes") and "balloon_radius" (a double; 0 when missing).
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

    // The SXF record (KRVDimensionSXFExport.cpp): the common head, the style's part, the text.
    void archiveBalloonToSXFStruct(Balloon_StructDF& record, KRVGeneralManager& general);

    // Scripting: the user text shown, then the leader from the lists (KRVLeaderShape).
    void setScriptingProperties(const QVariantMap& properties, const QString& key) override
    {
        setScriptingLeader(properties, key, true);
    }

protected:
    std::shared_ptr<KRVShape> makeShapeOfSameClass() const override
    {
        return std::make_shared<KRVBalloon>();
    }
    // Nob 10 also sets the text angle to the last segment's new direction.
    void dragNobToPoint(unsigned long nob, KRVPoint point, bool shiftDown,
                        KRVDrawingView& view) override;
    double leaderRadius() const override { return m_radius; }
    void storeLeaderRadius(double radius) override { m_radius = radius; }
    QStringList copyKeys() const override { return keysForCopyProperties(); }
    QString vertexesCodingKey() const override { return QStringLiteral("balloon_vertexes"); }

private:
    double m_radius = 10.0;
};
