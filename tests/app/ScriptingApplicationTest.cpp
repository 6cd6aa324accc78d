/*
 * Checks what scripts see of the application: its open documents, its gradients and the values
 * stored in drawing files. The tests send commands or read property paths through a ScriptRunner
 * and compare the answer with the C++ object or with the file on disk. Documents are reached by
 * name or identifier, gradients by identifier. The metadata tests work on a drawing stored as a
 * property list array whose first item is the dictionary of values; a rewrite may change that item
 * and has to leave the others alone.
 */
#include "DrawingFileSupport.h"
#include "ScriptingSupport.h"
#include "WindowedDocument.h"
#include "app/KRVAppDelegate.h"
#include "app/KRVDocumentValueKeys.h"
#include "platform/PropertyList.h"
#include "resources/KRVGradient.h"
#include "resources/KRVGradientManager.h"
#include "scripting/KRVScriptConversions.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using D = KRVScriptDescriptor;

// Takes the first item of the array as the dictionary of values. Anything unreadable ends as an
// empty map, and the error text is dropped, so a failure shows in the caller's comparisons.
QVariantMap storedValues(const QString& path)
{
    QString error;
    return pf::PropertyList::read(bytesOfFile(path), error).toList().value(0).toMap();
}

// Local time on a whole second, so there is no fraction to lose on the way through the file and
// the script date.
const QDateTime documentDate(QDate(2023, 4, 5), QTime(6, 7, 8));

} // namespace

TEST(ApplicationScripting, WithoutDocumentsThereIsNoCurrentDocument)
{
    ScriptRunner s;
    EXPECT_TRUE(s.get(QStringLiteral("scriptingCurrentDocument")).isNull());
    // Having no document is an answer and not a failure: the result is null and the error number
    // stays 0.
    EXPECT_EQ(s.errorNumber, 0);
    EXPECT_EQ(s.run(QStringLiteral("count"), s.ref(QStringLiteral("documents"))).int32Value(), 0);
    EXPECT_EQ(s.get(QStringLiteral("scriptingReturnCode")).int32Value(), 0);
}

TEST(ApplicationScripting, ADocumentIsFoundByItsNameWithOrWithoutTheExtension)
{
    ScriptRunner s;
    WindowedDocument plan;
    WindowedDocument old;
    // The files need not exist; the documents are found by the names in these paths alone.
    plan.document->setFilePath(QStringLiteral("/drawings/Plan.vexo"));
    old.document->setFilePath(QStringLiteral("/drawings/Plan.old.vexo"));
    struct Row {
        const char* name;
        const KRVDocument* found;
    } rows[] = {
        {"Plan", plan.document.get()},
        {"Plan.vexo", plan.document.get()},
        {"Plan.old.vexo", old.document.get()},
        {"Plan.old", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const D found =
            s.get(QStringLiteral("documents[\"%1\"]/uniqueID").arg(QLatin1String(row.name)));
        if (row.found)
            EXPECT_EQ(found.stringValue(), row.found->uniqueID());
        else
            EXPECT_EQ(s.errorNumber, KRVScriptCommand::errorNoSuchObject);
    }
    // With documents open the property answers a reference to one of them; which one is not
    // checked here.
    EXPECT_TRUE(s.get(QStringLiteral("scriptingCurrentDocument")).specifierValue());
}

// A new drawing has one name: the one its window shows, which scripts read and find it by.
TEST(ApplicationScripting, TwoNewDrawingsAreNamedApartAsTheirWindowsShowThem)
{
    ScriptRunner s;
    WindowedDocument first;
    WindowedDocument second;
    const QString firstName = first.document->displayName();
    const QString secondName = second.document->displayName();
    EXPECT_NE(firstName, secondName);
    // Goes round in both directions: the identifier leads to the name and the name leads back to
    // the same identifier. If both drawings had one name, the way back could not reach each of
    // them.
    for (const WindowedDocument* drawing : {&first, &second}) {
        const QString name = drawing->document->displayName();
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(name.startsWith(QStringLiteral("Untitled")));
        // "[*]" is Qt's placeholder for the mark of unsaved changes; windowTitle returns it
        // unreplaced, so it has to be part of the expected text.
        EXPECT_TRUE(drawing->document->drawWindowController()->window()->windowTitle().startsWith(
            name + QStringLiteral("[*] ")));
        const QString byIdentifier =
            QStringLiteral("documents[id:%1]/propertyName").arg(drawing->document->uniqueID());
        EXPECT_EQ(s.get(byIdentifier).stringValue(), name);
        EXPECT_EQ(s.get(QStringLiteral("documents[\"%1\"]/uniqueID").arg(name)).stringValue(),
                  drawing->document->uniqueID());
        EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    }
}

TEST(ApplicationScripting, AMadeGradientHasNoStopsAndIsFoundByIdentifierOnly)
{
    ScriptRunner s;
    KRVGradientManager& gradients = KRVAppDelegate::sharedAppDelegate().gradientManager();
    // The gradient manager belongs to the application and not to this test, so the list may
    // already hold gradients. The test counts from what it finds.
    const qsizetype before = gradients.items().size();
    const D made = s.run(QStringLiteral("make"), {}, {{"new", D::text("gradient")}});
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    ASSERT_EQ(gradients.items().size(), before + 1);
    // The new gradient is expected at the end of the list; the ASSERT before makes sure that the
    // list is not empty.
    const std::shared_ptr<KRVGradient> gradient = gradients.items().last();
    EXPECT_EQ(gradient->countOfValues(), 0);
    // The answer of make is a reference by identifier, which the next lines follow back to the
    // same gradient.
    EXPECT_EQ(made.specifierValue()->path(),
              QStringLiteral("gradients[id:%1]").arg(gradient->uniqueID()));
    EXPECT_EQ(s.get(made.specifierValue()->path() + QStringLiteral("/uniqueID")).stringValue(),
              gradient->uniqueID());
    // Even the gradient's own name finds nothing, so scripts have to keep the reference that make
    // gave them.
    EXPECT_TRUE(s.get(QStringLiteral("gradients[\"%1\"]").arg(gradient->propertyName())).isNull());
    EXPECT_EQ(s.errorNumber, KRVScriptCommand::errorNoSuchObject);

    // Documents are not made by scripts.
    s.run(QStringLiteral("make"), {}, {{"new", D::text("document")}});
    EXPECT_EQ(s.errorNumber, KRVScriptCommand::errorCantHandleClass);
}

// The four characters are read as one number with the first as the highest byte. For dAt1 the
// bytes are 100, 65, 116 and 49, which gives 100 * 16777216 + 65 * 65536 + 116 * 256 + 49 =
// 1682011185.
TEST(ApplicationScripting, DocumentValueCodesAreTheDecimalTextOfTheirFourCharacters)
{
    EXPECT_EQ(KRVDocument::scriptiongCodeFromDocumentValuesKey(KRVDocumentDatedValueKey(1)),
              QStringLiteral("1682011185"));
    EXPECT_EQ(KRVDocument::scriptiongCodeFromDocumentValuesKey(KRVFileOrganizationKey),
              QString::number(KRVMakeFourCharCode("oGzn")));
    // These keys have no code and give a null string, so their values cannot be reported under a
    // keyword.
    for (const QString& key : {KRVDocumentMemoKey, KRVFileVersionKey, KRVDateStyleKey,
                               KRVDocumentDateKey, KRVFileTranslatorNameKey})
        EXPECT_TRUE(KRVDocument::scriptiongCodeFromDocumentValuesKey(key).isNull())
            << key.toStdString();
}

TEST(ApplicationScripting, GetMetaDataReportsTheStoredValuesByTheirCodes)
{
    ScriptRunner s;
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("plan.vexo"));
    // The scale is stored as a number and is expected back as the text "100". Of the dated value
    // the date alone is reported, without its style.
    writeFile(path, drawingWithValues({{KRVDrawingScaleKey, 100},
                                       {KRVDraughtingTitleKey, QStringLiteral("Bridge")},
                                       {KRVDocumentMemoKey, QByteArray("memo")},
                                       {KRVDocumentDatedValueKey(1),
                                        QVariantMap{{KRVDatedValueDateKey, documentDate},
                                                    {KRVDatedValueStyleKey, 2}}}}));
    const D record = s.run(QStringLiteral("getDocumentMetaData"),
                           D::typedData(D::typeFileURL, QUrl::fromLocalFile(path).toEncoded()));
    ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_EQ(record.itemForKeyword(KRVMakeFourCharCode("dWsc")).stringValue(),
              QStringLiteral("100"));
    EXPECT_EQ(record.itemForKeyword(KRVMakeFourCharCode("dWnm")).stringValue(),
              QStringLiteral("Bridge"));
    EXPECT_EQ(KRVScriptingDateWithDescriptor(record.itemForKeyword(KRVMakeFourCharCode("dAt1"))),
              documentDate);
    // The memo has no code, so the whole record is searched to show that it did not slip in under
    // some other keyword.
    for (const auto& [keyword, item] : record.recordItems())
        EXPECT_NE(item.stringValue(), QStringLiteral("memo"));

    s.run(QStringLiteral("getDocumentMetaData"), D::text(directory.filePath("missing.vexo")));
    EXPECT_EQ(s.errorNumber, KRVApplication::errorFileNotReadable);
}

TEST(ApplicationScripting, SetMetaDataRewritesOnlyTheValuesOfASavedDrawing)
{
    ScriptRunner s;
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("plan.vexo"));
    writeFile(path, drawingWithValues({{KRVDraughtingNumberKey, QStringLiteral("4")},
                                       {KRVDocumentDatedValueKey(3),
                                        QVariantMap{{KRVDatedValueDateKey, documentDate},
                                                    {KRVDatedValueStyleKey, 2}}}}));
    // Not what a new file gets: the rewrite keeps them.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                    QFile::WriteUser | QFile::ReadGroup);
    // Read back from the file instead of reusing the flags set above, since the file system
    // decides which of them it keeps.
    const QFileDevice::Permissions permissions = QFile::permissions(path);
    const QByteArray original = bytesOfFile(path);

    s.run(QStringLiteral("setDocumentMetaData"), D::text(path));
    EXPECT_EQ(s.errorNumber, 0);
    // Without properties the command succeeds and must not even write the file anew: the bytes
    // stay the same.
    EXPECT_EQ(bytesOfFile(path), original);

    const QDateTime later(QDate(2025, 1, 2), QTime(3, 4, 5));
    // The four properties cover different cases: a title and a number that both come as "0", a
    // date for a slot that is filled and a date for a slot that is empty.
    s.run(QStringLiteral("setDocumentMetaData"), D::text(path),
          {{"WithProperties",
            D::record({{KRVMakeFourCharCode("dWnm"), D::text("0")},
                       {KRVMakeFourCharCode("dWnb"), D::text("0")},
                       {KRVMakeFourCharCode("dAt3"), KRVScriptingDateDescriptor(later)},
                       {KRVMakeFourCharCode("dAt4"), KRVScriptingDateDescriptor(later)}})}});
    ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    const QVariantMap values = storedValues(path);
    EXPECT_EQ(values.value(KRVDraughtingTitleKey), QString(""));
    // For the number "0" is a value like any other and replaces the 4; the title treats the same
    // text differently.
    EXPECT_EQ(values.value(KRVDraughtingNumberKey), QStringLiteral("0"));
    // The new date goes into the stored dictionary, and the style 2 that was there before stays.
    EXPECT_EQ(values.value(KRVDocumentDatedValueKey(3)),
              (QVariantMap{{KRVDatedValueDateKey, later}, {KRVDatedValueStyleKey, 2}}));
    // A date has no effect on a slot without a stored dated value; no new entry is made for it.
    EXPECT_FALSE(values.contains(KRVDocumentDatedValueKey(4)));
    QString error;
    const QVariantList array = pf::PropertyList::read(bytesOfFile(path), error).toList();
    // mid(1) leaves out the values, so this compares the rest of the drawing, which the rewrite
    // has to carry over unchanged.
    EXPECT_EQ(array.mid(1), pf::PropertyList::read(original, error).toList().mid(1));
    EXPECT_EQ(QFile::permissions(path), permissions);
}

TEST(ApplicationScripting, SetMetaDataLeavesWhatIsNoClosedDrawingAsItWas)
{
    ScriptRunner s;
    QTemporaryDir directory;
    const QString text = directory.filePath(QStringLiteral("notes.txt"));
    writeFile(text, "Not a drawing\n");
    // A property list too, but with a dictionary at the top, where the form that can be rewritten
    // has an array.
    const QString keyed = directory.filePath(QStringLiteral("keyed.vebu"));
    writeFile(keyed, binaryPlist(QVariantMap{{"$archiver", "NSKeyedArchiver"},
                                             {"$top", QVariantMap{}},
                                             {"$objects", QVariantList{"$null"}}}));
    WindowedDocument open;
    const QString openPath = directory.filePath(QStringLiteral("open.vexo"));
    writeFile(openPath, drawingWithValues({{KRVDraughtingTitleKey, QStringLiteral("Open")}}));
    // It is the path of a document in a window that makes the file count as open; the file itself
    // is an ordinary drawing that could be rewritten otherwise.
    open.document->setFilePath(openPath);

    struct Row {
        const char* name;
        QString path;
        int error;
    } rows[] = {
        {"a text file", text, KRVApplication::errorNotADrawing},
        {"a drawing in the keyed form", keyed, KRVApplication::errorNotADrawing},
        {"a drawing open in a window", openPath, KRVApplication::errorDrawingIsOpen},
        {"a folder", directory.path(), KRVApplication::errorFileNotReadable},
        {"a missing file", directory.filePath("missing.vexo"),
         KRVApplication::errorFileNotReadable},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Taken anew for the row at hand, so the comparison after the command shows that a refused
        // command has written nothing.
        const QByteArray before = bytesOfFile(row.path);
        s.run(QStringLiteral("setDocumentMetaData"), D::text(row.path),
              {{"WithProperties", D::record({{KRVMakeFourCharCode("dWnm"), D::text("New")}})}});
        EXPECT_EQ(s.errorNumber, row.error);
        EXPECT_EQ(bytesOfFile(row.path), before);
    }
    // Two things are wrong at once, the properties and the open drawing. The coercion error is the
    // one expected, so the properties are checked before the file's state.
    s.run(QStringLiteral("setDocumentMetaData"), D::text(openPath),
          {{"WithProperties", D::text("not a record")}});
    EXPECT_EQ(s.errorNumber, KRVScriptCommand::errorCoercionFailed);
}
