/*
 * Runs script commands against a small model of plates and checks the answer, the error and the
 * state of the model afterwards. A path text is parsed into a specifier, wrapped in a descriptor
 * and passed to a command, which executes on the application and keeps its own error number and
 * text. The fixture copies that error after each run, so tests must look at it before running the
 * next command. The later tests cover registered handlers and how the current command is tracked
 * while commands nest.
 */
#include "ScriptTestModel.h"

#include "scripting/KRVScriptCodes.h"
#include "scripting/KRVScriptCommand.h"
#include "scripting/KRVScriptConversions.h"
#include "scripting/KRVScriptSpecifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

using D = KRVScriptDescriptor;

// GoogleTest builds a new fixture for each test, so plates changed or added in one test are not
// seen by another.
class ScriptCommands : public ::testing::Test {
protected:
    ScriptCommands()
    {
        first = app.addPlate(QStringLiteral("First"));
        second = app.addPlate(QStringLiteral("Second"));
        // The first plate keeps its width of 10, so a width read through a path tells which plate
        // was reached.
        second->setWidth(20);
    }

    // The command is local to this call, so its error is copied out before it is destroyed. Each
    // call overwrites the error of the one before, and 0 means success.
    D run(const QString& name, const D& direct = {}, const QMap<QString, D>& arguments = {})
    {
        KRVScriptCommand command(name, direct, arguments);
        D result = command.execute(app);
        errorNumber = command.scriptErrorNumber();
        errorText = command.scriptErrorString();
        return result;
    }

    static D ref(const QString& path)
    {
        QString error;
        auto specifier = KRVScriptSpecifier::fromPath(path, error);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a path that fails to
        // parse marks the test as failed with the parser's message and execution goes on.
        EXPECT_TRUE(specifier) << error.toStdString();
        return D::specifier(specifier);
    }

    ScriptTestApplication app;
    std::shared_ptr<ScriptTestPlate> first;
    std::shared_ptr<ScriptTestPlate> second;
    int errorNumber = 0;
    QString errorText;
};

TEST_F(ScriptCommands, GetResolvesEveryFormLevelByLevel)
{
    struct Row {
        const char* name;
        QString path;
        D expected;
    };
    // Indexes count from 1, and negative ones from the end: with two plates, plates[-1] and
    // plates[2] are both Second. Each step is resolved on what the step before it found, and a
    // leading dot, as in ".width", reaches the same property as the bare name.
    const Row rows[] = {
        {"application property", QStringLiteral("name"), D::text(QStringLiteral("Tralm"))},
        {"first by index", QStringLiteral("plates[1]/width"), D::real(10)},
        {"last by index -1", QStringLiteral("plates[-1]/width"), D::real(20)},
        {"by name", QStringLiteral("plates[\"Second\"]/.width"), D::real(20)},
        {"by unique identifier", QStringLiteral("plates[id:%1]/label").arg(second->uniqueID()),
         D::text(QString())},
        {"read-only property", QStringLiteral("plates[2]/area"), D::real(400)},
        {"colour property", QStringLiteral("plates[1]/tint"),
         KRVScriptingRGBColorDescriptor(pf::Color::blackColor())},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(run(QStringLiteral("get"), ref(row.path)), row.expected);
        EXPECT_EQ(errorNumber, 0) << errorText.toStdString();
    }
}

TEST_F(ScriptCommands, GetOfAnObjectAnswersItsSpecifierAndAListOfThem)
{
    const D one = run(QStringLiteral("get"), ref(QStringLiteral("plates[2]")));
    // Must be fatal, because the next check dereferences the specifier.
    ASSERT_TRUE(one.specifierValue());
    // The answer names the plate by unique identifier although it was asked for by index, so the
    // reference does not depend on the plate's position.
    EXPECT_EQ(one.specifierValue()->path(),
              QStringLiteral("plates[id:%1]").arg(second->uniqueID()));

    const D all = run(QStringLiteral("get"), ref(QStringLiteral("plates")));
    ASSERT_EQ(all.count(), 2);
    // List items count from 1 as well, so itemAt(1) is the first plate.
    EXPECT_EQ(all.itemAt(1).specifierValue()->path(),
              QStringLiteral("plates[id:%1]").arg(first->uniqueID()));
}

TEST_F(ScriptCommands, WhatDoesNotResolveAnswersNoSuchObject)
{
    // With two plates, 3 and -3 are the nearest indexes out of range at either end. The path
    // "name/width" tries to step into a text value, which has no properties.
    for (const QString& path : {QStringLiteral("plates[3]"), QStringLiteral("plates[-3]"),
                                QStringLiteral("plates[\"Third\"]"),
                                QStringLiteral("plates[id:SSO-0-0]"), QStringLiteral("colour"),
                                QStringLiteral("plates[1]/colour"), QStringLiteral("name/width")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(run(QStringLiteral("get"), ref(path)).isNull());
        EXPECT_EQ(errorNumber, KRVScriptCommand::errorNoSuchObject);
        QString error;
        // The path is parsed again so that the error text is compared with the specifier's own
        // spelling of it, not with the text typed here.
        EXPECT_TRUE(errorText.contains(KRVScriptSpecifier::fromPath(path, error)->path()))
            << errorText.toStdString();
    }
}

TEST_F(ScriptCommands, SetChangesAPropertyThroughItsSetter)
{
    // The value is converted to the type of the property: the text "12.5" is stored as the number
    // 12.5, and further down the integer 7 becomes the label "7".
    run(QStringLiteral("set"), ref(QStringLiteral("plates[1]/width")), {{"to", D::text("12.5")}});
    EXPECT_EQ(errorNumber, 0);
    EXPECT_EQ(first->width(), 12.5);

    // Colour channels run from 0 to 65535 in scripts and from 0 to 1 in pf::Color, so 65535, 0, 0
    // becomes 1, 0, 0.
    run(QStringLiteral("set"), ref(QStringLiteral("plates[1]/tint")),
        {{"to", D::list({D::integer(65535), D::integer(0), D::integer(0)})}});
    EXPECT_EQ(errorNumber, 0);
    EXPECT_EQ(first->tint(), pf::Color(1, 0, 0));

    run(QStringLiteral("set"), ref(QStringLiteral("plates[2]/label")), {{"to", D::integer(7)}});
    EXPECT_EQ(second->label(), QStringLiteral("7"));
}

TEST_F(ScriptCommands, AWrongValueAnswersAnErrorAndChangesNothing)
{
    struct Row {
        const char* name;
        QString path;
        D value;
        int error;
    };
    const Row rows[] = {
        {"text that is no number", QStringLiteral("plates[1]/width"), D::text("wide"),
         KRVScriptCommand::errorCoercionFailed},
        {"a list for a number", QStringLiteral("plates[1]/width"), D::list({D::integer(1)}),
         KRVScriptCommand::errorCoercionFailed},
        {"a record for a text", QStringLiteral("plates[1]/label"), D::record(),
         KRVScriptCommand::errorCoercionFailed},
        {"a colour of two numbers", QStringLiteral("plates[1]/tint"),
         D::list({D::integer(1), D::integer(2)}), KRVScriptCommand::errorCoercionFailed},
        {"NaN", QStringLiteral("plates[1]/width"),
         D::real(std::numeric_limits<double>::quiet_NaN()), KRVScriptCommand::errorCoercionFailed},
        {"infinity", QStringLiteral("plates[1]/width"),
         D::real(std::numeric_limits<double>::infinity()), KRVScriptCommand::errorCoercionFailed},
        {"a read-only property", QStringLiteral("plates[1]/area"), D::real(3),
         KRVScriptCommand::errorNotModifiable},
        {"an element", QStringLiteral("plates[1]"), D::real(3),
         KRVScriptCommand::errorNotModifiable},
        {"an unknown property", QStringLiteral("plates[1]/depth"), D::real(3),
         KRVScriptCommand::errorNoSuchObject},
        {"a missing object", QStringLiteral("plates[9]/width"), D::real(3),
         KRVScriptCommand::errorNoSuchObject},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        run(QStringLiteral("set"), ref(row.path), {{"to", row.value}});
        EXPECT_EQ(errorNumber, row.error);
        EXPECT_FALSE(errorText.isEmpty());
        // The rows share one model, so its starting values are checked after each of them; a
        // partial write shows up under the row that caused it.
        EXPECT_EQ(first->width(), 10);
        EXPECT_EQ(first->label(), QString());
        EXPECT_EQ(first->tint(), pf::Color::blackColor());
    }
    // Leaving out "to" is reported as a missing parameter, which differs from a value that cannot
    // be converted.
    run(QStringLiteral("set"), ref(QStringLiteral("plates[1]/width")));
    EXPECT_EQ(errorNumber, KRVScriptCommand::errorParameterMissing);
}

TEST_F(ScriptCommands, CountAndExists)
{
    EXPECT_EQ(run(QStringLiteral("count"), ref(QStringLiteral("plates"))), D::integer(2));
    EXPECT_EQ(run(QStringLiteral("exists"), ref(QStringLiteral("plates[-1]"))), D::boolean(true));
    // A failed lookup is an ordinary answer for "exists": it gives false and leaves the error at
    // 0, where "get" on the same path reports errorNoSuchObject.
    EXPECT_EQ(run(QStringLiteral("exists"), ref(QStringLiteral("plates[3]"))), D::boolean(false));
    EXPECT_EQ(errorNumber, 0);
}

TEST_F(ScriptCommands, MakeAsksTheContainerForANewObjectWithItsProperties)
{
    // "new" names the class, "at" the container that creates the object, and the record gives
    // starting properties by code; "pnam" ends up as the plate's name.
    QMap<QString, D> arguments{
        {"new", D::text("plate")},
        {"at", ref(QStringLiteral("plates"))},
        {"withProperties", D::record({{KRVMakeFourCharCode("pnam"), D::text("Fresh")}})}};
    const D made = run(QStringLiteral("make"), {}, arguments);
    ASSERT_EQ(errorNumber, 0) << errorText.toStdString();
    ASSERT_EQ(app.m_plates.size(), 3u);
    EXPECT_EQ(app.m_plates.back()->propertyName(), QStringLiteral("Fresh"));
    // Getting the returned specifier answers an equal one, which shows that it resolves to an
    // object in the model.
    EXPECT_EQ(run(QStringLiteral("get"), made), made);

    run(QStringLiteral("make"), {}, {{"new", D::text("tower")}, {"at", ref("plates")}});
    EXPECT_EQ(errorNumber, KRVScriptCommand::errorCantHandleClass);
    run(QStringLiteral("make"));
    EXPECT_EQ(errorNumber, KRVScriptCommand::errorParameterMissing);
    // Neither failed "make" added a plate: the count is still the two from the fixture plus
    // "Fresh".
    EXPECT_EQ(app.m_plates.size(), 3u);
}

TEST_F(ScriptCommands, UnknownCommandsAndOversizedValuesAreRefusedBeforeAnyHandler)
{
    run(QStringLiteral("fly"));
    EXPECT_EQ(errorNumber, KRVScriptCommand::errorNotUnderstood);

    // Wraps one text in 600 nested lists. The command refuses the value for its depth with a
    // coercion error, and the label stays empty.
    D deep = D::text("x");
    for (int i = 0; i < 600; ++i)
        deep = D::list({deep});
    run(QStringLiteral("set"), ref(QStringLiteral("plates[1]/label")), {{"to", deep}});
    EXPECT_EQ(errorNumber, KRVScriptCommand::errorCoercionFailed);
    EXPECT_EQ(first->label(), QString());
}

TEST_F(ScriptCommands, AHandlerRunsAsTheCurrentCommandAndItsExceptionStaysInside)
{
    KRVScriptCommand* seen = nullptr;
    // The handler holds the local variable "seen" by reference, so "testPeek" may only be run
    // while this test is active.
    KRVScriptCommand::registerHandler(
        QStringLiteral("testPeek"), [&](KRVScriptCommand& command, pf::KeyValueCoding&) {
            seen = KRVScriptCommand::currentCommand();
            // No command is passed here; the error reaches the running one, and run() then reads
            // -10007 from it.
            KRVSetScriptError(-10007, QStringLiteral("code is out of range"));
            EXPECT_EQ(&command, seen);
            return D();
        });
    KRVScriptCommand::registerHandler(QStringLiteral("testThrow"),
                                      [](KRVScriptCommand&, pf::KeyValueCoding&) -> D {
                                          // The exception must end inside execute(), which turns
                                          // it into errorEventFailed with the exception's message
                                          // as the error text. If it escaped, run() would never
                                          // copy the error.
                                          throw std::runtime_error("the walk did not end");
                                      });
    EXPECT_EQ(KRVScriptCommand::currentCommand(), nullptr);
    run(QStringLiteral("testPeek"));
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(errorNumber, -10007);
    EXPECT_FALSE(errorText.isEmpty());
    EXPECT_EQ(KRVScriptCommand::currentCommand(), nullptr);

    run(QStringLiteral("testThrow"));
    EXPECT_EQ(errorNumber, KRVScriptCommand::errorEventFailed);
    EXPECT_EQ(errorText, QStringLiteral("the walk did not end"));
}

TEST(ScriptError, OutsideAScriptCommandNothingChanges)
{
    // Constructing a command does not make it current, so an error set now has no command to go to
    // and "idle" stays at 0.
    KRVScriptCommand idle(QStringLiteral("get"));
    KRVSetScriptError(-10008, QStringLiteral("your properties is insufficiency"));
    EXPECT_EQ(idle.scriptErrorNumber(), 0);
    EXPECT_TRUE(idle.scriptErrorString().isEmpty());

    KRVScriptCommand outer(QStringLiteral("outer"));
    KRVScriptCommand inner(QStringLiteral("inner"));
    {
        // Scopes nest like a stack: an error goes to the innermost running command, and when the
        // inner scope is destroyed the outer command becomes current again. So -10009 lands on
        // "inner" while "outer" keeps 0.
        KRVScriptCommand::RunningScope runningOuter(outer);
        {
            KRVScriptCommand::RunningScope runningInner(inner);
            KRVSetScriptError(-10009, QStringLiteral("a key no table has"));
        }
        EXPECT_EQ(KRVScriptCommand::currentCommand(), &outer);
    }
    EXPECT_EQ(inner.scriptErrorNumber(), -10009);
    EXPECT_EQ(inner.scriptErrorString(), QStringLiteral("a key no table has"));
    EXPECT_EQ(outer.scriptErrorNumber(), 0);
}

} // namespace
