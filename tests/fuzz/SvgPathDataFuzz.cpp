// Texts of SVG files read as path data, a transform list and a colour: whatever the bytes,
// nothing crashes, every point read is finite, a transform read is finite, a colour's
// channels lie in 0…1, and path data written back reads as the same elements. The path is
// built into polygons or splines as the path element builds it, without a crash and with
// no more shapes than it has subpaths.
//
// Input: UTF-8, split at its first two zero bytes into the path data, the transform list
// and the colour text (missing parts are empty).

#include "FuzzSupport.h"

#include "boolean/KRVGLOperationController.h"
#include "exchange/svg/SVGColors.h"
#include "exchange/svg/SVGManager.h"
#include "exchange/svg/SVGPathData.h"
#include "exchange/svg/SVGText.h"

#include <array>
#include <cmath>

namespace {

bool inUnitRange(double v)
{
    return v >= 0 && v <= 1;
}

} // namespace

TRALM_FUZZ_TARGET(svg_path_data)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const qsizetype first = bytes.indexOf('\0');
    const qsizetype second = first < 0 ? -1 : bytes.indexOf('\0', first + 1);
    const QString pathData = QString::fromUtf8(first < 0 ? bytes : bytes.left(first));
    const QString transformText =
        first < 0 ? QString()
                  : QString::fromUtf8(second < 0 ? bytes.mid(first + 1)
                                                 : bytes.mid(first + 1, second - first - 1));
    const QString colorText = second < 0 ? QString() : QString::fromUtf8(bytes.mid(second + 1));

    if (const std::optional<SVGPathData> read = bezierPathsFromString(pathData)) {
        bool small = true;
        std::array<QPointF, 3> points;
        for (long i = 0; i < read->path.elementCount(); ++i) {
            const auto type = read->path.elementAtIndex(i, points);
            const int count = type == pf::BezierPath::ElementType::CurveTo     ? 3
                              : type == pf::BezierPath::ElementType::ClosePath ? 0
                                                                               : 1;
            for (int k = 0; k < count; ++k) {
                fuzz::check(std::isfinite(points[k].x()) && std::isfinite(points[k].y()),
                            "every point read is finite");
                small = small && std::abs(points[k].x()) < SVGLargestValue * 0.999 &&
                        std::abs(points[k].y()) < SVGLargestValue * 0.999;
            }
        }
        KRVGLOperationController::ShapeArray shapes;
        KRVGLOperationController& builder = KRVGLOperationController::sharedGLOperationController();
        if (read->isCurve)
            builder.createSplinesFromSVGBezierPath(shapes, &read->path);
        else
            builder.createPolygonsFromBezierPath(shapes, &read->path);
        long moves = 0;
        for (long i = 0; i < read->path.elementCount(); ++i)
            moves += read->path.elementAtIndex(i) == pf::BezierPath::ElementType::MoveTo;
        fuzz::check(long(shapes.size()) <= moves, "no more shapes than subpaths");

        // Written numbers within the range read back: the same elements, one for one.
        if (small) {
            const QString written = pathStringWithTransform(read->path, std::nullopt);
            const std::optional<SVGPathData> back = bezierPathsFromString(written);
            fuzz::check(back.has_value(), "written path data reads", written);
            fuzz::check(back->path.elementCount() == read->path.elementCount(),
                        "written path data reads as as many elements", written);
            for (long i = 0; i < read->path.elementCount(); ++i)
                fuzz::check(back->path.elementAtIndex(i) == read->path.elementAtIndex(i),
                            "written path data reads as the same kinds of element", written);
        }
    }

    const SVGManager manager;
    if (const std::optional<pf::AffineTransform> t = manager.svgTransform(transformText)) {
        const pf::AffineTransformStruct m = t->transformStruct();
        for (double v : {m.m11, m.m12, m.m21, m.m22, m.tX, m.tY})
            fuzz::check(std::isfinite(v), "a transform read is finite");
    }
    (void)manager.svgValue(transformText);

    const SVGColorReading color = colorInSVGFromString(colorText);
    const pf::Color& c = color.color;
    fuzz::check(inUnitRange(c.redComponent()) && inUnitRange(c.greenComponent()) &&
                    inUnitRange(c.blueComponent()) && inUnitRange(c.alphaComponent()),
                "colour channels lie in 0…1");
    fuzz::check(color.isColor() || c == pf::Color(), "no colour is the clear colour");
    return 0;
}
