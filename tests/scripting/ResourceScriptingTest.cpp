#include "ScriptedSection.h"
#include "app/KRVAppDelegate.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGradient.h"
#include "resources/KRVGradientManager.h"
#include "resources/KRVGradientValue.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVHatchPart.h"
#include "resources/KRVLineUnits.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVResourceUsers.h"
#include "resources/KRVShapeManager.h"
#include "scripting/KRVScriptCodes.h"
#include "shapes/KRVGroup.h"

#include <gtest/gtest.h>

namespace {

using D = KRVScriptDescriptor;

QVariant enumeratedCode(const char* text)
{
    return QVariant::fromValue(
        KRVScriptEnumerated{KRVFourCharCodeFromText(QLatin1String(text)).value_or(0)});
}

// A document driven by scripts, with paths to its resources as scripts name them.
struct ScriptedResources : ScriptedSection {
    QString documentPath() const { return KRVScriptSpecifier::ofObject(document)->path(); }
    QString path(const QString& rest) const { return documentPath() + QLatin1Char('/') + rest; }
    KRVDashManager& dashes() { return *general().dashManager(); }
    KRVLineWidthManager& lineWidths() { return *general().lineWidthManager(); }
    KRVHatchManager& hatches() { return *general().hatchManager(); }

    D makeAt(const QString& className, const QString& at, const QVariantMap& properties)
    {
        QMap<QString, D> arguments{{QStringLiteral("new"), D::text(className)},
                                   {QStringLiteral("at"), ref(at)}};
        if (!properties.isEmpty())
            arguments.insert(QStringLiteral("withProperties"), record(properties));
        return run(QStringLiteral("make"), {}, arguments);
    }
    std::shared_ptr<KRVHatchItem> makeHatch(const QVariantMap& properties)
    {
        const D made = makeAt(QStringLiteral("hatch"), path(QStringLiteral("hatches")), properties);
        const auto specifier = made.specifierValue();
        return specifier ? pf::objectFromVariant<KRVHatchItem>(
                               *specifier->resolve(application, errorNumber))
                         : nullptr;
    }
    std::shared_ptr<KRVHatchItem> makeLineHatch(const QString& name)
    {
        return makeHatch({{"scriptingHatchName", name}, {"scriptingKind", enumeratedCode("hTcG")}});
    }
    QString hatchPath(const KRVHatchItem& hatch) const
    {
        return KRVScriptSpecifier::ofObject(hatch)->path();
    }
    // The SXF line widths (codes 1 to 9, then 11 and 12) and dashes (codes 1 to 15, then 17 to
    // 19) of a drawing, in list order as a document holds them: the new drawing's predefined
    // ones and users' after them.
    ScriptedResources()
    {
        EXPECT_EQ(lineWidths().items().size(), 9u);
        EXPECT_EQ(dashes().items().size(), 15u);
        for (long code : {11, 12}) {
            auto lineWidth = std::make_shared<KRVLineWidthItem>();
            lineWidth->setLineWidthCode(code);
            lineWidth->setLineWidth(0.1 * double(code));
            lineWidth->setManager(general().lineWidthManager());
            lineWidths().addLineWidthItem(lineWidth);
        }
        for (long code = 17; code <= 19; ++code) {
            auto dash = std::make_shared<KRVDashItem>();
            dash->setDashCode(code);
            dash->setManager(general().dashManager());
            dashes().addDashItem(dash);
        }
    }
};

// What a code outside the drawing's items of ScriptedResources answers: the property and the
// codes the items carry.
QString refusedCodeText(const char* key, int code)
{
    const QString codes = QLatin1String(key) == QLatin1String("scriptingDashCode")
                              ? QStringLiteral("1 to 15 and 17 to 19")
                              : QStringLiteral("1 to 9, 11 and 12");
    return QStringLiteral("code is out of range: %1 takes the codes %2, not %3.")
        .arg(QLatin1String(key), codes)
        .arg(code);
}

// Sets dash and line width codes on the object through its path, as a script does: each code
// none of the drawing's items carries is refused, naming the property and the codes the items
// carry, and leaves both items as they were; then dash 17 and line width 3 are taken.
template <class Object>
void expectCodesNoItemCarriesRefused(ScriptedResources& s, const QString& path,
                                     const Object& object)
{
    struct Row {
        const char* name;
        const char* key;
        int code;
        int error;
    } rows[] = {
        {"dash 0", "scriptingDashCode", 0, -10007},
        {"dash 16 is no line type", "scriptingDashCode", 16, -10007},
        {"dash 33", "scriptingDashCode", 33, -10007},
        {"dash 99", "scriptingDashCode", 99, -10007},
        {"line width 0", "scriptingLineWidthCode", 0, -10007},
        {"line width 10 is no width", "scriptingLineWidthCode", 10, -10007},
        {"line width 17", "scriptingLineWidthCode", 17, -10007},
        {"line width 99", "scriptingLineWidthCode", 99, -10007},
        {"dash 20, a user's line type the drawing has not", "scriptingDashCode", 20, -10007},
        {"line width 13, a user's width the drawing has not", "scriptingLineWidthCode", 13, -10007},
        {"dash 17", "scriptingDashCode", 17, 0},
        {"line width 3", "scriptingLineWidthCode", 3, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto dash = object.dashItem();
        const auto lineWidth = object.lineWidthItem();
        const QString property = path + QLatin1Char('/') + QLatin1String(row.key);
        s.set(property, D::integer(row.code));
        EXPECT_EQ(s.errorNumber, row.error) << s.errorText.toStdString();
        if (row.error) {
            EXPECT_EQ(s.errorText, refusedCodeText(row.key, row.code));
            EXPECT_EQ(object.dashItem(), dash);
            EXPECT_EQ(object.lineWidthItem(), lineWidth);
        } else {
            EXPECT_EQ(s.get(property).int32Value(), row.code);
        }
    }
    EXPECT_EQ(object.dashItem(), s.dashes().items()[15]);
    EXPECT_EQ(object.lineWidthItem(), s.lineWidths().lineWidthItemFromSxfCode(3));
}

// Runs a container's operation as the running command and answers the error it set.
template <class Operation> int errorOfContainerCall(Operation operation)
{
    KRVScriptCommand command(QStringLiteral("delete"));
    KRVScriptCommand::RunningScope scope(command);
    operation();
    return command.scriptErrorNumber();
}

} // namespace

TEST(ResourceScripting, LayerCodesOutsideTheSxfTablesAreRefusedAndTheLayerKept)
{
    ScriptedResources s;
    const auto layer = s.layers().currentLayerItem();
    ASSERT_TRUE(layer);
    const QString layerPath = KRVScriptSpecifier::ofObject(*layer)->path();
    EXPECT_TRUE(layerPath.startsWith(s.documentPath() + QStringLiteral("/layers[id:")))
        << layerPath.toStdString();

    expectCodesNoItemCarriesRefused(s, layerPath, *layer);

    s.set(layerPath + QStringLiteral("/scriptingVisible"), D::boolean(false));
    EXPECT_FALSE(layer->isVisible());
    s.set(layerPath + QStringLiteral("/scriptingLayerName"), D::text(QStringLiteral("Walls")));
    EXPECT_EQ(layer->layerName(), QStringLiteral("Walls"));
    EXPECT_TRUE(s.document.isDocumentEdited());
}

TEST(ResourceScripting, ALayersShapeCountCoversEverySectionWithTheLayout)
{
    ScriptedResources s;
    const auto layer = s.layers().currentLayerItem();
    const auto layout = s.general().sectionManager()->layoutSectionItem();
    ASSERT_TRUE(layer && layout);
    for (const auto& section : s.general().sectionManager()->items())
        if (section != layout)
            s.section = section;
    ASSERT_NE(s.section, layout);
    const QString countPath =
        KRVScriptSpecifier::ofObject(*layer)->path() + QStringLiteral("/scriptingCountOfShapes");
    const qint32 before = s.get(countPath).int32Value().value_or(-1);

    s.makeRect(0, 0, 10, 10);
    s.makeRect(20, 0, 10, 10);
    auto onLayout = KRVShape::classFromScriptName(QStringLiteral("rect"))();
    onLayout->setSectionItem(layout);
    onLayout->setLayerItem(layer);
    layout->shapeManager()->addShape(onLayout);

    EXPECT_EQ(s.get(countPath).int32Value(), before + 3);
    s.set(countPath, D::integer(0));
    EXPECT_EQ(s.errorNumber, KRVScriptCommand::errorNotModifiable);
}

TEST(ResourceScripting, OnlyTheWidthsOfTheUsersCodesChange)
{
    ScriptedResources s;
    const auto predefined = s.lineWidths().lineWidthItemFromSxfCode(3);
    ASSERT_TRUE(predefined);
    const auto user = s.lineWidths().lineWidthItemFromSxfCode(11);
    const double fixed = predefined->lineWidth();
    s.set(KRVScriptSpecifier::ofObject(*predefined)->path() + QStringLiteral("/scriptingLineWidth"),
          D::real(2.5));
    EXPECT_EQ(s.errorNumber, 0) << "the write is ignored without an error";
    EXPECT_EQ(predefined->lineWidth(), fixed);

    const QString userPath = KRVScriptSpecifier::ofObject(*user)->path();
    s.set(userPath + QStringLiteral("/scriptingLineWidth"), D::real(2.5));
    EXPECT_EQ(user->lineWidth(), 2.5);
    EXPECT_EQ(s.get(userPath + QStringLiteral("/scriptingLineWidthSxfCode")).int32Value(), 11);
}

TEST(ResourceScripting, DashLengthsAreMillimetresAndOnlyTheUsersDashesTakeThem)
{
    ScriptedResources s;
    const auto dash = s.dashes().dashItemFromSxfCode(18);
    ASSERT_TRUE(dash && dash->dashCode() == 18);
    dash->setDashLength(0, 72);
    dash->setDashLength(1, 36);
    dash->setSegment(2);
    const QString dashPath = KRVScriptSpecifier::ofObject(*dash)->path();
    EXPECT_TRUE(dashPath.startsWith(s.documentPath() + QStringLiteral("/dashes[id:")));

    const D lengths = s.get(dashPath + QStringLiteral("/scriptingSegments"));
    ASSERT_EQ(lengths.count(), 2);
    EXPECT_NEAR(lengths.itemAt(1).doubleValue().value_or(0), 25.4, 1e-5);
    EXPECT_NEAR(lengths.itemAt(2).doubleValue().value_or(0), 12.7, 1e-5);

    s.set(dashPath + QStringLiteral("/scriptingSegments"),
          D::list({D::real(3), D::real(1), D::real(2)}));
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_DOUBLE_EQ(dash->dashLength(0), 3 * KRVPointsPerMillimetre);
    EXPECT_DOUBLE_EQ(dash->dashLength(1), 1 * KRVPointsPerMillimetre);
    EXPECT_EQ(dash->segment(), 2) << "the count in use is set on its own";

    struct Row {
        const char* name;
        const char* key;
        D value;
        int error;
    } rows[] = {
        {"eleven lengths", "scriptingSegments", D::list(QList<D>(11, D::real(1))), -10007},
        {"a count above ten", "scriptingCountOfSegments", D::integer(11), -10007},
        {"a negative count", "scriptingCountOfSegments", D::integer(-1), -10007},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        s.set(dashPath + QLatin1Char('/') + QLatin1String(row.key), row.value);
        EXPECT_EQ(s.errorNumber, row.error);
        EXPECT_EQ(dash->segment(), 2);
        EXPECT_DOUBLE_EQ(dash->dashLength(3), 0.05);
    }
    s.set(dashPath + QStringLiteral("/scriptingCountOfSegments"), D::integer(10));
    EXPECT_EQ(dash->segment(), 10);

    const auto predefined = s.dashes().dashItemFromSxfCode(2);
    ASSERT_TRUE(predefined && predefined->dashCode() < 17);
    const double first = predefined->dashLength(0);
    s.set(KRVScriptSpecifier::ofObject(*predefined)->path() + QStringLiteral("/scriptingSegments"),
          D::list({D::real(5)}));
    EXPECT_EQ(s.errorNumber, -10000);
    EXPECT_EQ(s.errorText,
              QStringLiteral("You can't set the stroke thickness of this kind of graphic."));
    EXPECT_EQ(predefined->dashLength(0), first);
}

TEST(ResourceScripting, AHatchIsMadeOnlyWithTheValuesItsKindNeeds)
{
    ScriptedResources s;
    const auto count = s.hatches().items().size();
    // The error names what the record lacks.
    struct Row {
        const char* name;
        QVariantMap properties;
        const char* missing;
    } refused[] = {
        {"no name",
         {{"scriptingKind", enumeratedCode("hTcG")}},
         "a hatch needs scriptingHatchName"},
        {"no kind", {{"scriptingHatchName", "a"}}, "a hatch needs scriptingKind"},
        {"nothing", {}, "a hatch needs scriptingHatchName and scriptingKind"},
        {"a pattern without symbol",
         {{"scriptingHatchName", "b"}, {"scriptingKind", enumeratedCode("pTtN")}},
         "a pattern hatch needs scriptingSymbolName"},
        {"a pattern without name and symbol",
         {{"scriptingKind", enumeratedCode("pTtN")}},
         "a pattern hatch needs scriptingHatchName and scriptingSymbolName"},
    };
    for (const Row& row : refused) {
        SCOPED_TRACE(row.name);
        s.makeHatch(row.properties);
        EXPECT_EQ(s.errorNumber, -10008);
        EXPECT_EQ(s.errorText, QStringLiteral("your properties is insufficiency: %1.")
                                   .arg(QLatin1String(row.missing)));
        EXPECT_EQ(s.hatches().items().size(), count);
    }

    const auto lines = s.makeLineHatch(QStringLiteral("lines"));
    ASSERT_TRUE(lines) << s.errorText.toStdString();
    EXPECT_EQ(lines->hatchKind(), 0);
    EXPECT_TRUE(lines->hatchParts().empty());
    EXPECT_EQ(s.hatches().hatchItemFromName(QStringLiteral("lines")), lines);

    // Steps given with the symbol win over the symbol's own.
    const auto pattern =
        s.makeHatch({{"scriptingHatchName", "dots"},
                     {"scriptingKind", enumeratedCode("pTtN")},
                     {"scriptingSymbolName", enumeratedCode("sBtO")},
                     {"scriptingXStep", 7.5},
                     {"scriptingStrokeColor", QVariant::fromValue(pf::Color::redColor())}});
    ASSERT_TRUE(pattern) << s.errorText.toStdString();
    EXPECT_EQ(pattern->hatchKind(), 1);
    EXPECT_EQ(pattern->symbolName(), QStringLiteral("tralm_hatch_style_2_symbol"));
    EXPECT_EQ(pattern->xStep(), 7.5);
    EXPECT_EQ(pattern->patternColor(), pf::Color::redColor());

    // The name and kind stay as made.
    const QString path = s.hatchPath(*pattern);
    s.set(path + QStringLiteral("/scriptingHatchName"), D::text(QStringLiteral("other")));
    s.set(path + QStringLiteral("/scriptingKind"), D::enumerated(KRVMakeFourCharCode("hTcG")));
    EXPECT_EQ(pattern->hatchName(), QStringLiteral("dots"));
    EXPECT_EQ(pattern->hatchKind(), 1);
    EXPECT_EQ(s.get(path + QStringLiteral("/scriptingKind")).enumCodeValue(),
              KRVMakeFourCharCode("pTtN"));
}

TEST(ResourceScripting, HatchValuesThatWouldHangItsDrawingAreRefused)
{
    ScriptedResources s;
    const auto hatch = s.makeHatch({{"scriptingHatchName", "p"},
                                    {"scriptingKind", enumeratedCode("pTtN")},
                                    {"scriptingSymbolName", enumeratedCode("sBsE")}});
    ASSERT_TRUE(hatch) << s.errorText.toStdString();
    const QString path = s.hatchPath(*hatch);
    const double xStep = hatch->xStep(), yStep = hatch->yStep();
    ASSERT_GT(xStep, 0);

    struct Row {
        const char* name;
        const char* key;
        D value;
    } rows[] = {
        {"a symbol of none of the eight", "scriptingSymbolName",
         D::enumerated(KRVMakeFourCharCode("sBxx"))},
        {"x step 0", "scriptingXStep", D::real(0)},
        {"x step below 0", "scriptingXStep", D::real(-3)},
        {"y step 0", "scriptingYStep", D::real(0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        s.set(path + QLatin1Char('/') + QLatin1String(row.key), row.value);
        EXPECT_EQ(s.errorNumber, -10007);
        EXPECT_EQ(hatch->symbolName(), QStringLiteral("sxf_hatch_style_7_symbol"));
        EXPECT_EQ(hatch->xStep(), xStep);
        EXPECT_EQ(hatch->yStep(), yStep);
    }
    EXPECT_EQ(s.get(path + QStringLiteral("/scriptingSymbolName")).enumCodeValue(),
              KRVMakeFourCharCode("sBsE"));

    s.set(path + QStringLiteral("/scriptingYStep"), D::real(0.1));
    EXPECT_EQ(hatch->yStep(), double(0.1f)) << "kept in single precision";

    // A part whose pitch would never reach the next line is not made.
    const auto lines = s.makeLineHatch(QStringLiteral("l"));
    ASSERT_TRUE(lines);
    s.makeAt(QStringLiteral("hatchPart"), s.hatchPath(*lines) + QStringLiteral("/hatchValues"),
             {{"scriptingDegree", 45.0}, {"scriptingOffset", 0.0}, {"scriptingPitch", 0.0}});
    EXPECT_EQ(s.errorNumber, -10007);
    EXPECT_TRUE(lines->hatchParts().empty());
}

TEST(ResourceScripting, AHatchPartMadeWithOnlyItsLinesIsBlackWithTheItemsOfCodeOne)
{
    ScriptedResources s;
    const auto hatch = s.makeLineHatch(QStringLiteral("l"));
    ASSERT_TRUE(hatch);
    const QString parts = s.hatchPath(*hatch) + QStringLiteral("/hatchValues");

    s.makeAt(QStringLiteral("hatchPart"), parts,
             {{"scriptingDegree", 30.0}, {"scriptingOffset", 1.0}});
    EXPECT_EQ(s.errorNumber, -10008);
    EXPECT_EQ(
        s.errorText,
        QStringLiteral("your properties is insufficiency: a hatch part needs scriptingPitch."));
    s.makeAt(QStringLiteral("hatchPart"), parts, {{"scriptingOffset", 1.0}});
    EXPECT_EQ(s.errorText, QStringLiteral("your properties is insufficiency: a hatch part needs "
                                          "scriptingDegree and scriptingPitch."));
    EXPECT_TRUE(hatch->hatchParts().empty());

    s.makeAt(QStringLiteral("hatchPart"), parts,
             {{"scriptingDegree", 30.0}, {"scriptingOffset", 1.0}, {"scriptingPitch", 2.5}});
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    ASSERT_EQ(hatch->hatchParts().size(), 1u);
    const auto part = hatch->hatchParts()[0];
    EXPECT_EQ(part->hatch(), hatch);
    EXPECT_EQ(part->strokeColor(), pf::Color::blackColor());
    EXPECT_EQ(part->dashItem(), s.dashes().dashItemFromSxfCode(1));
    EXPECT_EQ(part->lineWidthItem(), s.lineWidths().lineWidthItemFromSxfCode(1));
    EXPECT_EQ(part->hatchDegree(), 30.0);
    EXPECT_EQ(part->hatchPitch(), 2.5);

    // A part is named by its place in the hatch; its lines stay as made.
    s.set(parts + QStringLiteral("[1]/scriptingPitch"), D::real(9));
    EXPECT_EQ(part->hatchPitch(), 2.5);
    s.set(parts + QStringLiteral("[1]/scriptingLineWidthCode"), D::integer(3));
    EXPECT_EQ(part->lineWidthItem(), s.lineWidths().lineWidthItemFromSxfCode(3));
    EXPECT_EQ(s.get(parts + QStringLiteral("[1]/scriptingLineWidthCode")).int32Value(), 3);
    EXPECT_EQ(s.get(parts + QStringLiteral("[1]/scriptingDegree")).doubleValue(), 30.0);
}

TEST(ResourceScripting, HatchAndHatchPartCodesNoItemCarriesAreRefusedAndTheirItemsKept)
{
    // The new drawing's cross-hatch, of two families of lines, as the user had it.
    ScriptedResources s;
    const auto hatch = s.hatches().hatchItemFromName(QStringLiteral("Cross-hatch"));
    ASSERT_TRUE(hatch);
    ASSERT_EQ(hatch->hatchParts().size(), 2u);
    const auto part = hatch->hatchParts()[0];
    const QString hatchPath = s.documentPath() + QStringLiteral("/hatches[\"Cross-hatch\"]");
    const QString parts = hatchPath + QStringLiteral("/hatchValues");

    {
        SCOPED_TRACE("the hatch");
        expectCodesNoItemCarriesRefused(s, hatchPath, *hatch);
    }
    {
        SCOPED_TRACE("its first part");
        expectCodesNoItemCarriesRefused(s, parts + QStringLiteral("[1]"), *part);
    }

    // A part whose record names a code no item carries is not made.
    s.makeAt(QStringLiteral("hatchPart"), parts,
             {{"scriptingDegree", 0.0},
              {"scriptingOffset", 0.0},
              {"scriptingPitch", 2.0},
              {"scriptingDashCode", 99}});
    EXPECT_EQ(s.errorNumber, -10007);
    EXPECT_EQ(s.errorText, refusedCodeText("scriptingDashCode", 99));
    EXPECT_EQ(hatch->hatchParts().size(), 2u);
}

TEST(ResourceScripting, AHatchPartIsAnItemKnownByItsIdentifier)
{
    ScriptedResources s;
    const auto hatch = s.makeLineHatch(QStringLiteral("lines"));
    ASSERT_TRUE(hatch);
    const QString parts = s.hatchPath(*hatch) + QStringLiteral("/hatchValues");
    const QVariantMap lines{
        {"scriptingDegree", 45.0}, {"scriptingOffset", 0.0}, {"scriptingPitch", 3.0}};
    const D first = s.makeAt(QStringLiteral("hatchPart"), parts, lines);
    const D second = s.makeAt(QStringLiteral("hatchPart"), parts, lines);
    ASSERT_EQ(hatch->hatchParts().size(), 2u) << s.errorText.toStdString();

    // The make answers the part, named by its identifier in its hatch's list.
    ASSERT_TRUE(first.specifierValue()) << "a make of a hatch part answers it";
    const QString firstPath = first.specifierValue()->path();
    EXPECT_TRUE(firstPath.startsWith(parts + QStringLiteral("[id:SSO-")))
        << firstPath.toStdString();
    const auto resolved = first.specifierValue()->resolve(s.application, s.errorNumber);
    ASSERT_TRUE(resolved);
    EXPECT_EQ(pf::objectFromVariant<KRVHatchPart>(*resolved), hatch->hatchParts()[0]);

    // uniqueID and propertyName, which every item has, answer; each part its own identifier.
    const QString id = s.get(parts + QStringLiteral("[1]/uniqueID")).stringValue().value_or("");
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_EQ(id, hatch->hatchParts()[0]->uniqueID());
    EXPECT_TRUE(id.startsWith(QStringLiteral("SSO-"))) << id.toStdString();
    EXPECT_NE(s.get(parts + QStringLiteral("[2]/uniqueID")).stringValue(), id);
    EXPECT_TRUE(s.get(parts + QStringLiteral("[1]/propertyName")).stringValue());
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_EQ(second.specifierValue()->path(),
              parts + QStringLiteral("[id:%1]").arg(hatch->hatchParts()[1]->uniqueID()));

    // The identifier finds the part wherever it stands in the list.
    s.set(parts + QStringLiteral("[id:%1]/scriptingStrokeColor").arg(id),
          *KRVScriptDescriptorFromValue(QVariant::fromValue(pf::Color::redColor())));
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_EQ(hatch->hatchParts()[0]->strokeColor(), pf::Color::redColor());
    s.get(parts + QStringLiteral("[id:SSO-0-0]/scriptingPitch"));
    EXPECT_EQ(s.errorNumber, KRVScriptCommand::errorNoSuchObject);
}

TEST(ResourceScripting, HatchPartsAndStopsOutsideTheirListsAnswerInvalidIndex)
{
    ScriptedResources s;
    const auto hatch = s.makeLineHatch(QStringLiteral("l"));
    ASSERT_TRUE(hatch);
    const QString parts = s.hatchPath(*hatch) + QStringLiteral("/hatchValues");
    s.makeAt(QStringLiteral("hatchPart"), parts,
             {{"scriptingDegree", 0.0}, {"scriptingOffset", 0.0}, {"scriptingPitch", 1.0}});
    ASSERT_EQ(hatch->hatchParts().size(), 1u);

    s.get(parts + QStringLiteral("[2]/scriptingPitch"));
    EXPECT_EQ(s.errorNumber, KRVScriptCommand::errorInvalidIndex);
    s.makeAt(QStringLiteral("hatchPart"), parts + QStringLiteral("[3]"),
             {{"scriptingDegree", 0.0}, {"scriptingOffset", 0.0}, {"scriptingPitch", 1.0}});
    EXPECT_EQ(s.errorNumber, KRVScriptCommand::errorInvalidIndex);
    EXPECT_EQ(
        errorOfContainerCall([&] { hatch->removeValueAtIndex(1, QStringLiteral("hatchValues")); }),
        KRVScriptCommand::errorInvalidIndex);
    EXPECT_EQ(errorOfContainerCall([&] {
                  hatch->insertValueAtIndex(pf::objectVariant(std::make_shared<KRVHatchPart>()), 2,
                                            QStringLiteral("hatchValues"));
              }),
              KRVScriptCommand::errorInvalidIndex);
    EXPECT_EQ(hatch->hatchParts().size(), 1u);
    EXPECT_EQ(
        errorOfContainerCall([&] { hatch->removeValueAtIndex(0, QStringLiteral("hatchValues")); }),
        0);
    EXPECT_TRUE(hatch->hatchParts().empty());

    auto gradient = KRVGradient::make();
    const long stops = gradient->countOfValues();
    EXPECT_EQ(errorOfContainerCall(
                  [&] { gradient->removeValueAtIndex(stops, QStringLiteral("gradientValues")); }),
              KRVScriptCommand::errorInvalidIndex);
    EXPECT_EQ(errorOfContainerCall([&] {
                  gradient->insertValueAtIndex(
                      pf::objectVariant(std::make_shared<KRVGradientValue>()), stops + 1,
                      QStringLiteral("gradientValues"));
              }),
              KRVScriptCommand::errorInvalidIndex);
    EXPECT_EQ(gradient->countOfValues(), stops);
}

TEST(ResourceScripting, AMadeGradientTakesItsPropertiesAndAStopWithoutPlaceGoesFirst)
{
    ScriptRunner s;
    KRVGradientManager& gradients = KRVAppDelegate::sharedAppDelegate().gradientManager();
    const D made =
        s.run(QStringLiteral("make"), {},
              {{"new", D::text(QStringLiteral("gradient"))},
               {"withProperties", ScriptedSection::record({{"scriptingGradientType", 1},
                                                           {"scriptingGradientAngle", 30.0},
                                                           {"scriptingXGradientCenter", 0.5}})}});
    ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    const auto gradient = gradients.items().last();
    EXPECT_EQ(gradient->gradientType(), 1u);
    EXPECT_EQ(gradient->linerAngle(), 30.0);
    EXPECT_EQ(gradient->rPosition().x, 0.5);
    EXPECT_EQ(gradient->rPosition().y, 0.0);
    const QString path = made.specifierValue()->path();

    const auto makeStop = [&](const pf::Color& color, double location) {
        return s.run(
            QStringLiteral("make"), {},
            {{"new", D::text(QStringLiteral("gradientValue"))},
             {"at", ScriptRunner::ref(path)},
             {"withProperties",
              ScriptedSection::record({{"scriptingGradientColor", QVariant::fromValue(color)},
                                       {"scriptingGradientLocation", location}})}});
    };
    makeStop(pf::Color::blackColor(), 1);
    const D red = makeStop(pf::Color::redColor(), 0);
    ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    ASSERT_EQ(gradient->countOfValues(), 2);
    EXPECT_EQ(gradient->objectInValuesAtIndex(0)->gColor(), pf::Color::redColor());
    EXPECT_EQ(red.specifierValue()->path(),
              path + QStringLiteral("/gradientValues[id:%1]")
                         .arg(gradient->objectInValuesAtIndex(0)->uniqueID()));
    EXPECT_EQ(
        s.get(path + QStringLiteral("/gradientValues[1]/scriptingGradientLocation")).doubleValue(),
        0.0);

    // The next drawing takes the new colour.
    EXPECT_EQ(gradient->gradient().first().color, pf::Color::redColor());
    s.set(red.specifierValue()->path() + QStringLiteral("/scriptingGradientColor"),
          KRVScriptingRGBColorDescriptor(pf::Color::blueColor()));
    EXPECT_EQ(gradient->gradient().first().color, pf::Color::blueColor());
    gradients.removeGradientAtIndex(gradients.items().size() - 1);
}

TEST(ResourceScripting, AHatchIsInUseByAShapeWithinAGroup)
{
    ScriptedResources s;
    const auto hatch = s.makeLineHatch(QStringLiteral("l"));
    ASSERT_TRUE(hatch);
    EXPECT_TRUE(KRVShapesUsingHatchItem(s.general(), hatch.get()).empty());

    const auto rect = s.makeRect(0, 0, 10, 10);
    ASSERT_TRUE(rect);
    s.section->shapeManager()->removeShape(rect);
    auto inner = std::make_shared<KRVGroup>();
    inner->addChild(rect);
    auto outer = std::make_shared<KRVGroup>();
    outer->addChild(inner);
    outer->setSectionItem(s.section);
    outer->setLayerItem(s.layers().currentLayerItem());
    s.section->shapeManager()->addShape(outer);
    EXPECT_TRUE(KRVShapesUsingHatchItem(s.general(), hatch.get()).empty());
    rect->setHatchItem(hatch);
    EXPECT_EQ(KRVShapesUsingHatchItem(s.general(), hatch.get()).size(), 1u);
}
