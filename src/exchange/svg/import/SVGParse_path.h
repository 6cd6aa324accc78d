#pragma once

#include "exchange/svg/SVGPathData.h"
#include "exchange/svg/import/SVGParse_graphic.h"

// A "path": its path data becomes polygons when it draws only straight segments, splines
// when it draws any curve, one shape for each outline with the outlines inside it as holes.
class SVGParse_path : public SVGParse_graphic {
public:
    SVGParse_path(SVGParse* parent, const SVGParseInfo& info);
    ~SVGParse_path() override;

    // The "d" text, and the path read from it (nothing for an empty or absent path).
    const QString& path_string() const { return m_pathString; }
    const std::optional<SVGPathData>& path_dic() const { return m_pathData; }
    bool hasCurve() const { return m_pathData && m_pathData->isCurve; }

    std::vector<SVGMarkerVertex> markerVertices() const override;
    // The shapes of the path with its markers (a group when there are several), given the
    // element's attributes, clip and mask; none when the data makes no shape.
    std::shared_ptr<KRVShape> createShapeWithGeneral(KRVGeneralManager& general) override;

private:
    QString m_pathString;
    std::optional<SVGPathData> m_pathData;
};
