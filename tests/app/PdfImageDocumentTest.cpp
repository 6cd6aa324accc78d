/*
 * Builds a document holding one picture made from PDF data, writes it in two file forms and reads
 * each file into a fresh document. The picture's data, placement, angle and opacity are then
 * compared with what was put in. One helper makes both the written and the read documents, so they
 * go through the same window set-up.
 */
#include "app/KRVDocument.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVImage.h"
#include "support/TestSupport.h"
#include "view/KRVDrawWindowController.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A document with its window, from the new-document template, opened from data of the type
// when there is any.
std::shared_ptr<KRVDocument> pdfImageDocument(const QString& path = {}, const QString& type = {})
{
    auto document = std::make_shared<KRVDocument>();
    QString error;
    // Reading comes before the window controllers are made, so the window set-up runs on a
    // document that already has its content. Without a path this step is skipped.
    if (!path.isEmpty()) {
        EXPECT_TRUE(document->readFromURL(path, type, error)) << error.toStdString();
    }
    document->makeWindowControllers();
    EXPECT_TRUE(document->windowControllerDidLoadNib(*document->drawWindowController(), error))
        << error.toStdString();
    return document;
}

std::shared_ptr<KRVSectionItem> pdfImageSheet(const KRVDocument& document)
{
    return document.generalManager()->sectionManager()->sectionItemFromName(
        QStringLiteral("section1"));
}

TEST(PdfImageDocument, BothFileFormsKeepThePicture)
{
    const QByteArray pdf = tralm::test::inkedPdf();
    const auto written = pdfImageDocument();
    {
        auto image = std::make_shared<KRVImage>();
        QString error;
        ASSERT_TRUE(image->setImageData(pdf, error)) << error.toStdString();
        image->setRectangle({{10, 20, 0}, {40, 20}});
        image->setRotationAngle(30);
        // 0.75 has an exact binary form, so the check after reading can use plain equality.
        image->setFraction(0.75f);
        image->setLayerItem(
            written->generalManager()->layerManager()->layerItemFromName(QStringLiteral("0")));
        pdfImageSheet(*written)->addShapes({image});
    }
    // Declared outside the loop because the folder is deleted with this object.
    QTemporaryDir directory;
    for (const auto& [type, name] :
         {std::pair{KRVDocument::plistBinaryTypeName(), QStringLiteral("a.vexo")},
          std::pair{KRVDocument::codingTypeName(), QStringLiteral("a.vebu")}}) {
        SCOPED_TRACE(name.toStdString());
        QString error;
        // The preview written with the drawing draws the picture too.
        const QByteArray data = written->dataOfType(type, error);
        ASSERT_FALSE(data.isEmpty()) << error.toStdString();
        QFile file(directory.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        // Closing flushes Qt's write buffer; the file is next opened by its path, and unflushed
        // bytes would be missing there.
        file.close();

        const auto read = pdfImageDocument(file.fileName(), type);
        const auto shapes = pdfImageSheet(*read)->shapes();
        // Stops the test before front() is called on an empty list. Being fatal, it also skips the
        // form still to come.
        ASSERT_EQ(shapes.size(), 1u);
        const auto image = std::dynamic_pointer_cast<KRVImage>(shapes.front());
        ASSERT_TRUE(image);
        EXPECT_EQ(image->imageValue(), pdf) << "the PDF as it was read, byte for byte";
        EXPECT_EQ(image->representationName(), QStringLiteral("PDF"));
        EXPECT_EQ(image->image()->size(), QSizeF(40, 20));
        EXPECT_EQ(image->rectangle(), (KRVRect{{10, 20, 0}, {40, 20}}));
        EXPECT_EQ(image->rotationAngle(), 30);
        EXPECT_EQ(image->fraction(), 0.75f);
    }
}

} // namespace
