#pragma once

#include "AnnotationTestSupport.h"

#include "annotations/KRVArrow.h"
#include "annotations/KRVDimension.h"
#include "annotations/KRVDimensionStyle.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"

namespace annotationtest {

// A dimension measuring from point 0 (end 1) to point 1 (end 2), as the measuring kinds do:
// its line runs between the two, its text follows it or stands at its free origin, and its
// arrowheads lie on the ends pointing outwards.
class LineDimension : public KRVDimension {
public:
    static QString className() { return QStringLiteral("LineDimension"); }
    QString classNameForCoder() const override { return className(); }

    QString dimensionString() const override
    {
        return styleAs<KRVDimensionStyle>()
                   ? styleAs<KRVDimensionStyle>()->stringForValue(distance())
                   : QString();
    }
    double distance() const override { return KRVDistanceBetweenPoints(p()[0], p()[1]); }
    void transformPoint(NSPoint& point, double& angle) const override
    {
        if (isFollowingLine()) {
            point = {p()[0].x, p()[0].y};
            angle = KRVAngleOfLine(p()[0], p()[1]);
        } else {
            point = {numOrigin().x, numOrigin().y};
            angle = stringAngle();
        }
    }
    std::optional<pf::BezierPath> dimensionPath() override
    {
        if (!dimensionStyle())
            return std::nullopt;
        pf::BezierPath path;
        path.moveToPoint({p()[0].x, p()[0].y});
        path.lineToPoint({p()[1].x, p()[1].y});
        return path;
    }
    std::optional<pf::BezierPath> arrow1pathWithCode(int& code, double factor) override
    {
        return arrowAt(p()[0], KRVAngleOfLine(p()[0], p()[1]), dimensionStyle()->arrow1Scale(),
                       dimensionStyle()->arrow1StyleCode(), code, factor);
    }
    std::optional<pf::BezierPath> arrow2pathWithCode(int& code, double factor) override
    {
        return arrowAt(p()[1], KRVAngleOfLine(p()[1], p()[0]),
                       styleAs<KRVDimensionStyle>()->arrow2Scale(),
                       styleAs<KRVDimensionStyle>()->arrow2StyleCode(), code, factor);
    }

protected:
    std::shared_ptr<KRVShape> makeShapeOfSameClass() const override
    {
        return std::make_shared<LineDimension>();
    }

private:
    static std::optional<pf::BezierPath> arrowAt(KRVPoint at, double angle, float scale,
                                                 int styleCode, int& code, double factor)
    {
        KRVDimensionStyle::arrowFillDrawStyle(code, styleCode);
        static const KRVArrow arrow;
        return arrow.bezierPathFromOrigin({at.x, at.y}, angle, scale * factor, styleCode);
    }
};

// A line dimension from (0, 0) to (100, 0) with a new style, in a section of a document; set
// up without undo.
struct DimensionInSection : SectionDocument {
    std::shared_ptr<LineDimension> dimension = std::make_shared<LineDimension>();
    std::shared_ptr<KRVDimensionStyle> style = KRVDimensionStyle::make();

    explicit DimensionInSection(double scaleFactor = 1)
    {
        section->setScaleFactor(scaleFactor);
        dimension->setSectionItem(section);
        style->setDimension(dimension);
        dimension->setDimensionStyle(style);
        dimension->setPAt1({100, 0, 0});
        dimension->makeRealBounds();
    }

    bool stepRecorded()
    {
        undo().endEventGroup();
        return undo().canUndo();
    }
    void undoStep()
    {
        undo().endEventGroup();
        undo().undo();
    }
};

} // namespace annotationtest
