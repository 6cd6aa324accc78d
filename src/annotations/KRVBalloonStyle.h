#pragma once

#include "annotations/KRVSingleArrowStyle.h"

struct Balloon_StructDF;
class KRVGeneralManager;

// The style of a balloon: named "default", arrow scale 1.0, code 6, position 1. Archived
// under "bStyle_…" keys. Its leader ends where the segment from the last vertex but one to the
// centre (the last vertex) meets the circle of the radius.
class KRVBalloonStyle : public KRVSingleArrowStyle {
public:
    KRVBalloonStyle();
    static QString className() { return QStringLiteral("KRVBalloonStyle"); }
    QString classNameForCoder() const override { return className(); }

    // The leader and, as a closed subpath of its own, the circle, with the application's
    // flatness; cached. None below two vertexes.
    std::optional<pf::BezierPath> dimensionPathFromPoints(const KRVVertexes* vertexes,
                                                          double radius);
    // The leader alone and the circle alone, built on each call; the leader is none below two
    // vertexes, the circle is drawn about the last vertex whatever the count.
    std::optional<pf::BezierPath> strokePathFromPoints(const KRVVertexes* vertexes,
                                                       double radius) const;
    std::optional<pf::BezierPath> circlePathFromPoints(const KRVVertexes* vertexes,
                                                       double radius) const;
    // The arrowhead as the leader note's; the radius plays no part.
    std::optional<pf::BezierPath> arrow1BezierPathFromPoints(const KRVVertexes* vertexes,
                                                             double radius, double scaleFactor)
    {
        static_cast<void>(radius);
        return KRVSingleArrowStyle::arrow1BezierPathFromPoints(vertexes, scaleFactor);
    }

    // The SXF record's arrow code and scale (KRVDimensionSXFExport.cpp).
    void archiveBalloonStyleToSXFStruct(Balloon_StructDF& record, KRVGeneralManager& general) const;

protected:
    std::shared_ptr<KRVSingleArrowStyle> makeStyleOfSameClass() const override
    {
        return std::make_shared<KRVBalloonStyle>();
    }
    QString codingKeyPrefix() const override { return QStringLiteral("bStyle"); }

private:
    // Up to the last vertex but one, then to the circle; roundedToFloat as the cached path is.
    static pf::BezierPath leaderPath(const KRVVertexes& vertexes, double radius,
                                     bool roundedToFloat);
};
