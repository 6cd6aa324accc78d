#include "ScriptedSection.h"
#include "annotations/KRVText.h"
#include "geometry/GeometryTestSupport.h"
#include "platform/UndoManager.h"
#include "resources/KRVSectionManager.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVMarker.h"
#include "shapes/KRVRectangle.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using D = KRVScriptDescriptor;

struct ScriptedGroup : ScriptedSection {
    std::shared_ptr<KRVGroup> group =
        std::dynamic_pointer_cast<KRVGroup>(make(QStringLiteral("group")));
    pf::UndoManager& undo = *document.undoManager();

    ScriptedGroup()
    {
        // Each command's own group is then the only step it makes.
        undo.endEventGroup();
        undo.setGroupsByEvent(false);
    }

    QString groupPath() const { return pathOf(*group); }

    // Makes a member of the script class; the member made, whatever the error.
    std::shared_ptr<KRVShape> makeMember(const QString& className, const QVariantMap& properties)
    {
        const auto before = group->children();
        run(QStringLiteral("make"), {},
            {{QStringLiteral("new"), D::text(className)},
             {QStringLiteral("at"), ref(groupPath())},
             {QStringLiteral("withProperties"), record(properties)}});
        for (const auto& child : group->children())
            if (std::find(before.begin(), before.end(), child) == before.end())
                return child;
        return nullptr;
    }

    void setMembers(const std::vector<std::shared_ptr<KRVShape>>& shapes)
    {
        D list = D::list();
        for (const auto& shape : shapes)
            list.appendItem(ref(pathOf(*shape)));
        set(groupPath() + QStringLiteral("/scriptingChildren"), list);
    }

    bool inSection(const std::shared_ptr<KRVShape>& shape) const
    {
        const auto all = section->shapes();
        return std::find(all.begin(), all.end(), shape) != all.end();
    }
};

QVariantMap rectRecord(double x, double y, double w, double h)
{
    return {{"xOrigin", x}, {"yOrigin", y}, {"widthOfRectangle", w}, {"heightOfRectangle", h}};
}

} // namespace

TEST(GroupScripting, MembersAreListedByKindSubclassesIncluded)
{
    ScriptedGroup s;
    ASSERT_TRUE(s.group);
    for (const auto& member : std::vector<std::shared_ptr<KRVRectangle>>{
             std::make_shared<KRVRectangle>(), std::make_shared<KRVCircle>(),
             std::make_shared<KRVText>()}) {
        member->setRectangle(KRVMakeRect(0, 0, 4, 4));
        s.group->addChild(member);
    }
    const struct {
        const char* key;
        qint32 count;
    } rows[] = {{"rects", 3},   {"circles", 1}, {"textAreas", 1}, {"ellipses", 0},
                {"markers", 0}, {"shapes", 3},  {"groups", 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        const D count = s.run(QStringLiteral("count"),
                              s.ref(s.groupPath() + QLatin1Char('/') + QLatin1String(row.key)));
        EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
        EXPECT_EQ(count.int32Value(), row.count);
    }
    // The second circle of the group is past the end of its list.
    s.get(s.groupPath() + QStringLiteral("/circles[2]"));
    EXPECT_EQ(s.errorNumber, -1719);
}

TEST(GroupScripting, AMemberIsFoundByIdentifierUnderAnyKey)
{
    ScriptedGroup s;
    const auto marker =
        s.makeMember(QStringLiteral("marker"), {{"xOrigin", 3.0}, {"yOrigin", 4.0}});
    ASSERT_TRUE(marker);
    ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_EQ(s.run(QStringLiteral("count"), s.ref(s.groupPath() + QStringLiteral("/markers")))
                  .int32Value(),
              1);
    const QString path = ScriptedSection::pathOf(*marker);
    EXPECT_TRUE(path.startsWith(s.groupPath())) << path.toStdString();
    for (const char* key : {"markers", "rects", "shapes"}) {
        SCOPED_TRACE(key);
        const D name = s.get(s.groupPath() + QStringLiteral("/%1[id:%2]/scriptingClassName")
                                                 .arg(QLatin1String(key), marker->uniqueID()));
        EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
        EXPECT_EQ(name.stringValue(), QStringLiteral("marker"));
    }
}

TEST(GroupScripting, AMemberIsMadeInTheGroupAndTakesItsLayerByName)
{
    ScriptedGroup s;
    auto layer = KRVLayerItem::makeWithName(QStringLiteral("walls"), s.general().layerManager());
    s.layers().insertLayerItem(layer, 0);
    const auto before = s.section->shapes().size();
    QVariantMap properties = rectRecord(1, 2, 3, 4);
    properties.insert(QStringLiteral("scriptingLayerName"), QStringLiteral("walls"));
    const auto rect = s.makeMember(QStringLiteral("rect"), properties);
    ASSERT_TRUE(rect);
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_EQ(rect->layerName(), QStringLiteral("walls"));
    EXPECT_TRUE(rect->isChild());
    EXPECT_EQ(rect->parents(), s.group);
    EXPECT_EQ(s.section->shapes().size(), before) << "a member is no shape of the section";
    EXPECT_EQ(s.group->realBounds().size.width, 3);
    EXPECT_EQ(s.group->realBounds().size.height, 4);
    // Out of the group again, it is on that layer.
    const auto free = s.makeRect(0, 0, 1, 1);
    s.setMembers({free});
    ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_TRUE(s.inSection(rect));
    EXPECT_EQ(rect->layerItem(), layer);

    // A base shape is made a rect, as in a section.
    const auto shape = s.makeMember(QStringLiteral("shape"), rectRecord(0, 0, 1, 1));
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->classNameForCoder(), QStringLiteral("KRVRectangle"));
}

TEST(GroupScripting, MembersSetByScriptLeaveTheSectionAndTheFormerOnesReturnInOneStep)
{
    ScriptedGroup s;
    const auto former = s.makeMember(QStringLiteral("rect"), rectRecord(50, 50, 1, 1));
    const auto first = s.makeRect(0, 0, 2, 2);
    const auto second = s.makeRect(10, 0, 2, 2);
    ASSERT_TRUE(former && first && second);

    s.setMembers({first, second});
    ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_EQ(s.group->children(), (KRVGroup::Children{first, second}));
    EXPECT_FALSE(s.inSection(first));
    EXPECT_FALSE(s.inSection(second));
    EXPECT_TRUE(first->isChild() && first->visible());
    EXPECT_TRUE(s.inSection(former));
    EXPECT_FALSE(former->isChild());
    EXPECT_EQ(s.group->realBounds().size.width, 12);

    s.undo.undo();
    EXPECT_EQ(s.group->children(), (KRVGroup::Children{former}));
    EXPECT_TRUE(former->isChild());
    EXPECT_FALSE(s.inSection(former));
    EXPECT_TRUE(s.inSection(first) && s.inSection(second));
    EXPECT_FALSE(first->isChild());
    EXPECT_TRUE(first->visible());

    s.undo.redo();
    EXPECT_EQ(s.group->children(), (KRVGroup::Children{first, second}));
    EXPECT_TRUE(s.inSection(former));
    EXPECT_TRUE(first->visible());
}

TEST(GroupScripting, AGroupMadeWithItsMembersIsUndoneWithThemBackOnTheSheet)
{
    ScriptedGroup s;
    const auto first = s.makeRect(0, 0, 2, 2);
    const auto second = s.makeRect(10, 0, 2, 2);
    ASSERT_TRUE(first && second);
    s.undo.beginUndoGrouping();
    const QVariantList members{pf::objectVariant(first), pf::objectVariant(second)};
    const auto made = std::dynamic_pointer_cast<KRVGroup>(
        s.make(QStringLiteral("group"), {{"scriptingChildren", members}}));
    s.undo.endUndoGrouping();
    ASSERT_TRUE(made);
    ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_EQ(made->children(), (KRVGroup::Children{first, second}));
    EXPECT_FALSE(s.inSection(first));
    EXPECT_EQ(made->realBounds().size.width, 12);

    s.undo.undo();
    EXPECT_FALSE(s.inSection(made));
    EXPECT_TRUE(s.inSection(first) && s.inSection(second));
    EXPECT_FALSE(first->isChild());
}

TEST(GroupScripting, MembersFromElsewhereAreRefusedAndNothingChanges)
{
    ScriptedGroup s;
    const auto member = s.makeMember(QStringLiteral("rect"), rectRecord(0, 0, 1, 1));
    const auto free = s.makeRect(0, 0, 2, 2);
    ASSERT_TRUE(member && free);
    const auto outer = std::dynamic_pointer_cast<KRVGroup>(s.make(QStringLiteral("group")));
    ASSERT_TRUE(outer);
    // The group inside another: the outer group holds it.
    s.set(ScriptedSection::pathOf(*outer) + QStringLiteral("/scriptingChildren"),
          D::list({s.ref(s.groupPath())}));
    ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();

    const auto sections = s.general().sectionManager()->items();
    std::shared_ptr<KRVShape> elsewhere;
    for (const auto& section : sections)
        if (section != s.section) {
            elsewhere = std::make_shared<KRVRectangle>();
            elsewhere->setSectionItem(section);
            elsewhere->setLayerItem(s.layers().currentLayerItem());
            section->shapeManager()->addShape(elsewhere);
            break;
        }

    struct Row {
        const char* name;
        D value;
    } rows[] = {
        {"the group itself", D::list({s.ref(s.groupPath())})},
        {"the group that holds it", D::list({s.ref(ScriptedSection::pathOf(*outer))})},
        {"a member of a group", D::list({s.ref(ScriptedSection::pathOf(*member))})},
        {"a shape twice",
         D::list({s.ref(ScriptedSection::pathOf(*free)), s.ref(ScriptedSection::pathOf(*free))})},
        {"a section", D::list({s.ref(s.sectionPath())})},
    };
    const auto check = [&](const char* name, const D& value) {
        SCOPED_TRACE(name);
        s.set(s.groupPath() + QStringLiteral("/scriptingChildren"), value);
        EXPECT_EQ(s.errorNumber, -10008);
        EXPECT_EQ(s.group->children(), (KRVGroup::Children{member}));
        EXPECT_TRUE(s.inSection(free));
        EXPECT_TRUE(member->isChild());
    };
    for (const Row& row : rows)
        check(row.name, row.value);
    ASSERT_TRUE(elsewhere) << "the new document has a second sheet";
    check("a shape of another sheet", D::list({s.ref(ScriptedSection::pathOf(*elsewhere))}));
}

TEST(GroupScripting, DrawAndBlendModesAndBlendCodes)
{
    ScriptedGroup s;
    const QString path = s.groupPath();
    EXPECT_EQ(s.get(path + QStringLiteral("/scriptingBlendCode")).int32Value(), 1);
    s.set(path + QStringLiteral("/scriptingBlendMode"), D::enumerated(KRVMakeFourCharCode("mLtY")));
    EXPECT_EQ(s.group->blendMode(), 1u);
    EXPECT_EQ(s.get(path + QStringLiteral("/scriptingBlendCode")).int32Value(), 2);
    s.set(path + QStringLiteral("/scriptingBlendCode"), D::integer(1));
    EXPECT_EQ(s.group->blendMode(), 0u);
    EXPECT_EQ(s.get(path + QStringLiteral("/scriptingBlendMode")).enumCodeValue(),
              KRVMakeFourCharCode("nRmL"));
    s.set(path + QStringLiteral("/scriptingBlendCode"), D::integer(16));
    EXPECT_EQ(s.group->blendMode(), 15u);
    for (const qint32 code : {0, 17, -3}) {
        SCOPED_TRACE(code);
        s.set(path + QStringLiteral("/scriptingBlendCode"), D::integer(code));
        EXPECT_EQ(s.errorNumber, -10007);
        EXPECT_EQ(s.group->blendMode(), 15u);
    }

    s.set(path + QStringLiteral("/scriptingDrawMode"), D::enumerated(KRVMakeFourCharCode("cPmD")));
    EXPECT_EQ(s.group->drawMode(), KRVGroupDrawModeClip);
    EXPECT_EQ(s.get(path + QStringLiteral("/scriptingDrawMode")).enumCodeValue(),
              KRVMakeFourCharCode("cPmD"));
    s.set(path + QStringLiteral("/scriptingGroupName"), D::text(QStringLiteral("door")));
    EXPECT_EQ(s.group->groupName(), QStringLiteral("door"));
}

TEST(GroupScripting, ShapesFromTextJoinTheGroupInOrderMoved)
{
    ScriptedGroup s;
    const auto first = s.makeRect(0, 0, 10, 5);
    const auto second = s.makeRect(20, 0, 1, 1);
    ASSERT_TRUE(first && second);
    const auto text = [&](const std::shared_ptr<KRVShape>& shape) {
        return s.run(QStringLiteral("getProperty"), s.ref(ScriptedSection::pathOf(*shape)))
            .stringValue()
            .value_or(QString());
    };
    const D group = s.ref(s.groupPath());
    const auto count = s.section->shapes().size();

    s.run(
        QStringLiteral("makeShapeWithText"), group,
        {{QStringLiteral("withProperties"), D::text(QStringLiteral("(%1, b)").arg(text(first)))}});
    EXPECT_EQ(s.errorNumber, -10009);
    EXPECT_TRUE(s.group->children().empty());

    s.run(QStringLiteral("makeShapeWithText"), group,
          {{QStringLiteral("withProperties"),
            D::text(QStringLiteral("(%1, %2)").arg(text(first), text(second)))},
           {QStringLiteral("xOffset"), D::real(10)}});
    ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    ASSERT_EQ(s.group->children().size(), 2u);
    EXPECT_EQ(s.group->children()[0]->realBounds().origin.x, 10);
    EXPECT_EQ(s.group->children()[0]->realBounds().size.width, 10);
    EXPECT_EQ(s.group->children()[1]->realBounds().origin.x, 30);
    EXPECT_TRUE(s.group->children()[1]->isChild());
    EXPECT_EQ(s.section->shapes().size(), count);
    EXPECT_EQ(s.group->realBounds().size.width, 21);
}

TEST(GroupScripting, RefreshRemakesTheBoundsAfterAMemberMoved)
{
    ScriptedGroup s;
    const auto rect = std::dynamic_pointer_cast<KRVRectangle>(
        s.makeMember(QStringLiteral("rect"), rectRecord(0, 0, 1, 1)));
    ASSERT_TRUE(rect);
    // The stored form's setter tells nobody.
    rect->setRectangleValue(QStringLiteral("{0, 0, 8, 1}"));
    rect->makeRealBounds();
    EXPECT_EQ(s.group->realBounds().size.width, 1);
    s.run(QStringLiteral("refresh"), s.ref(s.groupPath()));
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_EQ(s.group->realBounds().size.width, 8);
}

// Regression: a member moved or widened by a script kept its group's bounds (and its masked
// picture) as they were, and so did Undo and Redo of the member's change: the group went on
// answering (0, 0, 30, 10) for members reaching to 130.
TEST(GroupScripting, TheGroupFollowsAMemberChangedByAScriptAndByItsUndoAndRedo)
{
    const struct {
        const char* name;
        QString command;
        QString property;
        QMap<QString, D> arguments;
        KRVRect changed;
    } rows[] = {
        {"moved",
         QStringLiteral("move"),
         {},
         {{"horizontalDistance", D::real(100)}},
         KRVMakeRect(0, 0, 130, 10)},
        {"widened",
         QStringLiteral("set"),
         QStringLiteral("/widthOfRectangle"),
         {{"to", D::real(40)}},
         KRVMakeRect(0, 0, 60, 10)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedGroup s;
        ASSERT_TRUE(s.makeMember(QStringLiteral("rect"), rectRecord(0, 0, 10, 10)));
        ASSERT_TRUE(s.makeMember(QStringLiteral("rect"), rectRecord(20, 0, 10, 10)));
        EXPECT_EQ(s.group->realBounds(), KRVMakeRect(0, 0, 30, 10));
        s.group->setDrawModeValue(KRVGroupDrawModeMask);
        const auto masked = [&s] {
            s.group->setMaskedImageRep(
                KRVGroup::MaskedImage{QImage(2, 2, QImage::Format_ARGB32), s.group->realBounds()});
        };
        const QString member = s.groupPath() + QStringLiteral("/rects[2]");

        masked();
        s.run(row.command, s.ref(member + row.property), row.arguments);
        ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
        EXPECT_EQ(s.group->realBounds(), row.changed);
        EXPECT_FALSE(s.group->maskedImageRep()) << "the picture of the members as they were";
        for (int round = 0; round < 2; ++round) {
            masked();
            s.undo.undo();
            EXPECT_EQ(s.group->realBounds(), KRVMakeRect(0, 0, 30, 10));
            EXPECT_FALSE(s.group->maskedImageRep());
            masked();
            s.undo.redo();
            EXPECT_EQ(s.group->realBounds(), row.changed);
            EXPECT_FALSE(s.group->maskedImageRep());
        }
    }
}
