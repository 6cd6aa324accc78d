// A drawing written by another program, read into a document, saved in either form and read
// again: the file the program writes says what the first one said, and the second document is
// the first. The fixture is typed by hand in the form such files have, never written by our
// writer.

#include "SxfFileDigest.h"
#include "SxfSaveSupport.h"

#include "support/TestSupport.h"

#include "annotations/KRVDimension.h"
#include "annotations/KRVLetter.h"
#include "annotations/KRVShapeWithString.h"
#include "app/KRVDocument.h"
#include "exchange/sxf/KRVSxfDocumentRead.h"
#include "exchange/sxf/export/SXFDocumentWriter.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVShape.h"
#include "ui/panels/KRVChangeFontNameController.h"

#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace sxfroundtrip {

using sxfsave::fixture;

std::string number(double value)
{
    return QString::number(value, 'f', 3).toStdString();
}

// A shape as the document holds it: class, layer, colour, line type, width, text and font.
std::string shapeLine(const KRVShape& shape)
{
    std::string line =
        shape.scriptClassName().toStdString() + " on " + shape.layerName().toStdString();
    if (const std::optional<pf::Color> colour = shape.strokeColor())
        line += " in " + colour->colorString().toStdString();
    if (const auto dash = shape.dashItem())
        line += ", " + dash->dashItemName().toStdString();
    if (const auto width = shape.lineWidthItem())
        line += ", " + number(width->lineWidth()) + " mm";
    if (const auto* letter = dynamic_cast<const KRVLetter*>(&shape))
        line += ", '" + letter->line().toStdString() + "'";
    if (const auto* dimension = dynamic_cast<const KRVDimension*>(&shape))
        line += ", '" + dimension->numberString().toStdString() + "'";
    if (const auto* text = dynamic_cast<const KRVShapeWithString*>(&shape))
        line += " in " + text->fontName().toStdString();
    if (const auto hatch = shape.hatchItem())
        line += ", hatch of kind " + std::to_string(hatch->hatchKind()) + " with " +
                std::to_string(hatch->hatchParts().size()) + " families";
    if (const auto* group = dynamic_cast<const KRVGroup*>(&shape)) {
        for (const std::shared_ptr<KRVShape>& child : group->children())
            line += " [" + shapeLine(*child) + "]";
    }
    return line;
}

std::vector<std::string> sortedLines(const std::vector<std::shared_ptr<KRVShape>>& shapes)
{
    std::vector<std::string> lines;
    for (const std::shared_ptr<KRVShape>& shape : shapes)
        lines.push_back(shapeLine(*shape));
    std::sort(lines.begin(), lines.end());
    return lines;
}

// What a document holds, a line per layer, section, part item and shape.
std::vector<std::string> documentLines(const KRVGeneralManager& general)
{
    std::vector<std::string> lines;
    for (const auto& layer : general.layerManager()->items())
        lines.push_back("layer " + layer->layerName().toStdString() +
                        (layer->isVisible() ? " shown" : " hidden"));
    for (const auto& section : general.sectionManager()->items()) {
        lines.push_back("section " + section->sectionName().toStdString() + " at " +
                        number(section->positionX()) + " " + number(section->positionY()) +
                        " turned " + number(section->angle()) + " scale " +
                        number(section->scaleFactor()));
        for (const std::string& shape : sortedLines(section->shapes()))
            lines.push_back("  " + shape);
    }
    for (const auto& item : general.partItemManager()->items()) {
        lines.push_back("part item " + item->partName().toStdString());
        for (const std::string& shape : sortedLines(item->shapes()))
            lines.push_back("  " + shape);
    }
    return lines;
}

struct FileDrawing {
    std::shared_ptr<KRVDocument> document = std::make_shared<KRVDocument>();
    std::shared_ptr<KRVGeneralManager> general;

    explicit FileDrawing(const QString& path, sxf::Form form)
    {
        KRVSxfDocumentRead reader(KRVSxfDocumentRead::Options{true, false});
        QString error;
        general = reader.readNewDrawing(path, int(form), document, error);
        EXPECT_TRUE(general) << error.toStdString();
    }
};

} // namespace sxfroundtrip

using namespace sxfroundtrip;

TEST(SxfRoundTrip, AHandWrittenDrawingComesBackAsItWasReadInEitherForm)
{
    // The fonts are confirmed as the read proposed them.
    const KRVChangeFontNameController::ModalRunnerScope fonts{
        [](KRVChangeFontNameController& palette) { palette.okButton().click(); }};
    const QString source = fixture("roundtrip_drawing.sfc");
    const FileDrawing first(source, sxf::Form::SFC);
    ASSERT_TRUE(first.general);
    const std::vector<std::string> read = documentLines(*first.general);

    for (const sxf::Form form : {sxf::Form::SFC, sxf::Form::Part21}) {
        SCOPED_TRACE(form == sxf::Form::SFC ? "SFC" : "Part 21");
        QTemporaryDir folder;
        const QString written = folder.filePath(
            form == sxf::Form::SFC ? QStringLiteral("saved.sfc") : QStringLiteral("saved.p21"));
        const auto failure =
            SXFWriteFile(written.toStdString(), form, {"me", "us", "tool", "1"}, first.general);
        ASSERT_FALSE(failure) << failure->text();

        // The Part 21 form draws the support lines of a dimension and has no place for the
        // points of one that is not drawn.
        const bool hidden = form == sxf::Form::SFC;
        const sxfdigest::Digest expected =
            sxfdigest::digestOf(source.toStdString(), sxf::Form::SFC, hidden);
        ASSERT_EQ(expected.error, "");
        ASSERT_EQ(expected.assemblies.size(), 8u) << "curves, six figures and the sheet";
        ASSERT_EQ(expected.assemblies.at("curves").size(), 6u);
        const std::vector<std::string> lost = sxfdigest::differences(
            expected, sxfdigest::digestOf(written.toStdString(), form, hidden));
        EXPECT_TRUE(lost.empty()) << ::testing::PrintToString(lost);

        // The SFC file, read by a reader of the form's own, says field by field what the
        // fixture said: the families of a band hatch, placements on no layer and their
        // ratios, the boxes of texts, labels without a font, a polyline left open.
        if (form == sxf::Form::SFC) {
            const tralm::test::ProcessResult kept = tralm::test::runPython(
                QStringLiteral("import sys\n"
                               "sys.path.insert(0, '" TRALM_SOURCE_DIR "/tests/exchange/sxf')\n"
                               "import sfc_kept_fields\n"
                               "sys.exit(sfc_kept_fields.main(sys.argv[1], sys.argv[2]))\n"),
                {}, {source, written});
            EXPECT_EQ(kept.exitCode, 0) << kept.out.toStdString() << kept.err.toStdString();
        }

        const FileDrawing second(written, form);
        ASSERT_TRUE(second.general);
        if (form == sxf::Form::SFC)
            EXPECT_EQ(documentLines(*second.general), read);
    }

    // The document read what the fixture holds, not merely the same twice.
    const auto has = [&](const std::string& part) {
        return std::any_of(read.begin(), read.end(),
                           [&](const std::string& line) { return line.find(part) != line.npos; });
    };
    for (const char* part :
         {"layer S-UNUSED shown", "layer S-TTL hidden", "section PLAN at 100.000 250.000",
          "part item BOLT", "on S-STR in ( 1.00, 0.00, 0.00, 1.00 ), chain, 0.130 mm",
          "fine dots, 0.300 mm", "'昇降機構' in ＭＳ ゴシック", "'構造一般図' in ＭＳ 明朝",
          "hatch of kind 0 with 3 families", "'' in"})
        EXPECT_TRUE(has(part)) << part;
}

// What the user changed after the read is written as it now is: a text given other letters or
// another size is measured again, a section given another scale takes that scale's reciprocal,
// a group moved onto a layer is placed on it. What was left alone keeps the file's values.
TEST(SxfRoundTrip, WhatTheUserChangedIsWrittenAsItNowIs)
{
    const KRVChangeFontNameController::ModalRunnerScope fonts{
        [](KRVChangeFontNameController& palette) { palette.okButton().click(); }};
    const FileDrawing read(fixture("roundtrip_drawing.sfc"), sxf::Form::SFC);
    ASSERT_TRUE(read.general);
    std::shared_ptr<KRVSectionItem> layout, plan;
    for (const auto& section : read.general->sectionManager()->items()) {
        if (section->sectionName() == QStringLiteral("layout"))
            layout = section;
        if (section->sectionName() == QStringLiteral("PLAN"))
            plan = section;
    }
    ASSERT_TRUE(layout && plan);
    const auto layers = read.general->layerManager();
    for (const std::shared_ptr<KRVShape>& shape : layout->shapes()) {
        if (auto* letter = dynamic_cast<KRVLetter*>(shape.get())) {
            if (letter->line() == QStringLiteral("W"))
                letter->setLine(QStringLiteral("WW"));
            if (letter->line() == QStringLiteral("H"))
                letter->setFontSize(letter->fontSize() * 2);
            // As the palette leaves a text it changed: measured again.
            letter->clearCacheValue();
            letter->clearCacheStringRect();
            letter->clearCacheStringSize();
        }
        if (auto* group = dynamic_cast<KRVGroup*>(shape.get());
            group && group->groupName().startsWith(QStringLiteral("$$ATRU")))
            group->setLayerItem(layers->layerItemFromName(QStringLiteral("S-STR")));
    }
    plan->setRatio_x(200);
    plan->setRatio_y(200);

    QTemporaryDir folder;
    const QString written = folder.filePath(QStringLiteral("saved.sfc"));
    const auto failure = SXFWriteFile(written.toStdString(), sxf::Form::SFC,
                                      {"me", "us", "tool", "1"}, read.general);
    ASSERT_FALSE(failure) << failure->text();

    const tralm::test::ProcessResult checked = tralm::test::runPython(
        QStringLiteral(
            "import sys\n"
            "sys.path.insert(0, '" TRALM_SOURCE_DIR "/tests/exchange/sxf')\n"
            "from independent_sfc_reader import read\n"
            "from sfc_kept_fields import placements, texts\n"
            "blocks = read(sys.argv[1])\n"
            "boxes, _ = texts(blocks)\n"
            "places = placements(blocks)\n"
            "assert boxes[('text_string_feature', 'm3')] == [(3.5, 7.0)], boxes\n"
            "[(height, width)] = boxes[('text_string_feature', 'WW')]\n"
            "assert height == 3.5 and abs(width - 3.5) > 0.1, (height, width)\n"
            "[(height, width)] = boxes[('text_string_feature', 'H')]\n"
            "assert abs(height - 7) < 1e-9 and abs(width - 3.5) > 0.1, (height, width)\n"
            "[(layer, x, y)] = places['PLAN']\n"
            "assert x != 0.01 and abs(x - 0.005) < 1e-9 and y == x, (x, y)\n"
            "[(layer, x, y)] = [p for name, p in places.items() if name.startswith('$$ATRU')][0]\n"
            "assert layer == 2, layer\n"),
        {}, {written});
    EXPECT_EQ(checked.exitCode, 0) << checked.out.toStdString() << checked.err.toStdString();
}
