/*
 * Checks the values the application answers with when the user has stored none, what it writes at
 * shut-down, and how the delegate caches colours and flatness. Each test builds its own
 * PrivateDelegate and uses it from two sides: `app.defaults` is the store, and `app->` reaches the
 * delegate that reads it. The table tests compare the store with fixed counts, texts and types.
 * The cache tests depend on the order of calls: a read fills the cache, a later change in the
 * store stays unseen, and clearCacheUserDefaultValues() makes the next read go back to the store.
 */
#include "AppTestSupport.h"
#include "app/KRVDocumentController.h"

#include "../resources/SectionFixtures.h"
#include "commands/core/KRVPanelManager.h"
#include "commands/core/KRVShortCutManager.h"
#include "platform/NotificationCenter.h"
#include "view/KRVTabViewItem.h"

#include <QCoreApplication>
#include <QSettings>

#include <gtest/gtest.h>

#include <limits>

namespace {

using apptest::PrivateDelegate;

// A failed ASSERT_TRUE leaves only this helper, before the empty optional is dereferenced; the
// calling test goes on with its next line.
void expectColor(const std::optional<pf::Color>& color, const pf::Color& expected)
{
    ASSERT_TRUE(color);
    EXPECT_TRUE(color->isEqualToColor(expected)) << color->colorString().toStdString();
}

TEST(RegisteredDefaults, FirstRunReadsTheTable)
{
    PrivateDelegate app;
    const pf::UserDefaults& defaults = app.defaults;

    EXPECT_EQ(KRVAppDelegate::userDefaultDic().size(), 38);
    // The default is held in single precision: 0.6f widened to double is 0.6000000238418579, and
    // the comparison is exact, so a plain 0.6 would not match.
    EXPECT_EQ(double(defaults.floatForKey(QStringLiteral("defalutFlatness"))), 0.6000000238418579);
    EXPECT_EQ(app->defaultsFlatness(), 0.6000000238418579);
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("shouldOpenUntitledFile")));
    EXPECT_TRUE(app->applicationShouldOpenUntitledFile());
    EXPECT_FALSE(defaults.boolForKey(QStringLiteral("reflectChildren")));
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("resolutionTimes")), 1);
    // This one is compared as a double: had it passed through a float, it would read about
    // 0.200000003 and differ from 0.2.
    EXPECT_EQ(defaults.doubleForKey(QStringLiteral("multipleAtArrowWithOptionKey")), 0.2);
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("fontCollection")), QStringLiteral("UserFonts"));
    EXPECT_EQ(defaults.arrayForKey(QStringLiteral("moveValue")).size(), 13);
    EXPECT_EQ(defaults.arrayForKey(QStringLiteral("toolbarAllowedItemIdentifiers")).size(), 19);

    expectColor(app->handleColor(), pf::Color(0.8, 0.2, 0.2, 1.0));
    expectColor(app->backGroundColor(), pf::Color::whiteColor());
    expectColor(defaults.colorForKey(QStringLiteral("gridColor")), pf::Color(0.25, 0, 0, 1));
    expectColor(defaults.colorForKey(QStringLiteral("subGridColor")), pf::Color::fromWhite(0.2));
    // Colours are stored as archived data, the form the user's own values take.
    EXPECT_EQ(defaults.objectForKey(QStringLiteral("snapMarkColor")).typeId(),
              QMetaType::QByteArray);

    const QVariantMap panels = defaults.dictionaryForKey(QStringLiteral("showingPanels"));
    EXPECT_FALSE(panels.value(QStringLiteral("isShowGradientPanel")).toBool());
    EXPECT_TRUE(panels.value(QStringLiteral("isShowLayerPanel")).toBool());
}

TEST(RegisteredDefaults, SeventyNineShortCutsInOrderWithDistinctKeys)
{
    PrivateDelegate app;
    const QVariantList table = app.defaults.arrayForKey(QStringLiteral("shortCutKeys"));
    // An assertion that ends the test, because the entries below are taken by index, up to 78.
    ASSERT_EQ(table.size(), 79);
    // Takes an entry by its place in the table, so inserting a short cut early in the table shifts
    // the entries checked after it. A missing field gives an empty text and fails the comparison.
    const auto entry = [&](int i) {
        const QVariantMap map = table[i].toMap();
        return std::pair(map.value(QStringLiteral("commandName")).toString(),
                         map.value(QStringLiteral("shortCutKey")).toString());
    };
    EXPECT_EQ(entry(0), std::pair(QStringLiteral("select"), QStringLiteral("X")));
    EXPECT_EQ(entry(20), std::pair(QStringLiteral("createStraightDimensionOnRightAngleByMouse"),
                                   QStringLiteral("\"")));
    EXPECT_EQ(entry(54),
              std::pair(QStringLiteral("subtractWithRemainOperation"), QStringLiteral("⌥⇧S")));
    EXPECT_EQ(entry(56), std::pair(QStringLiteral("makeStringsLarger"), QStringLiteral("⌘↑")));
    EXPECT_EQ(entry(78), std::pair(QStringLiteral("delete"), QStringLiteral("⌫")));

    // The manager keys its table by key text: every default survives.
    const KRVShortCutManager& manager = app->shortCutManager();
    // Entries that share a key text are merged into one, so a count equal to the table's 79 shows
    // that no two defaults have the same key.
    EXPECT_EQ(manager.shortCutDic().size(), 79u);
    EXPECT_EQ(manager.commandNameForShortCutKey(QStringLiteral("⌥⇧S")),
              QStringLiteral("subtractWithRemainOperation"));
    // One command may have several keys. The lists are compared in order, so the plain arrow has
    // to come before the ones with ⇧ and ⌥.
    EXPECT_EQ(manager.shortCutKeysForCommandName(QStringLiteral("moveToLeftByArrowKey")),
              (QStringList{"←", "⇧←", "⌥←"}));
}

TEST(RegisteredDefaults, OneGradientRecordOfSixteenElements)
{
    PrivateDelegate app;
    const QVariantList stored = app.defaults.arrayForKey(QStringLiteral("gradients"));
    // The stored form is a list of three: a name, the list of gradient records, and a number. The
    // sizes are asserted at every level because the next level is reached by index.
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[0].toString(), QStringLiteral("KRVGradientManager"));
    EXPECT_EQ(stored[2].toLongLong(), 0);
    const QVariantList gradients = stored[1].toList();
    ASSERT_EQ(gradients.size(), 1);
    const QVariantList record = gradients[0].toList();
    ASSERT_EQ(record.size(), 16);

    const QVariantList stops = record[0].toList();
    ASSERT_EQ(stops.size(), 2);
    // A stop is a pair of a colour text and a number. value() gives an invalid variant for a
    // missing element, so a stop that is too short fails the checks here instead of being indexed
    // past its end.
    for (const QVariant& stop : stops) {
        SCOPED_TRACE(stop.toList().value(0).toString().toStdString());
        EXPECT_EQ(stop.toList().size(), 2) << "no ratio element";
        // The type is checked besides the value: a double of 1.0 would pass a comparison of values
        // but not this one.
        EXPECT_EQ(stop.toList().value(1).typeId(), QMetaType::Float);
    }
    EXPECT_EQ(stops[0].toList()[0].toString(), QStringLiteral("( 0.00, 0.00, 0.00, 1.00 )"));
    EXPECT_EQ(stops[1].toList()[1].toFloat(), 1.0f);
    EXPECT_EQ(record[4].toString(), QStringLiteral("{0, 0}"));
    // The largest qint64 marks the absence. It must stay an integer throughout, since a double
    // cannot hold it and would round it up to 9223372036854775808.
    EXPECT_EQ(record[5].toLongLong(), 9223372036854775807LL) << "no pattern image";
    EXPECT_EQ(record[9].typeId(), QMetaType::Bool);
    EXPECT_EQ(record[12].toString(), QStringLiteral("{0, 0}"));
}

// Shut-down writes the shown panels, the short-cut keys and the gradients, in that order, in
// forms that read back with their types from the file alone.
TEST(RegisteredDefaults, ShutDownRecordsPanelsShortCutsAndGradientsInOrder)
{
    PrivateDelegate app;
    const QStringList recorded{"showingPanels", "shortCutKeys", "gradients"};
    QStringList order;
    const pf::ObserverToken token = pf::NotificationCenter::defaultCenter().observe(
        pf::UserDefaults::didChangeNotification, pf::ObjectId(&app.defaults),
        [&](const pf::Notification&) {
            // Settings of one file share their values within the process.
            const QSettings file(app.settingsPath, QSettings::IniFormat);
            // A key is added the first time the file is seen to hold it. Later changes find it
            // already listed, so the list keeps the order of first appearance.
            for (const QString& key : recorded)
                if (file.contains(key) && !order.contains(key))
                    order.append(key);
        });
    // A clear flag is a shown panel, stored as true.
    app->panelManager().setIsShowGradientPanel(false);
    app->applicationWillTerminate();
    EXPECT_EQ(order, recorded);
    // The values must have reached the file before the second reader opens it; without that the
    // checks below would have nothing to go by.
    ASSERT_TRUE(app.defaults.synchronize());

    // Read back without the registered table.
    pf::UserDefaults reread(app.settingsPath);
    // The registered default of this flag is false, so a true here can only be the value written
    // at shut-down.
    EXPECT_TRUE(reread.dictionaryForKey(QStringLiteral("showingPanels"))
                    .value(QStringLiteral("isShowGradientPanel"))
                    .toBool());
    // The short cuts were not changed in this test, yet the whole table has to be in the file: the
    // second reader has no registered table to fall back on.
    EXPECT_EQ(reread.arrayForKey(QStringLiteral("shortCutKeys")),
              app.defaults.arrayForKey(QStringLiteral("shortCutKeys")));
    const QVariantList gradients = reread.arrayForKey(QStringLiteral("gradients"));
    ASSERT_EQ(gradients.size(), 3);
    const QVariantList record = gradients[1].toList().value(0).toList();
    ASSERT_EQ(record.size(), 16);
    EXPECT_EQ(record[5].toLongLong(), std::numeric_limits<qint64>::max());
    EXPECT_EQ(record[0].toList()[0].toList()[1].typeId(), QMetaType::Float);
}

TEST(RegisteredDefaults, ShortCutTableSkipsBrokenEntriesAndKeysByKeyText)
{
    PrivateDelegate app;
    // Of the six entries two remain. "X" first gives select; the plain text, the entry without a
    // key and the one whose command is the number 12 are skipped; "R" gives rotateByMouse; the
    // last entry uses "X" again and replaces select with measurement.
    app.defaults.setObject(
        QVariantList{
            QVariantMap{{"commandName", "select"}, {"shortCutKey", "X"}},
            QStringLiteral("not an entry"),
            QVariantMap{{"commandName", "moveByMouse"}},
            QVariantMap{{"commandName", 12}, {"shortCutKey", "M"}},
            QVariantMap{{"commandName", "rotateByMouse"}, {"shortCutKey", "R"}},
            QVariantMap{{"commandName", "measurement"}, {"shortCutKey", "X"}},
        },
        QStringLiteral("shortCutKeys"));
    // A manager of the test's own, set up after the broken table is stored, so that it reads this
    // table and not the registered one.
    KRVShortCutManager manager(app.defaults);
    manager.setUpShortCutFromPlistName(QString());
    ASSERT_EQ(manager.shortCutDic().size(), 2u);
    EXPECT_EQ(manager.shortCutDic()[0].shortCutKey, QStringLiteral("X"));
    EXPECT_EQ(manager.shortCutDic()[0].commandName, QStringLiteral("measurement"))
        << "the later command of one key wins, at the first one's place";
    EXPECT_EQ(manager.shortCutDic()[1].commandName, QStringLiteral("rotateByMouse"));
    // "M" stood only in the entry with the number for a command, so it is unknown, and an unknown
    // key is answered with an empty text.
    EXPECT_TRUE(manager.commandNameForShortCutKey(QStringLiteral("M")).isEmpty());
}

// The preferences panel's "restore defaults": the user's values of the table go, and so do
// the boolean engine's choice and the external tool; the cache is emptied, and the defaults
// answer again; what the user keeps under other keys stays.
TEST(DefaultsCache, RestoringDefaultsSparesForeignKeys)
{
    PrivateDelegate app;
    app.defaults.setColor(pf::Color::blueColor(), QStringLiteral("handleColor"));
    app.defaults.setObject(QStringLiteral("mine"), QStringLiteral("someOtherProgramsKey"));
    // An empty list is still a stored value and hides the registered table, so the 79 entries
    // found at the end show that it was removed.
    app.defaults.setObject(QVariantList{}, QStringLiteral("shortCutKeys"));
    // Chosen in the preferences, though nothing registers them.
    app.defaults.setBool(false, QStringLiteral("defaultGLOperation"));
    app.defaults.setObject(QStringList{"/usr/local/bin/booltool"},
                           QStringLiteral("externalBooleanTool"));
    // This read also puts blue into the cache, which the check after the removal relies on.
    expectColor(app->handleColor(), pf::Color::blueColor());

    // Removes the stored values only. The delegate goes on answering from its cache until that is
    // cleared too, so a restore needs both calls.
    app->removeObjectForAllKeys();
    // With no registered value behind these two keys, nothing is left to answer once the stored
    // one is gone, and the result is an invalid variant.
    EXPECT_FALSE(app.defaults.objectForKey(QStringLiteral("defaultGLOperation")).isValid());
    EXPECT_FALSE(app.defaults.objectForKey(QStringLiteral("externalBooleanTool")).isValid());
    expectColor(app->handleColor(), pf::Color::blueColor()); // still cached
    app->clearCacheUserDefaultValues();
    expectColor(app->handleColor(), pf::Color(0.8, 0.2, 0.2, 1.0));
    EXPECT_EQ(app.defaults.arrayForKey(QStringLiteral("shortCutKeys")).size(), 79);
    EXPECT_EQ(app.defaults.stringForKey(QStringLiteral("someOtherProgramsKey")),
              QStringLiteral("mine"));
}

TEST(DefaultsCache, ColourDataThatIsNoColourIsReadAgainNextTime)
{
    PrivateDelegate app;
    app.defaults.setObject(QByteArray("not an archive"), QStringLiteral("handleColor"));
    // The failed read must leave the cache empty: no clearing stands between this call and the
    // next, so a remembered failure would hide the green stored below.
    EXPECT_FALSE(app->handleColor());
    app.defaults.setColor(pf::Color::greenColor(), QStringLiteral("handleColor"));
    expectColor(app->handleColor(), pf::Color::greenColor());
}

// The background goes to every section's scroll view, the layout's excepted; a colour equal
// to the held one is not given again.
TEST(DefaultsCache, AnEqualBackgroundColourChangesNothing)
{
    PrivateDelegate app;
    SectionDocument doc;
    KRVDocumentController& open = KRVDocumentController::sharedDocumentController();
    // The controller is shared by the whole process, so the document added here has to be removed
    // again at the end of the test.
    open.addDocument(doc.document);
    const std::shared_ptr<KRVTabViewItem> tab = doc.section->tabViewItem();
    ASSERT_TRUE(tab);

    app->setBackGroundColor(pf::Color::redColor());
    ASSERT_TRUE(tab->backgroundColor());
    EXPECT_EQ(*tab->backgroundColor(), pf::Color::redColor());

    // The tab is given another colour without the delegate knowing, so that handing the held red
    // out again would show as an overwritten blue.
    tab->setBackgroundColor(pf::Color::blueColor());
    // Differs from the held red by 1e-12 in green alone, which still counts as equal.
    app->setBackGroundColor(pf::Color(1.0, 1e-12, 0.0, 1.0));
    EXPECT_EQ(*tab->backgroundColor(), pf::Color::blueColor()) << "equal colour given again";

    app->setBackGroundColor(pf::Color::greenColor());
    EXPECT_EQ(*tab->backgroundColor(), pf::Color::greenColor());
    app->clearCacheUserDefaultValues();
    EXPECT_FALSE(tab->backgroundColor()) << "emptied until the next read";
    // This read does two things: it takes the colour from the store and gives it to the tab again.
    // It is white, not green, because setBackGroundColor() changes the held colour without storing
    // it.
    expectColor(app->backGroundColor(), pf::Color::whiteColor());
    EXPECT_EQ(*tab->backgroundColor(), pf::Color::whiteColor());
    open.removeDocument(doc.document);
    // The list lets the document go once the event loop turns: before the next test runs.
    QCoreApplication::processEvents();
}

// Every change of the cached flatness is announced, emptying included; a stored flatness of
// 0 or less is not kept, so it is read again on every call.
TEST(DefaultsCache, FlatnessIsCachedWhilePositiveAndEveryChangeIsAnnounced)
{
    PrivateDelegate app;
    int posted = 0;
    const pf::ObserverToken token = pf::NotificationCenter::defaultCenter().observe(
        KRVDefaultFlatnessDidChangeNotification, pf::ObjectId(app.delegate.get()),
        [&](const pf::Notification&) { ++posted; });
    const QString key = QStringLiteral("defalutFlatness");

    // The steps share one delegate and one counter. `posted` is the running total, so a step
    // cannot be moved, added or left out without changing the totals after it.
    struct Step {
        const char* name;
        std::function<double()> act;
        double flatness;
        int posted;
    };
    // The totals, traced: the first read posts 1 and the cached read none; emptying and reading
    // again post one each, making 3, and the same with a stored 0 makes 5; the reads of -2 and
    // 0.25 make 7; setting 1.5 makes 8. A value of 0 or less is thus announced when it differs
    // from the last, though the next read goes to the store again.
    const Step steps[] = {
        {"first read fills the cache", [&] { return app->defaultsFlatness(); }, 0.6000000238418579,
         1},
        {"cached: a stored change is not seen",
         [&] {
             app.defaults.setFloat(0.3f, key);
             return app->defaultsFlatness();
         },
         0.6000000238418579, 1},
        {"emptied and read again",
         [&] {
             app->clearCacheUserDefaultValues();
             return app->defaultsFlatness();
         },
         double(0.3f), 3},
        {"a stored 0 is not kept",
         [&] {
             app.defaults.setFloat(0.0f, key);
             app->clearCacheUserDefaultValues();
             return app->defaultsFlatness();
         },
         0.0, 5},
        {"so a later stored value is seen without emptying",
         [&] {
             app.defaults.setFloat(-2.0f, key);
             app->defaultsFlatness();
             app.defaults.setFloat(0.25f, key);
             return app->defaultsFlatness();
         },
         0.25, 7},
        {"set directly",
         [&] {
             // The store still holds 0.25. The read that follows is answered from the cache, so it
             // neither brings that back nor posts.
             app->setDefaultsFlatness(1.5);
             return app->defaultsFlatness();
         },
         1.5, 8},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Must come before the check of the count, since running the step is what posts.
        EXPECT_EQ(step.act(), step.flatness);
        EXPECT_EQ(posted, step.posted);
    }
}

// An observer that reads the flatness when told of a change, as curved shapes do, is not set
// off again and again by a stored 0.
TEST(DefaultsCache, AStoredZeroFlatnessDoesNotLoopItsObservers)
{
    PrivateDelegate app;
    app.defaults.setFloat(0.0f, QStringLiteral("defalutFlatness"));
    int reads = 0;
    const pf::ObserverToken token = pf::NotificationCenter::defaultCenter().observe(
        KRVDefaultFlatnessDidChangeNotification, pf::ObjectId(app.delegate.get()),
        [&](const pf::Notification&) {
            // The limit ends the recursion after 100 calls, so that a loop would show as a wrong
            // count and not as a stack overflow.
            if (++reads < 100)
                app->defaultsFlatness();
        });
    EXPECT_EQ(app->defaultsFlatness(), 0.0);
    // The outer read announces the 0 once. The observer's own read goes to the store again, finds
    // the same 0, and with nothing changed posts nothing.
    EXPECT_EQ(reads, 1);
}

} // namespace
