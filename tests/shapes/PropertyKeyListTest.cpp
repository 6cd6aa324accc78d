/*
 * Pins down the property key lists of shapes, annotations and resources, and checks the code that
 * copies and archives values by them. The first test collects each class's lists through
 * keyListsOf and compares them, order included, with literal lists. The others start from shapes
 * with known values and carry them to a fresh shape, either through a positional record that is
 * appended to and read back with the same keys, or through applyProperties. They also cover absent
 * values, records that are too short and the undo state after copying.
 */
#include "ShapeTestSupport.h"

#include "annotations/KRVAngleDimension.h"
#include "annotations/KRVAngleDimensionStyle.h"
#include "annotations/KRVBalloon.h"
#include "annotations/KRVBalloonStyle.h"
#include "annotations/KRVDiameterDimension.h"
#include "annotations/KRVDiameterDimensionStyle.h"
#include "annotations/KRVLeaderNote.h"
#include "annotations/KRVLeaderNoteStyle.h"
#include "annotations/KRVLetter.h"
#include "annotations/KRVRadiusDimension.h"
#include "annotations/KRVRadiusDimensionStyle.h"
#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "annotations/KRVText.h"
#include "platform/UndoManager.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchPart.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVSectionItem.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVMarker.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVShadowValue.h"
#include "shapes/KRVSpline.h"
#include "shapes/KRVStoreRecord.h"

#include <gtest/gtest.h>

using shapetest::BoxShape;

namespace {

// A shape of a document's section with every attribute set, and a flag word whose 32-bit
// reading is -1.
struct AttributedShape : SectionDocument {
    // Declared before the shape and built after the document base, so the layer exists when the
    // constructor body assigns it.
    std::shared_ptr<KRVLayerItem> layer = addLayers({QStringLiteral("walls")})[0];
    std::shared_ptr<BoxShape> shape = BoxShape::make(QRectF(0, 0, 10, 10));

    AttributedShape()
    {
        // The pause lasts until the constructor returns, so filling in the attributes leaves no
        // undo steps in this document.
        const pf::UndoRegistrationPause pause(&undo());
        shape->setSectionItem(section);
        // Quarters are exact both in binary and in two decimals, so the colour survives being
        // stored as text with two decimals and can be compared for equality later.
        shape->setFillColor(pf::Color(0.25, 0.5, 0.75, 1));
        shape->setStrokeColor(pf::Color::redColor());
        shape->setLayerItem(layer);
        // Differs from the layer's own name, "walls", so a test can tell the stored layerName
        // value from a name taken from the layer item.
        shape->setLayerName(QStringLiteral("own name"));
        shape->setLineWidthItem(std::make_shared<KRVLineWidthItem>());
        shape->setDashItem(std::make_shared<KRVDashItem>());
        shape->setHatchItem(std::make_shared<KRVHatchItem>());
        // The shadow is changed in place through the object the shape already holds, not replaced
        // by a new one.
        shape->shadowValue()->setShadowBlurRadius(3);
        shape->setGFlags(0xFFFFFFFFu);
    }
};

} // namespace

namespace {

// The four lists a class answers. A class without a list of its own answers its base's, and a
// class outside the shape and resource bases (the styles, the hatch part) none.
struct KeyLists {
    // The rows of the table below fill this struct by position, so the order store, copy, edit,
    // attribute must stay as it is.
    QStringList store, copy, edit, attribute;
};

// Asks at compile time whether T has each list function and calls it only if so. Static functions
// are found through base classes, which is how a class without its own list answers the inherited
// one. A function that is renamed or made inaccessible does not break the build here: its list
// stays empty, and the comparison with the expected row has to catch it.
template <class T> KeyLists keyListsOf()
{
    KeyLists lists;
    // The discarded branch is not instantiated, so a class without this function still compiles.
    if constexpr (requires { T::keysForStoreProperties(); })
        lists.store = T::keysForStoreProperties();
    if constexpr (requires { T::keysForCopyProperties(); })
        lists.copy = T::keysForCopyProperties();
    if constexpr (requires { T::keysForEditProperties(); })
        lists.edit = T::keysForEditProperties();
    if constexpr (requires { T::keysForAttributeProperties(); })
        lists.attribute = T::keysForAttributeProperties();
    return lists;
}

} // namespace

// Every class's lists, as copying, the edit palettes, the eyedropper and the positional
// archive use them. The order of a store list is the order of the values in the class's
// positional record, a file format.
TEST(PropertyKeyList, EveryClassAnswersItsListsInOrder)
{
    // Shared by every shape row, since the subclasses listed here all answer the base's attribute
    // list. It names fillColor where the store list has fillColorValue, so the two lists are not
    // interchangeable.
    const QStringList shapeAttribute{"fillColor",     "strokeColor", "layerItem",
                                     "lineWidthItem", "dashItem",    "hatchItem",
                                     "shadowValue",   "attributes",  "hasShadow"};
    // Store and copy differ in one key only: the record takes rotationAngleValue, while copying
    // takes rotationAngle.
    const QStringList rectangleStore{"rectangleValue", "rotationAngleValue", "radiusOfX",
                                     "radiusOfY"};
    // KRVImage is also expected to answer this copy list, although its store list holds image keys
    // instead of the rectangle's.
    const QStringList rectangleCopy{"rectangleValue", "rotationAngle", "radiusOfX", "radiusOfY"};
    const QStringList textStyle{"stringAngle", "stringSlant", "stringInterval", "fontSize",
                                "fontName",    "kerning",     "expansion"};
    // The common start of the edit lists of the straight, radius, diameter and angle dimensions
    // and of the leader note, each of which appends its own keys. The straight dimension, for
    // instance, has these 14 plus 4 more. KRVBalloon spells its list out because it lacks
    // currentStringRectValue, and KRVDimension because its keys and order differ.
    const QStringList dimensionText{"isDisplayString",
                                    "stringAngle",
                                    "stringSlant",
                                    "stringPlacement",
                                    "stringDirect",
                                    "fontPoint",
                                    "fontName",
                                    "kerningPoint",
                                    "expansion",
                                    "numberString",
                                    "currentStringRectValue",
                                    "isNumberString",
                                    "isFollowingLine",
                                    "stringArrangement"};
    // Expected of the base dimension style and the four per-kind styles alike. The edit keys end
    // in Value for spaces, corners and extras, as in space1Value, where the store list has plain
    // space1.
    const QStringList dimensionStyleEdit{
        "positiveNumberFormat", "styleName",       "isSupportLine1", "isSupportLine2",
        "space1Value",          "space2Value",     "corner1Value",   "corner2Value",
        "extra1Value",          "extra2Value",     "arrow1Scale",    "arrow2Scale",
        "arrow1StyleCode",      "arrow2StyleCode", "arrow1Position", "arrow2Position"};
    // Both the store and the copy list of the leader note and balloon styles. Their edit list is
    // the same without styleName.
    const QStringList singleArrow{"styleName", "arrow1Scale", "arrow1StyleCode", "arrow1Position"};
    const QStringList arrowEdit{"arrow1Scale", "arrow1StyleCode", "arrow1Position"};
    // Only store and copy share this list. The edit list of the hatch part uses strokeColor
    // instead of strokeColorValue and puts it third as well, but swaps the first two keys'
    // neighbours for none, so it is written out in its row.
    const QStringList hatchPartKeys{"dashItem",    "lineWidthItem", "strokeColorValue",
                                    "hatchDegree", "hatchOffset",   "hatchPitch"};
    // The three layer lists grow from this one: store appends gvFlagsValue, copy appends manager,
    // and edit uses it as it is.
    const QStringList layerKeys{"layerNameValue", "layerColorValue", "dashItem", "lineWidthItem"};
    // Serves as store and edit list. The copy list of the form item is expected to be empty.
    const QStringList formKeys{"formName",   "sheetType",  "orient",     "numOfHeight",
                               "numOfWidth", "paperWidth", "paperHeight"};
    const QStringList partKeys{"partItem", "position_x", "position_y",
                               "angle",    "ratio_x",    "ratio_y"};
    const QStringList markerKeys{"centerPointValue", "markerCode", "rotatedAngle", "markerScale"};
    const QStringList angleDimensionKeys{"radius", "startAngle", "angle", "centerPointValue"};

    // One row per class, with the lists it answers beside the literal ones. The store lists of the
    // shape subclasses leave out the ten keys of KRVShape, because each class level has its own
    // stretch of the record. A new key therefore belongs in the row of the class that declares it.
    // The last row takes its store and copy lists from KRVShape itself, so it tests inheritance
    // rather than repeating the keys.
    const struct Row {
        const char* name;
        KeyLists lists;
        KeyLists expected;
    } rows[] = {
        {"KRVShape",
         keyListsOf<KRVShape>(),
         {{"fillColorValue", "strokeColorValue", "layerItem", "layerName", "lineWidthItem",
           "dashItem", "hatchItem", "shadowValue", "attributes", "gFlagsValue"},
          {"fillColor", "strokeColor", "layerItem", "layerName", "lineWidthItem", "dashItem",
           "hatchItem", "parent", "shadowValue", "attributes", "gFlags"},
          {},
          shapeAttribute}},
        {"KRVRectangle",
         keyListsOf<KRVRectangle>(),
         {rectangleStore,
          rectangleCopy,
          {"rectWidth", "rectHeight", "rotationAngle", "radiusOfX", "radiusOfY"},
          shapeAttribute}},
        {"KRVCircle",
         keyListsOf<KRVCircle>(),
         {rectangleStore,
          rectangleCopy,
          {"rectWidth", "rectHeight", "rotationAngle"},
          shapeAttribute}},
        {"KRVEllipseArc",
         keyListsOf<KRVEllipseArc>(),
         {{"rectangleValue", "rotationAngleValue", "clockwiseValue", "startAngle", "endAngle"},
          {"rectangleValue", "rotationAngle", "clockwiseValue", "startAngle", "endAngle"},
          {"rectWidth", "rectHeight", "rotationAngle", "startAngle", "endAngle", "clockwise"},
          shapeAttribute}},
        {"KRVImage",
         keyListsOf<KRVImage>(),
         {{"imageValue", "flippedHorizontallyValue", "flippedVerticallyValue", "fraction"},
          rectangleCopy,
          {"fraction", "rotationAngle", "flippedVertically", "rectWidth", "rectHeight",
           "naturalSize"},
          shapeAttribute}},
        {"KRVText",
         keyListsOf<KRVText>(),
         {{"contentsValue", "insetWidth", "insetHeight", "orientation"},
          {"contentsValue", "insetWidth", "insetHeight", "orientation"},
          {"insetWidth", "insetHeight", "radiusOfX", "rectWidth", "rectHeight"},
          shapeAttribute}},
        {"KRVArc",
         keyListsOf<KRVArc>(),
         {{"pointsValue", "clockwiseValue"},
          {"points", "clockwise"},
          {"centerXCoodinate", "centerYCoodinate", "startAngle", "endAngle", "radius", "clockwise"},
          shapeAttribute}},
        {"KRVPolygon",
         keyListsOf<KRVPolygon>(),
         {{"outLineValue", "insideLinesValue"},
          {"outLineCopy", "insideLinesCopy"},
          {"angleAtLine", "lengthAtLine"},
          shapeAttribute}},
        {"KRVSpline",
         keyListsOf<KRVSpline>(),
         {{"outCurveValue", "insideCurvesValue"},
          {"outCurveCopy", "insideCurvesCopy"},
          {},
          shapeAttribute}},
        {"KRVMarker",
         keyListsOf<KRVMarker>(),
         {markerKeys, markerKeys, {"markerCode", "rotatedAngle", "markerScale"}, shapeAttribute}},
        {"KRVGroup",
         keyListsOf<KRVGroup>(),
         {{"children", "groupName", "drawModeValue", "blendModeValue"},
          {"groupName", "blendMode", "drawMode"},
          {"blendMode", "drawMode"},
          shapeAttribute}},
        {"KRVPart", keyListsOf<KRVPart>(), {partKeys, partKeys, partKeys, shapeAttribute}},
        {"KRVShapeWithString",
         keyListsOf<KRVShapeWithString>(),
         {textStyle, textStyle, {}, shapeAttribute}},
        {"KRVLetter",
         keyListsOf<KRVLetter>(),
         {{"line", "originValue"},
          {"line", "originValue"},
          {"line", "stringAngle", "stringSlant", "stringPlacement", "fontPoint", "fontName",
           "kerningPoint", "expansion", "stringDirect"},
          shapeAttribute}},
        {"KRVDimension",
         keyListsOf<KRVDimension>(),
         {{"dimensionStyleValue", "numberString", "numOriginValue", "strSpaceWidth",
           "strSpaceHeight"},
          {"numberString", "currentStringRectValue", "numOriginValue", "strSpaceWidth",
           "strSpaceHeight"},
          {"dimensionStyle", "isNumberString", "isFollowingLine", "stringArrangement",
           "numOriginValue", "strSpaceWidth", "strSpaceHeight", "isDisplayString", "stringAngle",
           "stringSlant", "stringInterval", "stringPlacement", "stringDirect", "fontPoint",
           "fontName", "kerning", "expansion"},
          shapeAttribute}},
        {"KRVStraightDimension",
         keyListsOf<KRVStraightDimension>(),
         {{"pointsValue", "distance", "angle", "square"},
          {"points", "distance", "angle", "square"},
          dimensionText + QStringList{"distance", "angle", "strSpaceWidth", "strSpaceHeight"},
          shapeAttribute}},
        {"KRVRadiusDimension",
         keyListsOf<KRVRadiusDimension>(),
         {{"centerPointValue", "radius", "angle"},
          {"centerOPoint", "radius", "angle"},
          dimensionText + QStringList{"radius", "angle", "strSpaceWidth", "strSpaceHeight"},
          shapeAttribute}},
        {"KRVDiameterDimension",
         keyListsOf<KRVDiameterDimension>(),
         {{"centerPointValue", "diameter", "angle"},
          {"centerOPoint", "diameter", "angle"},
          dimensionText + QStringList{"diameter", "angle", "strSpaceWidth", "strSpaceHeight"},
          shapeAttribute}},
        {"KRVAngleDimension",
         keyListsOf<KRVAngleDimension>(),
         {angleDimensionKeys, angleDimensionKeys,
          dimensionText + angleDimensionKeys + QStringList{"strSpaceWidth", "strSpaceHeight"},
          shapeAttribute}},
        {"KRVLeaderNote",
         keyListsOf<KRVLeaderNote>(),
         {{"vertexesValue"},
          {"vertexesCopy"},
          dimensionText +
              QStringList{"lineWidthItem", "dashItem", "strSpaceWidth", "strSpaceHeight"},
          shapeAttribute}},
        {"KRVBalloon",
         keyListsOf<KRVBalloon>(),
         {{"radius", "vertexesValue"},
          {"radius", "vertexesCopy"},
          {"isDisplayString", "stringAngle", "stringSlant", "stringPlacement", "stringDirect",
           "fontPoint", "fontName", "kerningPoint", "expansion", "numberString", "isNumberString",
           "isFollowingLine", "stringArrangement", "radius"},
          shapeAttribute}},
        {"KRVDimensionStyle",
         keyListsOf<KRVDimensionStyle>(),
         {{"numberFormatterValue", "styleName", "dsFlagsValue", "space1", "space2", "corner1",
           "corner2", "extra1", "extra2", "arrow1Scale", "arrow2Scale"},
          {"numberFormatter", "styleName", "dsFlagsValue", "space1", "space2", "corner1", "corner2",
           "extra1", "extra2", "arrow1Scale", "arrow2Scale"},
          dimensionStyleEdit,
          {}}},
        // The per-kind styles add nothing to their base's record and copy.
        {"KRVStraightDimensionStyle",
         keyListsOf<KRVStraightDimensionStyle>(),
         {{}, {}, dimensionStyleEdit, {}}},
        {"KRVRadiusDimensionStyle",
         keyListsOf<KRVRadiusDimensionStyle>(),
         {{}, {}, dimensionStyleEdit, {}}},
        {"KRVDiameterDimensionStyle",
         keyListsOf<KRVDiameterDimensionStyle>(),
         {{}, {}, dimensionStyleEdit, {}}},
        {"KRVAngleDimensionStyle",
         keyListsOf<KRVAngleDimensionStyle>(),
         {{}, {}, dimensionStyleEdit, {}}},
        {"KRVLeaderNoteStyle",
         keyListsOf<KRVLeaderNoteStyle>(),
         {singleArrow, singleArrow, arrowEdit, {}}},
        {"KRVBalloonStyle",
         keyListsOf<KRVBalloonStyle>(),
         {singleArrow, singleArrow, arrowEdit, {}}},
        {"KRVHatchItem",
         keyListsOf<KRVHatchItem>(),
         {{"hatchName", "hatchParts", "hatchKind", "symbolName", "patternOriginValue", "xAngle",
           "xStep", "yAngle", "yStep", "markerXScale", "markerYScale", "markerAngle",
           "patternColorValue", "dashItem", "lineWidthItem"},
          {"hatchName", "hatchParts", "hatchKind", "symbolName", "patternOrigin", "xAngle", "xStep",
           "yAngle", "yStep", "markerXScale", "markerYScale", "markerAngle", "patternColor",
           "dashItem", "lineWidthItem", "manager"},
          {"hatchName", "hatchParts", "hatchKind", "symbol", "patternOrigin", "xAngle", "xStep",
           "yAngle", "yStep", "markerXScale", "markerYScale", "markerAngle", "patternColor",
           "dashItem", "lineWidthItem"},
          {}}},
        {"KRVHatchPart",
         keyListsOf<KRVHatchPart>(),
         {hatchPartKeys,
          hatchPartKeys,
          {"dashItem", "lineWidthItem", "strokeColor", "hatchDegree", "hatchOffset", "hatchPitch"},
          {}}},
        {"KRVLineWidthItem",
         keyListsOf<KRVLineWidthItem>(),
         {{"referColorValue", "lineWidth", "lineWidthCode"}, {}, {}, {}}},
        {"KRVDashItem",
         keyListsOf<KRVDashItem>(),
         {{"dashItemName", "dashValue", "phase", "dashCode", "segment"}, {}, {}, {}}},
        {"KRVLayerItem",
         keyListsOf<KRVLayerItem>(),
         {layerKeys + QStringList{"gvFlagsValue"},
          layerKeys + QStringList{"manager"},
          layerKeys,
          {}}},
        {"KRVPartItem", keyListsOf<KRVPartItem>(), {{"partName", "shapes"}, {}, {}, {}}},
        {"KRVSectionItem",
         keyListsOf<KRVSectionItem>(),
         {{"sectionName", "originPointValue", "positionX", "positionY", "angle", "ratio_x",
           "ratio_y", "scaleFactor", "scaleRatio"},
          {},
          {},
          {}}},
        {"KRVFormItem", keyListsOf<KRVFormItem>(), {formKeys, {}, formKeys, {}}},
        {"a shape class without lists of its own",
         keyListsOf<BoxShape>(),
         {keyListsOf<KRVShape>().store, keyListsOf<KRVShape>().copy, {}, shapeAttribute}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // List equality depends on order, so two swapped keys fail just as a missing one does. The
        // checks are not fatal, so one run reports all differing lists of all classes.
        EXPECT_EQ(row.lists.store, row.expected.store) << "store";
        EXPECT_EQ(row.lists.copy, row.expected.copy) << "copy";
        EXPECT_EQ(row.lists.edit, row.expected.edit) << "edit";
        EXPECT_EQ(row.lists.attribute, row.expected.attribute) << "attribute";
    }
}

TEST(PropertyKeyList, StoreRecordRoundTripsAShape)
{
    AttributedShape source;
    // A value already in the record stands for another level's stretch. Appending must leave it in
    // place, and reading must start behind it.
    QVariantList record{QStringLiteral("values of another class level")};
    KRVAppendStoreValues(*source.shape, KRVShape::keysForStoreProperties(), record);
    // One value was there and KRVShape's list has ten keys, so each key took exactly one slot,
    // including the one without a value.
    ASSERT_EQ(record.size(), 11);
    EXPECT_EQ(record[1], QVariant(QStringLiteral("( 0.25, 0.50, 0.75, 1.00 )")));
    // The key attributes is ninth in the list, and the leading value shifts it to index 9. An
    // absent value still fills its slot, or the flags after it would be read from the wrong place.
    EXPECT_TRUE(KRVArchiveIsNotFound(record[9])) << "no attribute record";

    const auto target = BoxShape::make();
    // Goes in as the index of the first value to read and comes out just past the last one: 1 plus
    // ten keys gives 11, where a next level would go on reading.
    qsizetype position = 1;
    QString error;
    ASSERT_TRUE(
        KRVReadStoreValues(*target, KRVShape::keysForStoreProperties(), record, position, error))
        << error.toStdString();
    EXPECT_EQ(position, 11);
    EXPECT_EQ(target->fillColor(), source.shape->fillColor());
    EXPECT_EQ(target->strokeColor(), pf::Color::redColor());
    // The record hands over the layer item itself, so the target shares it with the source. The
    // width, dash and hatch items below are compared in the same way.
    EXPECT_EQ(target->layerItem(), source.layer);
    EXPECT_EQ(target->layerName(), QStringLiteral("own name"));
    EXPECT_EQ(target->lineWidthItem(), source.shape->lineWidthItem());
    EXPECT_EQ(target->dashItem(), source.shape->dashItem());
    EXPECT_EQ(target->hatchItem(), source.shape->hatchItem());
    // Compares the blur radius, not the shadow objects, so it holds whether or not the two shapes
    // share one shadow.
    EXPECT_EQ(target->shadowValue()->shadowBlurRadius(), 3);
    // Regression: a word whose 32-bit reading is -1 was taken for the not-found marker.
    EXPECT_EQ(target->gFlags(), 0xFFFFFFFFu);
}

TEST(PropertyKeyList, StoreRecordSkipsTheMarkerAndRefusesAShortRecord)
{
    // Two keys are enough here, since the functions work on whatever list they are given and not
    // on a class's full one.
    const QStringList keys{"strokeColorValue", "gFlagsValue"};
    const auto source = BoxShape::make();
    // An empty optional means no stroke, which the record has to tell apart from a colour.
    source->setStrokeColor(std::nullopt);
    QVariantList record;
    KRVAppendStoreValues(*source, keys, record);
    ASSERT_EQ(record.size(), 2);
    EXPECT_TRUE(KRVArchiveIsExactNotFoundMarker(record[0])) << "no stroke is the marker";

    // The marker leaves the key as it was; -1 and -1.5 are values.
    const auto target = BoxShape::make();
    // Both values are read from index 0, as this record has no other level in front.
    qsizetype position = 0;
    QString error;
    ASSERT_TRUE(KRVReadStoreValues(*target, keys, record, position, error));
    // A new shape strokes in black, so black here shows that the marker was passed over and did
    // not clear the stroke as the source had it.
    EXPECT_EQ(target->strokeColor(), pf::Color::blackColor());
    // The read above moved the position to the end of its record, so it has to be set back before
    // the next one.
    position = 0;
    // The fraction is dropped, giving -1, whose 32 bits are all set. A test for the marker that
    // looked only at the whole number would skip this value and leave the flags unchanged.
    ASSERT_TRUE(KRVReadStoreValues(*target, {"gFlagsValue"}, {-1.5}, position, error));
    EXPECT_EQ(target->gFlags(), 0xFFFFFFFFu);

    struct Row {
        const char* name;
        QVariantList record;
        qsizetype position;
    };
    // Two keys need two values from the position on. The first row has just one value, positions 2
    // and 5 leave none in a record of two, and -1 lies before its start.
    const Row rows[] = {
        {"one value short", {QVariant(1)}, 0},
        {"position at the end", record, 2},
        {"position past the end", record, 5},
        {"negative position", record, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto untouched = BoxShape::make();
        // A copy, because the function takes the position by reference and the row's own value is
        // needed for the comparison afterwards.
        qsizetype at = row.position;
        EXPECT_FALSE(KRVReadStoreValues(*untouched, keys, row.record, at, error));
        EXPECT_FALSE(error.isEmpty());
        // A refused read leaves the position where the caller had it and the flags of the shape at
        // their starting value.
        EXPECT_EQ(at, row.position);
        EXPECT_EQ(untouched->gFlags(), KRVShape::newShapeFlags);
    }
}

TEST(PropertyKeyList, ApplyingTheCopyListRegistersNoUndoAndAnEmptyListChangesNothing)
{
    AttributedShape source;
    // A second document, with its own undo manager, so what is checked below comes from the
    // copying and not from setting up the source.
    SectionDocument target;
    const auto shape = BoxShape::make();
    shape->setSectionItem(target.section);
    // Without this the later check would prove nothing, as a manager with registration switched
    // off records no step anyway.
    ASSERT_TRUE(target.undo().isUndoRegistrationEnabled());

    // With no keys nothing is taken over, although the source differs from a new shape in both the
    // stroke and the flags.
    shape->applyProperties({}, *source.shape);
    EXPECT_EQ(shape->strokeColor(), pf::Color::blackColor());
    EXPECT_EQ(shape->gFlags(), KRVShape::newShapeFlags);

    shape->applyProperties(KRVShape::keysForCopyProperties(), *source.shape);
    EXPECT_EQ(shape->fillColor(), source.shape->fillColor());
    EXPECT_EQ(shape->dashItem(), source.shape->dashItem());
    EXPECT_EQ(shape->gFlags(), 0xFFFFFFFFu);
    // Closes the open event group first, so that a step registered by the copying would count when
    // canUndo is asked.
    target.undo().endEventGroup();
    EXPECT_FALSE(target.undo().canUndo());
    // Copying must also leave registration switched on, or later edits in this document could not
    // be undone.
    EXPECT_TRUE(target.undo().isUndoRegistrationEnabled());
}
