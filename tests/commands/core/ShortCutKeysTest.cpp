/*
 * Checks the short-cut table in both directions: a key event becomes a key text such as "⌥⇧S" that
 * is looked up for a tool's name, and a key text becomes a key sequence for menus. Each test has
 * its own manager and preferences in a temporary directory, so a changed table does not reach the
 * next test. Keys are edited in a fixed order: the table is set, the command list is built from
 * it, list entries are changed, adjustShortCutDic carries the changes back, and
 * recordShortCutManagerToPlistName stores them. The test that switches tools also touches the
 * application's shared command manager and has to put its tool back.
 */
#include "MenuTestSupport.h"
#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCharactersForShortCut.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/core/KRVShortCutManager.h"
#include "platform/EventPump.h"
#include "platform/UserDefaults.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The key is the one the press types, not the one engraved: Shift+1 on a US keyboard has to be
// passed as Key_Exclam. The native scan code keeps the event's default, so a test that depends on
// it sets it afterwards.
pf::Event shortCutKeyDown(int qtKey, quint64 flags = 0)
{
    pf::Event event;
    event.type = pf::EventType::KeyDown;
    event.keyCode = qtKey;
    event.modifierFlags = flags;
    return event;
}

constexpr quint64 shortCutShift = pf::ShiftKeyMask;
constexpr quint64 shortCutOption = pf::AlternateKeyMask;
constexpr quint64 shortCutCommand = pf::CommandKeyMask;
constexpr quint64 shortCutControl = pf::ControlKeyMask;

// A short-cut manager over preferences of its own with the application's table registered.
struct ShortCuts : ::testing::Test {
    // The order of these members matters: the preferences need the directory's path and the
    // manager needs the preferences. Destruction runs the other way, so the directory outlives
    // both of its users.
    QTemporaryDir directory;
    pf::UserDefaults defaults{directory.filePath(QStringLiteral("preferences.ini"))};
    KRVShortCutManager manager{defaults};
    menutest::SelectingView view;

    ShortCuts()
    {
        // The defaults have to be registered before the manager reads its table. Nothing is stored
        // in these new preferences, so the registered keys are what it finds.
        KRVAppDelegate::initializeUserDefault(defaults);
        manager.setUpShortCutFromPlistName(QString());
    }

    // The key text a key press in a view makes; "(none)" for a press that makes none.
    QString keyText(const pf::Event& event, KRVDrawingView* in)
    {
        // The analysis reports through three outputs besides its result. The view goes in as well,
        // because a null one changes the answer: Backspace makes "⌫" in a view and nothing without
        // one.
        QString characters;
        quint64 flags = 0;
        bool returned = false;
        if (!manager.analysisKeyEvent(event, characters, flags, returned, in))
            return QStringLiteral("(none)");
        // Return and Tab count as analysed but set this flag, so it has to be looked at before a
        // text is made of the characters.
        if (returned)
            return QStringLiteral("(returned)");
        // These are the flags the analysis gave back, not the event's own. For Shift+1 the Shift
        // is already spent on the character, and the text is "!" rather than "⇧!".
        return KRVCharactersForShortCut::visibleKeyForShortCutKeyEquivalent(characters, flags);
    }
};

TEST_F(ShortCuts, KeyPressesMakeKeyTexts)
{
    // Modifiers come out as ^⌥⇧⌘ in whatever order the flags were combined. Shift stays with a
    // letter ("⇧A") but goes where the character already shows it: Option+Shift+6 arrives as
    // Key_AsciiCircum and gives "⌥^", not "⌥⇧^".
    const struct {
        const char* name;
        int key;
        quint64 flags;
        const char* text;
    } rows[] = {
        {"a", Qt::Key_A, 0, "A"},
        {"shift a", Qt::Key_A, shortCutShift, "⇧A"},
        {"all four modifiers in their order", Qt::Key_X,
         shortCutCommand | shortCutShift | shortCutOption | shortCutControl, "^⌥⇧⌘X"},
        {"command up", Qt::Key_Up, shortCutCommand, "⌘↑"},
        {"F5", Qt::Key_F5, 0, "F5"},
        {"F16", Qt::Key_F16, 0, "F16"},
        {"option 1", Qt::Key_1, shortCutOption, "⌥1"},
        {"shift 1 types !", Qt::Key_Exclam, shortCutShift, "!"},
        {"shift 8 types *", Qt::Key_Asterisk, shortCutShift, "*"},
        {"option shift 6 types ^", Qt::Key_AsciiCircum, shortCutOption | shortCutShift, "⌥^"},
        {"backspace in a view", Qt::Key_Backspace, 0, "⌫"},
        {"help", Qt::Key_Help, 0, "Help"},
        {"clear", Qt::Key_Clear, shortCutShift, "⇧⌧"},
        {"return", Qt::Key_Return, 0, "(returned)"},
        {"tab", Qt::Key_Tab, shortCutCommand, "(returned)"},
        {"shift tab", Qt::Key_Backtab, shortCutShift, "(returned)"},
        {"escape", Qt::Key_Escape, 0, "(none)"},
        {"keypad enter", Qt::Key_Enter, 0, "(none)"},
        {"home", Qt::Key_Home, 0, "(none)"},
        {"end", Qt::Key_End, 0, "(none)"},
        {"page up", Qt::Key_PageUp, 0, "(none)"},
        {"page down", Qt::Key_PageDown, 0, "(none)"},
        {"forward delete", Qt::Key_Delete, 0, "(none)"},
        {"a modifier alone", Qt::Key_Shift, shortCutShift, "(none)"},
        {"F17 has no character", Qt::Key_F17, 0, "(none)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The expected texts hold signs such as ⇧ and ⌘, which are several bytes each in UTF-8, so
        // a Latin-1 conversion would break them.
        EXPECT_EQ(keyText(shortCutKeyDown(row.key, row.flags), &view), QString::fromUtf8(row.text));
    }
    // The same key made "A" when pressed. Its release must make nothing, or one stroke would count
    // twice.
    pf::Event release = shortCutKeyDown(Qt::Key_A);
    release.type = pf::EventType::KeyUp;
    EXPECT_EQ(keyText(release, &view), QStringLiteral("(none)"));
    EXPECT_EQ(keyText(shortCutKeyDown(Qt::Key_Backspace), nullptr), QStringLiteral("(none)"))
        << "backspace edits the editor's key field";
}

TEST_F(ShortCuts, KeysInAViewChooseToolsByTheTable)
{
    // These rows rest on the keys the application registers, so changing a default key means
    // changing its row. Forward delete makes no key text in the test above yet chooses "delete"
    // here, so the lookup cannot depend on that text alone.
    const struct {
        const char* name;
        int key;
        quint64 flags;
        const char* tool;
    } rows[] = {
        {"1", Qt::Key_1, 0, "createLineByMouse"},
        {"option 1", Qt::Key_1, shortCutOption, "createLineOnRightAngleByMouse"},
        {"shift 1", Qt::Key_Exclam, shortCutShift, "createStraightDimensionByMouse"},
        {"option shift s", Qt::Key_S, shortCutOption | shortCutShift,
         "subtractWithRemainOperation"},
        {"command down", Qt::Key_Down, shortCutCommand, "makeStringsSmaller"},
        {"backspace", Qt::Key_Backspace, 0, "delete"},
        {"the Delete key does what backspace does", Qt::Key_Delete, 0, "delete"},
        {"a key of no tool", Qt::Key_Q, 0, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A null QString equals an empty one, so the row without a tool accepts either.
        EXPECT_EQ(manager.commandNameFromKeyEvent(shortCutKeyDown(row.key, row.flags), &view),
                  QString::fromLatin1(row.tool));
    }

    // Return and Tab never choose, even when the table names them.
    manager.setShortCutDic({{"select", "↩"}, {"select", "⇥"}});
    // For these two keys analysisKeyEvent succeeds and sets its returned flag, so the lookup has
    // to heed that flag as well as the result.
    EXPECT_TRUE(manager.commandNameFromKeyEvent(shortCutKeyDown(Qt::Key_Return), &view).isEmpty());
    EXPECT_TRUE(manager.commandNameFromKeyEvent(shortCutKeyDown(Qt::Key_Tab), &view).isEmpty());
}

// "⇧8", the three-point arc's key, could not be typed: Shift+8 gives "*", and a shifted
// character drops the shift. A key stored as Shift and a digit answers to the character its key
// types with Shift; the key code, where the platform gives it, tells the key on any layout.
TEST_F(ShortCuts, AShiftedDigitKeyAnswersToTheCharacterItsKeyTypes)
{
    // The entries are chosen to compete. "⇧8" and "⌥⇧8" differ only by Option, while "⇧1" and "!"
    // both fit Shift+1, where the entry for the typed character itself has to win.
    manager.setShortCutDic({{"createArcByMouseThreePoints", "⇧8"},
                            {"rotateByMouse", "⇧9"},
                            {"measurement", "⌥⇧8"},
                            {"select", "⇧1"},
                            {"createStraightDimensionByMouse", "!"}});
    // The same "(" leads to two tools. With key code 17 it comes from the 8 key and matches "⇧8";
    // with code 0 it is read as on a US keyboard, where it is Shift+9. Code 63 is known not to be
    // a digit key, so its "*" must not fall back to the US reading.
    const struct {
        const char* name;
        int key;
        quint64 flags;
        quint32 keyCode;
        const char* tool;
    } rows[] = {
        {"shift 8 on a US keyboard types *", Qt::Key_Asterisk, shortCutShift, 0,
         "createArcByMouseThreePoints"},
        {"the key code of the 8 key", Qt::Key_Asterisk, shortCutShift, 17,
         "createArcByMouseThreePoints"},
        {"shift 8 on a German keyboard types (", Qt::Key_ParenLeft, shortCutShift, 17,
         "createArcByMouseThreePoints"},
        {"( without a key code is shift 9 of a US keyboard", Qt::Key_ParenLeft, shortCutShift, 0,
         "rotateByMouse"},
        {"a platform that names the digit key", Qt::Key_8, shortCutShift, 0,
         "createArcByMouseThreePoints"},
        {"option shift 8", Qt::Key_Asterisk, shortCutOption | shortCutShift, 17, "measurement"},
        {"! has a tool of its own", Qt::Key_Exclam, shortCutShift, 10,
         "createStraightDimensionByMouse"},
        {"the keypad's * is no digit key", Qt::Key_Asterisk, shortCutShift, 63, ""},
        {"* typed without shift", Qt::Key_Asterisk, 0, 0, ""},
        {"8 without shift", Qt::Key_8, 0, 17, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        pf::Event event = shortCutKeyDown(row.key, row.flags);
        // Zero stands for a platform that gives no key code.
        event.nativeScanCode = row.keyCode;
        EXPECT_EQ(manager.commandNameFromKeyEvent(event, &view), QString::fromLatin1(row.tool));
    }
}

TEST_F(ShortCuts, TheViewsKeyEntrySwitchesTheApplicationsTool)
{
    // Only the table belongs to the fixture; the tool is switched in the command manager the whole
    // test program shares.
    KRVCommandManager& commands = KRVAppDelegate::sharedAppDelegate().commandManager();
    const auto kept = commands.currentCommand();
    manager.setShortCutDic({{"command", "Y"}});
    // Q is not in the table, so the call has to answer false, which tells the caller that the key
    // chose nothing.
    EXPECT_FALSE(manager.changeCurrentCommandFromKeyEvent(shortCutKeyDown(Qt::Key_Q), &view));
    EXPECT_TRUE(manager.changeCurrentCommandFromKeyEvent(shortCutKeyDown(Qt::Key_Y), &view));
    ASSERT_TRUE(commands.currentCommand());
    EXPECT_EQ(commands.currentCommand()->commandName(), QStringLiteral("command"));
    // Later tests use the same command manager, so the tool that was current before goes back.
    commands.setCurrentCommand(kept, nullptr);
}

// Key texts go back to keys for menus: the whole key name counts, not its last character
// ("F5" once gave the key 5, which is another tool's short-cut).
TEST_F(ShortCuts, KeyTextsTurnBackIntoKeys)
{
    // ⌘ becomes Qt::CTRL and ^ becomes Qt::META, the way Qt names these keys on macOS. In "^^" the
    // first sign is the modifier and the last is the key. An unknown name gives an empty sequence,
    // even behind a valid modifier.
    const struct {
        const char* text;
        QKeySequence keys;
    } rows[] = {
        {"F5", QKeySequence(Qt::Key_F5)},
        {"Help", QKeySequence(Qt::Key_Help)},
        {"⌥⇧S", QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_S)},
        {"⌘↑", QKeySequence(Qt::CTRL | Qt::Key_Up)},
        {"^F12", QKeySequence(Qt::META | Qt::Key_F12)},
        {"⌫", QKeySequence(Qt::Key_Backspace)},
        {"!", QKeySequence(Qt::Key_Exclam)},
        {"⌘,", QKeySequence(Qt::CTRL | Qt::Key_Comma)},
        {"^^", QKeySequence(Qt::META | Qt::Key_AsciiCircum)},
        {"", QKeySequence()},
        {"⌘Nonsense", QKeySequence()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(KRVShortCutManager::keySequenceFromShortCutKey(QString::fromUtf8(row.text)),
                  row.keys);
    }
    QString name;
    // Starts at a value no assertion expects, so the call has to write it.
    quint64 mask = 1;
    KRVShortCutManager::shortCutKey(QStringLiteral("⌥⇧S"), name, mask);
    EXPECT_EQ(name, QStringLiteral("S"));
    // The literal fixes the numeric value of Option and Shift together, which comparing with the
    // named masks would not do.
    EXPECT_EQ(mask, 0xA0000u);
    // Both outputs still hold the results for "⌥⇧S", so this shows that an empty text clears them.
    KRVShortCutManager::shortCutKey(QString(), name, mask);
    EXPECT_TRUE(name.isEmpty());
    EXPECT_EQ(mask, 0u);
}

// The arrow-key moves have three keys each: the list shows the first, and taking the tool's key
// away takes only that one.
TEST_F(ShortCuts, OneOfATwoKeyToolsKeysIsShownAndRemoved)
{
    const QString left = QStringLiteral("moveToLeftByArrowKey");
    // Tags and switches may be numbers, booleans or strings. The entry without enableShortCut and
    // the one without a name are dropped, which leaves three of five, ordered by tags 1, 100 and
    // 250.
    manager.setUpCommandListFromArray({
        QVariantMap{{"commandName", left}, {"tag", 250}, {"enableShortCut", true}},
        QVariantMap{{"commandName", "select"}, {"tag", "1"}, {"enableShortCut", "YES"}},
        QVariantMap{{"commandName", "measurement"}, {"tag", 50}},
        QVariantMap{{"commandName", "noKeyYet"}, {"tag", 100}, {"enableShortCut", true}},
        QVariantMap{{"tag", 3}, {"enableShortCut", true}},
    });
    const auto& list = manager.commandList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].commandName, QStringLiteral("select")) << "sorted by tag";
    EXPECT_EQ(list[0].shortCutKey, QStringLiteral("X"));
    // A tool without a key is still listed, with an empty text, so that it can be given one.
    EXPECT_TRUE(list[1].shortCutKey.isEmpty());
    EXPECT_EQ(list[2].shortCutKey, QStringLiteral("←"));

    manager.removeShortCutKeyFromCommandName(left);
    // The other two keys keep their order, so "⇧←" moves up to be the one shown.
    EXPECT_EQ(manager.shortCutKeysForCommandName(left), (QStringList{"⇧←", "⌥←"}));
    EXPECT_EQ(manager.shortCutKeyFromCommandName(left), QStringLiteral("⇧←"));
}

TEST_F(ShortCuts, AdjustingFollowsTheListsKeys)
{
    manager.setShortCutDic({{"select", "X"}, {"measurement", "Y"}, {"rotateByMouse", "R"}});
    manager.setUpCommandListFromArray({
        QVariantMap{{"commandName", "select"}, {"tag", 1}, {"enableShortCut", true}},
        QVariantMap{{"commandName", "measurement"}, {"tag", 2}, {"enableShortCut", true}},
        QVariantMap{{"commandName", "rotateByMouse"}, {"tag", 3}, {"enableShortCut", true}},
    });
    // A reference, not a copy: the edits below have to land in the manager's own list for
    // adjustShortCutDic to see them.
    auto& list = manager.commandList();
    list[0].shortCutKey = QStringLiteral("⇧X"); // changed
    list[1].shortCutKey.clear();                // taken away
    list[2].shortCutKey = QStringLiteral("X");  // the key select had
    // X changes hands in this one call. Dropping the old key of select must not also take away the
    // X that rotateByMouse has just received.
    manager.adjustShortCutDic();
    EXPECT_EQ(manager.commandNameForShortCutKey(QStringLiteral("⇧X")), QStringLiteral("select"));
    EXPECT_EQ(manager.commandNameForShortCutKey(QStringLiteral("X")),
              QStringLiteral("rotateByMouse"));
    EXPECT_TRUE(manager.shortCutKeysForCommandName(QStringLiteral("measurement")).isEmpty());
    // Exactly one key: the former "R" has to go when "X" replaces it.
    EXPECT_EQ(manager.shortCutKeysForCommandName(QStringLiteral("rotateByMouse")),
              (QStringList{"X"}));
}

// A stored value that is no array once left no table: keys set later were dropped, and an
// empty array went back at quit, hiding the registered keys for good.
TEST_F(ShortCuts, AStoredValueThatIsNoArrayFallsBackToTheDefaults)
{
    defaults.setObject(QStringLiteral("X=select"), QStringLiteral("shortCutKeys"));
    manager.setUpShortCutFromPlistName(QString());
    // Counts entries, not tools, since a tool with several keys has an entry for each.
    EXPECT_EQ(manager.shortCutDic().size(), 79u);
    EXPECT_EQ(manager.commandNameForShortCutKey(QStringLiteral("X")), QStringLiteral("select"));

    // The list holds a single tool, so adjusting has to leave the entries of all unlisted tools in
    // place.
    manager.setUpCommandListFromArray(
        {QVariantMap{{"commandName", "measurement"}, {"tag", 1}, {"enableShortCut", true}}});
    manager.commandList()[0].shortCutKey = QStringLiteral("⌥Y");
    manager.adjustShortCutDic();
    manager.recordShortCutManagerToPlistName(QString());
    // A second manager on the same preferences sees only what was recorded, not the first one's
    // memory. The count is still 79 because the new key takes the place of an entry instead of
    // adding one.
    KRVShortCutManager reread(defaults);
    reread.setUpShortCutFromPlistName(QString());
    EXPECT_EQ(reread.shortCutDic().size(), 79u);
    EXPECT_EQ(reread.commandNameForShortCutKey(QStringLiteral("⌥Y")),
              QStringLiteral("measurement"));
    EXPECT_EQ(reread.shortCutKeyFromCommandName(QStringLiteral("moveToLeftByArrowKey")),
              QStringLiteral("←"))
        << "the table's order is kept, so a tool's first key stays the same";
}

} // namespace
