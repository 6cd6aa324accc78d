#include "DocumentFileSupport.h"

#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "exchange/sxf/lib/Reader.h"
#include "platform/Alert.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "resources/KRVStyleManager.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVRectangle.h"
#include "support/UserDefaultsGuard.h"
#include "ui/palettes/KRVModalPaletteController.h"
#include "ui/palettes/KRVSXFFileInfomationPaletteController.h"
#include "view/KRVDrawWindowController.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

namespace {

using Palette = KRVSXFFileInfomationPaletteController;

// A document with its window, started from the new-document template, with a rectangle and a
// circle on its first section.
std::shared_ptr<KRVDocument> drawnDocument()
{
    const std::shared_ptr<KRVDocument> document = openedDocument();
    const std::shared_ptr<KRVGeneralManager> general = document->generalManager();
    const auto section = general->sectionManager()->sectionItemFromName(QStringLiteral("section1"));
    const auto layer = general->layerManager()->layerItemFromName(QStringLiteral("0"));
    auto rectangle = std::make_shared<KRVRectangle>();
    rectangle->setRectangle({{10, 20, 0}, {30, 40}});
    rectangle->setLayerItem(layer);
    auto circle = std::make_shared<KRVCircle>();
    circle->setRectangle({{60, 20, 0}, {20, 20}});
    circle->setLayerItem(layer);
    section->addShapes({rectangle, circle});
    document->updateChangeCount(pf::UndoManager::Change::Done);
    return document;
}

// The SVG header comes from the application's defaults, which a running program has read.
KRVAppDelegate& withApplicationDefaults()
{
    KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
    if (delegate.applicationDefault().isEmpty())
        delegate.initAppDefault();
    return delegate;
}

// Plays the user: each run of the file-information palette types the next pair and presses
// OK (or Cancel for an empty pair); every alert is kept and answered OK.
struct User {
    std::deque<std::pair<QString, QString>> answers;
    int runs = 0;
    std::vector<QString> alerts;
    tralm::test::UserDefaultsGuard guard;
    KRVModalPaletteController::ModalRunnerScope runner{[this](KRVModalPaletteController& p) {
        ++runs;
        auto& palette = static_cast<Palette&>(p);
        if (answers.empty()) {
            palette.cancelButton().click();
            return;
        }
        const auto [author, organization] = answers.front();
        answers.pop_front();
        palette.authorField().setText(author);
        palette.organizationField().setText(organization);
        palette.okButton().click();
    }};
    pf::AlertPresenterScope presenter{[this](const pf::Alert& alert) {
        alerts.push_back(alert.messageText + QLatin1Char('\n') + alert.informativeText);
        return pf::Alert::FirstButtonReturn;
    }};
};

QStringList sectionNames(const KRVDocument& document)
{
    QStringList names;
    for (const auto& section : document.generalManager()->sectionManager()->items())
        names << section->sectionName();
    return names;
}

QStringList layerNames(const KRVDocument& document)
{
    QStringList names;
    for (const auto& layer : document.generalManager()->layerManager()->items())
        names << layer->layerName();
    return names;
}

std::size_t shapeCount(const KRVDocument& document)
{
    std::size_t count = 0;
    for (const auto& section : document.generalManager()->sectionManager()->items())
        count += section->shapes().size();
    return count;
}

void expectLayoutShownAndOwnColours(KRVDocument& document)
{
    KRVDrawWindowController& window = *document.drawWindowController();
    const auto layout = document.generalManager()->sectionManager()->layoutSectionItem();
    ASSERT_TRUE(layout);
    EXPECT_EQ(window.currentTabViewItem(), layout->tabViewItem());
    EXPECT_EQ(window.currentStrokeColorIndex(), 0u);
    EXPECT_FALSE(document.isDocumentEdited());
    EXPECT_FALSE(document.undoManager()->canUndo());
}

} // namespace

TEST(DocumentExchange, SavedSxfCarriesThePalettesHeaderAndOpensInEitherSpelling)
{
    struct Row {
        const char* name;
        QString saveType;
        int documentType;
        sxf::Form form;
        QStringList openTypes;
    };
    const Row rows[] = {
        {"SFC", QStringLiteral("SFC"), 0, sxf::Form::SFC, {"SFC", "sfc"}},
        {"Part 21", QStringLiteral("p21"), 1, sxf::Form::Part21, {"P21", "p21"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("plan.") + row.saveType.toLower());
        const std::shared_ptr<KRVDocument> written = drawnDocument();
        User user;
        // The first author is refused: the alert, then the palette again.
        user.answers = {{QStringLiteral("山田"), QStringLiteral("Works")},
                        {QStringLiteral("Ann"), QStringLiteral("Works")}};
        QString error;
        ASSERT_TRUE(written->saveToFile(path, row.saveType, error)) << error.toStdString();
        EXPECT_EQ(user.runs, 2);
        // The refused author, then what the file leaves out.
        EXPECT_EQ(user.alerts.size(), 2u);
        EXPECT_EQ(written->generalManager()->documentType(), row.documentType);
        EXPECT_TRUE(written->isDocumentEdited()) << "only a drawing file keeps the drawing whole";
        EXPECT_EQ(written->filePath(), path);

        sxf::Reader reader;
        sxf::Header header;
        ASSERT_FALSE(reader.open(path.toStdString(), row.form, header));
        reader.close();
        EXPECT_EQ(header.author, "Ann");
        EXPECT_EQ(header.organization, "Works");
        EXPECT_EQ(QString::fromStdString(header.translator),
                  QStringLiteral("TRALM_Ver") + KRVAppDelegate::applicationVersion());

        for (const QString& type : row.openTypes) {
            SCOPED_TRACE(type.toStdString());
            const std::shared_ptr<KRVDocument> read = openFile(path, type, error);
            ASSERT_TRUE(read) << error.toStdString();
            EXPECT_EQ(read->generalManager()->documentType(), row.documentType);
            EXPECT_EQ(read->fileAuthor(), QStringLiteral("Ann"));
            EXPECT_EQ(read->fileOrganization(), QStringLiteral("Works"));
            EXPECT_EQ(read->fileTranslatorName(), QString::fromStdString(header.translator));
            EXPECT_EQ(read->fileVersion(), QString::fromStdString(header.version));
            EXPECT_EQ(shapeCount(*read), 2u);
            EXPECT_TRUE(sectionNames(*read).contains(QStringLiteral("section1")))
                << sectionNames(*read).join(u',').toStdString();
            // The template's resources the file does not carry.
            EXPECT_EQ(read->generalManager()->styleManager()->styles().size(),
                      written->generalManager()->styleManager()->styles().size());
            expectLayoutShownAndOwnColours(*read);
            EXPECT_EQ(read->fileType(), type);
        }
    }
}

TEST(DocumentExchange, HeaderTextsReadAreDecodedNotKeptAsBytes)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plan.p21"));
    const std::shared_ptr<KRVDocument> written = drawnDocument();
    User user;
    user.answers = {{QStringLiteral("Ann"), QStringLiteral("Works")}};
    QString error;
    ASSERT_TRUE(written->saveToFile(path, QStringLiteral("P21"), error)) << error.toStdString();
    // A header written by another program, its author in the escaped form of the file.
    QByteArray bytes = fileBytes(path);
    ASSERT_TRUE(bytes.contains("'Ann'"));
    bytes.replace("'Ann'", "'\\X2\\5C717530\\X0\\'");
    writeFile(folder, QStringLiteral("plan.p21"), bytes);
    const std::shared_ptr<KRVDocument> read = openFile(path, QStringLiteral("P21"), error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(read->fileAuthor(), QStringLiteral("山田"));
}

TEST(DocumentExchange, SavedSvgIsWellFormedAndOpensOverTheTemplate)
{
    KRVAppDelegate& delegate = withApplicationDefaults();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plan.svg"));
    const std::shared_ptr<KRVDocument> written = drawnDocument();
    User user;
    QString error;
    ASSERT_TRUE(written->saveToFile(path, QStringLiteral("SVG"), error)) << error.toStdString();
    EXPECT_TRUE(written->isDocumentEdited()) << "only a drawing file keeps the drawing whole";
    EXPECT_EQ(written->fileType(), QStringLiteral("SVG"));

    const QByteArray bytes = fileBytes(path);
    const QVariantMap defaults = delegate.applicationDefault();
    const QString header = defaults.value(QStringLiteral("svg_xml_version")).toString() +
                           QLatin1Char('\n') +
                           defaults.value(QStringLiteral("svg_doc_type")).toString();
    EXPECT_TRUE(bytes.startsWith(header.toUtf8())) << bytes.left(200).toStdString();
    EXPECT_TRUE(bytes.endsWith("\n</svg>"));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    EXPECT_FALSE(utf8.hasError());
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (!xmllint.isEmpty()) {
        QProcess check;
        check.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("--nonet"), path});
        ASSERT_TRUE(check.waitForFinished(30000));
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
    }

    {
        const std::shared_ptr<KRVDocument> read = openFile(path, QStringLiteral("SVG"), error);
        ASSERT_TRUE(read) << error.toStdString();
        const KRVGeneralManager& got = *read->generalManager();
        const KRVGeneralManager& template_ = *written->generalManager();
        for (const QString& name : sectionNames(*written))
            EXPECT_TRUE(sectionNames(*read).contains(name)) << name.toStdString();
        for (const QString& name : layerNames(*written))
            EXPECT_TRUE(layerNames(*read).contains(name)) << name.toStdString();
        EXPECT_GE(got.lineWidthManager()->items().size(),
                  template_.lineWidthManager()->items().size());
        EXPECT_GE(got.dashManager()->items().size(), template_.dashManager()->items().size());
        EXPECT_GE(got.colorManager()->userColors().size(),
                  template_.colorManager()->userColors().size());
        EXPECT_EQ(got.styleManager()->styles().size(), template_.styleManager()->styles().size());
        EXPECT_GE(shapeCount(*read), 2u);
        expectLayoutShownAndOwnColours(*read);
    }
}

// The fault: hatches went missing from an SVG save without a word, and later the alert of what
// the file leaves out came only once it was written. The save tells it first, in an alert that
// also says the file is not the drawing: a drawing whose shapes it keeps whole gets one too.
TEST(DocumentExchange, SvgSaveTellsWhatTheFileLeavesOutBeforeItIsWritten)
{
    withApplicationDefaults();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plan.svg"));
    const QString heading = QStringLiteral("The SVG file will not keep the whole drawing.\n");
    QString error;
    {
        User user;
        ASSERT_TRUE(drawnDocument()->saveToFile(path, QStringLiteral("SVG"), error))
            << error.toStdString();
        ASSERT_EQ(user.alerts.size(), 1u);
        EXPECT_TRUE(user.alerts.front().startsWith(heading + QStringLiteral("Only a drawing file")))
            << user.alerts.front().toStdString();
    }

    const std::shared_ptr<KRVDocument> document = drawnDocument();
    const std::shared_ptr<KRVGeneralManager> general = document->generalManager();
    const auto hatches = general->hatchManager();
    ASSERT_TRUE(hatches && !hatches->items().empty());
    const auto section = general->sectionManager()->sectionItemFromName(QStringLiteral("section1"));
    std::vector<std::shared_ptr<KRVShape>> shapes;
    for (const auto& shape : section->shapes())
        shapes.push_back(shape);
    ASSERT_EQ(shapes.size(), 2u);
    for (const auto& shape : shapes)
        shape->setHatchItem(hatches->items().front());
    shapes.front()->setHasShadow(true);
    User user;
    ASSERT_TRUE(document->saveToFile(path, QStringLiteral("SVG"), error)) << error.toStdString();
    ASSERT_EQ(user.alerts.size(), 1u);
    EXPECT_TRUE(user.alerts.front().startsWith(
        heading + QStringLiteral("2 hatches left out\n1 shadow left out\nOnly a drawing file")))
        << user.alerts.front().toStdString();
    EXPECT_TRUE(document->isDocumentEdited()) << "only a drawing file keeps the drawing whole";
}

// The fault: a failed read was not looked at, and the program showed an empty document (or the
// template) in its place. Each is refused with its reason; no window is left, and a document
// that tried to read it again keeps its drawing.
TEST(DocumentExchange, FilesThatCannotBeReadAreRefusedAndChangeNothing)
{
    QTemporaryDir folder;
    User user;
    user.answers = {{QStringLiteral("Ann"), QStringLiteral("Works")},
                    {QStringLiteral("Ann"), QStringLiteral("Works")}};
    const QString sfc = folder.filePath(QStringLiteral("good.sfc"));
    const QString p21 = folder.filePath(QStringLiteral("good.p21"));
    QString error;
    ASSERT_TRUE(drawnDocument()->saveToFile(sfc, QStringLiteral("SFC"), error));
    ASSERT_TRUE(drawnDocument()->saveToFile(p21, QStringLiteral("P21"), error));

    struct Row {
        const char* name;
        QString file;
        QByteArray bytes;
    };
    const Row rows[] = {
        {"a truncated SFC file", "cut.sfc", fileBytes(sfc).left(fileBytes(sfc).size() / 2)},
        {"a truncated Part 21 file", "cut.p21", fileBytes(p21).left(fileBytes(p21).size() / 2)},
        {"a Part 21 file under an SFC name", "other.sfc", fileBytes(p21)},
        {"an SFC file under a Part 21 name", "other.P21", fileBytes(sfc)},
        {"an empty SFC file", "empty.sfc", QByteArray()},
        {"text that is no SVG", "note.svg", "just a note\n"},
        {"XML that is no SVG", "list.svg", "<?xml version=\"1.0\"?><list><item/></list>"},
        {"an SVG cut off", "cut.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect"},
        {"a missing SVG file", "missing.svg", QByteArray()},
    };
    KRVDocumentController& controller = KRVDocumentController::sharedDocumentController();
    const std::shared_ptr<KRVDocument> kept = drawnDocument();
    const std::shared_ptr<KRVGeneralManager> keptDrawing = kept->generalManager();
    const auto keptValues = kept->documentValuesDic();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = folder.filePath(row.file);
        if (QString::fromLatin1(row.name) != QLatin1String("a missing SVG file"))
            writeFile(folder, row.file, row.bytes);
        const std::size_t open = controller.documents().size();
        EXPECT_FALSE(controller.openDocumentWithContentsOfFile(path, error));
        EXPECT_TRUE(error.contains(QFileInfo(path).fileName())) << error.toStdString();
        EXPECT_EQ(controller.documents().size(), open);

        EXPECT_FALSE(kept->unArchiveFromFilePath(path, KRVDocument::typeNameForFile(path), error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(kept->generalManager(), keptDrawing);
        EXPECT_EQ(kept->documentValuesDic(), keptValues);
        EXPECT_TRUE(kept->filePath().isEmpty());
    }
}

TEST(DocumentExchange, TheOpenTypeFollowsTheExtensionInAnyCase)
{
    struct Row {
        const char* path;
        QString type;
    };
    const Row rows[] = {
        {"/d/plan.sfc", QStringLiteral("SFC")},
        {"/d/plan.SFC", QStringLiteral("SFC")},
        {"/d/plan.p21", QStringLiteral("P21")},
        {"/d/plan.P21", QStringLiteral("P21")},
        {"/d/plan.svg", QStringLiteral("SVG")},
        {"/d/plan.Svg", QStringLiteral("SVG")},
        {"/d/plan.vebu", KRVDocument::plistBinaryTypeName()},
        {"/d/plan", KRVDocument::plistBinaryTypeName()},
        {"/d/plan.sfc.vexo", KRVDocument::plistBinaryTypeName()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(KRVDocument::typeNameForFile(QString::fromLatin1(row.path)), row.type);
    }
}

// The fault: a failed save counted as done. The error is told, and the document keeps its
// file, its type and its unsaved changes.
TEST(DocumentExchange, AFailedSaveIsNoSave)
{
    withApplicationDefaults();
    QTemporaryDir folder;
    for (const QString& type :
         {QStringLiteral("SFC"), QStringLiteral("P21"), QStringLiteral("SVG")}) {
        SCOPED_TRACE(type.toStdString());
        const std::shared_ptr<KRVDocument> document = drawnDocument();
        User user;
        user.answers = {{QStringLiteral("Ann"), QStringLiteral("Works")}};
        const QString path = folder.filePath(QStringLiteral("no-folder/plan.") + type.toLower());
        QString error;
        EXPECT_FALSE(document->saveToFile(path, type, error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(document->isDocumentEdited());
        EXPECT_TRUE(document->filePath().isEmpty());
    }
}
