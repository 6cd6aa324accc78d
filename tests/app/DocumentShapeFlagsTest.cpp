#include "DocumentFileSupport.h"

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
#include "boolean/KRVSubtractOperationCommand.h"
#include "curves/KRVVertexes.h"
#include "platform/KeyedArchiver.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVMarker.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVPicture.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVShapeRecord.h"
#include "shapes/KRVSpline.h"
#include "support/TestSupport.h"
#include "support/UserDefaultsGuard.h"
#include "view/KRVDrawWindow.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using ShapeList = std::vector<std::shared_ptr<KRVShape>>;

std::shared_ptr<KRVSectionItem> firstSheet(const KRVDocument& document)
{
    return document.generalManager()->sectionManager()->sectionItemFromName(
        QStringLiteral("section1"));
}

std::shared_ptr<KRVPolygon> closedPolygon(std::vector<KRVPoint> points)
{
    auto line = std::make_shared<KRVVertexes>();
    line->vertexes() = std::move(points);
    line->setIsPathClosed(true);
    auto polygon = std::make_shared<KRVPolygon>();
    polygon->setOutLine(line);
    return polygon;
}

std::shared_ptr<KRVPolygon> square(double x, double y, double side)
{
    return closedPolygon({{x, y, 0}, {x, y + side, 0}, {x + side, y + side, 0}, {x + side, y, 0}});
}

template <class Shape> std::shared_ptr<Shape> boxed(KRVRect rect)
{
    auto shape = std::make_shared<Shape>();
    shape->setRectangle(rect);
    return shape;
}

template <class Style, class Kind> std::shared_ptr<Kind> withStyle(std::shared_ptr<Kind> shape)
{
    auto style = std::make_shared<Style>();
    style->setDimension(shape);
    shape->setDimensionStyle(style);
    return shape;
}

// The second shape less the first, by the engine "defaultGLOperation" chooses, as the
// Subtract command leaves it on the sheet: the results, selected.
ShapeList subtracted(KRVDocument& document, bool outlineEngine, std::shared_ptr<KRVShape> cutter,
                     std::shared_ptr<KRVShape> plate)
{
    const tralm::test::UserDefaultsGuard preferences;
    pf::UserDefaults::standardUserDefaults().setObject(outlineEngine,
                                                       QStringLiteral("defaultGLOperation"));
    const auto section = firstSheet(document);
    const auto layer =
        document.generalManager()->layerManager()->layerItemFromName(QStringLiteral("0"));
    for (const auto& shape : {cutter, plate}) {
        shape->setLayerItem(layer);
        shape->setSectionItem(section);
        shape->makeRealBounds();
    }
    section->addShapes({cutter, plate});
    KRVDrawingView* view = section->tabViewItem()->graphicView();
    view->selectManager()->replaceSelectedShapes({cutter, plate});
    KRVSubtractOperationCommand command;
    command.actionCommandWithEvent(nullptr, view);
    return view->selectManager()->selectedShapes().value_or(ShapeList());
}

// A drawing of every kind of shape: plain ones, texts, the dimension kinds, a group, a part
// and what both boolean engines make (polygons and splines with holes). Some shapes have
// their switches changed the way the palettes and the shadow panel change them.
std::shared_ptr<KRVDocument> everyShapeKind()
{
    auto document = openedDocument();
    // The window builds the sheets' views, in which the boolean commands run.
    document->drawWindowController()->window();
    const auto general = document->generalManager();
    const auto section = firstSheet(*document);
    const auto layer = general->layerManager()->layerItemFromName(QStringLiteral("0"));

    ShapeList shapes;
    auto rounded = boxed<KRVRectangle>({{0, 0, 0}, {40, 20}});
    rounded->setRadiusOfX(3);
    rounded->setRadiusOfY(3);
    shapes.push_back(rounded);
    shapes.push_back(boxed<KRVCircle>({{50, 0, 0}, {10, 10}}));
    auto ellipseArc = boxed<KRVEllipseArc>({{70, 0, 0}, {20, 10}});
    ellipseArc->setStartAngle(30);
    ellipseArc->setEndAngle(200);
    shapes.push_back(ellipseArc);
    auto image = boxed<KRVImage>({{100, 0, 0}, {20, 10}});
    QImage raster(4, 2, QImage::Format_RGB32);
    raster.fill(Qt::blue);
    QString error;
    image->setImage(KRVPicture::pictureWithImage(raster, error));
    shapes.push_back(image);
    auto marker = std::make_shared<KRVMarker>();
    marker->setCenterOPoint({130, 5, 0});
    marker->setMarkerCode(1);
    marker->setMarkerScale(1);
    shapes.push_back(marker);
    auto arc = std::make_shared<KRVArc>();
    arc->setCenterOPoint({150, 5, 0});
    arc->setStartOPoint({155, 5, 0});
    arc->setEndOPoint({150, 10, 0});
    shapes.push_back(arc);
    shapes.push_back(closedPolygon({{0, 30, 0}, {20, 30, 0}, {10, 45, 0}}));
    auto letter = std::make_shared<KRVLetter>();
    letter->setLine(QStringLiteral("plate"));
    letter->setOrigin({30, 30, 0});
    shapes.push_back(letter);
    auto text = boxed<KRVText>({{60, 30, 0}, {30, 15}});
    text->setContents(QStringLiteral("flange"));
    shapes.push_back(text);
    auto straight = withStyle<KRVStraightDimensionStyle>(std::make_shared<KRVStraightDimension>());
    straight->setPoint0({0, 60, 0});
    straight->setPoint1({40, 60, 0});
    straight->setPoint2({0, 70, 0});
    straight->setDistance(40);
    shapes.push_back(straight);
    auto angle = withStyle<KRVAngleDimensionStyle>(std::make_shared<KRVAngleDimension>());
    angle->setCenterOPoint({60, 60, 0});
    angle->setRadius(10);
    angle->setStartAngle(30);
    angle->setAngle(60);
    shapes.push_back(angle);
    auto radius = withStyle<KRVRadiusDimensionStyle>(std::make_shared<KRVRadiusDimension>());
    radius->setCenterOPoint({90, 60, 0});
    radius->setRadius(12);
    radius->setAngle(135);
    shapes.push_back(radius);
    auto diameter = withStyle<KRVDiameterDimensionStyle>(std::make_shared<KRVDiameterDimension>());
    diameter->setCenterOPoint({120, 60, 0});
    diameter->setDiameter(20);
    diameter->setAngle(200);
    shapes.push_back(diameter);
    auto note = withStyle<KRVLeaderNoteStyle>(std::make_shared<KRVLeaderNote>());
    note->vertexes()->vertexes() = {{0, 90, 0}, {10, 100, 0}, {30, 100, 0}};
    shapes.push_back(note);
    auto balloon = withStyle<KRVBalloonStyle>(std::make_shared<KRVBalloon>());
    balloon->vertexes()->vertexes() = {{50, 90, 0}, {70, 90, 0}};
    balloon->setRadius(5);
    shapes.push_back(balloon);

    auto group = std::make_shared<KRVGroup>();
    group->addChild(boxed<KRVCircle>({{0, 120, 0}, {8, 8}}));
    group->addChild(boxed<KRVRectangle>({{10, 120, 0}, {8, 8}}));
    group->setGroupName(QStringLiteral("washers"));
    shapes.push_back(group);

    auto head = boxed<KRVRectangle>({{0, 0, 0}, {6, 4}});
    head->setLayerItem(layer);
    const auto bolt = KRVPartItem::makeWithCopiesOfShapes(QStringLiteral("bolt"),
                                                          general->partItemManager(), {head});
    general->partItemManager()->addPartItem(bolt);
    auto part = std::make_shared<KRVPart>();
    part->setPartItem(bolt);
    shapes.push_back(part);

    for (const auto& shape : shapes) {
        shape->setLayerItem(layer);
        shape->makeRealBounds();
    }
    section->addShapes(shapes);

    // What both engines make: a rounded plate less a bore (a spline with a hole) and a square
    // less a square (a polygon with a hole).
    ShapeList results;
    for (const bool outlineEngine : {true, false}) {
        const double x = outlineEngine ? 200 : 300;
        auto plate = boxed<KRVRectangle>({{x, 0, 0}, {80, 50}});
        plate->setRadiusOfX(10);
        plate->setRadiusOfY(10);
        for (const ShapeList& made :
             {subtracted(*document, outlineEngine, boxed<KRVCircle>({{x + 25, 10, 0}, {30, 30}}),
                         plate),
              subtracted(*document, outlineEngine, square(x + 10, 70, 10), square(x, 60, 30))})
            results.insert(results.end(), made.begin(), made.end());
    }
    EXPECT_EQ(results.size(), 4u);

    // The user's switches: every shape that may cast a shadow casts one (the shadow panel
    // refuses the rest), one group member and one result draw no fill, the part is passed
    // over by snapping.
    const pf::UndoRegistrationPause pause(document->undoManager());
    for (const auto& shape : section->shapes())
        shape->setHasShadow(true);
    group->children().front()->setCanDrawFill(false);
    results.front()->setCanDrawFill(false);
    part->setIgnoreSnap(true);
    return document;
}

// Every shape of the sheet, group members and the shapes of part definitions included, in a
// stable order: what a drawing holds.
ShapeList heldShapes(const KRVDocument& document)
{
    ShapeList held;
    const auto addWithMembers = [&held](const auto& self,
                                        const std::shared_ptr<KRVShape>& shape) -> void {
        held.push_back(shape);
        if (const auto group = std::dynamic_pointer_cast<KRVGroup>(shape))
            for (const auto& child : group->children())
                self(self, child);
    };
    for (const auto& shape : firstSheet(document)->shapes())
        addWithMembers(addWithMembers, shape);
    for (const auto& item : document.generalManager()->partItemManager()->items())
        for (const auto& shape : item->shapes())
            addWithMembers(addWithMembers, shape);
    return held;
}

// The shape's stored values as the property-list form writes them, in readable text: its
// resources by name, colours, shadow, flag word, geometry and members.
std::string storedValues(const KRVShape& shape, const KRVGeneralManager& general)
{
    QString error;
    return pf::PropertyList::write(QVariant(KRVArrayOfArchiveShape(shape, general)),
                                   pf::PropertyListFormat::OpenStep, error)
        .toStdString();
}

QString flagsText(quint32 word)
{
    return QStringLiteral("0x%1").arg(word, 8, 16, QLatin1Char('0'));
}

} // namespace

// Regression: the keyed form cleared the shadow switch of every spline and the shadow and
// fill switches of every group, so the shadow of a boolean result could never be switched
// on again once the drawing was saved and opened. Both forms now give back every bit of every
// shape's flag word, and the values the shape stores.
TEST(DocumentShapeFlags, EveryShapeKindComesBackAsSavedInBothForms)
{
    const struct {
        const char* name;
        QString type;
    } forms[] = {
        {"property-list form", KRVDocument::plistBinaryTypeName()},
        {"keyed form", KRVDocument::codingTypeName()},
    };
    QTemporaryDir directory;
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        const auto written = everyShapeKind();
        QString error;
        const QByteArray data = written->dataOfType(form.type, error);
        ASSERT_FALSE(data.isEmpty()) << error.toStdString();
        const auto read =
            openFile(writeFile(directory, QStringLiteral("flange"), data), form.type, error);
        ASSERT_TRUE(read) << error.toStdString();

        // Colours are stored by their place in the document's list.
        for (const auto& document : {written, read})
            document->generalManager()->usedColorToDictionaryAllShapes();
        const ShapeList before = heldShapes(*written), after = heldShapes(*read);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            const KRVShape& saved = *before[i];
            const KRVShape& opened = *after[i];
            SCOPED_TRACE(saved.classNameForCoder().toStdString() + " " + std::to_string(i));
            ASSERT_EQ(opened.classNameForCoder(), saved.classNameForCoder());
            EXPECT_EQ(flagsText(opened.gFlags()), flagsText(saved.gFlags()));
            EXPECT_EQ(opened.canHasShadow(), saved.canHasShadow());
            EXPECT_EQ(opened.hasShadow(), saved.hasShadow());
            EXPECT_EQ(storedValues(opened, *read->generalManager()),
                      storedValues(saved, *written->generalManager()));
        }
        // The shadow panel's switch works on the results read back.
        for (const auto& shape : after) {
            if (!dynamic_cast<const KRVSpline*>(shape.get()))
                continue;
            shape->setHasShadow(false);
            shape->setHasShadow(true);
            EXPECT_TRUE(shape->hasShadow());
        }
    }
}

// Files are read as they always were where they hold no flag word for a shape: the word is 0
// but for the switches its class always has (an area, a curve, an outline to edit and fill).
TEST(DocumentShapeFlags, AShapeStoredWithoutAFlagWordTakesItsClassesSwitches)
{
    QTemporaryDir directory;
    QString error;
    QVariantMap archive =
        pf::PropertyList::read(everyShapeKind()->dataOfType(KRVDocument::codingTypeName(), error),
                               error)
            .toMap();
    QVariantList objects = archive.value(QStringLiteral("$objects")).toList();
    for (QVariant& object : objects) {
        QVariantMap fields = object.toMap();
        if (fields.remove(QStringLiteral("gFlags")))
            object = fields;
    }
    archive.insert(QStringLiteral("$objects"), objects);
    const auto read =
        openFile(writeFile(directory, QStringLiteral("old"), tralm::test::binaryPlist(archive)),
                 KRVDocument::codingTypeName(), error);
    ASSERT_TRUE(read) << error.toStdString();

    const struct {
        const char* className;
        quint32 flags;
    } rows[] = {
        {"KRVSpline", KRVShape::isCurvedFlag | KRVShape::isAreaFlag},
        {"KRVPolygon", KRVShape::editableFlag | KRVShape::canDrawFillFlag},
        {"KRVArc", KRVShape::isCurvedFlag | KRVShape::isAreaFlag},
        {"KRVRectangle", KRVShape::isAreaFlag},
        {"KRVGroup", 0},
        {"KRVPart", 0},
    };
    const ShapeList shapes = heldShapes(*read);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.className);
        const auto found =
            std::find_if(shapes.begin(), shapes.end(), [&](const std::shared_ptr<KRVShape>& s) {
                return s->classNameForCoder() == QLatin1String(row.className);
            });
        ASSERT_NE(found, shapes.end());
        EXPECT_EQ(flagsText((*found)->gFlags()), flagsText(row.flags));
    }
}
