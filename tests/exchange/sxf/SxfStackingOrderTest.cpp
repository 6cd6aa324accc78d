// A drawing saved as SXF keeps which shape lies over which. Readers draw the features of a
// figure or the sheet in file order, a later one over an earlier: a sheet's shapes, a group's
// members and a part item's shapes go out in the order they are drawn, the bottom first, and
// the placements of the sheets on the layout under the layout's own shapes. Read again, each
// lies where it lay. The written files are judged by the reader of the form's own; the file of
// another program is typed by hand.

#include "SxfSaveSupport.h"

#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVRectangle.h"
#include "ui/panels/KRVChangeFontNameController.h"

#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sxfstacking {

using namespace sxfsave;

const KRVChangeFontNameController::ModalRunner confirmFonts = [](KRVChangeFontNameController& p) {
    p.okButton().click();
};

const sxf::Form bothForms[] = {sxf::Form::SFC, sxf::Form::Part21};

const char* formName(sxf::Form form)
{
    return form == sxf::Form::SFC ? "SFC" : "Part 21";
}

QString colourName(const std::optional<pf::Color>& colour)
{
    const std::pair<pf::Color, const char*> names[] = {
        {pf::Color::blackColor(), "black"},   {pf::Color::redColor(), "red"},
        {pf::Color::greenColor(), "green"},   {pf::Color::blueColor(), "blue"},
        {pf::Color::yellowColor(), "yellow"}, {pf::Color::brownColor(), "brown"}};
    for (const auto& [known, name] : names)
        if (colour && colour->isEqualToColor(known))
            return QString::fromLatin1(name);
    return colour ? colour->colorString() : QStringLiteral("none");
}

// A shape as a list of stacking tells it: its kind and colour (the fill's for a filled shape),
// a group with its members and a part with the item it places.
QString described(const KRVShape& shape)
{
    if (const auto* group = dynamic_cast<const KRVGroup*>(&shape)) {
        QStringList members;
        for (const auto& child : group->children())
            members << described(*child);
        return QStringLiteral("group(%1)").arg(members.join(QStringLiteral(", ")));
    }
    if (const auto* part = dynamic_cast<const KRVPart*>(&shape))
        return QStringLiteral("part ") + part->itemName();
    const KRVFill fill = shape.fillColor();
    if (const auto* colour = std::get_if<pf::Color>(&fill))
        return QStringLiteral("fill ") + colourName(*colour);
    return shape.scriptClassName() + QLatin1Char(' ') + colourName(shape.strokeColor());
}

// The sheets in list order, each with its shapes in the order they are drawn, and the part
// items with their shapes front to back: a line each.
std::string stacking(const KRVGeneralManager& general)
{
    QStringList lines;
    for (const auto& section : general.sectionManager()->items()) {
        QStringList shapes;
        for (const auto& shape : section->shapes())
            shapes << described(*shape);
        lines << section->sectionName() + QStringLiteral(": ") + shapes.join(QStringLiteral(", "));
    }
    for (const auto& item : general.partItemManager()->items()) {
        QStringList shapes;
        for (const auto& shape : item->shapes())
            shapes << described(*shape);
        lines << QStringLiteral("item ") + item->partName() + QStringLiteral(": ") +
                     shapes.join(QStringLiteral(", "));
    }
    return lines.join(QLatin1Char('\n')).toStdString();
}

std::shared_ptr<KRVRectangle> square(KRVRect rect, pf::Color fill)
{
    auto shape = std::make_shared<KRVRectangle>();
    shape->setRectangle(rect);
    shape->setFillColor(fill);
    return shape;
}

std::shared_ptr<KRVCircle> circle(double x, double radius, pf::Color stroke)
{
    auto shape = std::make_shared<KRVCircle>();
    shape->setRectangle({{x - radius, -radius, 0}, {2 * radius, 2 * radius}});
    shape->setStrokeColor(stroke);
    shape->makeRealBounds();
    return shape;
}

// The fault: a blue square drawn over a red one was written first, and after a reopen the red
// one lay over it.
TEST(SxfStackingOrder, TheSquareDrawnOverAnotherIsWrittenAfterItAndStaysOverIt)
{
    const KRVChangeFontNameController::ModalRunnerScope fonts{confirmFonts};
    NewDrawing drawing;
    drawing.add(square({{0, 0, 0}, {100, 100}}, pf::Color::redColor()));
    drawing.add(square({{50, 50, 0}, {100, 100}}, pf::Color::blueColor()));

    for (const sxf::Form form : bothForms) {
        SCOPED_TRACE(formName(form));
        QTemporaryDir folder;
        const QString path = save(drawing.general, folder, form);
        expectFile(path, "fills = [colour for _, _, features in feature_order(sys.argv[1])\n"
                         "         for kind, colour in features if 'fill_area' in kind]\n"
                         "assert fills == ['red', 'blue'], fills\n");
        const Opened reopened(path, form);
        ASSERT_TRUE(reopened.general);
        QStringList fills;
        for (const auto& shape : allShapes(*reopened.general))
            fills << described(*shape);
        EXPECT_EQ(fills, (QStringList{"fill red", "fill blue"}));
    }
}

// A group draws its first member first; a part item lists its shapes front to back. Both go
// out bottom first and come back as they were.
TEST(SxfStackingOrder, GroupMembersAndPartItemShapesKeepTheirStacking)
{
    const KRVChangeFontNameController::ModalRunnerScope fonts{confirmFonts};
    NewDrawing drawing;
    auto group = std::make_shared<KRVGroup>();
    group->addChild(circle(0, 10, pf::Color::redColor()));
    group->addChild(circle(5, 10, pf::Color::blueColor()));
    drawing.add(group);
    const auto items = drawing.general->partItemManager();
    auto item = std::make_shared<KRVPartItem>();
    item->setPartName(QStringLiteral("FLOWER"));
    item->setManager(items);
    for (const pf::Color& colour : {pf::Color::yellowColor(), pf::Color::greenColor()}) {
        auto shape = circle(0, 5, colour);
        shape->setLayerItem(drawing.general->layerManager()->items().front());
        item->addShape(shape);
    }
    items->addPartItem(item);
    auto part = std::make_shared<KRVPart>();
    part->setPartItem(item);
    drawing.add(part);
    const std::string before = stacking(*drawing.general);
    EXPECT_NE(before.find("group(circle red, circle blue)"), std::string::npos) << before;
    EXPECT_NE(before.find("item FLOWER: circle yellow, circle green"), std::string::npos) << before;

    for (const sxf::Form form : bothForms) {
        SCOPED_TRACE(formName(form));
        QTemporaryDir folder;
        const QString path = save(drawing.general, folder, form);
        expectFile(path,
                   "figures = {name: [colour for _, colour in features]\n"
                   "           for kind, name, features in feature_order(sys.argv[1])\n"
                   "           if kind == 'figure'}\n"
                   "assert figures['FLOWER'] == ['green', 'yellow'], figures\n"
                   "[members] = [f for name, f in figures.items() if name.startswith('group')]\n"
                   "assert members == ['red', 'blue'], figures\n");
        const Opened reopened(path, form);
        ASSERT_TRUE(reopened.general);
        EXPECT_EQ(stacking(*reopened.general), before);
    }
}

// A courtyard drawn by another program: the lawn under the tree and the bed, a path over them;
// a detail placed over the courtyard; the frame and a mark over both. Read, it stacks as the
// file does; written in either form, every figure and the sheet hold their features in the
// file's order; read again, it stacks as before.
TEST(SxfStackingOrder, AFileOfAnotherProgramKeepsItsOrderThroughAWriteAndARead)
{
    const KRVChangeFontNameController::ModalRunnerScope fonts{confirmFonts};
    const QString courtyard = fixture("courtyard_stacking.sfc");
    const Opened first(courtyard);
    ASSERT_TRUE(first.general);
    const std::string read = stacking(*first.general);
    EXPECT_EQ(read, "layout: polygon black, circle blue\n"
                    "DETAIL: circle blue\n"
                    "COURT: fill green, group(circle brown, line green), part BED, line red\n"
                    "item BED: circle yellow, circle green");

    for (const sxf::Form form : bothForms) {
        SCOPED_TRACE(formName(form));
        QTemporaryDir folder;
        const QString path = save(first.general, folder, form);
        // Compared by figure: the written file may name the sheet by its size.
        expectFile(
            path,
            "def figures(path):\n"
            "    return {name if kind == 'figure' else 'sheet': features\n"
            "            for kind, name, features in feature_order(path) if kind != 'curve'}\n"
            "want, got = figures(sys.argv[2]), figures(sys.argv[1])\n"
            "assert want.keys() == got.keys(), (want.keys(), got.keys())\n"
            "for name, features in want.items():\n"
            "    if sfc:\n"
            "        assert got[name] == features, (name, features, got[name])\n"
            "    else:\n"
            "        colours = lambda f: [colour for _, colour in f]\n"
            "        assert colours(got[name]) == colours(features), (name, got[name])\n",
            {courtyard});
        const Opened again(path, form);
        ASSERT_TRUE(again.general);
        EXPECT_EQ(stacking(*again.general), read);
    }
}

} // namespace sxfstacking
