/*
 * Checks how SVGManager turns transform lists into affine transforms and how it writes them back.
 * Well-formed texts are tested by moving a point rather than by comparing matrix entries, so a
 * wrong order of composition shows up. Texts with a bad part must give an empty optional, not a
 * transform made from the part that could be read. A final round trip ties the writer to the
 * reader.
 */
#include "exchange/svg/SVGManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using tralm::test::expectNear;

TEST(SVGTransform, ListsComposeWithTheRightmostFirst)
{
    struct Row {
        const char* name;
        const char* text;
        QPointF from;
        QPointF to;
    };
    // In translate(10,0) scale(2) the point (1,0) is doubled to (2,0) first and then moved to
    // (12,0); the other order would give (22,0). For rotate(90 10 10) the point (10,0) lies at
    // (0,-10) from the centre, turns to (10,0) and so ends at (20,10).
    const Row rows[] = {
        {"translate", "translate(10, 20)", {0, 0}, {10, 20}},
        {"translate with one number", "translate(5)", {0, 0}, {5, 0}},
        {"scale by two numbers", "scale(2,3)", {1, 1}, {2, 3}},
        {"uniform scale", "scale(2)", {1, 1}, {2, 2}},
        {"rotation about a point", "rotate(90 10 10)", {10, 0}, {20, 10}},
        {"rotation", "rotate(90)", {1, 0}, {0, 1}},
        {"translate then scale", "translate(10,0) scale(2)", {1, 0}, {12, 0}},
        {"matrix does not swallow the list", "translate(5,5) matrix(2,0,0,2,0,0)", {1, 0}, {7, 5}},
        {"matrix first", "matrix(1,0,0,1,5,5) translate(3,3)", {0, 0}, {8, 8}},
        {"skewX", "skewX(45)", {0, 1}, {1, 1}},
        {"skewY", "skewY(45)", {1, 0}, {1, 1}},
        {"commas between transforms", "scale(2),translate(1,1)", {0, 0}, {2, 2}},
        {"signs and exponents", "translate(-1e1-5)", {0, 0}, {-10, -5}},
        {"white space around parentheses", " translate ( 1 2 ) ", {0, 0}, {1, 2}},
    };
    SVGManager manager;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<pf::AffineTransform> t =
            manager.svgTransform(QString::fromLatin1(row.text));
        ASSERT_TRUE(t);
        expectNear(t->transformPoint(row.from), row.to, 1e-12);
    }
}

TEST(SVGTransform, AnythingNotUnderstoodGivesNoTransformAtAll)
{
    // The last row holds 21 factors of 1e15. One such factor is an ordinary number, but their
    // product, 1e315, overflows a double.
    const char* rows[] = {
        "",
        "   ",
        "translate(1,2) wobble(3)",
        "matrix(1,0,0,1,5)",
        "rotate(1,2)",
        "translate()",
        "translate(1,2,3)",
        "scale(1 2",
        "translate(1,2) 7",
        "skewX(1,2)",
        "translate(nan)",
        "translate(1e16)",
        "scale(1e15) scale(1e15) scale(1e15) scale(1e15) scale(1e15) scale(1e15) scale(1e15) "
        "scale(1e15) scale(1e15) scale(1e15) scale(1e15) scale(1e15) scale(1e15) scale(1e15) "
        "scale(1e15) scale(1e15) scale(1e15) scale(1e15) scale(1e15) scale(1e15) scale(1e15)",
    };
    SVGManager manager;
    for (const char* text : rows) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(manager.svgTransform(QString::fromLatin1(text)));
    }
}

TEST(SVGTransform, WrittenTransformsReadBack)
{
    SVGManager manager;
    pf::AffineTransform t;
    t.translateXBy(3, -4.5);
    t.rotateByDegrees(30);
    t.scaleXBy(2, 0.5);
    const QString text = manager.svgStringOfTransform(t);
    const std::optional<pf::AffineTransform> back = manager.svgTransform(text);
    ASSERT_TRUE(back);
    // The written text rounds its numbers, hence a tolerance of 1e-5 here against 1e-12 for parsed
    // lists.
    expectNear(back->transformPoint({1, 2}), t.transformPoint({1, 2}), 1e-5);
    EXPECT_EQ(manager.svgStringOfTransform(pf::AffineTransform()), "matrix(1, 0, 0, 1, 0, 0)");
    // A missing transform is written as all zeros, not as the identity that a default transform
    // gives.
    EXPECT_EQ(manager.svgStringOfTransform(std::nullopt), "matrix(0, 0, 0, 0, 0, 0)");
}

} // namespace
