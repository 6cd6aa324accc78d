/*
 * Checks how paths, images and uses in an SVG file become shapes. Most tests read a small document
 * and build one element by id with builtShape, then look at the type, bounds or children of the
 * result; the bounds are in the file's own units. Images are tested for placement and cropping,
 * for the files they may be read from and for the size of embedded data. Uses are tested for the
 * order of transforms, for properties passed to the copy, for viewports, and for the limit on
 * copies, which has to refuse a read before it changes the document.
 */
#include "SVGImportFixture.h"

#include "exchange/svg/import/SVGParse_image.h"
#include "exchange/svg/import/SVGViewBox.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"
#include "support/PointExpectations.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

namespace {

// Builds the shape of one element directly, also one that stands in defs or is normally drawn only
// through a use. Null means that the element draws nothing, as for an empty path, a symbol or a
// use of itself.
std::shared_ptr<KRVShape> builtShape(SVGImportRead& read, const QString& id)
{
    return read.graphic(id).shapeWithGeneral(*read.general);
}

// Makes the bytes of a PNG in memory, so that the tests need no picture files.
QByteArray pngOfSize(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    // The left half red, the right half blue: a crop shows which part was kept.
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x)
            image.setPixelColor(x, y, Qt::blue);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// Compares place and size within 1e-9, as transforms leave rounding errors. The origin's z is not
// looked at.
void expectBounds(const KRVShape& shape, const KRVRect& expected)
{
    const KRVRect bounds = shape.realBounds();
    EXPECT_NEAR(bounds.origin.x, expected.origin.x, 1e-9);
    EXPECT_NEAR(bounds.origin.y, expected.origin.y, 1e-9);
    EXPECT_NEAR(bounds.size.width, expected.size.width, 1e-9);
    EXPECT_NEAR(bounds.size.height, expected.size.height, 1e-9);
}

// An image in a square box of 100 at (10, 20); the rows of the placement test are worked out from
// these numbers. Both texts are filled in by one arg call, so a percent sign inside the attributes
// is not taken for a place marker.
QString imageElement(const QString& attributes, const QByteArray& png)
{
    return QStringLiteral("<image id='i' x='10' y='20' width='100' height='100' %1 "
                          "xlink:href='data:image/png;base64,%2'/>")
        .arg(attributes, QString::fromLatin1(png.toBase64()));
}

} // namespace

// The kind of shape follows from the path: straight segments give a polygon, a curve gives a
// spline, separate outlines give a group with one child each, and a path without data gives
// nothing. An outline inside another becomes a hole of that polygon instead of a second child.
TEST(SVGImportPath, StraightPathsGivePolygonsCurvesSplinesAndOutlinesAGroup)
{
    SVGImportRead read(svgDocument("<path id='lines' d='M0 0 L10 0 L10 10 Z'/>"
                                   "<path id='curve' d='M0 0 C5 5 10 5 10 0 Z'/>"
                                   "<path id='two' d='M0 0 h10 v10 h-10 Z M20 0 h10 v10 h-10 Z'/>"
                                   "<path id='empty' d=''/>"
                                   "<path id='nested' d='M0 0 h10 v10 h-10 Z M2 2 h6 v6 h-6 Z'/>"));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_TRUE(std::dynamic_pointer_cast<KRVPolygon>(builtShape(read, "lines")));
    EXPECT_TRUE(std::dynamic_pointer_cast<KRVSpline>(builtShape(read, "curve")));
    const auto group = std::dynamic_pointer_cast<KRVGroup>(builtShape(read, "two"));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->children().size(), 2u);
    EXPECT_FALSE(builtShape(read, "empty"));
    // Known difference from the non-zero rule: an inner outline turning the same way is a hole
    // too, as the builder nests outlines by containment alone.
    const auto nested = std::dynamic_pointer_cast<KRVPolygon>(builtShape(read, "nested"));
    ASSERT_TRUE(nested && nested->insideLines());
    EXPECT_EQ(nested->insideLines()->size(), 1u);
}

// The placement is a rectangle in the file's units together with the part of the bitmap, in
// pixels, that is shown in it. Meet shrinks the rectangle and keeps the whole bitmap; slice keeps
// the box and cuts the bitmap.
TEST(SVGImportImage, TheAspectRatioPlacesOrCropsTheBitmap)
{
    struct Row {
        const char* name;
        const char* aspect;
        QRectF rectangle;
        QRect crop;
    };
    const QByteArray png = pngOfSize(200, 100);
    // The bitmap of 200 × 100 in the box of 100 × 100 meets at scale 0.5 and is 100 × 50. The 50
    // left over put its top at 20 + 25 = 45 in the middle or 20 + 50 = 70 at the bottom. Slice
    // works at scale 1, so 100 of the 200 columns stay, starting at 0 or at 100. A single word
    // stretches an image, unlike in a view box, where it means meet.
    const Row rows[] = {
        {"meet centres the wide image", "xMidYMid meet", {10, 45, 100, 50}, {0, 0, 200, 100}},
        {"meet at the bottom", "xMidYMax meet", {10, 70, 100, 50}, {0, 0, 200, 100}},
        {"slice keeps the box and crops the left",
         "xMinYMin slice",
         {10, 20, 100, 100},
         {0, 0, 100, 100}},
        {"slice at the right", "xMaxYMid slice", {10, 20, 100, 100}, {100, 0, 100, 100}},
        {"an unknown second word counts as meet",
         "xMidYMid fit",
         {10, 45, 100, 50},
         {0, 0, 200, 100}},
        {"one word stretches", "xMidYMid", {10, 20, 100, 100}, {0, 0, 200, 100}},
        {"none stretches", "none", {10, 20, 100, 100}, {0, 0, 200, 100}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SVGImportRead read(svgDocument(imageElement(
            QStringLiteral("preserveAspectRatio='%1'").arg(QLatin1StringView(row.aspect)), png)));
        ASSERT_TRUE(read.ok) << read.error.toStdString();
        auto& image = dynamic_cast<SVGParse_image&>(read.graphic("i"));
        ASSERT_EQ(image.image().size(), QSize(200, 100));
        const SVGParse_image::Placement placement = image.rectangleFromImageSize({200, 100});
        EXPECT_EQ(placement.rectangle, row.rectangle);
        EXPECT_EQ(placement.crop, row.crop);
    }
}

// The shape holds only the cropped pixels, not the whole bitmap with a crop beside it. An image
// whose bitmap is not found still gives a shape with its box, so the place in the drawing is kept.
TEST(SVGImportImage, AShapeShowsTheCroppedBitmapAndABoxWithoutOne)
{
    SVGImportRead read(
        svgDocument(imageElement("preserveAspectRatio='xMinYMin slice'", pngOfSize(200, 100)) +
                    "<image id='none' x='1' y='2' width='3' height='4' "
                    "preserveAspectRatio='xMidYMid meet' xlink:href='x.png'/>"));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    const auto image = std::dynamic_pointer_cast<KRVImage>(builtShape(read, "i"));
    ASSERT_TRUE(image && image->image());
    const QImage& pixels = image->image()->image();
    EXPECT_EQ(pixels.size(), QSize(100, 100));
    // The last column of the crop is still red, so none of the blue right half came along.
    EXPECT_EQ(pixels.pixelColor(99, 50), QColor(Qt::red));

    const auto empty = std::dynamic_pointer_cast<KRVImage>(builtShape(read, "none"));
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->image());
    expectPoint(empty->realBounds().origin, {1, 2, 0});
}

// A name is judged by where it really leads, not by how it is written: '..' is fine while it stays
// under the svg's folder, and a link inside the folder that points out of it is refused.
TEST(SVGImportImage, FilesAreReadOnlyFromInsideTheSVGFilesFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkpath("drawing/pictures"));
    // Both files get the same valid picture, so a null image comes from the file's place and not
    // from its content.
    const QByteArray png = pngOfSize(4, 2);
    for (const char* name : {"secret.png", "drawing/pictures/in.png"}) {
        QFile file(root.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(png);
    }
    QFile::link(root.filePath("secret.png"), root.filePath("drawing/link.png"));
    const QString svgPath = root.filePath("drawing/file.svg");
    struct Row {
        const char* name;
        QString href;
        bool read;
    };
    const Row rows[] = {
        {"a name inside the folder", "pictures/in.png", true},
        {"a name through .. that stays inside", "pictures/../pictures/in.png", true},
        {"a name leading out", "../secret.png", false},
        {"an absolute name", root.filePath("secret.png"), false},
        {"a file URL", "file://" + root.filePath("secret.png"), false},
        {"a link leading out", "link.png", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(!SVGParse_image::imageFromFileName(row.href, svgPath).isNull(), row.read);
    }
    EXPECT_TRUE(SVGParse_image::imageFromFileName("pictures/in.png", {}).isNull())
        << "a read without the file's path reads no file";
}

// Reading by file name into an existing document must hand the svg's path on to its images, or the
// relative name in.png could not be resolved.
TEST(SVGImportImage, ADropOfAFileReadsItsImagesBesideIt)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QFile png(root.filePath("in.png"));
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.write(pngOfSize(4, 2));
    // Closing writes out what is still buffered, so that the reader finds the complete file.
    png.close();
    QFile svg(root.filePath("file.svg"));
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write(svgDocument("<image width='4' height='2' xlink:href='in.png'/>").toUtf8());
    svg.close();
    QString error;
    const auto general = SVGFileReader::generalManagerFromNewFileTemplate(nullptr, error);
    ASSERT_TRUE(general) << error.toStdString();
    const auto group = SVGFileReader::readGroup(svg.fileName(), *general, error);
    ASSERT_TRUE(group) << error.toStdString();
    const auto members = std::dynamic_pointer_cast<KRVGroup>(group);
    ASSERT_TRUE(members && members->children().size() == 1);
    const auto image = std::dynamic_pointer_cast<KRVImage>(members->children().front());
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->image());
}

TEST(SVGImportImage, Base64DataOverTheReadersLimitGivesNoBitmap)
{
    const QString small = QString::fromLatin1(pngOfSize(4, 2).toBase64());
    // Line breaks inside the data are skipped.
    EXPECT_FALSE(SVGParse_image::imageFromBase64(small.left(10) + "\n" + small.mid(10)).isNull());
    EXPECT_TRUE(SVGParse_image::imageFromBase64(u"not an image").isNull());
    // The allocation limit holds for the whole process, in megabytes, so it is saved here and put
    // back at the end. The checks between use EXPECT, which does not leave the test early and skip
    // the restoring.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1);
    // Two million base64 characters stand for about 1.5 MB, above the limit of 1 just set. The
    // text still begins with the small picture, so its length is what makes the difference.
    const QString big = small + QString(2 * 1024 * 1024, u'A');
    EXPECT_TRUE(SVGParse_image::imageFromBase64(big).isNull());
    QImageReader::setAllocationLimit(limit);
}

// A use draws a copy of the element it names, and the order of the three transforms matters as
// soon as one of them scales.
TEST(SVGImportUse, AUseMovesACopyThenTransformsIt)
{
    struct Row {
        const char* name;
        const char* use;
        double left, right;
    };
    // In the last row the rect has scale(2) of its own. Its right edge goes from 10 to 20, moves
    // to 30 and is scaled by the use to 90; its left edge goes 0, 0, 10, 30. Moving last would
    // give 10 and 70 instead.
    const Row rows[] = {
        {"x 10 moves by (10, 0)", "x='10'", 10, 20},
        {"x 0 and y 0 do not move", "x='0' y='0'", 0, 10},
        {"the element's transform, the move, then the use's transform",
         "x='10' transform='scale(3)'", 3 * (2 * 0 + 10), 3 * (2 * 10 + 10)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const bool scaled = QByteArray(row.use).contains("scale");
        SVGImportRead read(
            svgDocument(QStringLiteral("<defs><rect id='r' width='10' height='10' %1/></defs>"
                                       "<use id='u' xlink:href='#r' %2/>")
                            .arg(scaled ? QStringLiteral("transform='scale(2)'") : QString(),
                                 QString::fromLatin1(row.use))));
        ASSERT_TRUE(read.ok) << read.error.toStdString();
        const auto shape = builtShape(read, "u");
        ASSERT_TRUE(shape);
        EXPECT_NEAR(shape->realBounds().origin.x, row.left, 1e-9);
        EXPECT_NEAR(shape->realBounds().origin.x + shape->realBounds().size.width, row.right, 1e-9);
    }
}

// While the copy is built the element takes properties from the use, and that tie must be undone
// afterwards. The order of the builds matters here: the use comes first, so anything left behind
// would show as a stroke on the rect.
TEST(SVGImportUse, TheUsesPropertiesReachOnlyItsOwnCopy)
{
    SVGImportRead read(svgDocument("<defs><rect id='r' width='10' height='10'/></defs>"
                                   "<use id='u' xlink:href='#r' stroke='red'/>"));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_TRUE(builtShape(read, "u")->strokeColor());
    EXPECT_EQ(read.graphic("r").xLinker(), nullptr);
    EXPECT_FALSE(builtShape(read, "r")->strokeColor())
        << "a later direct build is the element's own";
}

// A use only fills gaps. The rect has no fill, so it takes red, but its own black stroke and width
// of 4 beat the use's blue and 1.
TEST(SVGImportUse, ACopyKeepsWhatTheElementGivesItself)
{
    SVGImportRead read(svgDocument(
        "<defs><rect id='r' width='10' height='10' stroke='black' stroke-width='4'/></defs>"
        "<use id='u' xlink:href='#r' fill='red' stroke='blue' stroke-width='1'/>"));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    const auto copy = builtShape(read, "u");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->fillColor(), KRVFill(pf::Color(1, 0, 0)));
    EXPECT_EQ(copy->strokeColor(), pf::Color(0, 0, 0));
    ASSERT_TRUE(copy->lineWidthItem());
    // The width is kept in millimetres: 4 points × 25.4 / 72 is about 1.41.
    EXPECT_NEAR(copy->lineWidthItem()->lineWidth(), 4 * 25.4 / 72, 1e-9);
}

// A symbol gives no shape where it is written. Through a use it takes the use's place and size as
// its viewport and comes back as a clipping group: the content first, the viewport's rectangle
// last.
TEST(SVGImportUse, ASymbolDrawsOnlyThroughAUseInTheViewportItGives)
{
    SVGImportRead read(
        svgDocument("<symbol id='s' viewBox='0 0 10 10'><circle cx='5' cy='5' r='5'/></symbol>"
                    "<use id='u' xlink:href='#s' x='20' y='30' width='60' height='40'/>"));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_FALSE(builtShape(read, "s")) << "where it stands it draws nothing";
    // The one shape in the section is the use's; the symbol has added none of its own.
    EXPECT_EQ(read.general->sectionManager()->items()[1]->shapes().size(), 1u);
    // The view box fits into 60 × 40 at the middle: the circle of 40 at (10, 0) in the
    // viewport, clipped to the viewport.
    const auto clipped = std::dynamic_pointer_cast<KRVGroup>(builtShape(read, "u"));
    ASSERT_TRUE(clipped);
    EXPECT_EQ(clipped->drawMode(), KRVGroupDrawModeClip);
    ASSERT_EQ(clipped->children().size(), 2u);
    // The view box of 10 × 10 fits 60 × 40 at scale 4, which makes the circle 40 wide. The 20 left
    // over are split, so it starts at 20 + 10 = 30 across and at the viewport's top, 30.
    expectBounds(*clipped->children()[0], {{30, 30, 0}, {40, 40}});
    expectBounds(*clipped->children()[1], {{20, 30, 0}, {60, 40}});
}

// A nested svg draws where it stands and can be drawn again by a use, so the section gets two
// shapes. A width and height on the use replace those of the svg, and the view box is fitted
// again: 4 × 2 goes into 40 × 20 at scale 10, and into 20 × 10 at scale 5. The positions add up,
// 100 + 10 = 110, and y stays at 20.
TEST(SVGImportUse, ANestedSvgIsAViewportThatAUseMaySizeAnew)
{
    SVGImportRead read(
        svgDocument("<svg id='n' x='10' y='20' width='40' height='20' viewBox='0 0 4 2'>"
                    "<rect width='4' height='2'/></svg>"
                    "<use id='u' xlink:href='#n' x='100' width='20' height='10'/>"));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    ASSERT_EQ(read.general->sectionManager()->items()[1]->shapes().size(), 2u);
    const auto own = std::dynamic_pointer_cast<KRVGroup>(builtShape(read, "n"));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->drawMode(), KRVGroupDrawModeClip);
    expectBounds(*own, {{10, 20, 0}, {40, 20}});
    // The use's size, at the svg's place moved by the use.
    expectBounds(*builtShape(read, "u"), {{110, 20, 0}, {20, 10}});
}

TEST(SVGImportUse, AViewBoxFitsItsViewportAsTheAspectRatioSays)
{
    // The box 0 0 20 10 into the viewport 10 20 40 40: where its corners land.
    struct Row {
        const char* aspect;
        QPointF topLeft, bottomRight;
    };
    // Meet uses the smaller scale, 40 / 20 = 2: the box becomes 40 × 20 and the 20 left over in
    // height go above it, below it or to both sides. Slice uses the larger, 40 / 10 = 4: 80 × 40,
    // so 40 in width stick out, and the middle starts at 10 - 20 = -10. None scales each axis by
    // itself, 2 and 4. 'defer' is passed over, and empty or unknown words count as xMidYMid meet.
    const Row rows[] = {
        {"", {10, 30}, {50, 50}},
        {"xMidYMid meet", {10, 30}, {50, 50}},
        {"xMinYMin", {10, 20}, {50, 40}},
        {"xMaxYMax meet", {10, 40}, {50, 60}},
        {"xMidYMid slice", {-10, 20}, {70, 60}},
        {"xMinYMid slice", {10, 20}, {90, 60}},
        {"xMaxYMin slice", {-30, 20}, {50, 60}},
        {"none", {10, 20}, {50, 60}},
        {"defer none", {10, 20}, {50, 60}},
        {"unknown words", {10, 30}, {50, 50}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.aspect);
        const pf::AffineTransform fit = SVGViewBoxTransform(
            {{0, 0}, {20, 10}}, QRectF(10, 20, 40, 40), QString::fromLatin1(row.aspect));
        const QPointF topLeft = fit.transformPoint(QPointF(0, 0));
        const QPointF bottomRight = fit.transformPoint(QPointF(20, 10));
        EXPECT_NEAR(topLeft.x(), row.topLeft.x(), 1e-9);
        EXPECT_NEAR(topLeft.y(), row.topLeft.y(), 1e-9);
        EXPECT_NEAR(bottomRight.x(), row.bottomRight.x(), 1e-9);
        EXPECT_NEAR(bottomRight.y(), row.bottomRight.y(), 1e-9);
    }
}

// Uses can form loops or multiply. A loop only drops the use that closes it and the rest of the
// file is read, while too many copies refuse the whole file.
TEST(SVGImportUse, UsesOfThemselvesEndAndTooManyCopiesRefuseTheRead)
{
    SVGImportRead loops(svgDocument("<use id='self' xlink:href='#self'/>"
                                    "<g id='g'><rect width='1' height='1'/>"
                                    "<use id='up' xlink:href='#g' x='5'/></g>"));
    ASSERT_TRUE(loops.ok) << loops.error.toStdString();
    // A use that names itself has nothing to copy, so no shape comes out, though the read as a
    // whole was fine.
    EXPECT_FALSE(builtShape(loops, "self"));
    const auto group = std::dynamic_pointer_cast<KRVGroup>(builtShape(loops, "g"));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->children().size(), 1u) << "the use of its own group gives nothing there";

    // Four uses of each level, nine levels deep, from a file of 1.3 KB: a quarter of a
    // million copies. Refused before any is made, with the reason, and so are the same
    // levels in markers, clip paths and pattern tiles.
    QString body = QStringLiteral("<defs><rect id='l0' width='1' height='1'/>");
    for (int level = 1; level <= 9; ++level) {
        body += QStringLiteral("<g id='l%1'>").arg(level);
        for (int i = 0; i < 4; ++i)
            body += QStringLiteral("<use xlink:href='#l%1' x='%2'/>").arg(level - 1).arg(i);
        body += QStringLiteral("</g>");
    }
    body += QStringLiteral("</defs>");
    QString error;
    const auto general = SVGFileReader::generalManagerFromNewFileTemplate(nullptr, error);
    ASSERT_TRUE(general) << error.toStdString();
    // The number of line widths before the reads shows whether a refused file has changed the
    // document.
    const std::size_t widths = general->lineWidthManager()->items().size();
    struct Row {
        const char* name;
        const char* body;
    };
    // The rects alone pass the limit in each row: #l9 leads to 4^9 = 262144, five markers with #l8
    // to 5 × 65536 = 327680, and a clip path used twice to 2 × 65536 = 131072. The clip path
    // counts once for each shape that names it. The stroke width of 3 is there to add a line width
    // should a shape be built before the refusal.
    const Row refused[] = {
        {"a use", "<use xlink:href='#l9' stroke-width='3'/>"},
        {"markers on five vertices",
         "<marker id='m'><use xlink:href='#l8'/></marker>"
         "<polyline points='0,0 1,0 2,0 3,0 4,0' stroke-width='3' marker-start='url(#m)' "
         "marker-mid='url(#m)' marker-end='url(#m)'/>"},
        {"a clip path named twice",
         "<clipPath id='c'><use xlink:href='#l8'/></clipPath>"
         "<rect width='1' height='1' clip-path='url(#c)' stroke-width='3'/>"
         "<rect width='1' height='1' clip-path='url(#c)'/>"},
        {"a pattern's tile",
         "<defs><pattern id='p' width='1' height='1'><use xlink:href='#l9'/></pattern></defs>"
         "<rect width='1' height='1' fill='url(#p)' stroke-width='3'/>"},
    };
    for (const Row& row : refused) {
        SCOPED_TRACE(row.name);
        const QString file = svgDocument(body + QString::fromLatin1(row.body));
        // All rows, and the reads after them, use the same general manager, so a refusal must also
        // leave it fit for the next read.
        EXPECT_FALSE(SVGFileReader::readGroupFromData(file.toUtf8(), *general, error));
        EXPECT_TRUE(error.contains("more than 100000 copies")) << error.toStdString();
        EXPECT_EQ(general->lineWidthManager()->items().size(), widths);
    }
    // Seven levels make some forty thousand copies.
    EXPECT_TRUE(SVGFileReader::readGroupFromData(
        svgDocument(body + "<use xlink:href='#l7'/>").toUtf8(), *general, error))
        << error.toStdString();
    // Shapes written out one by one are no copies, however many.
    QString many;
    // The bound is inclusive, which writes one rect more than the maximum number of copies and
    // shows that only copies are counted.
    for (int i = 0; i <= SVGUnArchiveManager::maximumCopyCount; ++i)
        many += QStringLiteral("<rect width='1' height='1'/>");
    EXPECT_TRUE(SVGFileReader::readGroupFromData(svgDocument(many).toUtf8(), *general, error))
        << error.toStdString();
}
