/*
 * Checks KRVShadowValue, the offset, blur, colour and type of a shape's shadow.
 * arrayOfArchiveShadowValue() writes these four in that order, and unArchiveShadowValueFromArray()
 * reads them back and ties the result to the shape it is given. Further tests cover damaged
 * arrays, copying, zooming and how a shape holds its value.
 */
#include "ShapeTestSupport.h"

#include "shapes/KRVShadowValue.h"

#include <QImage>

using shapetest::BoxShape;

TEST(ShadowValue, DefaultsAndArrayForm)
{
    const KRVShadowValue value;
    EXPECT_EQ(value.shape(), nullptr);
    EXPECT_EQ(value.shadowColor(), pf::Color::grayColor());
    const QVariantList array = value.arrayOfArchiveShadowValue();
    ASSERT_EQ(array.size(), 4);
    EXPECT_EQ(array.at(0).metaType(), QMetaType::fromType<QString>());
    // The offset is written as text with fewer digits than a double can need, yet it must read
    // back as the default size itself, which the end of the test checks.
    EXPECT_EQ(array.at(0), QVariant(QStringLiteral("{7.0710678118655, -7.0710678118655}")));
    EXPECT_EQ(array.at(1), QVariant(8.0f));
    EXPECT_EQ(array.at(2), QVariant(QStringLiteral("( 0.50, 0.50, 0.50, 1.00 )")));
    EXPECT_EQ(array.at(3), QVariant(qlonglong(0)));

    const auto back = KRVShadowValue::unArchiveShadowValueFromArray(array, nullptr);
    EXPECT_EQ(back->shadowSize(), KRVShadowValue::defaultShadowSize);
}

TEST(ShadowValue, ArrayRoundTripRoundsBlurAndColour)
{
    const auto shape = BoxShape::make();
    KRVShadowValue value;
    // 0.1 + 0.2 is 0.30000000000000004 as a double, so the size survives only if its text keeps
    // enough digits.
    value.setShadowSize({-3.25, 0.1 + 0.2});
    value.setShadowBlurRadius(8.3);
    value.setShadowColor(pf::Color(0.123, 0.5, 1, 0.25));
    value.setShadowType(4);

    const auto back =
        KRVShadowValue::unArchiveShadowValueFromArray(value.arrayOfArchiveShadowValue(), shape);
    EXPECT_EQ(back->shape(), shape);
    EXPECT_EQ(back->shadowSize(), (NSSize{-3.25, 0.1 + 0.2})) << "the size text is exact";
    // The blur passes through a float: the float nearest to 8.3 is 8.300000190734863. The colour
    // loses precision in its two-decimal text, where 0.123 becomes 0.12.
    EXPECT_EQ(back->shadowBlurRadius(), 8.300000190734863);
    EXPECT_EQ(back->shadowColor(), pf::Color(0.12, 0.5, 1, 0.25));
    EXPECT_EQ(back->shadowType(), 4u);
}

TEST(ShadowValue, ShortOrDamagedArraysKeepTheDefaults)
{
    const struct {
        const char* name;
        QVariantList array;
        double blur;
        NSSize size;
    } rows[] = {
        {"empty", {}, 8.0, KRVShadowValue::defaultShadowSize},
        {"size only", {QStringLiteral("{1, 2}")}, 8.0, {1, 2}},
        {"wrong kinds",
         {42, QVariantList(), 7, QStringLiteral("x")},
         8.0,
         KRVShadowValue::defaultShadowSize},
        {"not finite", {QStringLiteral("{1, 2}"), qInf()}, 8.0, {1, 2}},
        {"blur as text", {QStringLiteral("{1, 2}"), QStringLiteral("2.5mm")}, 2.5, {1, 2}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto value = KRVShadowValue::unArchiveShadowValueFromArray(row.array, nullptr);
        EXPECT_EQ(value->shadowBlurRadius(), row.blur);
        EXPECT_EQ(value->shadowSize(), row.size);
        EXPECT_EQ(value->shadowColor(), pf::Color::grayColor());
        EXPECT_EQ(value->shadowType(), 0u);
    }
}

TEST(ShadowValue, CopyHasNoShape)
{
    const auto shape = BoxShape::make();
    KRVShadowValue value(shape);
    value.setShadowType(1);
    value.setShadowColor(pf::Color::redColor());
    // The copy takes over the settings but not the link to the shape, so it can be handed to
    // another one.
    const auto copy = value.copy();
    EXPECT_EQ(copy->shape(), nullptr);
    EXPECT_EQ(copy->shadowType(), 1u);
    EXPECT_EQ(copy->shadowColor(), pf::Color::redColor());
    EXPECT_EQ(copy->shadowSize(), value.shadowSize());
}

TEST(ShadowValue, ZoomScalesOnlyOnScreen)
{
    KRVShadowValue value;
    value.setShadowSize({3, -4});
    value.setShadowBlurRadius(2);
    EXPECT_EQ(value.shadow().offset, QPointF(3, -4));

    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    {
        // The inner block ends this painter before the image is used again, because a paint device
        // takes only one painter at a time.
        QPainter painter(&image);
        pf::GraphicsContext::Scope screen(painter, true);
        // On screen a zoom of 2 doubles both parts: the offset (3, -4) becomes (6, -8) and the
        // blur 2 becomes 4.
        const pf::Shadow zoomed = value.shadowAtZoomFactor(2);
        EXPECT_EQ(zoomed.offset, QPointF(6, -8));
        EXPECT_EQ(zoomed.blurRadius, 4);
    }
    // In this context the zoom factor is passed just the same but must leave the offset alone.
    pf::GraphicsContext::Scope offScreen(image);
    EXPECT_EQ(value.shadowAtZoomFactor(2).offset, QPointF(3, -4));
}

TEST(ShadowValue, ShapeOwnsTheValueItIsGiven)
{
    const auto shape = BoxShape::make();
    // The shape makes its value on the first request and returns the same object from then on.
    const auto first = shape->shadowValue();
    EXPECT_EQ(first->shape(), shape);
    EXPECT_EQ(shape->shadowValue(), first) << "made once";

    auto given = std::make_shared<KRVShadowValue>();
    given->setShadowBlurRadius(1);
    shape->setShadowValue(given);
    // The setter keeps a separate object with the same settings and ties that one to the shape.
    // The caller's value stays unattached, so changing it later does not reach the shape.
    EXPECT_NE(shape->shadowValue(), given);
    EXPECT_EQ(shape->shadowValue()->shadowBlurRadius(), 1);
    EXPECT_EQ(shape->shadowValue()->shape(), shape);
    EXPECT_EQ(given->shape(), nullptr);

    // Setting null brings back the defaults; the getter still returns a value.
    shape->setShadowValue(nullptr);
    EXPECT_EQ(shape->shadowValue()->shadowBlurRadius(), KRVShadowValue::defaultShadowBlurRadius);
}
