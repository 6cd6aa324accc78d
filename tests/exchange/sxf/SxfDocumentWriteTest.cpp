// A whole SXF write of a document: the order of figures and sheet, the names of the group
// figures, what the tables hold, and failures answered.

#include "SxfExportSupport.h"

#include "exchange/sxf/export/SXFDocumentWriter.h"
#include "exchange/sxf/lib/Reader.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVLayoutSectionItem.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVRectangle.h"

#include <QFile>

using namespace sxfexport;

namespace {

// The export document with a layout sheet placed first in the section list and a form; the
// plain section is named "S1".
struct LayoutDocument : ExportDocument {
    std::shared_ptr<KRVSectionItem> layout;

    LayoutDocument()
    {
        auto form = std::make_shared<KRVFormItem>();
        form->setFormName(QStringLiteral("A3"));
        general->setFormItem(form);
        section->setSectionName(QStringLiteral("S1"));
        layout = KRVLayoutSectionItem::makeWithSectionManager(sections);
        sections->insertSectionItem(layout, 0);
        layout->shapeManager()->setUpWithSectionManager(sections);
    }

    template <class Shape> std::shared_ptr<Shape> addToLayout(std::shared_ptr<Shape> shape)
    {
        const pf::UndoRegistrationPause pause(&undo());
        shape->setSectionItem(layout);
        shape->setLayerItem(layers[0]);
        shape->setStrokeColor(pf::Color::blackColor());
        shape->makeRealBounds();
        layout->shapeManager()->addShape(shape);
        return shape;
    }

    std::optional<sxf::Error> write(const std::string& path, sxf::Form form)
    {
        return SXFWriteFile(path, form, {"me", "us", "tool", "1.0"}, general);
    }
};

template <class Shape> std::shared_ptr<Shape> boxed(KRVRect r)
{
    auto shape = std::make_shared<Shape>();
    shape->setRectangle(r);
    return shape;
}

struct Assembly {
    std::string name;
    std::vector<sxf::Feature> features;
};

std::vector<Assembly> assembliesOf(sxf::Reader& reader, sxf::AssemblyType type)
{
    std::vector<Assembly> out;
    for (;;) {
        const auto next = reader.readAssembly(type);
        if (!next.record)
            break;
        Assembly assembly;
        if (const auto* figure = std::get_if<Sfigorg_StructDF>(&*next.record))
            assembly.name = figure->name;
        while (auto feature = reader.readNextFeature().record)
            assembly.features.push_back(std::move(*feature));
        out.push_back(std::move(assembly));
    }
    return out;
}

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
        SCOPED_TRACE(int(form));
        LayoutDocument d;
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
        ASSERT_EQ(figures.size(), 1u);
        EXPECT_EQ(figures[0].name, "S1");
        EXPECT_EQ(namesOf(figures[0].features), std::vector<std::string>({"POLYLINE"}));
        const std::vector<Assembly> sheets = assembliesOf(reader, sxf::AssemblyType::Sheet);
        ASSERT_EQ(sheets.size(), 1u);
        // The layout's own shapes, then the placement of the section.
        EXPECT_EQ(namesOf(sheets[0].features),
                  std::vector<std::string>({"CIRCLE", "SFIG_LOCATE S1"}));
    }
}

TEST(SxfDocumentWrite, GroupsKeepFreeNamesAndTheOthersSkipNamesInUse)
{
    LayoutDocument d;
    const QString attribute = QStringLiteral("$$ATRU$$1$$背景色$$色$$0_0_0");
    std::vector<std::shared_ptr<KRVGroup>> groups;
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
    std::vector<QString> names;
    for (const auto& group : groups)
        names.push_back(group->groupName());
    // The one named like the section, and the unnamed, get new names past "group-0".
    EXPECT_EQ(names,
              std::vector<QString>({QStringLiteral("group-1"), attribute, QStringLiteral("group-0"),
                                    QStringLiteral("group-2"), QStringLiteral("group-3")}));
}

TEST(SxfDocumentWrite, AFailedOpenIsAnsweredAndLeavesNoFile)
{
    LayoutDocument d;
    d.add(boxed<KRVRectangle>({{0, 0, 0}, {10, 10}}));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("missing/d.sfc"));
    EXPECT_TRUE(d.write(path.toStdString(), sxf::Form::SFC));
    EXPECT_FALSE(QFile::exists(path));
}
