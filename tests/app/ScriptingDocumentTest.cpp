/*
 * Drives a document through script commands and checks both what the script gets back and what the
 * document, its managers, its window and its files then hold. Each test builds a fresh
 * ScriptedDocument, whose base sends the commands and keeps the error of the latest one. A later
 * command, a get included, overwrites that error, so a check of it has to follow the command it
 * belongs to. Refusals are tested along with successes, and where a test looks at the state after
 * a refusal, it expects the earlier state unchanged.
 */
#include "ScriptingSupport.h"
#include "WindowedDocument.h"
#include "app/KRVDocumentValueKeys.h"
#include "exchange/sxf/lib/Reader.h"
#include "platform/Alert.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "resources/KRVValuesInAdvanceManager.h"
#include "scripting/KRVScriptConversions.h"
#include "scripting/KRVScriptUndoGroups.h"
#include "view/KRVSectionTabView.h"
#include "view/KRVTabViewItem.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using D = KRVScriptDescriptor;

// Joins the command runner with a document in a window, so that a test can send a command and then
// look at the objects behind it. The base is built before the members, so the application exists
// before the document and outlives it. Script paths reach this document as documents[1].
struct ScriptedDocument : ScriptRunner {
    WindowedDocument windowed;
    // Refers to the document that windowed holds, so it must stay declared after windowed: members
    // are initialized in the order of their declaration.
    KRVDocument& document = *windowed.document;

    KRVGeneralManager& general() { return *document.generalManager(); }
    KRVLayerManager& layers() { return *general().layerManager(); }
    KRVSectionManager& sections() { return *general().sectionManager(); }

    QStringList layerNames()
    {
        QStringList names;
        for (const auto& layer : layers().items())
            names << layer->layerName();
        return names;
    }
    QStringList sectionNames()
    {
        QStringList names;
        for (const auto& section : sections().items())
            names << section->sectionName();
        return names;
    }
    QStringList tabNames()
    {
        QStringList names;
        // A tab without a section gives an empty string instead of being skipped, so a stray tab
        // makes this list differ from sectionNames.
        for (const auto& tab : windowed.tabs().tabViewItems())
            names << (tab->sectionItem() ? tab->sectionItem()->sectionName() : QString());
        return names;
    }
    // Sends make with the class as "new" and the place as "at". A path ending in a collection,
    // such as documents[1]/layers, names no position; one ending in an index, such as
    // documents[1]/layers[2], asks for that position.
    D make(const QString& className, const QString& at, const QString& name = {})
    {
        QMap<QString, D> arguments{{QStringLiteral("new"), D::text(className)},
                                   {QStringLiteral("at"), ref(at)}};
        // A null name, the default, leaves withProperties out altogether; an empty but non-null
        // string would still be sent as a name.
        if (!name.isNull())
            arguments.insert(QStringLiteral("withProperties"),
                             D::record({{KRVMakeFourCharCode("pnam"), D::text(name)}}));
        return run(QStringLiteral("make"), {}, arguments);
    }
};

} // namespace

TEST(DocumentScripting, ALayerIsMadeAtTheFrontAndATakenNameIsRefused)
{
    ScriptedDocument s;
    const QStringList before = s.layerNames();
    ASSERT_FALSE(before.isEmpty());

    // The name of an existing layer is sure to be taken, whatever layers a new document starts
    // with.
    s.make(QStringLiteral("layer"), QStringLiteral("documents[1]/layers"), before.last());
    EXPECT_EQ(s.errorNumber, -10024);
    EXPECT_EQ(s.layerNames(), before);

    // The observers are set up after the refused make, so the list records what the successful one
    // sends. Both write to the same list to keep the order: the notification of the added layer
    // must come before the general one.
    QStringList posted;
    pf::ObserverToken added = pf::NotificationCenter::defaultCenter().observe(
        KRVAddLayerItemDidChangeNotification, {},
        [&](const pf::Notification&) { posted << KRVAddLayerItemDidChangeNotification; });
    pf::ObserverToken changed = pf::NotificationCenter::defaultCenter().observe(
        KRVLayerItemsDidChangeNotification, {},
        [&](const pf::Notification&) { posted << KRVLayerItemsDidChangeNotification; });
    const D made = s.make(QStringLiteral("layer"), QStringLiteral("documents[1]/layers"),
                          QStringLiteral("Walls"));
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_EQ(s.layerNames().value(0), QStringLiteral("Walls"));
    EXPECT_EQ(posted, (QStringList{KRVAddLayerItemDidChangeNotification,
                                   KRVLayerItemsDidChangeNotification}));
    // The descriptor that make returns is a working reference: its path with /layerName appended
    // reads the name of the new layer. This get replaces errorNumber, which is why the error of
    // make is checked before it.
    EXPECT_EQ(s.get(made.specifierValue()->path() + QStringLiteral("/layerName")).stringValue(),
              QStringLiteral("Walls"));

    // At a position no name is checked.
    s.make(QStringLiteral("layer"), QStringLiteral("documents[1]/layers[2]"),
           QStringLiteral("Walls"));
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    // Script indexes start at 1, so layers[2] is position 1 in this list: the second Walls lands
    // right behind the first.
    EXPECT_EQ(s.layerNames().mid(0, 2), (QStringList{"Walls", "Walls"}));
    EXPECT_TRUE(s.document.isDocumentEdited());
}

// The tab view has its own list of items, so it is compared with the sections after a make, a
// refused make, an insertion in front and a removal.
TEST(DocumentScripting, SectionTabsKeepTheOrderOfTheSections)
{
    ScriptedDocument s;
    EXPECT_EQ(s.tabNames(), s.sectionNames());
    s.make(QStringLiteral("section"), QStringLiteral("documents[1]/sections"));
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    // Taken once the first unnamed section is in, this list is the reference twice: for the
    // refused second one, and for the state after Front has been inserted and removed again.
    const QStringList withOne = s.sectionNames();

    // The second unnamed section has the name of the first: no section and no tab comes in.
    s.make(QStringLiteral("section"), QStringLiteral("documents[1]/sections"));
    EXPECT_EQ(s.errorNumber, -10024);
    EXPECT_EQ(s.sectionNames(), withOne);
    EXPECT_EQ(s.tabNames(), withOne);

    s.make(QStringLiteral("section"), QStringLiteral("documents[1]/sections[1]"),
           QStringLiteral("Front"));
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_EQ(s.sectionNames().value(0), QStringLiteral("Front"));
    EXPECT_EQ(s.tabNames(), s.sectionNames());

    // This call counts from 0 while script paths count from 1, so index 0 is the section just made
    // at sections[1]. The removal goes straight to the document without a command, and the tab
    // must still go with the section.
    s.document.removeValueAtIndex(0, QStringLiteral("sections"));
    EXPECT_EQ(s.sectionNames(), withOne);
    EXPECT_EQ(s.tabNames(), withOne);

    // A section can be addressed by name as well as by index. The answer is a reference to the
    // object, not a plain value, so the check is that a specifier comes back.
    EXPECT_TRUE(s.get(QStringLiteral("documents[1]/sections[\"layout\"]")).specifierValue());
}

// The error for an index out of range depends on the collection: sections, dashes, documents and
// gradients report an invalid index, while layers report that there is no such object.
TEST(DocumentScripting, IndexesOutsideSectionsAndDashesAreInvalid)
{
    ScriptedDocument s;
    struct Row {
        const char* path;
        int error;
    } rows[] = {
        {"documents[1]/sections[99]", KRVScriptCommand::errorInvalidIndex},
        {"documents[1]/dashes[-99]", KRVScriptCommand::errorInvalidIndex},
        {"documents[2]", KRVScriptCommand::errorInvalidIndex},
        {"gradients[999]", KRVScriptCommand::errorInvalidIndex},
        {"documents[1]/layers[99]", KRVScriptCommand::errorNoSuchObject},
    };
    // A failed get has to return a null descriptor besides setting the error. Each get overwrites
    // errorNumber, so no row sees the error of the row before.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_TRUE(s.get(QString::fromLatin1(row.path)).isNull());
        EXPECT_EQ(s.errorNumber, row.error);
    }
}

TEST(DocumentScripting, AddExistingValuesFillsThePresetListInTheScriptsOrder)
{
    ScriptedDocument s;
    auto manager = s.general().valuesInAdvanceManager();
    // Preset lists are stored per value type, each under its own user key. The code MvVl used
    // below has to end up in the list of type 3.
    const QString key = KRVValuesInAdvanceManager::userKeyOfValueType(3);
    const D moves = D::enumerated(KRVMakeFourCharCode("MvVl"));
    s.run(QStringLiteral("addExistingValues"), s.ref(QStringLiteral("documents[1]")),
          {{"ValueType", moves},
           {"ValueList", D::list({D::text("1001"), D::integer(1002), D::text("1003")})}});
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    // Text and integers may be mixed and are stored as doubles in the order given: "1001", 1002
    // and "1003" become 1001.0, 1002.0 and 1003.0.
    EXPECT_EQ(manager->storageDic().value(key).mid(0, 3), (QVariantList{1001.0, 1002.0, 1003.0}));

    // Refused whole: the list stays as it was.
    for (const auto& arguments :
         {QMap<QString, D>{{"ValueType", moves}}, QMap<QString, D>{{"ValueList", D::list()}},
          QMap<QString, D>{{"ValueType", moves},
                           {"ValueList", D::list({D::text("9"), D::text("far")})}}}) {
        // The refused calls lack the list, lack the type, or hold one bad item. In the last, 9
        // converts but far does not, so the items have to be converted before the stored list is
        // touched; its size must still be 3.
        s.run(QStringLiteral("addExistingValues"), s.ref(QStringLiteral("documents[1]")),
              arguments);
        EXPECT_NE(s.errorNumber, 0);
        EXPECT_EQ(manager->storageDic().value(key).size(), 3);
    }
    // This is still the error of the last round, where far could not be read as a number.
    EXPECT_EQ(s.errorNumber, KRVScriptCommand::errorCoercionFailed);

    // An empty list is a valid request, unlike a missing one: it takes the key out of the storage
    // instead of keeping an empty list under it.
    s.run(QStringLiteral("addExistingValues"), s.ref(QStringLiteral("documents[1]")),
          {{"ValueType", moves}, {"ValueList", D::list()}});
    EXPECT_FALSE(manager->storageDic().contains(key));
}

// Follows the nesting depth through two clients. Starting from 0, the two begins of :1.7 bring it
// to 2, the refused end of :1.8 leaves it at 2, one end of :1.7 brings it to 1, and the leaving of
// :1.7 closes the remaining group and brings it back to 0.
TEST(DocumentScripting, UndoGroupsAreCountedPerClientAndEndWhenTheClientLeaves)
{
    ScriptedDocument s;
    pf::UndoManager& undo = *s.document.undoManager();
    const D document = s.ref(QStringLiteral("documents[1]"));
    // Depths are compared with this starting level, so the test does not depend on whether a group
    // is already open.
    const int before = undo.groupingLevel();

    // With no client given, run speaks for :1.7. That client has no group open yet, so the end is
    // refused instead of closing a group the script did not begin.
    s.run(QStringLiteral("endUndoGrouping"), document);
    EXPECT_EQ(s.errorNumber, -10027);

    s.run(QStringLiteral("beginUndoGrouping"), document, {}, QStringLiteral(":1.7"));
    s.run(QStringLiteral("beginUndoGrouping"), document, {}, QStringLiteral(":1.7"));
    EXPECT_EQ(undo.groupingLevel(), before + 2);
    // One client never ends another's group.
    s.run(QStringLiteral("endUndoGrouping"), document, {}, QStringLiteral(":1.8"));
    EXPECT_EQ(s.errorNumber, -10027);
    EXPECT_EQ(undo.groupingLevel(), before + 2);

    s.run(QStringLiteral("endUndoGrouping"), document, {}, QStringLiteral(":1.7"));
    EXPECT_EQ(s.errorNumber, 0);
    EXPECT_EQ(undo.groupingLevel(), before + 1);

    // Called directly in place of a client dropping off the bus. Without this step, a script that
    // stops between begin and end would leave the undo manager inside an open group.
    KRVScriptUndoGroups::shared().clientDidLeave(QStringLiteral(":1.7"));
    EXPECT_EQ(undo.groupingLevel(), before);
    EXPECT_EQ(KRVScriptUndoGroups::shared().openGroups(QStringLiteral(":1.7")), 0);
}

// Sets properties by script and looks for them where they take effect: sheet values in the form
// item, display values in the window controller, print values in the document.
TEST(DocumentScripting, SheetDisplayAndPrintPropertiesReachTheFormAndTheWindow)
{
    ScriptedDocument s;
    // 420.5 has an exact binary form, so it comes back equal even if it passes through a float.
    s.set(QStringLiteral("documents[1]/scriptingSheetWidth"), D::real(420.5));
    EXPECT_EQ(s.get(QStringLiteral("documents[1]/scriptingSheetWidth")).doubleValue(), 420.5);
    s.set(QStringLiteral("documents[1]/scriptingSheetWidth"), D::real(0.1));
    // The form item gives the width in single precision: 0.1f differs from the double 0.1, so the
    // comparison needs the f. The small width is also kept as given and not raised to some
    // minimum.
    EXPECT_EQ(s.general().formItem()->paperWidth(), 0.1f);

    s.set(QStringLiteral("documents[1]/scriptingSheetType"),
          D::enumerated(KRVMakeFourCharCode("Athr")));
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    // The code Athr becomes the number 3 in the form item, and the get that follows has to turn it
    // back into the same code.
    EXPECT_EQ(s.general().formItem()->sheetType(), 3);
    EXPECT_EQ(s.get(QStringLiteral("documents[1]/scriptingSheetType")),
              D::enumerated(KRVMakeFourCharCode("Athr")));
    // Neither a plain integer nor a list is accepted as a sheet type, although the form item
    // itself works with a number. The type stays at 3 from the step before.
    for (const D& wrong : {D::integer(12), D::list()}) {
        s.set(QStringLiteral("documents[1]/scriptingSheetType"), wrong);
        EXPECT_EQ(s.errorNumber, KRVScriptCommand::errorCoercionFailed);
        EXPECT_EQ(s.general().formItem()->sheetType(), 3);
    }

    s.set(QStringLiteral("documents[1]/scriptingShowStrokeColor"),
          D::enumerated(KRVMakeFourCharCode("bYsw")));
    EXPECT_EQ(s.windowed.controller().currentStrokeColorIndex(), 1u);
    s.set(QStringLiteral("documents[1]/scriptingAntiAliasing"), D::boolean(false));
    EXPECT_FALSE(s.windowed.controller().shouldAntialias());

    // Setting the print info posts the notification even when the record carries no setting. The
    // count is checked before the second set, so it covers the empty record alone.
    int posted = 0;
    pf::ObserverToken token = pf::NotificationCenter::defaultCenter().observe(
        KRVPrintInfoDidChangeNotification, {}, [&](const pf::Notification&) { ++posted; });
    s.set(QStringLiteral("documents[1]/scriptingPrintInfo"), D::record());
    EXPECT_EQ(posted, 1);
    s.set(QStringLiteral("documents[1]/scriptingPrintInfo"),
          D::record({{KRVMakeFourCharCode("pLmg"), D::real(36)}}));
    // The margin goes in as a real number, and the script reads it back as the text 36, without a
    // decimal part.
    EXPECT_EQ(s.document.printInfo().leftMargin(), 36);
    EXPECT_EQ(s.get(QStringLiteral("documents[1]/scriptingPrintInfo"))
                  .itemForKeyword(KRVMakeFourCharCode("pLmg"))
                  .stringValue(),
              QStringLiteral("36"));
}

TEST(DocumentScripting, DocumentValuesReadAsScriptsSeeThemAndCountAsAChange)
{
    ScriptedDocument s;
    // Entry 3 starts with a date key alone, entry 4 with a style beside it, and both dates are
    // invalid. The pair shows later that setting a date leaves the rest of an entry as it was.
    s.document.setDocumentValuesDic(
        QVariantMap{{KRVDocumentDatedValueKey(3), QVariantMap{{KRVDatedValueDateKey, QDateTime()}}},
                    {KRVDocumentDatedValueKey(4), QVariantMap{{KRVDatedValueDateKey, QDateTime()},
                                                              {KRVDatedValueStyleKey, 5}}}});
    // Values absent from the dictionary read in different ways: the keyword as an empty text, the
    // organization as null without an error, and the drawing number as 0.
    EXPECT_EQ(s.get(QStringLiteral("documents[1]/scriptingKeyword2")).stringValue(), QString(""));
    EXPECT_TRUE(s.get(QStringLiteral("documents[1]/scriptingOrganization")).isNull());
    EXPECT_EQ(s.errorNumber, 0);
    EXPECT_EQ(s.get(QStringLiteral("documents[1]/scriptingDrawingNumber")).int32Value(), 0);

    const QDateTime date(QDate(2024, 5, 6), QTime(7, 8, 9));
    s.set(QStringLiteral("documents[1]/scriptingDate3"), KRVScriptingDateDescriptor(date));
    s.set(QStringLiteral("documents[1]/scriptingDate4"), KRVScriptingDateDescriptor(date));
    // A copy of the dictionary taken after both dates are set. Entry 3 must not have gained a
    // style key, and entry 4 must keep its style 5.
    const QVariantMap values = *s.document.documentValuesDic();
    EXPECT_EQ(values.value(KRVDocumentDatedValueKey(3)).toMap().keys(),
              QStringList{KRVDatedValueDateKey});
    EXPECT_EQ(values.value(KRVDocumentDatedValueKey(4)).toMap().value(KRVDatedValueStyleKey), 5);
    EXPECT_EQ(values.value(KRVDocumentDatedValueKey(4)).toMap().value(KRVDatedValueDateKey), date);

    s.set(QStringLiteral("documents[1]/scriptingDrawingName"), D::text("Bridge"));
    // Text is accepted where it reads as a number: "100" is found in the dictionary as 100, while
    // "large" is refused.
    s.set(QStringLiteral("documents[1]/scriptingDrawingScale"), D::text("100"));
    EXPECT_EQ(s.document.documentValuesDic()->value(KRVDrawingScaleKey), 100);
    s.set(QStringLiteral("documents[1]/scriptingDrawingScale"), D::text("large"));
    EXPECT_EQ(s.errorNumber, KRVScriptCommand::errorCoercionFailed);
    // A list is not taken for a text, even with a single text in it, so the name stays Bridge. The
    // drawing name is stored under KRVDraughtingTitleKey.
    s.set(QStringLiteral("documents[1]/scriptingDrawingName"), D::list({D::text("x")}));
    EXPECT_EQ(s.errorNumber, KRVScriptCommand::errorCoercionFailed);
    EXPECT_EQ(s.document.documentValuesDic()->value(KRVDraughtingTitleKey),
              QStringLiteral("Bridge"));

    // Set by a script, not undoable, yet closing asks to save.
    EXPECT_TRUE(s.document.isDocumentEdited());
    QStringList asked;
    // Answers the alert in place of a user, so it has to be in scope before canCloseDocument asks.
    // The cancel makes the close fail, and the single entry in asked shows that the question came
    // up once.
    pf::AlertPresenterScope answers([&](const pf::Alert& alert) {
        asked << alert.messageText;
        return pf::Alert::FirstButtonReturn + 1; // Cancel
    });
    EXPECT_FALSE(
        KRVDocumentController::sharedDocumentController().canCloseDocument(s.windowed.document));
    EXPECT_EQ(asked.size(), 1);
}

// Sends print requests that must fail, then one that must write a PDF. A failure has to bring an
// error number and a text, and leave no file at the target path.
TEST(DocumentScripting, PrintMakesTheJobOfThePrintSettingsOrSaysWhyNot)
{
    ScriptedDocument s;
    QTemporaryDir directory;
    const QString pdf = directory.filePath(QStringLiteral("plan.pdf"));
    const D document = s.ref(QStringLiteral("documents[1]"));
    const auto settings = [](QList<D::RecordItem> items) {
        return QMap<QString, D>{{QStringLiteral("PrintSettings"), D::record(std::move(items))}};
    };
    const D::RecordItem toFile{KRVMakeFourCharCode("pJob"),
                               D::text(QStringLiteral("NSPrintSaveJob"))};

    // The row about copies names both the job and the file, so the 1.5 is the one thing wrong with
    // it. The dialog row fails on the type of its argument and so gives the coercion error, unlike
    // the other three.
    struct Row {
        const char* name;
        QMap<QString, D> arguments;
        int error;
    } rows[] = {
        {"a printer that is not there",
         settings({{KRVMakeFourCharCode("trpr"), D::text(QStringLiteral("no such printer"))}}),
         KRVScriptCommand::errorEventFailed},
        {"a save job without its file", settings({toFile}), KRVScriptCommand::errorEventFailed},
        {"copies that are no whole number",
         settings({toFile,
                   {KRVMakeFourCharCode("pURL"), D::text(pdf)},
                   {KRVMakeFourCharCode("lwcp"), D::real(1.5)}}),
         KRVScriptCommand::errorEventFailed},
        {"a dialog asked for with no truth value",
         {{QStringLiteral("PrintDialog"), D::text(QStringLiteral("often"))}},
         KRVScriptCommand::errorCoercionFailed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from default print info, so that a job or file set for one row cannot
        // decide the result of the next.
        s.document.setPrintInfo(pf::PrintInfo());
        s.run(QStringLiteral("print"), document, row.arguments);
        EXPECT_EQ(s.errorNumber, row.error);
        EXPECT_FALSE(s.errorText.isEmpty());
        EXPECT_FALSE(QFile::exists(pdf));
    }

    s.document.setPrintInfo(pf::PrintInfo());
    // The target is the same file as in the row about copies, now given as a file URL instead of a
    // plain path.
    s.run(QStringLiteral("print"), document,
          settings({toFile,
                    {KRVMakeFourCharCode("pURL"), D::text(QUrl::fromLocalFile(pdf).toString())}}));
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QByteArray bytes = printed.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The page tree node of a PDF reads /Type /Pages, so a search for /Type /Page alone would
    // count it too. The line end or space behind the word limits the count to real pages.
    EXPECT_GE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") +
                  bytes.count("/Type /Page "),
              1);
}

// A save by script works as an export: the file is written, while the document keeps its name and
// still counts as edited.
TEST(DocumentScripting, SaveWritesACopyOrSaysWhyNot)
{
    ScriptedDocument s;
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("copy.vexo"));
    const D document = s.ref(QStringLiteral("documents[1]"));
    const D vexo = D::enumerated(KRVMakeFourCharCode("VEXO"));
    // The name is noted and the document edited before any save, so that the later checks can tell
    // a copy from a save that takes over the document.
    const QString name = s.document.displayName();
    s.windowed.edit();

    struct Row {
        const char* name;
        QMap<QString, D> arguments;
        int error;
    } rows[] = {
        {"no file", {{"FileType", vexo}}, KRVScriptCommand::errorParameterMissing},
        {"an unknown type",
         {{"File", D::text(path)}, {"FileType", D::enumerated(KRVMakeFourCharCode("PDF "))}},
         KRVScriptCommand::errorCoercionFailed},
        {"a folder that is not there",
         {{"File", D::text(directory.filePath(QStringLiteral("no/copy.vexo")))},
          {"FileType", vexo}},
         KRVScriptCommand::errorEventFailed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        s.run(QStringLiteral("save"), document, row.arguments);
        EXPECT_EQ(s.errorNumber, row.error);
        EXPECT_FALSE(s.errorText.isEmpty());
        // The row with the missing folder aims at another path, so there the error number is the
        // check that counts.
        EXPECT_FALSE(QFile::exists(path));
    }

    s.run(QStringLiteral("save"), document, {{"File", D::text(path)}, {"FileType", vexo}});
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString error;
    // Reading the file back as a property list shows that it is well formed; its root is an array,
    // not a dictionary.
    EXPECT_EQ(pf::PropertyList::read(file.readAll(), error).typeId(), QMetaType::QVariantList);
    EXPECT_TRUE(s.document.isDocumentEdited());
    EXPECT_EQ(s.document.displayName(), name);

    // Both SXF forms, by code or by name, without a palette to answer: the header takes the
    // author and organization the palette holds.
    struct Form {
        const char* name;
        D type;
        sxf::Form form;
    };
    for (const Form& form :
         {Form{"SFC", D::enumerated(KRVMakeFourCharCode("SFC ")), sxf::Form::SFC},
          Form{"Part 21 by name", D::text(QStringLiteral("P21")), sxf::Form::Part21}}) {
        SCOPED_TRACE(form.name);
        const QString copy = directory.filePath(QStringLiteral("copy.sxf"));
        s.run(QStringLiteral("save"), document, {{"File", D::text(copy)}, {"FileType", form.type}});
        EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
        sxf::Reader reader;
        sxf::Header header;
        // The reader is told which form to expect. It reports failure through the returned value,
        // which converts to false when the file was read.
        const auto error = reader.open(copy.toStdString(), form.form, header);
        EXPECT_FALSE(error) << error->text();
        EXPECT_FALSE(header.author.empty());
        EXPECT_TRUE(s.document.isDocumentEdited());
        EXPECT_EQ(s.document.displayName(), name);
        // Both rounds write to the same file name, so the copy is removed to keep the second round
        // from reading what the first one wrote.
        QFile::remove(copy);
    }

    // At the application a save does nothing, once it has what a save needs.
    s.run(QStringLiteral("save"), {}, {{"File", D::text(path)}, {"FileType", vexo}});
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
}
