#include "DocumentFileSupport.h"

#include "annotations/KRVLetter.h"
#include "annotations/KRVText.h"
#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "app/KRVDocumentValueKeys.h"
#include "platform/ImageIO.h"
#include "platform/KeyedArchiver.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"
#include "platform/PropertyListValues.h"
#include "platform/TextStorage.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVRectangle.h"
#include "support/TestSupport.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSnapMark.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A class the keyed form never holds, under a name a file may put anywhere.
class ForeignObject : public pf::Coding {
public:
    QString classNameForCoder() const override { return QStringLiteral("NSTask"); }
    void encodeWithCoder(pf::KeyedArchiver& coder) const override
    {
        coder.encodeObject(QVariant(QStringLiteral("/bin/sh")), QStringLiteral("launchPath"));
    }
    void initWithCoder(pf::KeyedUnarchiver&) override {}
};

std::shared_ptr<KRVSectionItem> sheet(const KRVDocument& document)
{
    return document.generalManager()->sectionManager()->sectionItemFromName(
        QStringLiteral("section1"));
}

// The template drawing with a rectangle and a one-line text on its sheet, a chosen window
// state, print settings and document values.
std::shared_ptr<KRVDocument> editedDocument()
{
    auto document = openedDocument();
    const auto section = sheet(*document);
    const auto layer =
        document->generalManager()->layerManager()->layerItemFromName(QStringLiteral("0"));
    auto rectangle = std::make_shared<KRVRectangle>();
    rectangle->setRectangle({{10, 20, 0}, {30, 40}});
    rectangle->setLayerItem(layer);
    auto letter = std::make_shared<KRVLetter>();
    letter->setLine(QStringLiteral("plan"));
    letter->setOrigin({5, 5, 0});
    letter->setLayerItem(layer);
    auto text = std::make_shared<KRVText>();
    text->setRectangle({{50, 60, 0}, {40, 20}});
    text->setContents(QStringLiteral("area"));
    text->setLayerItem(layer);
    auto group = std::make_shared<KRVGroup>();
    auto circle = std::make_shared<KRVCircle>();
    circle->setRectangle({{0, 0, 0}, {8, 8}});
    circle->makeRealBounds();
    group->addChild(circle);
    group->setLayerItem(layer);
    group->setGroupName(QStringLiteral("wheel"));
    group->setDrawModeValue(KRVGroupDrawModeMask);
    group->setBlendModeValue(3);
    group->setIsClipValue(true);
    section->addShapes({rectangle, letter, text, group});

    KRVDrawWindowController& window = *document->drawWindowController();
    window.sectionTabView().selectTabViewItemAtIndex(1);
    window.setCurrentStrokeColorIndex(2);
    window.setSelectedSnapMask(130);
    window.setIsActualLineWidth(true);
    window.setShouldAntialias(false);
    pf::PrintInfo print;
    print.setLeftMargin(20);
    print.setPaperSize(QSizeF(842, 595));
    document->setPrintInfo(print);
    QVariantMap values = document->documentValuesDic().value_or(QVariantMap());
    values.insert(KRVFileAuthorKey, QStringLiteral("Ann"));
    values.insert(KRVDocumentMemoKey,
                  pf::objectVariant(std::make_shared<pf::TextStorage>(QStringLiteral("memo"))));
    document->setDocumentValuesDic(values);
    return document;
}

void expectSameDrawing(const KRVDocument& read, const KRVDocument& written)
{
    const auto shapes = sheet(read)->shapes();
    ASSERT_EQ(shapes.size(), 4u);
    EXPECT_TRUE(std::dynamic_pointer_cast<KRVRectangle>(shapes[0]));
    const auto letter = std::dynamic_pointer_cast<KRVLetter>(shapes[1]);
    ASSERT_TRUE(letter);
    EXPECT_EQ(letter->line(), QStringLiteral("plan"));
    const auto text = std::dynamic_pointer_cast<KRVText>(shapes[2]);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->contents().string(), QStringLiteral("area"));
    const auto group = std::dynamic_pointer_cast<KRVGroup>(shapes[3]);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->children().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<KRVCircle>(group->children()[0]));
    // Regression: the keyed form lost a group's name, modes and clip switch.
    EXPECT_EQ(group->groupName(), QStringLiteral("wheel"));
    EXPECT_EQ(group->drawMode(), KRVGroupDrawModeMask);
    EXPECT_EQ(group->blendMode(), 3u);
    EXPECT_TRUE(group->isClip());
    EXPECT_EQ(shapes[0]->layerName(), QStringLiteral("0"));
    EXPECT_EQ(read.generalManager()->sectionManager()->items().size(),
              written.generalManager()->sectionManager()->items().size());
    const KRVDrawWindowController& window = *read.drawWindowController();
    EXPECT_EQ(window.arrayOfArchiveDrawWindowController(),
              written.drawWindowController()->arrayOfArchiveDrawWindowController());
    EXPECT_EQ(window.currentTabViewItem(), sheet(read)->tabViewItem());
    EXPECT_EQ(read.printInfo(), written.printInfo());
    EXPECT_FALSE(read.undoManager()->canUndo());
    EXPECT_FALSE(read.isDocumentEdited());
}

} // namespace

TEST(DocumentFiles, NewDocumentStartsFromTheTemplate)
{
    const auto document = openedDocument();
    ASSERT_TRUE(document->generalManager());
    const auto sections = document->generalManager()->sectionManager();
    ASSERT_TRUE(sections);
    EXPECT_TRUE(sections->layoutSectionItem());
    EXPECT_TRUE(sheet(*document));
    EXPECT_EQ(document->drawWindowController()->sectionTabView().numberOfTabViewItems(),
              long(sections->items().size()));
    QString path;
    QString error;
    const QVariantList stored = pf::plistArray(
        pf::PropertyList::read(KRVDocument::dataFromNewFileWithURL(path, error), error));
    ASSERT_EQ(stored.size(), 5) << error.toStdString();
    // Compared as written: values read from a file carry the reader's number types.
    const auto asStored = [](const QVariantList& value) {
        QString readError;
        return pf::PropertyList::read(tralm::test::binaryPlist(QVariant(value)), readError);
    };
    EXPECT_EQ(asStored(document->generalManager()->arrayOfArchiveManagers()), stored[2])
        << "the drawing is the template's";
    // The window state is the template's, but a new drawing opens on its first sheet, not on
    // the layout.
    const KRVDrawWindowController& window = *document->drawWindowController();
    EXPECT_EQ(window.currentTabViewItem(), sheet(*document)->tabViewItem());
    EXPECT_EQ(pf::plistArray(asStored(window.arrayOfArchiveDrawWindowController())).mid(1),
              pf::plistArray(stored[3]).mid(1));
    // The whole sheet, A4 across, prints on one A4 paper across.
    const pf::PrintInfo& print = document->printInfo();
    EXPECT_EQ(print, document->generalManager()->formItem()->wholeSheetPrintInfo());
    EXPECT_NEAR(print.paperSize().width(), 841.89, 0.01);
    EXPECT_NEAR(print.paperSize().height(), 595.28, 0.01);
    EXPECT_EQ(print.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(document->generalManager()->formItem()->printRect(),
              document->generalManager()->formItem()->paperRectInDisplay());
    EXPECT_FALSE(document->undoManager()->canUndo());
    EXPECT_FALSE(document->isDocumentEdited());
}

// Files made from the template once stored empty print settings, and keyed files may store
// none: they print their whole sheet. Settings a file stored are kept as they are.
TEST(DocumentFiles, ADrawingWithoutPrintSettingsOfItsOwnPrintsItsWholeSheet)
{
    QTemporaryDir directory;
    pf::PrintInfo own;
    own.setPaperSize({595, 842});
    own.setScalingFactor(0.5);
    const struct {
        const char* name;
        QString type;
        std::optional<pf::PrintInfo> stored;
    } rows[] = {
        {"empty settings, property-list form", KRVDocument::plistBinaryTypeName(), pf::PrintInfo()},
        {"empty settings, keyed form", KRVDocument::codingTypeName(), pf::PrintInfo()},
        {"no settings, keyed form", KRVDocument::codingTypeName(), std::nullopt},
        {"settings of its own", KRVDocument::plistBinaryTypeName(), own},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto written = openedDocument();
        // An A3 sheet upright, so that the settings are seen to follow the sheet.
        const auto form = written->generalManager()->formItem();
        form->setSheetType(KRVFormItem::A3);
        form->setOrient(0);
        written->setPrintInfo(row.stored.value_or(pf::PrintInfo()));
        QString error;
        QByteArray data = written->dataOfType(row.type, error);
        ASSERT_FALSE(data.isEmpty()) << error.toStdString();
        if (!row.stored) {
            QVariantMap root = pf::PropertyList::read(data, error).toMap();
            QVariantMap top = root.value(QStringLiteral("$top")).toMap();
            ASSERT_EQ(top.remove(QStringLiteral("Dc_pi")), 1);
            root.insert(QStringLiteral("$top"), top);
            data = tralm::test::binaryPlist(QVariant(root));
        }
        const auto read =
            openFile(writeFile(directory, QStringLiteral("p"), data), row.type, error);
        ASSERT_TRUE(read) << error.toStdString();
        const pf::PrintInfo& print = read->printInfo();
        if (row.stored && !row.stored->dictionary().isEmpty()) {
            EXPECT_EQ(print, own);
            continue;
        }
        EXPECT_NEAR(print.paperSize().width(), 841.89, 0.01);
        EXPECT_NEAR(print.paperSize().height(), 1190.55, 0.01);
        EXPECT_EQ(print.leftMargin() + print.rightMargin() + print.topMargin() +
                      print.bottomMargin(),
                  0.0);
        EXPECT_EQ(print.scalingFactor(), 1.0);
        EXPECT_FALSE(read->undoManager()->canUndo());
        EXPECT_FALSE(read->isDocumentEdited());
    }
}

TEST(DocumentFiles, PropertyListFormRoundTrips)
{
    QTemporaryDir directory;
    const auto written = editedDocument();
    QString error;
    const QByteArray data = written->dataOfType(KRVDocument::plistBinaryTypeName(), error);
    ASSERT_FALSE(data.isEmpty()) << error.toStdString();
    EXPECT_TRUE(tralm::test::plistlibAccepts(
        data, QStringLiteral("assert len(a) == 5\n"
                             "assert a[0]['fileAuthor'] == 'Ann'\n"
                             "assert 'applicationVersion' in a[0]\n"
                             "assert isinstance(a[4], bytes) and a[4][:2] in (b'II', b'MM')\n"
                             "assert a[3] == [1, 2, 130, True, False]\n")));

    const auto read = openFile(writeFile(directory, QStringLiteral("a.vexo"), data),
                               KRVDocument::plistBinaryTypeName(), error);
    ASSERT_TRUE(read) << error.toStdString();
    expectSameDrawing(*read, *written);
    EXPECT_EQ(read->fileAuthor(), QStringLiteral("Ann"));
    const auto memo = KRVDocument::memoOf(read->documentValuesDic().value_or(QVariantMap()));
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->string(), QStringLiteral("memo"));
}

TEST(DocumentFiles, StoredValuesWithoutMemoAndAnUnreadPreview)
{
    QTemporaryDir directory;
    const auto written = editedDocument();
    QVariantMap values = *written->documentValuesDic();
    values.remove(KRVDocumentMemoKey);
    values.insert(KRVApplicationVersionKey, QStringLiteral("0.0.1"));
    written->setDocumentValuesDic(values);
    const QVariantMap stored = written->documentValueArchived();
    EXPECT_FALSE(stored.contains(KRVDocumentMemoKey));
    EXPECT_EQ(stored.value(KRVApplicationVersionKey).toString(),
              KRVAppDelegate::applicationVersion());

    QString error;
    QVariantList root = pf::plistArray(
        pf::PropertyList::read(written->archiveToDataInPListBinaryType(error), error));
    ASSERT_EQ(root.size(), 5);
    root[4] = QByteArray("no image");
    const QByteArray data =
        pf::PropertyList::write(QVariant(root), pf::PropertyListFormat::Binary, error);
    const auto read = openFile(writeFile(directory, QStringLiteral("b.vexo"), data),
                               KRVDocument::plistBinaryTypeName(), error);
    ASSERT_TRUE(read) << error.toStdString();
    const auto memo = KRVDocument::memoOf(*read->documentValuesDic());
    ASSERT_TRUE(memo);
    EXPECT_TRUE(memo->string().isEmpty());
}

// The keyed form keeps the document values under a key of its own, "Dc_dv", which a reader
// that does not know it passes over: a keyed file without it (as older writers made) opens,
// with no document values.
TEST(DocumentFiles, KeyedFormRoundTripsWithTheDocumentValues)
{
    QTemporaryDir directory;
    const auto written = editedDocument();
    written->setFileOrganization(QStringLiteral("Works"));
    QString error;
    const QByteArray data = written->dataOfType(KRVDocument::codingTypeName(), error);
    ASSERT_FALSE(data.isEmpty()) << error.toStdString();
    {
        SCOPED_TRACE("with the values");
        const auto read = openFile(writeFile(directory, QStringLiteral("a.vebu"), data),
                                   KRVDocument::codingTypeName(), error);
        ASSERT_TRUE(read) << error.toStdString();
        expectSameDrawing(*read, *written);
        EXPECT_DOUBLE_EQ(read->documentVersion(), 0.98);
        EXPECT_EQ(read->fileAuthor(), QStringLiteral("Ann"));
        EXPECT_EQ(read->fileOrganization(), QStringLiteral("Works"));
        const auto memo = KRVDocument::memoOf(read->documentValuesDic().value_or(QVariantMap()));
        ASSERT_TRUE(memo);
        EXPECT_EQ(memo->string(), QStringLiteral("memo"));
        for (int i = 1; i <= KRVDocumentDatedValueCount; ++i)
            EXPECT_EQ(read->dateOfDatedValue(KRVDocumentDatedValueKey(i)),
                      written->dateOfDatedValue(KRVDocumentDatedValueKey(i)))
                << "dated value " << i;
    }
    {
        SCOPED_TRACE("without them");
        QVariantMap archive = pf::PropertyList::read(data, error).toMap();
        QVariantMap top = archive.value(QStringLiteral("$top")).toMap();
        ASSERT_EQ(top.remove(QStringLiteral("Dc_dv")), 1);
        archive.insert(QStringLiteral("$top"), top);
        const auto read = openFile(
            writeFile(directory, QStringLiteral("old.vebu"), tralm::test::binaryPlist(archive)),
            KRVDocument::codingTypeName(), error);
        ASSERT_TRUE(read) << error.toStdString();
        expectSameDrawing(*read, *written);
        EXPECT_FALSE(read->documentValuesDic());
    }
}

// A file is read by what it holds, not by its name: a keyed file renamed ".vexo" opens, and
// a save writes back the form it was in.
TEST(DocumentFiles, EachFormOpensUnderAnyName)
{
    QTemporaryDir directory;
    const auto written = editedDocument();
    KRVDocumentController& documents = KRVDocumentController::sharedDocumentController();
    for (const QString& form :
         {KRVDocument::plistBinaryTypeName(), KRVDocument::codingTypeName()}) {
        QString error;
        const QByteArray data = written->dataOfType(form, error);
        ASSERT_FALSE(data.isEmpty()) << error.toStdString();
        for (const char* name : {"plan.vexo", "plan.vebu", "plan.VEXO", "plan", "plan.txt"}) {
            SCOPED_TRACE(form.toStdString() + " as " + name);
            const QString path = writeFile(directory, QString::fromLatin1(name), data);
            const auto read = documents.openDocumentWithContentsOfFile(path, error);
            ASSERT_TRUE(read) << error.toStdString();
            expectSameDrawing(*read, *written);
            EXPECT_EQ(read->fileAuthor(), QStringLiteral("Ann"));
            EXPECT_EQ(read->fileType(), form);
            read->close();
            // The closed document leaves the list of open ones.
            QCoreApplication::processEvents();
            QFile::remove(path);
        }
    }
}

// A file that is no drawing, or a damaged one, is refused in words a user understands, with
// the reason, and the open drawing stays as it was.
TEST(DocumentFiles, BadFilesAreRefusedAndNothingIsHalfRead)
{
    QTemporaryDir directory;
    const auto good = editedDocument();
    QString error;
    const QByteArray plist = good->archiveToDataInPListBinaryType(error);
    const QByteArray keyed = good->archiveToDataInCodingStoreType(error);
    QVariantList shortRoot = pf::plistArray(pf::PropertyList::read(plist, error));
    shortRoot.resize(3);
    QVariantList swapped = pf::plistArray(pf::PropertyList::read(plist, error));
    std::swap(swapped[2], swapped[3]);
    QVariantList mistyped = pf::plistArray(pf::PropertyList::read(plist, error));
    mistyped[1] = QStringLiteral("print settings");
    const QByteArray keyedWithoutDrawing = [] {
        pf::KeyedArchiver archiver;
        archiver.encodeObject(QVariant(QStringLiteral("0.98")), QStringLiteral("Dc_vn"));
        return archiver.finishEncoding();
    }();
    const QByteArray keyedWithForeignClass = [] {
        pf::KeyedArchiver archiver;
        archiver.encodeObject(std::make_shared<ForeignObject>(), QStringLiteral("Dc_GM"));
        archiver.encodeObject(QVariant(QVariantList{0, 0, 0, false, true}),
                              QStringLiteral("Dc_WiC"));
        return archiver.finishEncoding();
    }();
    // The document values stored as a text.
    const QByteArray keyedWithTextValues = [&] {
        QVariantMap archive = pf::PropertyList::read(keyed, error).toMap();
        QVariantList objects = pf::plistArray(archive.value(QStringLiteral("$objects")));
        objects.append(QStringLiteral("no values"));
        QVariantMap top = archive.value(QStringLiteral("$top")).toMap();
        top.insert(QStringLiteral("Dc_dv"),
                   QVariant::fromValue(pf::PlistUid{quint64(objects.size() - 1)}));
        archive.insert(QStringLiteral("$objects"), QVariant(objects));
        archive.insert(QStringLiteral("$top"), top);
        return tralm::test::binaryPlist(archive);
    }();
    const QString native = KRVDocument::plistBinaryTypeName();
    const QString refusal =
        QStringLiteral("\"bad.vexo\" is not a Tralm drawing, or it is damaged: ");
    struct Row {
        const char* name;
        QByteArray data;
        const char* reason;
        QString type = KRVDocument::plistBinaryTypeName();
    } rows[] = {
        {"an empty file", QByteArray(), "the file is empty"},
        {"bytes that are no property list", QByteArray("bplist00garbage"),
         "it is not a property list"},
        {"a letter", QByteArray("Dear user,\nthis is a letter.\n"), "it is not a property list"},
        {"a truncated property-list file", plist.left(plist.size() / 2),
         "it is not a property list"},
        {"a truncated keyed file", keyed.left(keyed.size() / 2), "it is not a property list"},
        {"a root array of three", tralm::test::binaryPlist(shortRoot),
         "its array holds 3 elements, not at least 4"},
        {"the managers and the window state swapped", tralm::test::binaryPlist(swapped),
         "its drawing cannot be read"},
        {"print settings that are no data", tralm::test::binaryPlist(mistyped),
         "its elements are not the document values, the print settings and the managers"},
        {"a dictionary that is no keyed archive", tralm::test::binaryPlist(QVariantMap()),
         "neither a keyed archive nor an array"},
        {"a text in a property list", tralm::test::binaryPlist(QStringLiteral("plan")),
         "neither a keyed archive nor an array"},
        {"a keyed archive without a drawing", keyedWithoutDrawing,
         "its archive holds no drawing (\"Dc_GM\")"},
        {"a keyed archive naming a class outside the model", keyedWithForeignClass, "\"NSTask\""},
        {"keyed document values that are no dictionary", keyedWithTextValues,
         "its document values (\"Dc_dv\") are not a dictionary"},
        {"a type read nowhere", plist, "are not read here", QStringLiteral("svg")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto document = editedDocument();
        const auto drawing = document->generalManager();
        const QString path = writeFile(directory, QStringLiteral("bad.vexo"), row.data);
        EXPECT_FALSE(document->unArchiveFromFilePath(path, row.type, error));
        if (row.type == native) {
            EXPECT_TRUE(error.startsWith(refusal)) << error.toStdString();
        }
        EXPECT_TRUE(error.contains(QLatin1String(row.reason))) << error.toStdString();
        EXPECT_EQ(document->generalManager(), drawing);
        EXPECT_EQ(document->fileAuthor(), QStringLiteral("Ann"));
        EXPECT_EQ(document->drawWindowController()->sectionTabView().numberOfTabViewItems(),
                  long(drawing->sectionManager()->items().size()));
    }
}

// The keyed form names the class of every object it holds; a file may name any. One that
// names a class the reader does not make, deep inside a drawing that reads well up to there,
// is refused whole, saying which class, and the open drawing stays as it was.
TEST(DocumentFiles, AKeyedDrawingNamingAClassOutsideTheAllowListIsRefused)
{
    QTemporaryDir directory;
    QString error;
    const QByteArray good = editedDocument()->dataOfType(KRVDocument::codingTypeName(), error);
    ASSERT_FALSE(good.isEmpty()) << error.toStdString();
    QVariantMap archive = pf::PropertyList::read(good, error).toMap();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    QVariantList objects = pf::plistArray(archive.value(QStringLiteral("$objects")));
    int renamed = 0;
    for (QVariant& object : objects) {
        QVariantMap entry = object.toMap();
        if (entry.value(QStringLiteral("$classname")) == QStringLiteral("KRVCircle")) {
            entry.insert(QStringLiteral("$classname"), QStringLiteral("NSTask"));
            object = QVariant(entry);
            ++renamed;
        }
    }
    ASSERT_EQ(renamed, 1) << "the group's circle names its class once";
    archive.insert(QStringLiteral("$objects"), QVariant(objects));
    const QString path =
        writeFile(directory, QStringLiteral("task.vebu"), tralm::test::binaryPlist(archive));

    const auto document = editedDocument();
    const auto drawing = document->generalManager();
    const auto shapes = sheet(*document)->shapes();
    EXPECT_FALSE(document->unArchiveFromFilePath(path, KRVDocument::codingTypeName(), error));
    EXPECT_TRUE(error.contains(QLatin1String("\"NSTask\"")) &&
                error.contains(QLatin1String("not allowed")))
        << error.toStdString();
    EXPECT_EQ(document->generalManager(), drawing);
    EXPECT_EQ(sheet(*document)->shapes(), shapes);
    EXPECT_EQ(document->fileAuthor(), QStringLiteral("Ann"));

    // Opened as a new window: no window.
    error.clear();
    EXPECT_FALSE(openFile(path, KRVDocument::codingTypeName(), error));
    EXPECT_TRUE(error.contains(QLatin1String("NSTask"))) << error.toStdString();
}

TEST(DocumentFiles, RevertRestoresTheFileOrKeepsTheEditsWhenItCannot)
{
    QTemporaryDir directory;
    const auto document = editedDocument();
    QString error;
    const QByteArray data = document->archiveToDataInPListBinaryType(error);
    const QString goodPath = writeFile(directory, QStringLiteral("good.vexo"), data);
    const QString truncatedPath =
        writeFile(directory, QStringLiteral("truncated.vexo"), data.left(data.size() - 40));
    int reverts = 0;
    const pf::ObserverToken observer = pf::NotificationCenter::defaultCenter().observe(
        KRVRevertNotification, document.get(), [&](const pf::Notification&) { ++reverts; });

    auto extra = std::make_shared<KRVRectangle>();
    extra->setRectangle({{0, 0, 0}, {1, 1}});
    extra->setLayerItem(
        document->generalManager()->layerManager()->layerItemFromName(QStringLiteral("0")));
    sheet(*document)->addShapes({extra});
    document->setFileAuthor(QStringLiteral("Bea"));
    document->updateChangeCount(pf::UndoManager::Change::Done);
    {
        SCOPED_TRACE("from a truncated file");
        EXPECT_FALSE(
            document->readFromURL(truncatedPath, KRVDocument::plistBinaryTypeName(), error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(sheet(*document)->shapes().size(), 5u) << "the edits stay";
        EXPECT_EQ(document->fileAuthor(), QStringLiteral("Bea"));
        EXPECT_TRUE(document->isDocumentEdited());
    }
    {
        SCOPED_TRACE("from the file");
        EXPECT_TRUE(document->readFromURL(goodPath, KRVDocument::plistBinaryTypeName(), error))
            << error.toStdString();
        EXPECT_EQ(sheet(*document)->shapes().size(), 4u);
        EXPECT_EQ(document->fileAuthor(), QStringLiteral("Ann"));
        EXPECT_FALSE(document->isDocumentEdited());
        EXPECT_FALSE(document->undoManager()->canUndo());
    }
    EXPECT_EQ(reverts, 2);
}

TEST(DocumentFiles, PreviewIsTheLayoutSheetOnWhite)
{
    const auto document = editedDocument();
    const QByteArray tiff = document->previewData();
    ASSERT_TRUE(tiff.startsWith("II") || tiff.startsWith("MM"));
    QString error;
    const QImage preview = pf::readImage(tiff, error);
    ASSERT_FALSE(preview.isNull()) << error.toStdString();
    EXPECT_EQ(std::max(preview.width(), preview.height()), 1200);
    const QSizeF paper =
        QSizeF(document->generalManager()->formItem()->paperRectInDisplay().size.width,
               document->generalManager()->formItem()->paperRectInDisplay().size.height);
    EXPECT_NEAR(double(preview.width()) / preview.height(), paper.width() / paper.height(), 0.01);
    EXPECT_EQ(preview.pixelColor(0, 0), QColor(Qt::white));
}

TEST(DocumentWindowState, ThirdTabColourSnapsAndSwitchesReopen)
{
    QTemporaryDir directory;
    for (const QString& type :
         {KRVDocument::plistBinaryTypeName(), KRVDocument::codingTypeName()}) {
        SCOPED_TRACE(type.toStdString());
        const auto written = openedDocument();
        const auto third = KRVSectionItem::make();
        third->setSectionName(QStringLiteral("section3"));
        written->generalManager()->sectionManager()->addSectionItem(third);
        KRVDrawWindowController& window = *written->drawWindowController();
        window.sectionTabView().addTabViewItem(third->tabViewItem());
        ASSERT_EQ(window.sectionTabView().numberOfTabViewItems(), 3);
        window.sectionTabView().selectTabViewItemAtIndex(2);
        window.setCurrentStrokeColorIndex(2);
        window.setSelectedSnapMask(KRVSnapMaskCorner | KRVSnapMaskGrid);
        window.setIsActualLineWidth(true);
        window.setShouldAntialias(false);
        EXPECT_EQ(window.arrayOfArchiveDrawWindowController(),
                  (QVariantList{qint64(2), qint64(2), qint64(130), true, false}));

        QString error;
        const QByteArray data = written->dataOfType(type, error);
        ASSERT_FALSE(data.isEmpty()) << error.toStdString();
        const auto read =
            openFile(writeFile(directory, QStringLiteral("state"), data), type, error);
        ASSERT_TRUE(read) << error.toStdString();
        const KRVDrawWindowController& reopened = *read->drawWindowController();
        EXPECT_EQ(reopened.sectionTabView().indexOfTabViewItem(reopened.currentTabViewItem().get()),
                  2);
        EXPECT_EQ(reopened.currentStrokeColorIndex(), 2u);
        EXPECT_EQ(reopened.selectedSnapMask(), KRVSnapMaskCorner | KRVSnapMaskGrid);
        EXPECT_TRUE(reopened.isActualLineWidth());
        EXPECT_FALSE(reopened.shouldAntialias());
    }
}

// A stored window state comes from a file: each element that holds a fitting value is
// applied, the others are skipped, and a missing tab shows the first sheet after the layout.
TEST(DocumentWindowState, StoredStatesApplyWhatFits)
{
    struct Expected {
        long tab;
        unsigned long colour;
        quint64 snaps;
        bool lineWidth;
        bool antialias;
    };
    // Shown before: the layout sheet's tab.
    const Expected before{0, 3, 0x04, false, true};
    struct Row {
        const char* name;
        QVariant state;
        Expected after;
    } rows[] = {
        {"two elements", QVariantList{qint64(0), qint64(2)}, {0, 2, 0x04, false, true}},
        {"strings everywhere",
         QVariantList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("130"),
                      QStringLiteral("1"), QStringLiteral("0")},
         {1, 3, 0x04, false, true}},
        {"tab 7 of 2",
         QVariantList{qint64(7), qint64(1), qint64(2), true, false},
         {1, 1, 0x02, true, false}},
        {"a negative tab and mask",
         QVariantList{qint64(-1), qint64(0), qint64(-1), true, true},
         {1, 0, 0x04, true, true}},
        {"snap bits outside the matrix",
         QVariantList{qint64(1), qint64(0), qint64(0x1FFF), 0, 1},
         {1, 0, 0xFE, false, true}},
        {"a colour mode past black and white",
         QVariantList{qint64(1), qint64(4), qint64(0)},
         {1, 3, 0x00, false, true}},
        {"reals", QVariantList{1.0, 2.0, 130.0, 1.0, 0.0}, {1, 3, 0x04, false, true}},
        {"no array", QVariant(QVariantMap{{QStringLiteral("a"), 1}}), {1, 3, 0x04, false, true}},
        {"extra elements",
         QVariantList{qint64(1), qint64(1), qint64(2), true, false, 99},
         {1, 1, 0x02, true, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto document = openedDocument();
        KRVDrawWindowController& window = *document->drawWindowController();
        ASSERT_EQ(window.sectionTabView().numberOfTabViewItems(), 2);
        window.sectionTabView().selectTabViewItemAtIndex(before.tab);
        window.setCurrentStrokeColorIndex(before.colour);
        window.setSelectedSnapMask(before.snaps);
        window.setIsActualLineWidth(before.lineWidth);
        window.setShouldAntialias(before.antialias);

        window.setUpDrawWindowControllerWithArray(row.state);
        EXPECT_EQ(window.sectionTabView().indexOfTabViewItem(window.currentTabViewItem().get()),
                  row.after.tab);
        EXPECT_EQ(window.currentStrokeColorIndex(), row.after.colour);
        EXPECT_EQ(window.selectedSnapMask(), row.after.snaps);
        EXPECT_EQ(window.isActualLineWidth(), row.after.lineWidth);
        EXPECT_EQ(window.shouldAntialias(), row.after.antialias);
    }
}

TEST(DocumentWindowState, AFileWithAMistypedStateStillOpens)
{
    QTemporaryDir directory;
    const auto written = editedDocument();
    QString error;
    QVariantList root = pf::plistArray(
        pf::PropertyList::read(written->archiveToDataInPListBinaryType(error), error));
    ASSERT_EQ(root.size(), 5);
    root[3] = QStringLiteral("no state");
    const auto read = openFile(
        writeFile(directory, QStringLiteral("s.vexo"), tralm::test::binaryPlist(QVariant(root))),
        KRVDocument::plistBinaryTypeName(), error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(sheet(*read)->shapes().size(), 4u) << "the drawing is read whole";
    const KRVDrawWindowController& window = *read->drawWindowController();
    EXPECT_EQ(window.currentTabViewItem(), sheet(*read)->tabViewItem())
        << "a state that names no tab opens on the first sheet, not the layout";
}

TEST(DocumentWindowState, DictionaryFormAppliesTheKeysPresent)
{
    const auto document = openedDocument();
    KRVDrawWindowController& window = *document->drawWindowController();
    window.sectionTabView().selectTabViewItemAtIndex(1);
    window.setSelectedSnapMask(0x10);
    const QVariantMap stored = window.dictionaryOfArchiveDrawWindowController();
    EXPECT_EQ(stored.value(QStringLiteral("WiC_ci")).toLongLong(), 1);
    EXPECT_EQ(stored.value(QStringLiteral("WiC_ss")).toLongLong(), 0x10);
    window.setUpDrawWindowControllerWithDictionary(
        {{QStringLiteral("WiC_cci"), qint64(3)}, {QStringLiteral("WiC_sa"), false}});
    EXPECT_EQ(window.sectionTabView().indexOfTabViewItem(window.currentTabViewItem().get()), 1)
        << "an absent tab key keeps the tab";
    EXPECT_EQ(window.currentStrokeColorIndex(), 3u);
    EXPECT_EQ(window.selectedSnapMask(), 0x10u);
    EXPECT_FALSE(window.shouldAntialias());
}

TEST(DocumentFiles, AFormWithoutPaperSavesWithoutPreview)
{
    const auto document = editedDocument();
    document->generalManager()->formItem()->setPaperRectInDisplay({{16000, 16000}, {0, 0}});
    EXPECT_TRUE(document->previewData().isEmpty());
    QString error;
    const QByteArray data = document->archiveToDataInPListBinaryType(error);
    ASSERT_FALSE(data.isEmpty()) << error.toStdString();
    const QVariantList root = pf::plistArray(pf::PropertyList::read(data, error));
    ASSERT_EQ(root.size(), 5);
    EXPECT_TRUE(root[4].toByteArray().isEmpty());
    const auto read = std::make_shared<KRVDocument>();
    read->makeWindowControllers();
    EXPECT_TRUE(read->unArchiveFromData(data, error)) << error.toStdString();
    EXPECT_FALSE(document->archiveToDataInCodingStoreType(error).isEmpty()) << error.toStdString();
}

// The property-list form keeps colours to two decimals a component; a save that rounds any says
// so in the window's status line, counting them. The keyed form keeps them whole.
TEST(DocumentFiles, ASaveThatRoundsColoursSaysHowMany)
{
    QTemporaryDir directory;
    const struct {
        const char* name;
        QString type;
        std::vector<pf::Color> colours;
        QString told;
    } rows[] = {
        {"colours of two decimals",
         KRVDocument::plistBinaryTypeName(),
         {pf::Color(0.25, 0.5, 0.75), pf::Color(0.1, 0.2, 0.3, 0.5)},
         QString()},
        {"one colour finer",
         KRVDocument::plistBinaryTypeName(),
         {pf::Color(0.25, 0.5, 0.75), pf::Color(128 / 255.0, 0.2, 0.3)},
         QStringLiteral("1 colour")},
        {"a stroke and a fill finer",
         KRVDocument::plistBinaryTypeName(),
         {pf::Color(0.123, 0.5, 0.75), pf::Color(0.1, 0.2, 0.3, 0.4567)},
         QStringLiteral("2 colours")},
        {"the keyed form",
         KRVDocument::codingTypeName(),
         {pf::Color(0.123, 0.5, 0.75), pf::Color(0.1, 0.2, 0.3, 0.4567)},
         QString()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto document = openedDocument();
        auto rectangle = std::make_shared<KRVRectangle>();
        rectangle->setRectangle({{10, 20, 0}, {30, 40}});
        rectangle->setLayerItem(document->generalManager()->layerManager()->currentLayerItem());
        rectangle->setStrokeColor(row.colours[0]);
        rectangle->setFillColor(row.colours[1]);
        sheet(*document)->addShapes({rectangle});
        QString error;
        ASSERT_TRUE(
            document->saveToFile(directory.filePath(QStringLiteral("colours")), row.type, error))
            << error.toStdString();
        const QString status = document->drawWindowController()->statusMessage();
        if (row.told.isEmpty()) {
            EXPECT_TRUE(status.isEmpty()) << status.toStdString();
            continue;
        }
        EXPECT_TRUE(status.contains(row.told)) << status.toStdString();
        EXPECT_TRUE(status.contains(QLatin1String(".vebu"))) << "names the form that keeps them";
    }
}

// Regression: a text inside a group inside a group was measured while the property-list form
// was read, before it reached its sheet through its groups, with the spacing of its letters
// at a scale of 1. On a sheet at 1:2 it opened with a wider box than it was saved with.
TEST(DocumentFiles, ATextInNestedGroupsKeepsItsBoxOnAScaledSheet)
{
    const auto written = openedDocument();
    const auto section = sheet(*written);
    section->setScaleFactor(2);
    auto letter = std::make_shared<KRVLetter>();
    letter->setSectionItem(section);
    letter->setLine(QStringLiteral("flange"));
    letter->setOrigin({5, 5, 0});
    letter->setFontSize(20);
    letter->setKerning(1.5f);
    letter->setStringAngle(30);
    letter->makeRealBounds();
    auto inner = std::make_shared<KRVGroup>();
    inner->addChild(letter);
    auto circle = std::make_shared<KRVCircle>();
    circle->setRectangle({{0, 0, 0}, {8, 8}});
    circle->makeRealBounds();
    auto outer = std::make_shared<KRVGroup>();
    outer->addChild(inner);
    outer->addChild(circle);
    outer->setLayerItem(written->generalManager()->layerManager()->currentLayerItem());
    outer->setSectionItem(section);
    outer->makeRealBounds();
    section->addShapes({outer});

    QTemporaryDir directory;
    QString error;
    const QString type = KRVDocument::plistBinaryTypeName();
    const auto read =
        openFile(writeFile(directory, QStringLiteral("scaled"), written->dataOfType(type, error)),
                 type, error);
    ASSERT_TRUE(read) << error.toStdString();
    const auto group = std::dynamic_pointer_cast<KRVGroup>(sheet(*read)->shapes().at(0));
    ASSERT_TRUE(group);
    const auto readInner = std::dynamic_pointer_cast<KRVGroup>(group->children().at(0));
    ASSERT_TRUE(readInner);
    const auto readLetter = std::dynamic_pointer_cast<KRVLetter>(readInner->children().at(0));
    ASSERT_TRUE(readLetter);
    EXPECT_EQ(readLetter->realBounds(), letter->realBounds());
    EXPECT_EQ(group->realBounds(), outer->realBounds());
}
