#include "SxfImportSupport.h"

#include "annotations/KRVLetter.h"
#include "annotations/KRVStraightDimension.h"
#include "app/KRVDocument.h"
#include "exchange/sxf/KRVSxfDocumentRead.h"
#include "exchange/sxf/lib/Writer.h"
#include "platform/UndoManager.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVFontManager.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVPolygon.h"
#include "ui/panels/KRVWindowsToMacChangeFontNameController.h"

#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

using namespace sxfimport;

namespace {

template <std::size_t N> void setName(char (&field)[N], const char* name)
{
    std::snprintf(field, N, "%s", name);
}

// An SXF file as a test builds it: tables, figures with their features, and the sheet.
struct SxfFile {
    struct Assembly {
        sxf::AssemblyRecord record;
        std::vector<sxf::Feature> features;
    };
    std::vector<sxf::TableRecord> tables;
    std::vector<Assembly> assemblies;

    void layer(const char* name, int flag = 1)
    {
        Layer_StructDF r{};
        setName(r.name, name);
        r.flag = flag;
        tables.push_back(r);
    }
    void figure(const char* name, int kind, std::vector<sxf::Feature> features)
    {
        Sfigorg_StructDF r{};
        setName(r.name, name);
        r.flag = kind;
        assemblies.push_back({r, std::move(features)});
    }
    void sheet(std::vector<sxf::Feature> features)
    {
        Sheet_StructDF r{};
        setName(r.name, "A1");
        r.sheet_type = 1;
        r.width = 841;
        r.height = 594;
        assemblies.push_back({r, std::move(features)});
    }

    std::string write(const QTemporaryDir& folder, sxf::Form form) const
    {
        const std::string path =
            folder.filePath(form == sxf::Form::SFC ? "read.sfc" : "read.p21").toStdString();
        sxf::Writer writer;
        const auto ok = [](const std::optional<sxf::Error>& error) {
            EXPECT_FALSE(error) << error->text();
            return !error;
        };
        if (!ok(writer.open(path, form, {"author", "org", "tool", "1"})))
            return path;
        for (const auto& table : tables) {
            if (!ok(writer.writeTable(table)))
                return path;
        }
        for (const Assembly& assembly : assemblies) {
            if (!ok(writer.writeAssembly(assembly.record)))
                return path;
            for (const sxf::Feature& f : assembly.features) {
                if (!ok(writer.writeFeature(f.name, f.record)))
                    return path;
            }
        }
        ok(writer.close());
        return path;
    }
};

sxf::Feature line(double x0, double y0, double x1, double y1, int layer = 1)
{
    Line_StructDF r{};
    r.layer = layer;
    r.color = r.type = r.line_width = 1;
    r.start_x = x0, r.start_y = y0, r.end_x = x1, r.end_y = y1;
    return feature("LINE", r);
}

sxf::Feature circle(double r)
{
    Circle_StructDF c{};
    c.layer = c.color = c.type = c.line_width = 1;
    c.radius = r;
    return feature("CIRCLE", c);
}

sxf::Feature place(const char* name, double x = 0, double y = 0, double angle = 0, double ratio = 1)
{
    Sfigloc_StructDF r{};
    r.layer = 1;
    setName(r.name, name);
    r.x = x, r.y = y, r.angle = angle;
    r.ratio_x = r.ratio_y = ratio;
    return feature("SFIG_LOCATE", r);
}

// The test drawing with the fifteen line widths a document has, 0.1 to 1.5 mm.
struct ReadDrawing : Drawing {
    ReadDrawing()
    {
        const auto widths = general->lineWidthManager();
        for (long code = 10; code <= 15; ++code) {
            auto width = std::make_shared<KRVLineWidthItem>();
            width->setLineWidthCode(code);
            widths->addLineWidthItem(width);
        }
        for (long i = 0; i < 15; ++i)
            widths->lineWidthItemAtIndex(i)->setLineWidth(float(0.1 * double(i + 1)));
    }

    std::optional<sxf::Error> read(const SxfFile& file, sxf::Form form = sxf::Form::SFC,
                                   bool requireSheet = true, bool askFontNames = false)
    {
        reader = KRVSxfDocumentRead({requireSheet, askFontNames});
        return reader.readFile(file.write(folder, form), int(form), general);
    }

    std::vector<std::shared_ptr<KRVSectionItem>> sections() const
    {
        return general->sectionManager()->items();
    }
    std::shared_ptr<KRVPartItem> partItem(const char* name) const
    {
        return general->partItemManager()->partItemFromName(QString::fromLatin1(name));
    }
    int notTaken(const char* what) const
    {
        const auto found = reader.notTaken().find(QString::fromUtf8(what));
        return found == reader.notTaken().end() ? 0 : found->second;
    }

    KRVSxfDocumentRead reader;
};

template <class Shape> long countOf(const std::vector<std::shared_ptr<KRVShape>>& shapes)
{
    return std::count_if(shapes.begin(), shapes.end(),
                         [](const auto& s) { return bool(std::dynamic_pointer_cast<Shape>(s)); });
}

} // namespace

// A whole document in either form: its tables, the sheet, two sections, a group, a part and
// the shapes, read without leaving a step to undo.
TEST(SxfDocumentRead, ADocumentReadsWithItsTablesSectionsGroupsAndParts)
{
    SxfFile file;
    file.layer("walls");
    file.layer("hidden", 0);
    file.tables.push_back(Userdefined_Colour_StructDF{255, 128, 0});
    Userdefined_Linetype_StructDF dash{};
    setName(dash.name, "four");
    dash.segment = 4;
    for (int i = 0; i < 4; ++i)
        dash.pitch[i] = i + 1;
    file.tables.push_back(dash);
    file.tables.push_back(Line_Width_StructDF{0.3});
    file.tables.push_back(Line_Width_StructDF{2.0});
    Text_Font_StructDF font{};
    setName(font.name, "Gothic");
    file.tables.push_back(font);
    setName(font.name, "Mincho");
    file.tables.push_back(font);
    file.figure("plan", 1, {line(0, 0, 10, 0), circle(5)});
    file.figure("detail", 1, {line(0, 0, 0, 10, 2)});
    file.figure("door", 3, {line(0, 0, 1, 1), line(1, 1, 2, 0)});
    file.figure("window", 4, {circle(1)});
    file.sheet({place("plan", 100, 100, 0, 0.02), place("detail", 500, 100, 0, 0.05),
                place("door", 10, 10), place("window", 20, 20), line(0, 0, 841, 594)});

    for (const sxf::Form form : {sxf::Form::SFC, sxf::Form::Part21}) {
        SCOPED_TRACE(int(form));
        ReadDrawing drawing;
        const auto error = drawing.read(file, form);
        ASSERT_FALSE(error) << error->text();

        const auto& layers = drawing.general->layerManager()->items();
        ASSERT_EQ(layers.size(), 5u);
        EXPECT_EQ(layers[3]->layerName(), QStringLiteral("walls"));
        EXPECT_TRUE(layers[3]->isVisible());
        EXPECT_EQ(layers[4]->layerName(), QStringLiteral("hidden"));
        EXPECT_FALSE(layers[4]->isVisible());

        const auto& colours = drawing.general->colorManager()->userColors();
        ASSERT_EQ(colours.size(), 1u);
        EXPECT_TRUE(colours[0].isEqualToColor(pf::Color(1, 128.0f / 255.0f, 0)));

        const auto item = drawing.general->dashManager()->dashItemFromSxfCode(17);
        EXPECT_EQ(item->dashItemName(), QStringLiteral("four"));
        EXPECT_EQ(item->segment(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(item->dashLength(i), (i + 1) * 2.83464566929132, 1e-9);

        const auto widths = drawing.general->lineWidthManager();
        EXPECT_FLOAT_EQ(float(widths->lineWidthItemAtIndex(9)->lineWidth()), 2.0f);
        EXPECT_FLOAT_EQ(float(widths->lineWidthItemAtIndex(2)->lineWidth()), 0.3f);
        EXPECT_EQ(drawing.general->fontManager()->fontNameDics().size(), 2u);

        const auto form_ = drawing.general->formItem();
        EXPECT_EQ(form_->paperWidth(), 841);
        EXPECT_EQ(form_->paperHeight(), 594);

        // The detail, placed later, lies over the plan: the layout sheet draws the list from
        // its end.
        const auto sections = drawing.sections();
        ASSERT_EQ(sections.size(), 3u);
        EXPECT_EQ(sections[0]->sectionName(), QStringLiteral("layout"));
        EXPECT_EQ(sections[2]->sectionName(), QStringLiteral("plan"));
        EXPECT_FLOAT_EQ(sections[2]->ratio_x(), 50);
        EXPECT_NEAR(sections[2]->positionX(), 100, 1e-9);
        EXPECT_EQ(sections[1]->sectionName(), QStringLiteral("detail"));
        EXPECT_FLOAT_EQ(sections[1]->ratio_y(), 20);
        EXPECT_EQ(sections[2]->shapes().size(), 2u);
        EXPECT_EQ(sections[1]->shapes().size(), 1u);
        for (const auto& shape : sections[2]->shapes()) {
            EXPECT_EQ(shape->sectionItem(), sections[2]);
            EXPECT_FALSE(shape->isChild());
        }

        const auto layout = sections[0]->shapes();
        EXPECT_EQ(countOf<KRVGroup>(layout), 1);
        EXPECT_EQ(countOf<KRVPart>(layout), 1);
        EXPECT_EQ(countOf<KRVPolygon>(layout), 1);
        // The sections and the group used up their figures; the part's stays.
        EXPECT_FALSE(drawing.partItem("plan"));
        EXPECT_FALSE(drawing.partItem("door"));
        EXPECT_TRUE(drawing.partItem("window"));
        EXPECT_FALSE(drawing.document->undoManager()->canUndo());
        EXPECT_TRUE(drawing.reader.notTaken().empty())
            << drawing.reader.notTakenLines().join(QStringLiteral("; ")).toStdString();
        EXPECT_EQ(drawing.reader.header().author, "author");
    }
}

// The fault: a partial drawing in survey coordinates placed on the sheet was passed over, and a
// survey plan opened as an empty sheet.
TEST(SxfDocumentRead, APartialDrawingPlacedOnTheSheetBecomesASection)
{
    SxfFile file;
    file.figure("survey", 2, {line(0, 0, 1000, 0), line(0, 0, 0, 1000)});
    file.sheet({place("survey", 50, 60, 90, 0.002)});
    ReadDrawing drawing;
    ASSERT_FALSE(drawing.read(file));
    const auto sections = drawing.sections();
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[1]->sectionName(), QStringLiteral("survey"));
    EXPECT_FLOAT_EQ(sections[1]->ratio_x(), 500);
    EXPECT_FLOAT_EQ(sections[1]->ratio_y(), 500);
    EXPECT_NEAR(sections[1]->angle(), 90, 1e-9);
    EXPECT_EQ(sections[1]->shapes().size(), 2u);
    EXPECT_FALSE(drawing.partItem("survey"));
}

TEST(SxfDocumentRead, UserLineTypesAndWidthsTakeTheFreeSlotsOnly)
{
    SxfFile file;
    for (int i = 0; i < 16; ++i) {
        Userdefined_Linetype_StructDF dash{};
        setName(dash.name, ("T" + std::to_string(i)).c_str());
        dash.segment = 2;
        dash.pitch[0] = dash.pitch[1] = 1;
        file.tables.push_back(dash);
    }
    // 0.5 and 1.2 are widths of the document; seven new ones follow.
    for (const double width : {0.5, 2.0, 1.2, 2.5, 3.0, 3.5, 4.0, 4.5, 5.0})
        file.tables.push_back(Line_Width_StructDF{width});
    file.sheet({});
    ReadDrawing drawing;
    ASSERT_FALSE(drawing.read(file));
    const auto dashes = drawing.general->dashManager();
    for (int code = 17; code <= 32; ++code)
        EXPECT_EQ(dashes->dashItemFromSxfCode(code)->dashItemName(),
                  QStringLiteral("T%1").arg(code - 17));
    const auto widths = drawing.general->lineWidthManager();
    const std::vector<float> expected = {2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f};
    for (long i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(float(widths->lineWidthItemAtIndex(9 + i)->lineWidth()),
                        expected[std::size_t(i)]);
    EXPECT_EQ(drawing.notTaken("line widths past the sixth new one"), 1);

    // A seventeenth user line type is more than the file may hold: our library refuses the
    // file, and nothing of it is read.
    const std::string path = file.write(drawing.folder, sxf::Form::SFC);
    QFile sfc(QString::fromStdString(path));
    ASSERT_TRUE(sfc.open(QIODevice::ReadOnly));
    QByteArray text = sfc.readAll();
    sfc.close();
    const QByteArray extra =
        "/*SXF\n#1 = user_defined_font_feature('\\'T16\\'','2','(1.000000,1.000000)')\nSXF*/\n\n";
    text.insert(text.indexOf('\n', text.indexOf("DATA;")) + 1, extra);
    ASSERT_TRUE(sfc.open(QIODevice::WriteOnly));
    sfc.write(text);
    sfc.close();
    ReadDrawing refused;
    KRVSxfDocumentRead read({true, false});
    const auto error = read.readFile(path, 0, refused.general);
    ASSERT_TRUE(error);
    EXPECT_NE(error->message.find("16"), std::string::npos) << error->text();
    EXPECT_FALSE(refused.general->dashManager()->dashItemFromSxfCode(17))
        << "no user line type is taken";
}

// A new drawing's lists hold the predefined widths and line types only: a file's user line
// types and new widths were dropped, and its lines drawn solid and without width.
TEST(SxfDocumentRead, UserLineTypesAndWidthsOfANewDrawingAreAddedUnderTheirCodes)
{
    SxfFile file;
    Userdefined_Linetype_StructDF fence{};
    setName(fence.name, "fence");
    fence.segment = 2;
    fence.pitch[0] = 4;
    fence.pitch[1] = 1;
    file.tables.push_back(fence);
    // 0.35 mm is a width of the drawing already; 3 mm is new.
    for (const double width : {0.35, 3.0})
        file.tables.push_back(Line_Width_StructDF{width});
    Line_StructDF drawn{};
    drawn.layer = drawn.color = 1;
    drawn.type = 17;
    drawn.line_width = 11;
    drawn.end_x = 10;
    file.sheet({feature("LINE", drawn)});

    Drawing drawing;
    const std::size_t dashCount = drawing.general->dashManager()->items().size();
    const std::size_t widthCount = drawing.general->lineWidthManager()->items().size();
    ASSERT_EQ(dashCount, 15u);
    ASSERT_EQ(widthCount, 9u);
    KRVSxfDocumentRead reader({true, false});
    const auto error =
        reader.readFile(file.write(drawing.folder, sxf::Form::SFC), 0, drawing.general);
    ASSERT_FALSE(error) << error->text();

    const auto dashes = drawing.general->dashManager();
    ASSERT_EQ(dashes->items().size(), dashCount + 1);
    const auto type = dashes->dashItemFromSxfCode(17);
    EXPECT_EQ(type->dashItemName(), QStringLiteral("fence"));
    EXPECT_EQ(type->dashCode(), 17);
    EXPECT_NEAR(type->dashLength(0), 4 * 2.83464566929132, 1e-9);
    const auto widths = drawing.general->lineWidthManager();
    ASSERT_EQ(widths->items().size(), widthCount + 1);
    const auto width = widths->lineWidthItemFromSxfCode(11);
    ASSERT_TRUE(width);
    EXPECT_FLOAT_EQ(float(width->lineWidth()), 3.0f);

    const auto sheet = drawing.general->sectionManager()->items().front()->shapes();
    ASSERT_EQ(sheet.size(), 1u);
    EXPECT_EQ(sheet[0]->dashItem(), type);
    EXPECT_EQ(sheet[0]->lineWidthItem(), width);
}

TEST(SxfDocumentRead, PlacementsThatCannotBeTakenArePassedOver)
{
    SxfFile file;
    file.layer("one");
    file.figure("section", 1, {line(0, 0, 1, 0)});
    file.figure("group", 3, {line(0, 0, 2, 0)});
    // A section placed inside another figure, and a layer code past the list.
    file.figure("holder", 4, {place("section"), line(0, 0, 3, 0, 9)});
    Clothoid_StructDF clothoid{};
    clothoid.layer = clothoid.color = clothoid.type = clothoid.line_width = 1;
    clothoid.parameter = 10;
    clothoid.end_length = 5;
    file.sheet({place("group"), place("group"), feature("CLOTHOID", clothoid)});
    ReadDrawing drawing;
    ASSERT_FALSE(drawing.read(file));
    const auto layout = drawing.sections().at(0)->shapes();
    EXPECT_EQ(countOf<KRVGroup>(layout), 1);
    EXPECT_EQ(layout.size(), 1u);
    ASSERT_TRUE(drawing.partItem("section"));
    EXPECT_EQ(drawing.partItem("holder")->shapes().size(), 1u);
    EXPECT_EQ(drawing.notTaken("sections placed inside another figure"), 1);
    EXPECT_EQ(drawing.notTaken("layer codes past the layer list"), 1);
    EXPECT_EQ(drawing.notTaken("clothoids"), 1);
}

// The fault: a file without a sheet gave a document without a layout to show.
TEST(SxfDocumentRead, AFileWithoutASheetIsNoDocumentButImports)
{
    SxfFile file;
    file.figure("part", 4, {line(0, 0, 1, 0)});
    ReadDrawing document;
    const auto error = document.read(file);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, KRVSxfDocumentRead::noSheetError().message);

    ReadDrawing import;
    ASSERT_FALSE(import.read(file, sxf::Form::SFC, false));
    EXPECT_TRUE(import.sections().empty());
    ASSERT_TRUE(import.partItem("part"));
    EXPECT_EQ(import.partItem("part")->shapes().size(), 1u);
}

// The fault: a file that would not open was reported on standard output and the caller went on
// with an empty drawing; now the library's error is the answer, and nothing was read.
TEST(SxfDocumentRead, AFileThatDoesNotOpenAnswersTheLibrarysError)
{
    ReadDrawing drawing;
    const std::string path = drawing.folder.filePath("broken.sfc").toStdString();
    {
        QFile broken(QString::fromStdString(path));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not an SXF file");
    }
    const auto layers = drawing.general->layerManager()->items().size();
    for (const std::string& p : {path, drawing.folder.filePath("missing.sfc").toStdString()}) {
        KRVSxfDocumentRead read({true, false});
        const auto error = read.readFile(p, 0, drawing.general);
        ASSERT_TRUE(error);
        EXPECT_FALSE(error->message.empty());
        EXPECT_EQ(drawing.general->layerManager()->items().size(), layers);
        EXPECT_TRUE(drawing.sections().empty());
    }
}

// The palette of font names shows once the font table is read, and the read goes on after it
// closes, whichever button closed it.
TEST(SxfDocumentRead, TheFontNamePaletteShowsAfterTheFontTable)
{
    auto& palette = KRVWindowsToMacChangeFontNameController::
        sharedWindowsToMacChangeFontNamePaletteController();
    SxfFile file;
    Text_Font_StructDF font{};
    setName(font.name, "Gothic");
    file.tables.push_back(font);
    file.sheet({line(0, 0, 1, 1)});
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        ReadDrawing drawing;
        int shown = 0;
        std::size_t mappedWhenShown = 0;
        QTimer timer;
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (!palette.window().isVisible())
                return;
            ++shown;
            mappedWhenShown = drawing.general->fontManager()->fontNameDics().size();
            (ok ? palette.okButton() : palette.cancelButton()).click();
        });
        timer.start();
        ASSERT_FALSE(drawing.read(file, sxf::Form::SFC, true, true));
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(mappedWhenShown, 1u);
        EXPECT_EQ(drawing.sections().at(0)->shapes().size(), 1u);
    }
}
