// Values typed into a script read back as typed before any save, and after a save in each native
// form as the user's guide says that form keeps them.

#include "ScriptedSection.h"

#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "platform/PropertyList.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "shapes/KRVRectangle.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using D = KRVScriptDescriptor;

// What a form keeps of a value: exactly, or within a distance.
constexpr double whole = 0;
// A point's text holds six decimals of a millimetre: an angle measured from points on a circle
// of radius r is off by up to 1e-6 / r radians.
double angleFromPointsOnRadius(double radius)
{
    return 1e-6 / radius * 180 / 3.141592653589793;
}

// Single precision keeps about seven digits: half a step of a float near the value.
double singlePrecision(double value)
{
    return std::abs(value) * 0x1p-24;
}

struct Row {
    const char* name;
    const char* className;
    QVariantMap make;
    const char* key; // set after the make, when given
    D typed;
    const char* readKey; // the shape's key read back
    double expected;
    const char* recordKey; // the key of getProperty's record that holds it, when it does
    double plistTolerance;
    double keyedTolerance;
};

const QVariantMap aString{
    {"scriptingContent", QStringLiteral("Plan")}, {"xOrigin", 0.0}, {"yOrigin", 0.0}};

std::vector<Row> rows()
{
    const QVariantMap arc{{"xCenter", 3.0},
                          {"yCenter", 4.0},
                          {"scriptingRadius", 17.884},
                          {"scriptingSAngle", 10.0},
                          {"scriptingEAngle", 100.0}};
    const QVariantMap block{
        {"scriptingBlockName", QStringLiteral("hinge")}, {"xOrigin", 2.0}, {"yOrigin", 80.0}};
    return {
        {"a text's size 11", "string", aString, "scriptingFont",
         D::text(QStringLiteral("Osaka 11")), "fontSize", 11, "sString_fontSize", whole, whole},
        {"a text's size 9.3", "string", aString, "scriptingFont",
         D::text(QStringLiteral("Osaka 9.3")), "fontSize", 9.3, "sString_fontSize", whole, whole},
        {"a text's angle 17.3", "string", aString, "scriptingStringAngle", D::real(17.3),
         "scriptingStringAngle", 17.3, "sString_angle", whole, whole},
        {"a text's slant 10", "string", aString, "scriptingSlant", D::real(10), "scriptingSlant",
         10, nullptr, whole, whole},
        {"a text's slant 17.3", "string", aString, "scriptingSlant", D::real(17.3),
         "scriptingSlant", 17.3, nullptr, whole, whole},
        {"a text's spacing 2.5", "string", aString, "scriptingInterval", D::real(2.5),
         "scriptingInterval", 2.5, "sString_interval", whole, whole},
        {"a part's x 2", "block", block, nullptr, D(), "xOrigin", 2, "part_x_position", whole,
         whole},
        {"a part's angle 10", "block", block, "scriptingRotationAngle", D::real(10),
         "scriptingRotationAngle", 10, "part_angle", whole, whole},
        {"a rectangle's x 17.884",
         "rect",
         {{"xOrigin", 17.884},
          {"yOrigin", 0.1},
          {"widthOfRectangle", 3.3},
          {"heightOfRectangle", 2.0}},
         nullptr,
         D(),
         "xOrigin",
         17.884,
         nullptr,
         whole,
         whole},
        {"a rectangle's turn 17.3",
         "rect",
         {{"xOrigin", 0.0},
          {"yOrigin", 0.0},
          {"widthOfRectangle", 3.0},
          {"heightOfRectangle", 2.0}},
         "scriptingRotationAngle",
         D::real(17.3),
         "scriptingRotationAngle",
         17.3,
         nullptr,
         singlePrecision(17.3),
         whole},
        {"an arc's radius 17.884", "arc", arc, nullptr, D(), "scriptingRadius", 17.884, nullptr,
         5e-7, 5e-7},
        {"an arc's start 10", "arc", arc, nullptr, D(), "scriptingSAngle", 10, nullptr,
         angleFromPointsOnRadius(17.884), angleFromPointsOnRadius(17.884)},
        {"an arc's end 100", "arc", arc, nullptr, D(), "scriptingEAngle", 100, nullptr,
         angleFromPointsOnRadius(17.884), angleFromPointsOnRadius(17.884)},
    };
}

double valueOf(const KRVShape& shape, const char* key)
{
    return shape.valueForKey(QLatin1String(key)).toDouble();
}

} // namespace

TEST(TypedValues, AValueTypedReadsBackAsTypedAndEachFormKeepsItAsTheGuideSays)
{
    ScriptedSection s;
    auto item = std::make_shared<KRVPartItem>();
    item->setPartName(QStringLiteral("hinge"));
    const auto member = std::make_shared<KRVRectangle>();
    member->setIsChild(true);
    item->addShape(member);
    member->setRectangle(KRVMakeRect(2, 80, 8, 40));
    s.general().partItemManager()->addPartItem(item);

    const std::vector<Row> table = rows();
    std::vector<std::shared_ptr<KRVShape>> made;
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        const auto shape = s.make(QLatin1String(row.className), row.make);
        ASSERT_TRUE(shape) << s.errorText.toStdString();
        const QString path = ScriptedSection::pathOf(*shape);
        if (row.key) {
            s.set(path + QLatin1Char('/') + QLatin1String(row.key), row.typed);
            ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
        }
        EXPECT_EQ(valueOf(*shape, row.readKey), row.expected);
        // The shape text form, as a script gets it, holds the value as set.
        const D answer = s.run(QStringLiteral("getProperty"), s.ref(path));
        QString error;
        const QVariantMap record =
            pf::PropertyList::read(answer.stringValue().value_or(QString()).toUtf8(), error)
                .toMap();
        ASSERT_FALSE(record.isEmpty()) << error.toStdString();
        if (row.recordKey)
            EXPECT_EQ(record.value(QLatin1String(row.recordKey)).toDouble(), row.expected);
        made.push_back(shape);
    }

    const struct {
        const char* name;
        QString type;
        const char* file;
        double Row::*tolerance;
    } forms[] = {
        {".vexo", KRVDocument::plistBinaryTypeName(), "typed.vexo", &Row::plistTolerance},
        {".vebu", KRVDocument::codingTypeName(), "typed.vebu", &Row::keyedTolerance},
    };
    QTemporaryDir directory;
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        const QString path = directory.filePath(QLatin1String(form.file));
        QString error;
        ASSERT_TRUE(s.document.saveToFile(path, form.type, error)) << error.toStdString();
        const auto reopened =
            KRVDocumentController::sharedDocumentController().openDocumentWithContentsOfFile(path,
                                                                                             error);
        ASSERT_TRUE(reopened) << error.toStdString();
        const auto shapes = reopened->generalManager()
                                ->sectionManager()
                                ->sectionItemFromName(s.section->sectionName())
                                ->shapes();
        ASSERT_EQ(shapes.size(), table.size());
        for (std::size_t i = 0; i < table.size(); ++i) {
            const Row& row = table[i];
            SCOPED_TRACE(row.name);
            const double tolerance = row.*form.tolerance;
            if (tolerance == whole)
                EXPECT_EQ(valueOf(*shapes[i], row.readKey), row.expected);
            else
                EXPECT_NEAR(valueOf(*shapes[i], row.readKey), row.expected, tolerance);
        }
        reopened->close();
        QCoreApplication::processEvents();
    }
}
