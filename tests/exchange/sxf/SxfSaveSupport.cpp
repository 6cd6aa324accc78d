#include "SxfSaveSupport.h"

#include "support/TestSupport.h"

#include "app/KRVDocument.h"
#include "exchange/sxf/KRVSxfDocumentRead.h"
#include "exchange/sxf/export/SXFDocumentWriter.h"
#include "platform/UndoManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLayoutSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "resources/KRVShapeManager.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace sxfsave {

QString fixture(const char* name)
{
    return QStringLiteral(TRALM_SOURCE_DIR "/tests/exchange/sxf/fixtures/") + QLatin1String(name);
}

Opened::Opened(const QString& path, sxf::Form form) : document(std::make_shared<KRVDocument>())
{
    KRVSxfDocumentRead reader(KRVSxfDocumentRead::Options{true, false});
    QString error;
    general = reader.readNewDrawing(path, int(form), document, error);
    EXPECT_TRUE(general) << error.toStdString();
}

NewDrawing::NewDrawing() : document(std::make_shared<KRVDocument>())
{
    QString path, error;
    const QByteArray data = KRVDocument::dataFromNewFileWithURL(path, error);
    EXPECT_TRUE(document->unArchiveFromData(data, error)) << error.toStdString();
    general = document->generalManager();
    for (const auto& item : general->sectionManager()->items())
        if (typeid(*item) != typeid(KRVLayoutSectionItem))
            section = item;
}

void NewDrawing::addShape(const std::shared_ptr<KRVShape>& shape,
                          std::shared_ptr<KRVLayerItem> layer)
{
    const pf::UndoRegistrationPause pause(general->undoManager());
    shape->setSectionItem(section);
    shape->setLayerItem(layer ? layer : general->layerManager()->items().front());
    shape->setStrokeColor(pf::Color::blackColor());
    shape->makeRealBounds();
    section->shapeManager()->addShape(shape);
}

QString save(const std::shared_ptr<KRVGeneralManager>& general, const QTemporaryDir& folder,
             sxf::Form form)
{
    const QString path = folder.filePath(form == sxf::Form::SFC ? QStringLiteral("saved.sfc")
                                                                : QStringLiteral("saved.p21"));
    // The header the save's palette proposes: the drawing's own author and organization.
    const std::shared_ptr<KRVDocument> document = general->document();
    const QString author = document ? document->fileAuthor().value_or("me") : "me";
    const QString organization = document ? document->fileOrganization().value_or("us") : "us";
    const auto failure =
        SXFWriteFile(path.toStdString(), form,
                     {author.toStdString(), organization.toStdString(), "tool", "1"}, general);
    EXPECT_FALSE(failure) << failure->text();
    return path;
}

void expectFile(const QString& path, const char* check, const QStringList& arguments)
{
    const tralm::test::ProcessResult checked = tralm::test::runPython(
        QStringLiteral(
            "import sys\n"
            "sys.path.insert(0, '" TRALM_SOURCE_DIR "/tests/exchange/sxf')\n"
            "from independent_sfc_reader import feature_order, font_and_layer_faults, read, "
            "read_p21\n"
            "from sfc_kept_fields import families, placements, table, texts, values\n"
            "sfc = sys.argv[1].endswith('.sfc')\n"
            "blocks = read(sys.argv[1]) if sfc else read_p21(sys.argv[1])\n") +
            QString::fromUtf8(check),
        {}, QStringList{path} + arguments);
    EXPECT_EQ(checked.exitCode, 0) << checked.out.toStdString() << checked.err.toStdString();
}

std::vector<std::shared_ptr<KRVShape>> allShapes(const KRVGeneralManager& general)
{
    std::vector<std::shared_ptr<KRVShape>> shapes;
    for (const auto& section : general.sectionManager()->items())
        for (const auto& shape : section->shapes())
            shapes.push_back(shape);
    return shapes;
}

} // namespace sxfsave
