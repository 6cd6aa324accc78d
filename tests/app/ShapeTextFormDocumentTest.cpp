#include "../scripting/ShapeTextFormSupport.h"

#include "annotations/KRVDimension.h"
#include "platform/PropertyList.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVShapeRecord.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

using textform::TextFormDocument;

// The shape records of the first section of a document as its saved file holds them: the
// document is saved in its binary form and read back.
QVariantList savedShapeRecords(TextFormDocument& doc)
{
    QString error;
    const QByteArray saved = doc.document->archiveToDataInPListBinaryType(error);
    EXPECT_FALSE(saved.isEmpty()) << error.toStdString();
    const auto read = std::make_shared<KRVDocument>();
    EXPECT_TRUE(read->unArchiveFromData(saved, error).has_value()) << error.toStdString();
    const std::shared_ptr<KRVGeneralManager> general = read->generalManager();
    if (!general)
        return {};
    const std::shared_ptr<KRVSectionItem> section = general->sectionManager()->items().at(0);
    return KRVArrayOfArchiveShapes(section->shapes(), *general);
}

void addToSection(TextFormDocument& doc, const std::shared_ptr<KRVShape>& shape)
{
    shape->setSectionItem(doc.section);
    doc.section->shapeManager()->addShape(shape);
}

// A drawing of every shape class is written shape by shape as text, as a script reads it, and
// the texts are read into the empty section of a new document, as a script makes shapes; the
// saved document holds the same shape records as the drawing's.
TEST(ShapeTextFormDocument, ADrawingReadFromItsTextSavesTheSameShapes)
{
    TextFormDocument drawing;
    const QDir seeds(QStringLiteral(TRALM_SOURCE_DIR "/tests/fuzz/shape_text_form/seeds"));
    const QStringList names = seeds.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    ASSERT_GE(names.size(), 20);
    for (const QString& name : names) {
        QFile file(seeds.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString error;
        const QVariant record =
            pf::PropertyList::fromOpenStepText(QString::fromUtf8(file.readAll()), error);
        if (record.typeId() != QMetaType::QVariantMap)
            continue;
        const std::shared_ptr<KRVShape> shape =
            KRVShape::unArchiveShapeFromDictionary(record.toMap(), drawing.section, error);
        ASSERT_TRUE(shape) << name.toStdString() << ": " << error.toStdString();
        // The form carries the text a dimension shows: one that shows its measurement keeps
        // that text as its number string.
        if (auto* dimension = dynamic_cast<KRVDimension*>(shape.get());
            dimension && !dimension->isNumberString())
            dimension->setNumberString(dimension->currentString());
        addToSection(drawing, shape);
    }
    const QVariantList expected = savedShapeRecords(drawing);
    ASSERT_GE(expected.size(), 21);

    TextFormDocument fromText;
    for (const std::shared_ptr<KRVShape>& shape : drawing.section->shapes()) {
        const QString text = drawing.writeText(*shape);
        QString error;
        const std::shared_ptr<KRVShape> made = fromText.readText(text, error);
        ASSERT_TRUE(made) << text.toStdString() << ": " << error.toStdString();
        addToSection(fromText, made);
    }
    const QVariantList saved = savedShapeRecords(fromText);
    ASSERT_EQ(saved.size(), expected.size());
    for (qsizetype i = 0; i < saved.size(); ++i) {
        SCOPED_TRACE(saved[i].toList().value(0).toString().toStdString());
        QString error;
        EXPECT_EQ(pf::PropertyList::toOpenStepText(saved[i], error).toStdString(),
                  pf::PropertyList::toOpenStepText(expected[i], error).toStdString());
    }
}

} // namespace
