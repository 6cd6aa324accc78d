// The figures of an SXF save: each written before anything places it, each under a name of
// its own that is not empty, however the drawing nests and names them.

#include "ui/controls/ResourceListSupport.h"

#include "exchange/sxf/KRVSxfDocumentRead.h"
#include "exchange/sxf/export/SXFDocumentWriter.h"
#include "exchange/sxf/lib/Reader.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPart.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <set>

using resourcelists::addItem;
using resourcelists::partOf;
using resourcelists::ResourceDocument;

namespace {

// Adds a section holding one rectangle to the document. The name goes in as given, so callers can
// pass one already in use or an empty one to force a clash that the save has to settle.
std::shared_ptr<KRVSectionItem> addSection(ResourceDocument& doc, const QString& name)
{
    const auto sections = doc.general->sectionManager();
    const auto section = KRVSectionItem::makeWithSectionManager(sections);
    section->setSectionName(name);
    sections->addSectionItem(section);
    section->shapeManager()->setUpWithSectionManager(sections);
    auto shape = doc.rectangle();
    shape->setSectionItem(section);
    section->addShapes({shape});
    return section;
}

// One assembly as read back from the saved file; placed keeps the file's order and any repeats.
struct Figure {
    std::string name;
    int kind;
    std::vector<std::string> placed; // the names its placements give
};

// The figures of the file in file order, then the sheet's placements as a figure of kind 0.
std::vector<Figure> figuresOf(const std::string& path)
{
    sxf::Reader reader;
    sxf::Header header;
    // ADD_FAILURE is used because the ASSERT macros need a function returning void. The caller
    // then gets an empty list, but the test has already failed.
    if (const auto error = reader.open(path, sxf::Form::SFC, header)) {
        ADD_FAILURE() << error->text();
        return {};
    }
    std::vector<Figure> figures;
    // Reads to the end of the assembly opened last, so it must run before the next readAssembly.
    // Features other than placements are passed over.
    const auto placements = [&](Figure& figure) {
        while (auto feature = reader.readNextFeature().record) {
            if (const auto* placement = std::get_if<Sfigloc_StructDF>(&feature->record))
                figure.placed.push_back(placement->name);
        }
    };
    while (auto assembly = reader.readAssembly(sxf::AssemblyType::Figure).record) {
        const auto& r = std::get<Sfigorg_StructDF>(*assembly);
        figures.push_back({r.name, r.flag, {}});
        placements(figures.back());
    }
    while (reader.readAssembly(sxf::AssemblyType::Sheet).record) {
        // A sheet gets no name here; kind 0 is what tells the caller not to check it as a figure.
        figures.push_back({"", 0, {}});
        placements(figures.back());
    }
    return figures;
}

} // namespace

TEST(SxfFigureWrite, EveryFigureComesBeforeItsPlacementsUnderANameOfItsOwn)
{
    // The counts are what reading the saved file back must give. A fresh document already brings
    // one section besides the layout, so a row that adds two expects 3.
    struct Row {
        const char* name;
        std::function<void(ResourceDocument&)> draw;
        int sections; // besides the layout, once read back
        int partItems;
    };
    const Row rows[] = {
        {"a part inside a group",
         [](ResourceDocument& doc) {
             // The part is reached through the group and not directly from the sheet, yet its
             // figure still has to come first. The group itself must not come back as a part item.
             auto group = std::make_shared<KRVGroup>();
             group->addChild(partOf(addItem(doc, QStringLiteral("bolt"))));
             group->addChild(doc.rectangle());
             doc.addToSheet({group});
         },
         1, 1},
        {"a part item that places another part item",
         [](ResourceDocument& doc) {
             // The sheet places bolt alone, and nut is placed inside bolt. So nut has to be
             // written before bolt, and both must survive the round trip.
             const auto nut = addItem(doc, QStringLiteral("nut"));
             doc.addToSheet({partOf(addItem(doc, QStringLiteral("bolt"), {partOf(nut)}))});
         },
         1, 2},
        {"two sections of one name",
         [](ResourceDocument& doc) { addSection(doc, doc.section->sectionName()); }, 2, 0},
        {"a section named like a part item",
         [](ResourceDocument& doc) {
             doc.addToSheet({partOf(addItem(doc, QStringLiteral("bolt")))});
             addSection(doc, QStringLiteral("bolt"));
         },
         2, 1},
        {"a section without a name", [](ResourceDocument& doc) { addSection(doc, QString()); }, 2,
         0},
        {"a part item without a name",
         [](ResourceDocument& doc) { doc.addToSheet({partOf(addItem(doc, QString()))}); }, 1, 1},
        // Characters Shift-JIS has no form for are all written "?".
        {"two part items written alike",
         [](ResourceDocument& doc) {
             // Both names become "bolt ?", so they differ in the drawing and clash only once
             // encoded.
             doc.addToSheet({partOf(addItem(doc, QStringLiteral("bolt 😀"))),
                             partOf(addItem(doc, QStringLiteral("bolt 😁")))});
         },
         1, 2},
        {"two sections written alike",
         [](ResourceDocument& doc) {
             addSection(doc, QStringLiteral("plan 😀"));
             addSection(doc, QStringLiteral("plan 😁"));
         },
         3, 0},
        {"two part items alike in the 256 bytes a name field holds",
         [](ResourceDocument& doc) {
             // Each of the 200 characters takes two bytes in Shift-JIS, 400 in all, so the digit
             // that tells the two names apart lies beyond the 256 bytes.
             const QString stem(200, QChar(u'あ'));
             doc.addToSheet({partOf(addItem(doc, stem + QLatin1Char('1'))),
                             partOf(addItem(doc, stem + QLatin1Char('2')))});
         },
         1, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ResourceDocument doc;
        row.draw(doc);
        // The folder and the saved file vanish at the end of the row, so both readings below have
        // to happen within this pass.
        QTemporaryDir folder;
        const std::string path = folder.filePath(QStringLiteral("saved.sfc")).toStdString();
        const auto failure =
            SXFWriteFile(path, sxf::Form::SFC, {"me", "us", "tool", "1"}, doc.general);
        ASSERT_FALSE(failure) << failure->text();

        std::set<std::string> written;
        // Placements are checked before the figure's own name is inserted, so a figure that places
        // itself fails as well as one that places a later figure.
        for (const Figure& figure : figuresOf(path)) {
            for (const std::string& placed : figure.placed)
                EXPECT_TRUE(written.count(placed)) << placed << " placed before it was written";
            if (figure.kind == 0)
                continue;
            EXPECT_FALSE(figure.name.empty());
            EXPECT_TRUE(written.insert(figure.name).second) << figure.name << " twice";
        }

        KRVSxfDocumentRead reader(KRVSxfDocumentRead::Options{true, false});
        QString error;
        const auto read = reader.readNewDrawing(QString::fromStdString(path), 0,
                                                std::make_shared<KRVDocument>(), error);
        ASSERT_TRUE(read) << error.toStdString();
        // The added 1 is the layout, which row.sections leaves out.
        EXPECT_EQ(read->sectionManager()->items().size(), std::size_t(row.sections) + 1);
        EXPECT_EQ(read->partItemManager()->items().size(), std::size_t(row.partItems));
    }
}
