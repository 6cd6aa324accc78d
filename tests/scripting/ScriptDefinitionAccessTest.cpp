/*
 * Runs script commands on a fresh ScriptedSection in each test and checks that the shared script
 * definition governs what they reach, accept and require. Paths come from KRVScriptSpecifier, go
 * through get, set, make and other commands, and the outcome is read from the fixture's
 * errorNumber and errorText. Those two describe the latest command, so they must be read before
 * the next one runs. Refusals are checked twice: by their exact error number and by comparing the
 * state before and after. Much of the expected data is taken from the definition itself, so a new
 * class or property is covered without editing the loops.
 */
#include "ScriptedSection.h"
#include "resources/KRVShapeManager.h"
#include "scripting/KRVScriptPropertyAccess.h"

#include <QFile>

#include <gtest/gtest.h>

#include <set>

namespace {

using D = KRVScriptDescriptor;

// The map goes from class name to class entry. A missing entry gives an empty map and not a
// failure, so a misspelt key here would make loops over it pass without checking anything.
QVariantMap definitionClasses()
{
    return KRVScriptDefinition::shared().definition().value(QStringLiteral("classes")).toMap();
}

// Gives just the properties the class lists itself. Callers walk the class chain to add the
// inherited ones, and an unknown class name yields an empty map.
QVariantMap propertiesOf(const QString& className)
{
    return definitionClasses().value(className).toMap().value(QStringLiteral("properties")).toMap();
}

// An empty list gives null, so the caller has to check the result before using it.
std::shared_ptr<pf::KeyValueCoding> firstOf(const pf::KeyValueCoding& container, const char* key)
{
    const QVariantList list = container.valueForKey(QLatin1String(key)).toList();
    return list.isEmpty() ? nullptr : pf::objectFromVariant(list.first());
}

} // namespace

// Scripts reach exactly what the definition lists for an object's class and the classes it
// derives from: every listed property answers get, and any other key (another class's
// property, or one of the model's own) is refused by get, set and make.
TEST(ScriptDefinitionAccess, OnlyTheListedPropertiesOfAClassAreReachable)
{
    ScriptedSection s;
    std::vector<std::shared_ptr<pf::KeyValueCoding>> objects;
    QStringList shapeClasses;
    // Makes one shape of each class derived from shape, found through its class chain. The class
    // shape itself is passed over, as is anything outside that branch, such as layer.
    for (const QString& className : definitionClasses().keys()) {
        const QStringList chain = KRVScriptClassesOfClassName(className);
        if (className == QLatin1String("shape") || !chain.contains(QStringLiteral("shape")))
            continue;
        shapeClasses << className;
        auto shape = KRVShape::newScriptingShape(className, &s.general());
        ASSERT_TRUE(shape) << className.toStdString();
        // The section is set before the make properties are applied, and the shape joins the
        // section before its path is asked for further down.
        shape->setSectionItem(s.section);
        // Outside a command: the current layer and no error for what the class lacks.
        shape->applyScriptingMakeProperties({}, shape->containerProperty());
        s.section->shapeManager()->addShape(shape);
        objects.push_back(shape);
    }
    objects.push_back(s.windowed.document);
    objects.push_back(s.section);
    // The hatches must come last in this list: the next statement takes the object at the back as
    // the hatch whose values it looks up.
    for (const char* key : {"layers", "lineWidths", "dashes", "hatches"})
        objects.push_back(firstOf(s.document, key));
    objects.push_back(firstOf(*objects.back(), "hatchValues"));
    // Gradients belong to the application and not to the document. They are covered when there are
    // some and skipped otherwise, whereas a missing layer, line width or dash fails the test at
    // the null check in the loop below.
    if (const auto gradient = firstOf(s.application, "gradients")) {
        objects.push_back(gradient);
        objects.push_back(firstOf(*gradient, "gradientValues"));
    }

    // These keys are added to the pool by hand, since the pool is otherwise filled from the
    // definition and would hold no key that no class lists.
    const QStringList modelKeys = {"isChild",       "gFlags",     "isSelected", "sectionItem",
                                   "parent",        "realBounds", "hatchName",  "layerName",
                                   "layerItem",     "hatchItem",  "isCreating", "manager",
                                   "generalManager"};
    // The pool joins the hand-written keys with the properties of each class. For a given object,
    // whatever is in the pool but not listed for its class chain has to be refused.
    std::set<QString> everyProperty(modelKeys.cbegin(), modelKeys.cend());
    for (const QString& className : definitionClasses().keys())
        for (const QString& key : propertiesOf(className).keys())
            everyProperty.insert(key);

    for (const auto& object : objects) {
        ASSERT_TRUE(object);
        const QStringList chain = KRVScriptClassesOfObject(*object);
        ASSERT_FALSE(chain.isEmpty());
        SCOPED_TRACE(chain.first().toStdString());
        // An object without a specifier gives an empty path, which the assertion after this turns
        // into a failure before any command is built from it.
        const QString path = KRVScriptSpecifier::ofObject(*object)
                                 ? KRVScriptSpecifier::ofObject(*object)->path()
                                 : QString();
        // Every object is named from the application down, a hatch's part too.
        ASSERT_FALSE(path.isEmpty());
        // The chain runs from the object's own class to its base, and inserting a map replaces
        // entries with the same key. When two classes list one key, the access read below is the
        // base class's.
        QVariantMap listed;
        for (const QString& className : chain)
            listed.insert(propertiesOf(className));
        for (auto it = listed.cbegin(); it != listed.cend(); ++it) {
            // A property without read access is not asked for, but it stays in the listed map and
            // so is not expected to be refused as unknown either.
            if (!it->toMap().value(QStringLiteral("access")).toString().contains(QLatin1Char('r')))
                continue;
            // Answered: a value, or a reason of the value's own (an empty text area has no
            // text settings), never that there is no such property.
            s.get(path + QStringLiteral("/.") + it.key());
            // The number -1728 means that there is no such property. Other errors are let through
            // on purpose, so this loop proves reachability and not that a value exists.
            EXPECT_NE(s.errorNumber, -1728)
                << it.key().toStdString() << ": " << s.errorText.toStdString();
        }
        for (const QString& key : everyProperty) {
            if (listed.contains(key))
                continue;
            SCOPED_TRACE(key.toStdString());
            s.get(path + QStringLiteral("/.") + key);
            EXPECT_EQ(s.errorNumber, -1728);
            // The text "1" may or may not suit the property. The answer must be -1728 either way,
            // so the key has to be checked before the value.
            s.set(path + QStringLiteral("/.") + key, D::text(QStringLiteral("1")));
            EXPECT_EQ(s.errorNumber, -1728);
        }
    }

    // A make's record reaches the same properties, by their codes.
    for (const QString& className : shapeClasses) {
        SCOPED_TRACE(className.toStdString());
        QVariantMap listed;
        // A make record names properties by code, so the comparison is by code here. A code that
        // another class also uses for a property counts as listed when any class in this chain has
        // it.
        std::set<QString> listedCodes;
        for (const QString& chainClass : KRVScriptClassesOfClassName(className))
            for (const QVariant& property : propertiesOf(chainClass))
                listedCodes.insert(property.toMap().value(QStringLiteral("code")).toString());
        // The code gFlg is expected to be refused for each shape class, so it is put in without a
        // lookup.
        QStringList refusedCodes = {QStringLiteral("gFlg")};
        // Four classes lend their codes as foreign ones. When the class under test is one of them,
        // or derives from one, the shared codes are filtered out: a rect is never expected to
        // refuse what rect lists.
        for (const QString& other : {QStringLiteral("polygon"), QStringLiteral("rect"),
                                     QStringLiteral("layer"), QStringLiteral("document")})
            for (const QVariant& property : propertiesOf(other)) {
                const QString code = property.toMap().value(QStringLiteral("code")).toString();
                if (!listedCodes.count(code))
                    refusedCodes << code;
            }
        for (const QString& code : refusedCodes) {
            // The count is taken again for each code, so a shape left behind by a failed make is
            // caught at the code that caused it.
            const auto before = s.section->shapes().size();
            // The record holds the one foreign code and nothing else, so the refusal can't come
            // from another entry. The make must fail as a whole: no shape may appear with the
            // unknown property simply left out.
            s.run(QStringLiteral("make"), {},
                  {{QStringLiteral("new"), D::text(className)},
                   {QStringLiteral("at"), s.ref(s.sectionPath())},
                   {QStringLiteral("withProperties"),
                    D::record({{*KRVFourCharCodeFromText(code), D::text(QStringLiteral("1"))}})}});
            EXPECT_EQ(s.errorNumber, -1728) << code.toStdString();
            EXPECT_EQ(s.section->shapes().size(), before);
        }
    }
}

// Values of the wrong type or out of range are refused with their error and change nothing.
TEST(ScriptDefinitionAccess, ValuesOfTheWrongKindAreRefusedWithoutAChange)
{
    ScriptedSection s;
    const auto rect = s.makeRect(0, 0, 10, 5);
    ASSERT_TRUE(rect);
    const QString rectPath = ScriptedSection::pathOf(*rect);
    const QString documentPath = KRVScriptSpecifier::ofObject(s.document)->path();
    // This is the layer that the rename rows act on. It is fetched before the second one is made,
    // so that the name "second" belongs to a different layer.
    const auto layer = firstOf(s.document, "layers");
    const QString layerPath = KRVScriptSpecifier::ofObject(*layer)->path();
    s.run(QStringLiteral("make"), {},
          {{QStringLiteral("new"), D::text(QStringLiteral("layer"))},
           {QStringLiteral("at"), s.ref(documentPath + QStringLiteral("/layers"))},
           {QStringLiteral("withProperties"),
            ScriptedSection::record({{"scriptingLayerName", QStringLiteral("second")}})}});
    // Without the second layer the rows about a used name would have no clash to find, so the test
    // stops here if it can't be made.
    ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();

    // Each row is one set command with the error it must give. The numbers tell the reasons apart:
    // -1700 for a value of the wrong type, -10007 for a code that is not among the choices, -10008
    // for a value that is out of range or empty, and -10024 for a name already taken.
    struct Row {
        const char* name;
        QString path;
        D value;
        int error;
    } rows[] = {
        {"negative width", rectPath + "/widthOfRectangle", D::real(-5), -10008},
        {"text for a number", rectPath + "/heightOfRectangle", D::text("abc"), -1700},
        {"fraction for an integer", rectPath + "/scriptingLineWidthCode", D::real(2.5), -1700},
        {"sheet type of no such code", documentPath + "/scriptingSheetType",
         D::enumerated(KRVMakeFourCharCode("XXXX")), -10007},
        {"layer of a used name", layerPath + "/scriptingLayerName", D::text("second"), -10024},
        {"layer named through its plain key", layerPath + "/layerName", D::text("second"), -10024},
        {"layer of an empty name", layerPath + "/scriptingLayerName", D::text(" "), -10008},
        {"section of an empty name", s.sectionPath() + "/sectionName", D::text(""), -10008},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The value is read through the same path that is then set, so the comparison needs no
        // knowledge of how the model stores it.
        const D before = s.get(row.path);
        s.set(row.path, row.value);
        // The error is checked before the value is read again, because that get reports through
        // the same errorNumber.
        EXPECT_EQ(s.errorNumber, row.error) << s.errorText.toStdString();
        EXPECT_EQ(s.get(row.path), before);
    }
}

// Each class names the class it extends, up to a class at the top: with the properties of
// the classes it extends, a class lists every property it answers.
TEST(ScriptDefinitionAccess, EveryClassNamesTheClassItExtends)
{
    const QVariantMap classes = definitionClasses();
    // Every class but these two extends another, up to item: what item lists (uniqueID,
    // propertyName) every object answers.
    const QStringList tops = {"item", "application"};
    for (auto it = classes.cbegin(); it != classes.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QString base = it->toMap().value(QStringLiteral("inherits")).toString();
        // Checks both directions at once: a class outside the two tops must name a base, and a top
        // must not name one.
        EXPECT_EQ(base.isEmpty(), tops.contains(it.key()));
        if (!base.isEmpty())
            EXPECT_TRUE(classes.contains(base)) << base.toStdString();
        // A base that is merely present is not enough. The resolved chain has to end at one of the
        // tops, which a chain broken off halfway would not do.
        const QStringList chain = KRVScriptClassesOfClassName(it.key());
        EXPECT_TRUE(tops.contains(chain.last())) << chain.join(", ").toStdString();
    }
    // The full chain is spelled out to fix its order, own class first. An ellipse arc passes
    // through circle and rect, so scripts can use what those two list on it as well.
    EXPECT_EQ(KRVScriptClassesOfClassName(QStringLiteral("ellipse arc")),
              QStringList({"ellipse arc", "circle", "rect", "shape", "item"}));
    EXPECT_EQ(KRVScriptClassesOfClassName(QStringLiteral("layer")), QStringList({"layer", "item"}));
    EXPECT_EQ(KRVScriptClassesOfClassName(QStringLiteral("hatchPart")),
              QStringList({"hatchPart", "item"}));
    EXPECT_EQ(KRVScriptClassesOfClassName(QStringLiteral("printSettings")),
              QStringList({"printSettings", "item"}));
}

// The print settings are a record to read and set whole, and an item as the definition says:
// a path through them answers an identifier of their own, a name and each listed entry, and a
// change of an entry is a change of the document's settings.
TEST(ScriptDefinitionAccess, ThePrintSettingsAnswerAsAnItemAndByTheirEntries)
{
    ScriptedSection s;
    const QString documentPath = KRVScriptSpecifier::ofObject(s.document)->path();
    // The path goes on through a property of the document, because the settings are a value there
    // and not a model object with a specifier of its own.
    const QString settings = documentPath + QStringLiteral("/scriptingPrintInfo");

    const D identifier = s.get(settings + QStringLiteral("/uniqueID"));
    ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    ASSERT_TRUE(identifier.stringValue());
    EXPECT_TRUE(identifier.stringValue()->startsWith(QStringLiteral("SSO-")));
    // A path that fell back to the document would also give a valid identifier, so the two must
    // differ.
    EXPECT_NE(identifier, s.get(documentPath + QStringLiteral("/uniqueID")));
    // Asking twice must give the same identifier. One created anew for each request would be
    // useless to a script that keeps it.
    EXPECT_EQ(s.get(settings + QStringLiteral("/uniqueID")), identifier) << "kept, as an item's";
    EXPECT_TRUE(s.get(settings + QStringLiteral("/propertyName")).stringValue());

    // Covers the entries of printSettings and those inherited from item. This is stricter than the
    // check on model objects: each key must answer without any error.
    for (const QString& className : KRVScriptClassesOfClassName(QStringLiteral("printSettings")))
        for (const QString& key : propertiesOf(className).keys()) {
            SCOPED_TRACE(key.toStdString());
            s.get(settings + QStringLiteral("/") + key);
            EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
        }

    // The new margin is looked up in three places: the document's print info, the whole record,
    // where it is the text "36" under the code pLmg, and the entry's own path. A change made to a
    // detached copy of the settings would fail the first of them.
    s.set(settings + QStringLiteral("/NSLeftMargin"), D::real(36));
    ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_EQ(s.document.printInfo().leftMargin(), 36);
    EXPECT_EQ(s.get(settings).itemForKeyword(KRVMakeFourCharCode("pLmg")).stringValue(),
              QStringLiteral("36"));
    EXPECT_EQ(s.get(settings + QStringLiteral("/NSLeftMargin")).doubleValue(), 36);

    // Three refusals with three numbers: -10003 for an entry that can't be written, -1728 for a
    // key that is not listed, and -1700 for a value that can't be turned into the right type.
    struct Row {
        const char* name;
        const char* key;
        D value;
        int error;
    } refused[] = {
        {"the identifier is read-only", "uniqueID", D::text("SSO-1-1"), -10003},
        {"a key the settings do not list", "NSBogus", D::real(1), -1728},
        {"a paper size that is no size", "NSPaperSize", D::text("abc"), -1700},
    };
    for (const Row& row : refused) {
        SCOPED_TRACE(row.name);
        // The whole record is compared and not just the entry, so a refused set that disturbs a
        // neighbouring setting is noticed too. It also works for the unlisted key, which has no
        // value to read.
        const D before = s.get(settings);
        s.set(settings + QStringLiteral("/") + QLatin1String(row.key), row.value);
        EXPECT_EQ(s.errorNumber, row.error) << s.errorText.toStdString();
        EXPECT_EQ(s.get(settings), before);
    }
    // A path through any other value names nothing.
    s.get(s.sectionPath() + QStringLiteral("/scriptingVisibleRect/uniqueID"));
    EXPECT_EQ(s.errorNumber, -1728);
}

// A command without a parameter the definition asks for does nothing and says which one and
// what it takes; what a handler answers for a missing value of its own keeps its number.
TEST(ScriptDefinitionAccess, ACommandLackingWhatTheDefinitionAsksIsRefusedNamingIt)
{
    ScriptedSection s;
    // Three points, (0,0), (10,0) and (10,10), given as separate lists of x and y. Their count
    // serves as the measure of change at the end.
    const auto polygon =
        s.make(QStringLiteral("polygon"),
               {{"xCoordinate", QVariantList{0, 10, 10}}, {"yCoordinate", QVariantList{0, 0, 10}}});
    const auto letter =
        s.make(QStringLiteral("string"),
               {{"scriptingContent", QStringLiteral("ABC")}, {"xOrigin", 0}, {"yOrigin", 0}});
    // Both shapes are dereferenced for their paths in the table, so the test must stop here if
    // either is missing.
    ASSERT_TRUE(polygon && letter) << s.errorText.toStdString();
    const QString document = KRVScriptSpecifier::ofObject(s.document)->path();
    const D record = D::record({{KRVMakeFourCharCode("pJnm"), D::text(QStringLiteral("Bridge"))}});
    // Used in two roles: as a real file type for save, and as some code for ValueType, so that the
    // list of values is the one thing lacking in that row.
    const D vexo = D::enumerated(KRVMakeFourCharCode("VEXO"));

    // A null direct parameter stands for a command sent without one. The save row without a
    // document still reports the missing File, and not the missing document. The two
    // addExistingValues rows expect -10008 and a prefix before the usual sentence, because there
    // the handler's own number is kept.
    struct Row {
        const char* command;
        D direct;
        QMap<QString, D> arguments;
        int error;
        // The whole message is compared, including the description of the parameter. Rewording
        // that description in the definition means changing the row here as well.
        QString text;
    } rows[] = {
        {"addPoint",
         s.ref(ScriptedSection::pathOf(*polygon)),
         {},
         -1701,
         "addPoint needs withPoint: a list of two numbers (x, y)."},
        {"valueOfRecord",
         record,
         {},
         -1701,
         "valueOfRecord needs forKey: the key of the value, a text such as contract__name."},
        {"searchCharactors",
         s.ref(ScriptedSection::pathOf(*letter)),
         {},
         -1701,
         "searchCharactors needs targetString: the text to find."},
        {"replaceString",
         s.ref(ScriptedSection::pathOf(*letter)),
         {{"targetString", D::text(QStringLiteral("A"))}},
         -1701,
         "replaceString needs withString: the new text."},
        {"get", D(), {}, -1701, "get needs its direct parameter: an object."},
        {"open", D(), {}, -1701, "open needs its direct parameter: a file or a list of files."},
        {"save",
         s.ref(document),
         {{"File", D::text(QStringLiteral("/tmp/never.vexo"))}},
         -1701,
         "save needs FileType: one of the codes P21, SFC, VEXO."},
        {"save",
         D(),
         {{"FileType", vexo}},
         -1701,
         "save needs File: the file to write, a path or a file."},
        {"set",
         s.ref(ScriptedSection::pathOf(*polygon) + QStringLiteral("/xOrigin")),
         {},
         -1701,
         "set needs to: the new value."},
        {"make",
         D(),
         {},
         -1701,
         "make needs new: the class of the new object, such as rect or layer."},
        {"addExistingValues",
         s.ref(document),
         {{"ValueList", D::list({D::text("1")})}},
         -10008,
         "your properties is insufficiency: addExistingValues needs ValueType: the preset list to "
         "fill: LaSt leader note texts, BaSt balloon texts, MvVl move values, RcSz rectangle "
         "sizes, any other code letter texts."},
        {"addExistingValues",
         s.ref(document),
         {{"ValueType", vexo}},
         -10008,
         "your properties is insufficiency: addExistingValues needs ValueList: the values, a list "
         "of texts or numbers; an empty list clears the preset list."},
    };
    // Asks the polygon again at each call, so the value taken before the rows can be compared with
    // the one after them.
    const auto countOfPoints = [&] {
        return polygon->valueForKey(QStringLiteral("scriptingCountOfPoints"));
    };
    const QVariant points = countOfPoints();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        // A refused command must return a null result as well as an error, so a caller can't
        // mistake it for an answer.
        EXPECT_TRUE(s.run(QLatin1String(row.command), row.direct, row.arguments).isNull());
        EXPECT_EQ(s.errorNumber, row.error);
        EXPECT_EQ(s.errorText, row.text);
    }
    // The rows ran against live objects, so their state is checked once they are all done.
    // addPoint must not have added a point, and replaceString, which had found its target A but no
    // new text, must not have removed that letter.
    EXPECT_EQ(countOfPoints(), points);
    EXPECT_EQ(letter->valueForKey(QStringLiteral("scriptingContent")), QStringLiteral("ABC"));
    // The save row with a path but no type must stop before it creates the file. The check looks
    // at the path alone, so it relies on no file of that name being there beforehand.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/never.vexo")));
}
