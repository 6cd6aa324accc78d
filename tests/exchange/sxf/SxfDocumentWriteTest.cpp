// A whole SXF write of a document: the order of figures and sheet, the names of the group
// figures, what the tables hold, and failures answered.

#include "SxfExportSupport.h"

#include "annotations/KRVBalloon.h"
#include "annotations/KRVBalloonStyle.h"
#include "annotations/KRVLeaderNote.h"
#include "annotations/KRVLeaderNoteStyle.h"
#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "app/KRVDocument.h"
#include "curves/KRVVertexes.h"
#include "exchange/sxf/export/SXFDocumentWriter.h"
#include "exchange/sxf/lib/Reader.h"
#include "platform/Alert.h"
#include "platform/CP932.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVLayoutSectionItem.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVRectangle.h"
#include "ui/palettes/KRVSXFFileInfomationPaletteController.h"
#include "ui/panels/KRVMacToWindowsChangeFontNameController.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace sxfexport;

namespace {

// The export document with a layout sheet placed first in the section list and a form; the
// plain section is named "S1".
struct LayoutDocument : ExportDocument {
    // Kept beside the plain section so that addToLayout can put shapes on the sheet itself, while
    // the inherited add puts them in "S1".
    std::shared_ptr<KRVSectionItem> layout;

    LayoutDocument()
    {
        auto form = std::make_shared<KRVFormItem>();
        form->setFormName(QStringLiteral("A3"));
        general->setFormItem(form);
        section->setSectionName(QStringLiteral("S1"));
        layout = KRVLayoutSectionItem::makeWithSectionManager(sections);
        // Index 0 puts the layout ahead of "S1" in the section list, yet the tests expect the
        // figure of "S1" first in the file. The list order and the file order therefore differ
        // here, and a writer that merely followed the list would be caught.
        sections->insertSectionItem(layout, 0);
        layout->shapeManager()->setUpWithSectionManager(sections);
    }

    // The counterpart of ExportDocument::add for the layout. The shape goes on the first layer,
    // "L1", with no choice of another, and comes back so that a test can go on changing it.
    template <class Shape> std::shared_ptr<Shape> addToLayout(std::shared_ptr<Shape> shape)
    {
        // Lasts until the function returns, so the setters and addShape below all run with undo
        // registration paused.
        const pf::UndoRegistrationPause pause(&undo());
        shape->setSectionItem(layout);
        shape->setLayerItem(layers[0]);
        shape->setStrokeColor(pf::Color::blackColor());
        shape->makeRealBounds();
        layout->shapeManager()->addShape(shape);
        return shape;
    }

    // An empty optional means the write succeeded, so tests assert that the result is false. The
    // first header field is read back as the author, "me".
    std::optional<sxf::Error> write(const std::string& path, sxf::Form form)
    {
        return SXFWriteFile(path, form, {"me", "us", "tool", "1.0"}, general);
    }
};

// Makes a shape from its rectangle alone, given as {{x, y, z}, {width, height}}. Section, layer
// and stroke come later, from add or addToLayout; a group's child gets none of them here.
template <class Shape> std::shared_ptr<Shape> boxed(KRVRect r)
{
    auto shape = std::make_shared<Shape>();
    shape->setRectangle(r);
    return shape;
}

// One assembly read back from a file. The name is filled in for figures only and stays empty for
// other kinds, such as the sheet.
struct Assembly {
    std::string name;
    std::vector<sxf::Feature> features;
};

// Reads assemblies of one kind until the reader gives no further record. The reader moves forward
// through the file, so callers must ask for the kinds in file order: composite curves, then
// figures, then the sheet.
std::vector<Assembly> assembliesOf(sxf::Reader& reader, sxf::AssemblyType type)
{
    std::vector<Assembly> out;
    for (;;) {
        const auto next = reader.readAssembly(type);
        if (!next.record)
            break;
        Assembly assembly;
        // get_if gives null when the record is another alternative of the variant, which leaves
        // the name empty instead of throwing.
        if (const auto* figure = std::get_if<Sfigorg_StructDF>(&*next.record))
            assembly.name = figure->name;
        // Takes the features of this assembly up to the first empty answer, so that the next
        // readAssembly starts after them.
        while (auto feature = reader.readNextFeature().record)
            assembly.features.push_back(std::move(*feature));
        out.push_back(std::move(assembly));
    }
    return out;
}

// Reduces features to strings that a test can compare in one go. A placement also carries the name
// of the figure it places, as in "SFIG_LOCATE S1", so a wrong target shows up as well as a wrong
// order.
std::vector<std::string> namesOf(const std::vector<sxf::Feature>& features)
{
    std::vector<std::string> names;
    for (const sxf::Feature& f : features)
        names.push_back(f.name == "SFIG_LOCATE"
                            ? f.name + " " + std::get<Sfigloc_StructDF>(f.record).name
                            : f.name);
    return names;
}

} // namespace

TEST(SxfDocumentWrite, SectionFiguresComeBeforeTheSheetInEitherForm)
{
    for (const sxf::Form form : {sxf::Form::SFC, sxf::Form::Part21}) {
        // Adds the form's number to failure messages, as the same assertions run once for SFC and
        // once for Part21.
        SCOPED_TRACE(int(form));
        LayoutDocument d;
        // A ratio of 50 should come back as 1/50. In single precision that is 0.0199999995529652,
        // about 4.5e-10 below 0.02, so the tolerance of 1e-15 used at the end tells the two apart.
        d.section->setRatio_x(50);
        d.add(boxed<KRVRectangle>({{0, 0, 0}, {10, 10}}));
        d.addToLayout(boxed<KRVCircle>({{0, 0, 0}, {10, 10}}));
        QTemporaryDir folder;
        const std::string path = folder.filePath(QStringLiteral("d.sxf")).toStdString();
        const auto error = d.write(path, form);
        ASSERT_FALSE(error) << error->text();

        sxf::Reader reader;
        sxf::Header header;
        ASSERT_FALSE(reader.open(path, form, header));
        EXPECT_EQ(header.author, "me");
        EXPECT_FALSE(reader.readTable(sxf::TableType::UserColour).record)
            << "no shape uses a user colour";
        const std::vector<Assembly> figures = assembliesOf(reader, sxf::AssemblyType::Figure);
        // Stops the test on a wrong count, before figures[0] is indexed.
        ASSERT_EQ(figures.size(), 1u);
        EXPECT_EQ(figures[0].name, "S1");
        EXPECT_EQ(namesOf(figures[0].features), std::vector<std::string>({"POLYLINE"}));
        const std::vector<Assembly> sheets = assembliesOf(reader, sxf::AssemblyType::Sheet);
        ASSERT_EQ(sheets.size(), 1u);
        // The placement of the section, then the layout's own shapes, which lie over it.
        EXPECT_EQ(namesOf(sheets[0].features),
                  std::vector<std::string>({"SFIG_LOCATE S1", "CIRCLE"}));
        // A section at 1:50 is placed at the single-precision quotient, to 15 digits.
        EXPECT_NEAR(std::get<Sfigloc_StructDF>(sheets[0].features[0].record).ratio_x,
                    0.0199999995529652, 1e-15);
    }
}

TEST(SxfDocumentWrite, GroupsKeepFreeNamesAndTheOthersSkipNamesInUse)
{
    LayoutDocument d;
    const QString attribute = QStringLiteral("$$ATRU$$1$$背景色$$色$$0_0_0");
    std::vector<std::shared_ptr<KRVGroup>> groups;
    // Traced in order: the first unnamed group cannot have "group-0", which the third one holds,
    // and becomes "group-1"; the attribute name and "group-0" stay; "S1" clashes with the section
    // and becomes "group-2"; the last unnamed group becomes "group-3".
    for (const QString& name :
         {QString(), attribute, QStringLiteral("group-0"), QStringLiteral("S1"), QString()}) {
        auto group = std::make_shared<KRVGroup>();
        group->addChild(boxed<KRVRectangle>({{0, 0, 0}, {5, 5}}));
        group->setGroupName(name);
        groups.push_back(d.add(group));
    }
    QTemporaryDir folder;
    const std::string path = folder.filePath(QStringLiteral("d.sfc")).toStdString();
    const auto error = d.write(path, sxf::Form::SFC);
    ASSERT_FALSE(error) << error->text();
    // The names are the file's: the groups keep their own.
    std::vector<QString> kept;
    for (const auto& group : groups)
        kept.push_back(group->groupName());
    EXPECT_EQ(kept, std::vector<QString>({QString(), attribute, QStringLiteral("group-0"),
                                          QStringLiteral("S1"), QString()}));

    sxf::Reader reader;
    sxf::Header header;
    ASSERT_FALSE(reader.open(path, sxf::Form::SFC, header));
    const std::vector<Assembly> figures = assembliesOf(reader, sxf::AssemblyType::Figure);
    // Names are CP932 bytes in the file, and the attribute name has characters outside ASCII, so
    // they are decoded before being compared with QStrings.
    const auto decoded = [](const std::string& name) {
        return pf::fromCP932(QByteArrayView(name.data(), qsizetype(name.size())));
    };
    std::vector<QString> written, placed;
    for (const Assembly& figure : figures)
        written.push_back(decoded(figure.name));
    // back() below needs at least one figure. The last one is the section's, since the figures of
    // the groups it places are written before it.
    ASSERT_FALSE(figures.empty());
    // The section holds groups only, so each of its features should be a placement. std::get
    // throws on any other record, which also fails the test.
    for (const sxf::Feature& feature : figures.back().features)
        placed.push_back(decoded(std::get<Sfigloc_StructDF>(feature.record).name));
    // The one named like the section, and the unnamed, get new names past "group-0"; the
    // section's figure places them under those names.
    const std::vector<QString> groupFigures{QStringLiteral("group-1"), attribute,
                                            QStringLiteral("group-0"), QStringLiteral("group-2"),
                                            QStringLiteral("group-3")};
    std::vector<QString> withSection = groupFigures;
    withSection.push_back(QStringLiteral("S1"));
    EXPECT_EQ(written, withSection);
    EXPECT_EQ(placed, groupFigures);
}

TEST(SxfDocumentWrite, AFailedOpenIsAnsweredAndLeavesNoFile)
{
    LayoutDocument d;
    d.add(boxed<KRVRectangle>({{0, 0, 0}, {10, 10}}));
    QTemporaryDir folder;
    // The folder "missing" is not created, so the file cannot be opened for writing.
    const QString path = folder.filePath(QStringLiteral("missing/d.sfc"));
    // True here means that the optional holds an error.
    EXPECT_TRUE(d.write(path.toStdString(), sxf::Form::SFC));
    EXPECT_FALSE(QFile::exists(path));
}

TEST(SxfDocumentWrite, BothFormsHoldTheSameFiguresAndFeatures)
{
    // Indexed by int(form), which relies on SFC and Part21 having the values 0 and 1 in some
    // order.
    std::vector<Assembly> read[2];
    // The texts' fonts bring the font-name palette up before the font table: confirm it.
    auto& fontNames = KRVMacToWindowsChangeFontNameController::
        sharedMacToWindowsChangeFontNamePaletteController();
    QTimer confirm;
    // The write waits while the palette is up, so the click has to come from a timer that fires
    // meanwhile. The visibility check keeps ticks before and after the palette from clicking
    // anything.
    QObject::connect(&confirm, &QTimer::timeout, [&fontNames] {
        if (fontNames.window().isVisible())
            fontNames.okButton().click();
    });
    // The timer repeats, so one start serves the writes of both forms.
    confirm.start(10);
    for (const sxf::Form form : {sxf::Form::SFC, sxf::Form::Part21}) {
        LayoutDocument d;
        d.add(boxed<KRVRectangle>({{0, 0, 0}, {10, 10}}));
        auto filled = d.add(boxed<KRVCircle>({{20, 0, 0}, {10, 10}}));
        // The fill is what brings the composite curve into the file: the section's figure then
        // lists FILL_AREA_STYLE_COLOUR for this shape and no CIRCLE.
        filled->setFillColor(pf::Color::redColor());
        auto group = std::make_shared<KRVGroup>();
        group->addChild(boxed<KRVRectangle>({{0, 0, 0}, {5, 5}}));
        d.add(group);
        auto dimension = std::make_shared<KRVStraightDimension>();
        auto dimensionStyle = KRVStraightDimensionStyle::make();
        // Dimension and style are linked in both directions, here and for the note and the balloon
        // below.
        dimensionStyle->setDimension(dimension);
        dimension->setDimensionStyle(dimensionStyle);
        dimension->setPoint0({0, 0, 0});
        dimension->setPoint1({10, 0, 0});
        dimension->setPoint2({0, -5, 0});
        // Matches the points above, which lie 10 apart along x.
        dimension->setDistance(10);
        d.add(dimension);
        auto path = std::make_shared<KRVVertexes>();
        path->vertexes() = {{0, 0, 0}, {10, 10, 0}, {20, 10, 0}};
        auto note = std::make_shared<KRVLeaderNote>();
        auto noteStyle = std::make_shared<KRVLeaderNoteStyle>();
        noteStyle->setDimension(note);
        note->setDimensionStyle(noteStyle);
        note->setVertexes(path);
        d.add(note);
        auto balloon = std::make_shared<KRVBalloon>();
        auto balloonStyle = std::make_shared<KRVBalloonStyle>();
        balloonStyle->setDimension(balloon);
        balloon->setDimensionStyle(balloonStyle);
        auto leader = std::make_shared<KRVVertexes>();
        leader->vertexes() = {{0, 0, 0}, {30, 0, 0}};
        balloon->setVertexes(leader);
        d.add(balloon);

        QTemporaryDir folder;
        const std::string file = folder.filePath(QStringLiteral("d.sxf")).toStdString();
        const auto error = d.write(file, form);
        ASSERT_FALSE(error) << error->text();
        sxf::Reader reader;
        sxf::Header header;
        ASSERT_FALSE(reader.open(file, form, header));
        // These kinds are asked for in file order, as assembliesOf needs.
        for (const auto type : {sxf::AssemblyType::CompositeCurve, sxf::AssemblyType::Figure,
                                sxf::AssemblyType::Sheet}) {
            for (Assembly& assembly : assembliesOf(reader, type))
                read[int(form)].push_back(std::move(assembly));
        }
    }
    // Equal counts are asserted before the loop, and again for the features inside it, because
    // read[1] is indexed with the bounds of read[0].
    ASSERT_EQ(read[0].size(), read[1].size());
    for (std::size_t i = 0; i < read[0].size(); ++i) {
        EXPECT_EQ(read[0][i].name, read[1][i].name);
        EXPECT_EQ(namesOf(read[0][i].features), namesOf(read[1][i].features));
        ASSERT_EQ(read[0][i].features.size(), read[1][i].features.size());
        for (std::size_t k = 0; k < read[0][i].features.size(); ++k)
            EXPECT_TRUE(sameRecord(read[0][i].features[k].record, read[1][i].features[k].record));
    }
    // One curve, the figures of the group and the section, the sheet.
    ASSERT_EQ(read[0].size(), 4u);
    // In the order they are drawn, the first added at the bottom.
    EXPECT_EQ(namesOf(read[0][2].features),
              std::vector<std::string>({"POLYLINE", "FILL_AREA_STYLE_COLOUR", "SFIG_LOCATE group-0",
                                        "LINEAR_DIMENSION", "LABEL", "BALLOON"}));
}

TEST(SxfDocumentWrite, SavingAsSfcAsksForTheHeaderAndCancelWritesNothing)
{
    LayoutDocument d;
    d.add(boxed<KRVRectangle>({{0, 0, 0}, {10, 10}}));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("d.sfc"));
    bool ok = false;
    // Stands in for the user at the modal palette. It captures ok by reference, so setting ok to
    // true later makes the same runner confirm instead of cancel. The cast holds as long as the
    // header palette is the only one that these saves open.
    const KRVModalPaletteController::ModalRunnerScope runner{[&](KRVModalPaletteController& p) {
        auto& palette = static_cast<KRVSXFFileInfomationPaletteController&>(p);
        // The fields are filled in on both runs, so the cancelled save is refused even with its
        // header complete.
        palette.authorField().setText(QStringLiteral("Ann"));
        palette.organizationField().setText(QStringLiteral("Works"));
        (ok ? palette.okButton() : palette.cancelButton()).click();
    }};
    QString error;
    EXPECT_FALSE(d.document->saveToFile(path, QStringLiteral("SFC"), error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));

    ok = true;
    // What the file leaves out is told first: saved all the same.
    const pf::AlertPresenterScope save{
        [](const pf::Alert&) { return pf::Alert::FirstButtonReturn; }};
    EXPECT_TRUE(d.document->saveToFile(path, QStringLiteral("SFC"), error)) << error.toStdString();
    sxf::Reader reader;
    sxf::Header header;
    ASSERT_FALSE(reader.open(path.toStdString(), sxf::Form::SFC, header));
    EXPECT_EQ(header.author, "Ann");
    EXPECT_EQ(header.organization, "Works");
    // With position 0, rfind can match only at the very start, so this is a prefix test; whatever
    // follows the prefix is left open.
    EXPECT_EQ(header.translator.rfind("TRALM_Ver", 0), 0u);
}
