#include "ScriptedSection.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVRectangle.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using D = KRVScriptDescriptor;

// A picture file of 20 × 10 pixels, and files that hold none, in a folder of their own.
struct PictureFiles {
    QTemporaryDir folder;
    QString picture = folder.filePath(QStringLiteral("door.png"));
    QString text = folder.filePath(QStringLiteral("door.txt"));
    QString huge = folder.filePath(QStringLiteral("huge.png"));

    PictureFiles()
    {
        QImage image(20, 10, QImage::Format_ARGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(picture));
        QFile file(text);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no picture");
        file.close();
        // Sparse: only its size is read before it is refused.
        QFile large(huge);
        EXPECT_TRUE(large.open(QIODevice::WriteOnly));
        large.write(QByteArray("\x89PNG\r\n\x1a\n"));
        EXPECT_TRUE(large.resize((qint64(256) << 20) + 1));
    }
};

std::shared_ptr<KRVImage> makeImage(ScriptedSection& s, const QVariantMap& properties)
{
    return std::dynamic_pointer_cast<KRVImage>(s.make(QStringLiteral("image"), properties));
}

// An image of the picture at the origin.
std::shared_ptr<KRVImage> placeImage(ScriptedSection& s, const PictureFiles& files)
{
    return makeImage(s, {{"scriptingFilePath", files.picture}, {"xOrigin", 0.0}, {"yOrigin", 0.0}});
}

std::shared_ptr<KRVPartItem> addPartItem(ScriptedSection& s, const QString& name)
{
    auto item = std::make_shared<KRVPartItem>();
    item->setPartName(name);
    auto shape = std::make_shared<KRVRectangle>();
    shape->setIsChild(true);
    item->addShape(shape);
    shape->setRectangle(KRVMakeRect(0, 0, 4, 2));
    s.general().partItemManager()->addPartItem(item);
    return item;
}

} // namespace

TEST(ImageScripting, AnImageIsMadeFromItsFileAtItsNaturalSizeUnlessBothSidesAreGiven)
{
    ScriptedSection s;
    PictureFiles files;
    const auto natural =
        makeImage(s, {{"scriptingFilePath", files.picture}, {"xOrigin", 5.0}, {"yOrigin", 6.0}});
    ASSERT_TRUE(natural);
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    ASSERT_TRUE(natural->image());
    const KRVRect rect = natural->rectangle();
    EXPECT_EQ(rect.origin.x, 5);
    EXPECT_EQ(rect.origin.y, 6);
    ASSERT_GT(rect.size.height, 0);
    EXPECT_NEAR(rect.size.width / rect.size.height, 2, 1e-9);

    const auto widthOnly = makeImage(s, {{"scriptingFilePath", files.picture},
                                         {"xOrigin", 5.0},
                                         {"yOrigin", 6.0},
                                         {"widthOfRectangle", 100.0}});
    ASSERT_TRUE(widthOnly);
    EXPECT_EQ(widthOnly->rectangle().size.width, rect.size.width);

    const auto sized = makeImage(s, {{"scriptingFile", QUrl::fromLocalFile(files.picture)},
                                     {"xOrigin", 1.0},
                                     {"yOrigin", 2.0},
                                     {"widthOfRectangle", 30.0},
                                     {"heightOfRectangle", 40.0}});
    ASSERT_TRUE(sized);
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_EQ(sized->rectangle().size.width, 30);
    EXPECT_EQ(sized->rectangle().size.height, 40);
}

TEST(ImageScripting, AFileThatGivesNoPictureIsRefusedAndThePictureStays)
{
    ScriptedSection s;
    PictureFiles files;
    struct Row {
        const char* name;
        QVariantMap properties;
    } rows[] = {
        {"no file", {{"xOrigin", 0.0}, {"yOrigin", 0.0}}},
        {"no y", {{"scriptingFilePath", files.picture}, {"xOrigin", 0.0}}},
        {"a missing file",
         {{"scriptingFilePath", files.folder.filePath(QStringLiteral("none.png"))},
          {"xOrigin", 0.0},
          {"yOrigin", 0.0}}},
        {"a folder",
         {{"scriptingFilePath", files.folder.path()}, {"xOrigin", 0.0}, {"yOrigin", 0.0}}},
        {"a text file", {{"scriptingFilePath", files.text}, {"xOrigin", 0.0}, {"yOrigin", 0.0}}},
        {"a file over 256 MiB",
         {{"scriptingFilePath", files.huge}, {"xOrigin", 0.0}, {"yOrigin", 0.0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto image = makeImage(s, row.properties);
        EXPECT_EQ(s.errorNumber, -10008);
        EXPECT_FALSE(image) << "a refused make adds nothing";
    }

    const auto image = placeImage(s, files);
    ASSERT_TRUE(image && image->image());
    const auto picture = image->image();
    const QString path = ScriptedSection::pathOf(*image) + QStringLiteral("/scriptingFilePath");
    for (const QString& file : {files.text, files.huge, files.folder.path()}) {
        SCOPED_TRACE(file.toStdString());
        s.set(path, D::text(file));
        EXPECT_EQ(s.errorNumber, -10008);
        EXPECT_EQ(image->image(), picture);
    }
}

TEST(ImageScripting, OpacityAndMirror)
{
    ScriptedSection s;
    PictureFiles files;
    const auto image = placeImage(s, files);
    ASSERT_TRUE(image);
    const QString path = ScriptedSection::pathOf(*image);
    s.set(path + QStringLiteral("/scriptingFraction"), D::real(0.25));
    EXPECT_EQ(image->fraction(), 0.25f);
    EXPECT_EQ(s.get(path + QStringLiteral("/scriptingFraction")).doubleValue(), 0.25);
    s.set(path + QStringLiteral("/scriptingFlipped"), D::boolean(true));
    EXPECT_TRUE(image->flippedVertically());
}

TEST(PartScripting, ABlockIsMadeFromAPartItemByName)
{
    ScriptedSection s;
    const auto item = addPartItem(s, QStringLiteral("door"));
    const auto part = std::dynamic_pointer_cast<KRVPart>(
        s.make(QStringLiteral("block"), {{"scriptingBlockName", QStringLiteral("door")},
                                         {"xOrigin", 10.0},
                                         {"yOrigin", 20.0},
                                         {"scriptingXRatio", 2.0}}));
    ASSERT_TRUE(part);
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_EQ(part->partItem(), item);
    EXPECT_EQ(part->position_x(), 10);
    EXPECT_EQ(part->position_y(), 20);
    EXPECT_EQ(part->angle(), 0);
    EXPECT_EQ(part->ratio_x(), 2.0f);
    EXPECT_EQ(part->ratio_y(), 1.0f);
    EXPECT_EQ(part->realBounds().size.width, 8);
    const QString path = ScriptedSection::pathOf(*part);
    EXPECT_EQ(s.get(path + QStringLiteral("/scriptingBlockName")).stringValue(),
              QStringLiteral("door"));

    const auto unknown = s.make(
        QStringLiteral("block"),
        {{"scriptingBlockName", QStringLiteral("window")}, {"xOrigin", 0.0}, {"yOrigin", 0.0}});
    EXPECT_EQ(s.errorNumber, -10008);
    EXPECT_EQ(s.errorText, QStringLiteral("your properties is insufficiency: the drawing has no "
                                          "part item named \"window\""));
    EXPECT_FALSE(unknown) << "a refused make adds nothing";
    s.make(QStringLiteral("block"), {{"xOrigin", 0.0}, {"yOrigin", 0.0}});
    EXPECT_EQ(s.errorNumber, -10008);
    EXPECT_EQ(s.errorText, QStringLiteral("your properties is insufficiency: a block needs "
                                          "scriptingBlockName."));
}

TEST(PartScripting, RatiosOfZeroOrNoFiniteNumberAreRefused)
{
    ScriptedSection s;
    addPartItem(s, QStringLiteral("door"));
    const auto part = std::dynamic_pointer_cast<KRVPart>(s.make(
        QStringLiteral("block"),
        {{"scriptingBlockName", QStringLiteral("door")}, {"xOrigin", 0.0}, {"yOrigin", 0.0}}));
    ASSERT_TRUE(part);
    const QString path = ScriptedSection::pathOf(*part);
    struct Row {
        const char* name;
        const char* key;
        double value;
        qint32 error;
        float x;
        float y;
    } rows[] = {
        {"x 3", "scriptingXRatio", 3, 0, 3, 1},
        {"y -2, a mirror", "scriptingYRatio", -2, 0, 3, -2},
        {"x 0", "scriptingXRatio", 0, -10007, 3, -2},
        {"y 1e-60, 0 in single precision", "scriptingYRatio", 1e-60, -10007, 3, -2},
        {"x 1e300, infinite in single precision", "scriptingXRatio", 1e300, -10007, 3, -2},
        {"y infinite, refused as it arrives", "scriptingYRatio", INFINITY, -1700, 3, -2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        s.set(path + QLatin1Char('/') + QLatin1String(row.key), D::real(row.value));
        EXPECT_EQ(s.errorNumber, row.error);
        EXPECT_EQ(part->ratio_x(), row.x);
        EXPECT_EQ(part->ratio_y(), row.y);
    }
    s.set(path + QStringLiteral("/scriptingRotationAngle"), D::real(90));
    EXPECT_EQ(part->angle(), 90);
    EXPECT_NEAR(part->realBounds().size.height, 12, 1e-9);
}
