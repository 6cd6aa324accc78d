#pragma once

#include "AnnotationTestSupport.h"

#include "annotations/KRVArrow.h"
#include "annotations/KRVDimension.h"
#include "annotations/KRVDimensionStyle.h"
#include "geometry/KRVAngles.h"
#include "platform/BezierPath.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "shapes/KRVShapeCodingClasses.h"
#include "shapes/KRVSnapReceiver.h"

#include <gtest/gtest.h>

#include <vector>

namespace annotationtest {

// A measuring dimension of the kind with a new style of its kind, in a section of a document
// shown in a sheet view with a snap mark.
template <class Dimension> struct KindInSection : SectionDocument {
    std::shared_ptr<Dimension> dimension = std::make_shared<Dimension>();
    std::shared_ptr<KRVDimensionStyle> style;
    shapetest::SheetView view{section};

    KindInSection()
    {
        dimension->setSectionItem(section);
        style = Dimension::StyleClass::make();
        style->setDimension(dimension);
        dimension->setDimensionStyle(style);
    }

    // Settings given without undo, then the bounds made.
    template <class F> void set(F change)
    {
        {
            const pf::UndoRegistrationPause pause(&undo());
            change(*dimension, *style);
        }
        dimension->makeRealBounds();
    }

    void drag(unsigned long nob, const std::vector<KRVPoint>& points, quint64 modifiers = 0)
    {
        shapetest::resizeByScriptedDrag(*dimension, *section, view, nob, points, modifiers);
    }

    bool stepRecorded()
    {
        undo().endEventGroup();
        return undo().canUndo();
    }

    // Written to a keyed archive and read back; null (with a failure) when the read fails.
    std::shared_ptr<Dimension> roundTrip() const { return readBack(archived()); }

    QByteArray archived() const
    {
        pf::KeyedArchiver archiver;
        archiver.encodeObject(std::static_pointer_cast<const pf::Coding>(dimension),
                              QStringLiteral("shape"));
        return archiver.finishEncoding();
    }

    static std::shared_ptr<Dimension> readBack(const QByteArray& data)
    {
        pf::CodingClasses classes;
        KRVAddShapeCodingClasses(classes);
        pf::KeyedUnarchiver unarchiver(data, classes);
        auto read = std::dynamic_pointer_cast<Dimension>(
            unarchiver.decodeObjectOfClass<KRVShape>(QStringLiteral("shape")));
        EXPECT_TRUE(read) << unarchiver.errorString().toStdString();
        return read;
    }
};

// The end points of a path's move and line elements, in order.
inline std::vector<KRVPoint> linePoints(const std::optional<pf::BezierPath>& path)
{
    std::vector<KRVPoint> points;
    if (!path)
        return points;
    for (long i = 0; i < path->elementCount(); ++i) {
        std::array<QPointF, 3> element{};
        path->elementAtIndex(i, element);
        points.push_back(KRVMakePoint(element[0].x(), element[0].y()));
    }
    return points;
}

// Whether the path is the style's arrowhead 1 or 2 with its tip at the point and its body
// lying in the direction (degrees), at the scale factor.
inline void expectArrowhead(const std::optional<pf::BezierPath>& path, KRVPoint tip,
                            double bodyDirection, const KRVDimensionStyle& style, int arrow,
                            double scaleFactor = 1)
{
    const float scale = arrow == 1 ? style.arrow1Scale() : style.arrow2Scale();
    const int code = arrow == 1 ? style.arrow1StyleCode() : style.arrow2StyleCode();
    const std::optional<pf::BezierPath> expected = KRVDimensionStyle::arrow().bezierPathFromOrigin(
        QPointF(tip.x, tip.y), bodyDirection, scale * scaleFactor, code);
    ASSERT_TRUE(path.has_value());
    ASSERT_TRUE(expected.has_value());
    const QRectF a = path->bounds();
    const QRectF b = expected->bounds();
    EXPECT_NEAR(a.left(), b.left(), 1e-9);
    EXPECT_NEAR(a.top(), b.top(), 1e-9);
    EXPECT_NEAR(a.right(), b.right(), 1e-9);
    EXPECT_NEAR(a.bottom(), b.bottom(), 1e-9);
}

} // namespace annotationtest

namespace annotationtest {

// A snap receiver that keeps what a shape reported.
struct RecordingSnapReceiver : KRVSnapReceiver {
    quint64 highlight = 0x2;
    KRVPoint snappedPoint = KRVNoPoint;
    quint64 snappedType = 0;
    std::vector<std::array<KRVPoint, 4>> records;

    void setSnappedPoint(KRVPoint point, quint64 type) override
    {
        snappedPoint = point;
        snappedType = type;
    }
    KRVPoint snappedObject(KRVShape*, const KRVOutline*, const KRVPoint* points, unsigned long,
                           double, KRVRect, unsigned long) override
    {
        records.push_back({points[0], points[1], points[2], points[3]});
        return KRVNoPoint;
    }
    quint64 highlightType() const override { return highlight; }
};

} // namespace annotationtest
