// A script's save into the SXF forms: every text-carrying shape a script makes is written,
// whatever the place of its text, and the save answers what the file left out, as the
// window's alert tells it, or nothing when the file holds the whole drawing. The written files
// are read by the SXF reader of the forms' own (independent_sfc_reader.py) and by the program.

#include "ScriptedSection.h"
#include "support/TestSupport.h"

#include "annotations/KRVDimension.h"
#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "exchange/sxf/KRVSxfDocumentRead.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using D = KRVScriptDescriptor;

struct Form {
    const char* name;
    const char* fileType; // as a script names it
    sxf::Form form;
    const char* file;
};
const Form sxfForms[] = {{"SFC", "SFC", sxf::Form::SFC, "copy.sfc"},
                         {"Part 21", "P21", sxf::Form::Part21, "copy.p21"}};

// The save a script sends: save documents[1] File=… FileType=….
D save(ScriptedSection& s, const QString& path, const char* fileType)
{
    return s.run(QStringLiteral("save"), s.ref(QStringLiteral("documents[1]")),
                 {{QStringLiteral("File"), D::text(path)},
                  {QStringLiteral("FileType"), D::text(QLatin1String(fileType))}});
}

// A written file as the reader of the form's own finds it.
struct Written {
    // The drawn features of its sheets and figures, the placements of figures left aside: a
    // line each, "kind colour", in file order.
    QStringList features;
    // The texts shown, by their text flag (SFC only; a one-line text always is).
    long shownTexts = 0;
    // The largest number the file holds: a coordinate of the far point that marks "no place"
    // has no business in a drawing.
    double largestNumber = 0;
};

Written readWritten(const QString& path)
{
    const tralm::test::ProcessResult read = tralm::test::runPython(
        QStringLiteral(
            "import re, sys\n"
            "sys.path.insert(0, '" TRALM_SOURCE_DIR "/tests/exchange/sxf')\n"
            "from independent_sfc_reader import TEXT_FEATURES, feature_order, read\n"
            "shown = 0\n"
            "if sys.argv[1].endswith('.sfc'):\n"
            "    for _, _, keyword, params, _ in read(sys.argv[1]):\n"
            "        if keyword in TEXT_FEATURES:\n"
            "            at = [kind for kind, _ in params].index('string')\n"
            "            shown += keyword == 'text_string_feature' or params[at - 2][1] != 0\n"
            "text = open(sys.argv[1], encoding='cp932').read()\n"
            "numbers = re.findall(r'[-+]?\\d+\\.\\d*(?:[eE][-+]?\\d+)?', text)\n"
            "print(shown, max(abs(float(n)) for n in numbers))\n"
            "for kind, _, features in feature_order(sys.argv[1]):\n"
            "    if kind != 'curve':\n"
            "        for feature, what in features:\n"
            "            if feature != 'placement':\n"
            "                print(feature, what)\n"),
        {}, {path});
    EXPECT_EQ(read.exitCode, 0) << read.err.toStdString();
    QStringList lines = QString::fromUtf8(read.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    Written written;
    if (lines.isEmpty())
        return written;
    const QStringList counts = lines.takeFirst().split(QLatin1Char(' '));
    written.shownTexts = counts.value(0).toLong();
    written.largestNumber = counts.value(1).toDouble();
    written.features = lines;
    return written;
}

// The drawing the file holds, as the program opens it.
std::shared_ptr<KRVGeneralManager> reopened(const QString& path, sxf::Form form)
{
    KRVSxfDocumentRead reader(KRVSxfDocumentRead::Options{true, false});
    QString error;
    auto general = reader.readNewDrawing(path, int(form), std::make_shared<KRVDocument>(), error);
    EXPECT_TRUE(general) << error.toStdString();
    return general;
}

long countOfShapes(const KRVGeneralManager& general, const QString& scriptClass)
{
    long count = 0;
    for (const auto& section : general.sectionManager()->items())
        for (const auto& shape : section->shapes())
            count += shape->scriptClassName() == scriptClass;
    return count;
}

// The drawing, the one shape of the script class alone, saved by the script into both SXF forms:
// nothing left out, the shape's feature (named so in SFC) with its text not shown and every
// number an ordinary one, and the shape there when the file is opened again.
void expectSavedWithItsTextNotShown(ScriptedSection& s, const QString& scriptClass,
                                    const char* sfcFeature)
{
    QTemporaryDir folder;
    for (const Form& form : sxfForms) {
        SCOPED_TRACE(form.name);
        const QString path = folder.filePath(QLatin1String(form.file));
        const D answer = save(s, path, form.fileType);
        EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
        EXPECT_TRUE(answer.isNull()) << answer.shortDescription().toStdString();
        const Written written = readWritten(path);
        EXPECT_EQ(written.features.size(), 1)
            << written.features.join(QLatin1Char('\n')).toStdString();
        // The text the drawing does not show is not shown in the file either.
        if (form.form == sxf::Form::SFC) {
            EXPECT_TRUE(written.features.value(0).startsWith(QLatin1String(sfcFeature)))
                << written.features.value(0).toStdString();
            EXPECT_EQ(written.shownTexts, 0);
        }
        EXPECT_LT(written.largestNumber, 1e6);
        const auto general = reopened(path, form.form);
        ASSERT_TRUE(general);
        EXPECT_EQ(countOfShapes(*general, scriptClass), 1);
    }
}

} // namespace

// The user's steps: a leader note made by a script, given a text and let off its line, whose
// text then has no place (xOrigin reads empty). The save wrote no label and answered nothing;
// the window's alert said "1 shape with coordinates a file cannot hold left out".
TEST(SaveScripting, ANoteLetOffItsLineIsWrittenAndTheSaveLeavesNothingOut)
{
    ScriptedSection s;
    s.make(QStringLiteral("label"), {{"xCoordinate", QVariantList{10.0, 40.0, 60.0}},
                                     {"yCoordinate", QVariantList{160.0, 180.0, 180.0}}});
    ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    const QString note = s.sectionPath() + QStringLiteral("/labels[1]");
    s.set(note + QStringLiteral("/scriptingContent"), D::text(QStringLiteral("NOTE")));
    s.set(note + QStringLiteral("/scriptingIsFollowingLine"), D::boolean(false));
    ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_TRUE(s.get(note + QStringLiteral("/xOrigin")).isNull());

    expectSavedWithItsTextNotShown(s, QStringLiteral("label"), "label");
}

// Each kind that carries a text, let off its line before its text was ever placed: written to
// both SXF forms and to SVG, each with nothing left out.
TEST(SaveScripting, EveryKindWithItsTextOffItsLineIsWrittenInEveryForm)
{
    struct Row {
        const char* className;
        QVariantMap record;
        const char* sfcFeature;
    } rows[] = {
        {"straight dim",
         {{"xFirst", 0.0},
          {"yFirst", 0.0},
          {"xSecond", 100.0},
          {"ySecond", 0.0},
          {"xThird", 100.0},
          {"yThird", 20.0},
          {"scriptingDistance", 10.0}},
         "linear_dim"},
        {"angle dim",
         {{"xCenter", 50.0},
          {"yCenter", 50.0},
          {"scriptingRadius", 30.0},
          {"scriptingAngle", 60.0},
          {"scriptingDirection", 15.0}},
         "angular_dim"},
        {"radius dim",
         {{"xCenter", 50.0}, {"yCenter", 50.0}, {"scriptingRadius", 12.0}},
         "radius_dim"},
        {"diameter dim",
         {{"xCenter", 50.0}, {"yCenter", 50.0}, {"scriptingDiameter", 8.0}},
         "diameter_dim"},
        {"label",
         {{"xCoordinate", QVariantList{10.0, 40.0, 60.0}},
          {"yCoordinate", QVariantList{160.0, 180.0, 180.0}},
          {"scriptingContent", QStringLiteral("NOTE")}},
         "label"},
        {"balloon",
         {{"xCoordinate", QVariantList{10.0, 40.0, 60.0}},
          {"yCoordinate", QVariantList{10.0, 30.0, 30.0}},
          {"scriptingContent", QStringLiteral("7")}},
         "balloon"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.className);
        ScriptedSection s;
        const auto shape = std::dynamic_pointer_cast<KRVDimension>(
            s.make(QLatin1String(row.className), row.record));
        ASSERT_TRUE(shape) << s.errorText.toStdString();
        s.set(ScriptedSection::pathOf(*shape) + QStringLiteral("/scriptingIsFollowingLine"),
              D::boolean(false));
        ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
        ASSERT_FALSE(shape->hasStringPlace());

        expectSavedWithItsTextNotShown(s, QLatin1String(row.className), row.sfcFeature);

        // Save As… SVG: the shape is written, its text, which is not drawn, is not. The header
        // comes from the application's defaults, which a running program has read.
        KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
        if (delegate.applicationDefault().isEmpty())
            delegate.initAppDefault();
        QString losses, error;
        const QByteArray svg = s.document.archiveToDataInSVGType(losses, error);
        ASSERT_FALSE(svg.isEmpty()) << error.toStdString();
        EXPECT_TRUE(losses.isEmpty()) << losses.toStdString();
        EXPECT_FALSE(svg.contains("e+54")) << svg.toStdString();
        EXPECT_GE(svg.count("<path"), 1) << svg.toStdString();
    }
}

// A save into a form that cannot hold the whole drawing answers what it left out, in the words
// of the window's alert; a save into the drawing's own form answers nothing.
TEST(SaveScripting, ASaveIntoAnExchangeFormAnswersWhatItLeftOut)
{
    ScriptedSection s;
    s.make(QStringLiteral("rect"), {{"xOrigin", 10.0},
                                    {"yOrigin", 10.0},
                                    {"widthOfRectangle", 40.0},
                                    {"heightOfRectangle", 20.0},
                                    {"scriptingXRadius", 5.0},
                                    {"scriptingYRadius", 5.0}});
    ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();

    QTemporaryDir folder;
    for (const Form& form : sxfForms) {
        SCOPED_TRACE(form.name);
        const D answer = save(s, folder.filePath(QLatin1String(form.file)), form.fileType);
        EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
        EXPECT_EQ(answer.stringValue().value_or(QStringLiteral("(nothing)")).toStdString(),
                  "1 rectangle with rounded corners written square");
    }
    const D answer = save(s, folder.filePath(QStringLiteral("copy.vexo")), "VEXO");
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_TRUE(answer.isNull()) << answer.shortDescription().toStdString();
}
