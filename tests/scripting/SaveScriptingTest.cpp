// A script's save into the SXF forms: every text-carrying shape a script makes is written,
// whatever the place of its text, and the save answers what the file left out, as the
// window's alert tells it, or nothing when the file holds the whole drawing. The written files
// are read by the SXF reader of the forms' own (independent_sfc_reader.py) and by the program.

#include "ScriptedSection.h"
#include "TextCarryingKinds.h"
#include "support/TestSupport.h"

#include "annotations/KRVBalloon.h"
#include "annotations/KRVDimension.h"
#include "annotations/KRVLeaderNote.h"
#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "curves/KRVVertexes.h"
#include "exchange/sxf/KRVSxfDocumentRead.h"
#include "platform/UndoManager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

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

// The drawing saved by the script into the form; the save leaves nothing out.
void saveWholly(ScriptedSection& s, const QString& path, const Form& form)
{
    const D answer = save(s, path, form.fileType);
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_TRUE(answer.isNull()) << answer.shortDescription().toStdString();
}

// The drawing, the one shape of the script class alone, saved by the script into both SXF forms:
// nothing left out, the shape's feature (named so in SFC) with its text shown or not as the
// sheet shows it and every number an ordinary one, and the shape there when the file is opened
// again.
void expectSavedWithItsText(ScriptedSection& s, const QString& scriptClass, const char* sfcFeature,
                            bool shown)
{
    QTemporaryDir folder;
    for (const Form& form : sxfForms) {
        SCOPED_TRACE(form.name);
        const QString path = folder.filePath(QLatin1String(form.file));
        saveWholly(s, path, form);
        const Written written = readWritten(path);
        EXPECT_EQ(written.features.size(), 1)
            << written.features.join(QLatin1Char('\n')).toStdString();
        if (form.form == sxf::Form::SFC) {
            EXPECT_TRUE(written.features.value(0).startsWith(QLatin1String(sfcFeature)))
                << written.features.value(0).toStdString();
            EXPECT_EQ(written.shownTexts, shown ? 1 : 0);
        }
        EXPECT_LT(written.largestNumber, 1e6);
        const auto general = reopened(path, form.form);
        ASSERT_TRUE(general);
        EXPECT_EQ(countOfShapes(*general, scriptClass), 1);
    }
}

// The drawing saved by the script into both SXF forms: each save answers what it left out.
void expectBothFormsAnswer(ScriptedSection& s, const QTemporaryDir& folder, const char* leftOut)
{
    for (const Form& form : sxfForms) {
        SCOPED_TRACE(form.name);
        const D answer = save(s, folder.filePath(QLatin1String(form.file)), form.fileType);
        EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
        EXPECT_EQ(answer.stringValue().value_or(QStringLiteral("(nothing)")).toStdString(),
                  leftOut);
    }
}

// Save As… SVG of the drawing, nothing left out. The header comes from the application's
// defaults, which a running program has read.
QByteArray savedSvg(ScriptedSection& s)
{
    KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
    if (delegate.applicationDefault().isEmpty())
        delegate.initAppDefault();
    QString losses, error;
    const QByteArray svg = s.document.archiveToDataInSVGType(losses, error);
    EXPECT_FALSE(svg.isEmpty()) << error.toStdString();
    EXPECT_TRUE(losses.isEmpty()) << losses.toStdString();
    return svg;
}

// The leader notes and balloons of a written file as the reader of the forms' own finds them.
struct WrittenLeader {
    QString kind;
    std::vector<KRVPoint> points;
    bool shown = false;
    QString text;
    KRVPoint at;
    std::optional<double> angle; // SFC only
};

std::vector<WrittenLeader> leadersOf(const QString& path)
{
    const tralm::test::ProcessResult read = tralm::test::runPython(
        QStringLiteral("import json, sys\n"
                       "sys.path.insert(0, '" TRALM_SOURCE_DIR "/tests/exchange/sxf')\n"
                       "from independent_sfc_reader import leaders\n"
                       "print(json.dumps(leaders(sys.argv[1])))\n"),
        {}, {path});
    EXPECT_EQ(read.exitCode, 0) << read.err.toStdString();
    std::vector<WrittenLeader> found;
    const auto point = [](const QJsonValue& value) {
        const QJsonArray xy = value.toArray();
        return KRVMakePoint(xy.at(0).toDouble(), xy.at(1).toDouble());
    };
    for (const QJsonValue& value : QJsonDocument::fromJson(read.out).array()) {
        const QJsonObject leader = value.toObject();
        WrittenLeader written{leader.value(QLatin1String("kind")).toString(),
                              {},
                              leader.value(QLatin1String("shown")).toBool(),
                              leader.value(QLatin1String("text")).toString(),
                              point(leader.value(QLatin1String("at"))),
                              std::nullopt};
        if (const QJsonValue angle = leader.value(QLatin1String("angle")); angle.isDouble())
            written.angle = angle.toDouble();
        for (const QJsonValue& p : leader.value(QLatin1String("points")).toArray())
            written.points.push_back(point(p));
        found.push_back(written);
    }
    return found;
}

// The shapes of a script class in a drawing.
std::vector<std::shared_ptr<KRVDimension>> shapesOf(const KRVGeneralManager& general,
                                                    const QString& scriptClass)
{
    std::vector<std::shared_ptr<KRVDimension>> found;
    for (const auto& section : general.sectionManager()->items())
        for (const auto& shape : section->shapes())
            if (shape->scriptClassName() == scriptClass)
                if (auto dimension = std::dynamic_pointer_cast<KRVDimension>(shape))
                    found.push_back(dimension);
    return found;
}

// The drawing's one leader note or balloon, saved by the script into the form with nothing left
// out: as the reader of the forms' own finds it in the file, and as the program opens it again.
struct SavedLeader {
    WrittenLeader written;
    std::shared_ptr<KRVGeneralManager> general;
    std::shared_ptr<KRVLeaderShape> read;
};

std::optional<SavedLeader> saveTheLeader(ScriptedSection& s, const QString& path, const Form& form,
                                         const QString& scriptClass)
{
    saveWholly(s, path, form);
    const std::vector<WrittenLeader> written = leadersOf(path);
    EXPECT_EQ(written.size(), 1u);
    auto general = reopened(path, form.form);
    if (written.size() != 1 || !general)
        return std::nullopt;
    const auto read = shapesOf(*general, scriptClass);
    EXPECT_EQ(read.size(), 1u);
    if (read.size() != 1)
        return std::nullopt;
    return SavedLeader{written[0], general, std::dynamic_pointer_cast<KRVLeaderShape>(read[0])};
}

KRVPoint minus(KRVPoint a, KRVPoint b)
{
    return KRVMakePoint(a.x - b.x, a.y - b.y);
}

void expectNear(KRVPoint actual, KRVPoint expected, double tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The drawing's one leader note or balloon, its text free and shown, saved by the script into
// both SXF forms with nothing left out: each file places the text where the sheet draws it, and
// the drawing opened again draws it there. Points are taken from the leader's first, as the
// files move the drawing.
void expectWrittenWhereDrawn(ScriptedSection& s, KRVLeaderShape& shape, const QString& scriptClass,
                             const QString& text)
{
    ASSERT_FALSE(shape.isFollowingLine());
    // The point of the text its placement names, the bounds of the text as drawn and its turn.
    const KRVPoint origin = minus(shape.numOrigin(), shape.vertexAt(0));
    const KRVRect drawn = shape.currentStringBounds();
    const double height = drawn.size.height;
    ASSERT_GT(height, 0);
    NSPoint frame;
    double turn = 0;
    shape.transformPoint(frame, turn);

    QTemporaryDir folder;
    for (const Form& form : sxfForms) {
        SCOPED_TRACE(form.name);
        const auto saved =
            saveTheLeader(s, folder.filePath(QLatin1String(form.file)), form, scriptClass);
        ASSERT_TRUE(saved && saved->read);
        const WrittenLeader& written = saved->written;
        EXPECT_TRUE(written.shown);
        EXPECT_EQ(written.text, text);
        ASSERT_EQ(written.points.size(), shape.vertexCount());
        // SFC gives that point of the text; Part 21 places the text by its baseline, within its
        // height of it.
        expectNear(minus(written.at, written.points[0]), origin,
                   form.form == sxf::Form::SFC ? 1e-4 : height);
        if (form.form == sxf::Form::SFC) {
            ASSERT_TRUE(written.angle);
            EXPECT_NEAR(std::remainder(*written.angle - turn, 360), 0, 1e-4);
        }

        const KRVLeaderShape& read = *saved->read;
        EXPECT_TRUE(read.isDisplayString());
        EXPECT_TRUE(read.hasStringPlace());
        EXPECT_EQ(read.currentString(), text);
        expectNear(minus(read.numOrigin(), read.vertexAt(0)), origin, 1e-4);
        // The corner of the text's bounds tells its turn; its size comes back through the
        // file's character height, close to what it was.
        const KRVRect bounds = saved->read->currentStringBounds();
        expectNear(minus(bounds.origin, read.vertexAt(0)), minus(drawn.origin, shape.vertexAt(0)),
                   height / 20);
    }
}

} // namespace

// The user's steps: a leader note made by a script, given a text and let off its line. The text
// vanished from the sheet, and the files wrote it unshown; it stays where it was drawn, and SFC,
// Part 21 and SVG write it there, shown.
TEST(SaveScripting, ANoteLetOffItsLineIsWrittenWithItsTextWhereItIsDrawn)
{
    ScriptedSection s;
    s.make(QStringLiteral("label"), {{"xCoordinate", QVariantList{10.0, 40.0, 60.0}},
                                     {"yCoordinate", QVariantList{160.0, 180.0, 180.0}}});
    ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    const QString note = s.sectionPath() + QStringLiteral("/labels[1]");
    s.set(note + QStringLiteral("/scriptingContent"), D::text(QStringLiteral("NOTE")));
    s.set(note + QStringLiteral("/scriptingIsFollowingLine"), D::boolean(false));
    ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    const auto shape = std::dynamic_pointer_cast<KRVLeaderNote>(s.section->shapes().front());
    ASSERT_TRUE(shape);
    // xOrigin and yOrigin read where the text stands.
    const auto x = s.get(note + QStringLiteral("/xOrigin")).doubleValue();
    const auto y = s.get(note + QStringLiteral("/yOrigin")).doubleValue();
    ASSERT_TRUE(x && y);
    expectNear(KRVMakePoint(*x, *y), shape->svgOrigin(), 1e-6);
    expectWrittenWhereDrawn(s, *shape, QStringLiteral("label"), QStringLiteral("NOTE"));
    const double height = shape->currentStringBounds().size.height;

    // SVG: the text element stands where the sheet draws the text, mapped as the file maps the
    // leader's three points.
    const QByteArray svg = savedSvg(s);
    const QStringList sheet = {QString::number(shape->vertexAt(0).x),
                               QString::number(shape->vertexAt(0).y),
                               QString::number(shape->vertexAt(1).x),
                               QString::number(shape->vertexAt(1).y),
                               QString::number(shape->vertexAt(2).x),
                               QString::number(shape->vertexAt(2).y),
                               QString::number(shape->svgOrigin().x),
                               QString::number(shape->svgOrigin().y),
                               QString::number(height)};
    const tralm::test::ProcessResult checked = tralm::test::runPython(
        QStringLiteral(
            "import re, sys, xml.etree.ElementTree as ET\n"
            "ns = '{http://www.w3.org/2000/svg}'\n"
            "root = ET.fromstring(sys.stdin.read())\n"
            "v = [float(a) for a in sys.argv[1:]]\n"
            "P = [(v[0], v[1]), (v[2], v[3]), (v[4], v[5])]\n"
            "texts = [t for t in root.iter(ns + 'text') if 'NOTE' in ''.join(t.itertext())]\n"
            "assert len(texts) == 1, 'the text is written once'\n"
            "group = [g for g in root.iter(ns + 'g') if texts[0] in list(g)][0]\n"
            "d = group.find(ns + 'path').get('d')\n"
            "n = [float(x) for x in re.findall(r'[-+]?[0-9]*\\.?[0-9]+(?:[eE][-+]?[0-9]+)?', d)]\n"
            "Q = [(n[0], n[1]), (n[2], n[3]), (n[4], n[5])]\n"
            "# the affine map the file applies, from the leader's points\n"
            "a, b = (P[1][0] - P[0][0], P[1][1] - P[0][1]), (P[2][0] - P[0][0], P[2][1] - "
            "P[0][1])\n"
            "c, e = (Q[1][0] - Q[0][0], Q[1][1] - Q[0][1]), (Q[2][0] - Q[0][0], Q[2][1] - "
            "Q[0][1])\n"
            "det = a[0] * b[1] - a[1] * b[0]\n"
            "dx, dy = v[6] - P[0][0], v[7] - P[0][1]\n"
            "s = (dx * b[1] - dy * b[0]) / det\n"
            "t = (a[0] * dy - a[1] * dx) / det\n"
            "want = (Q[0][0] + s * c[0] + t * e[0], Q[0][1] + s * c[1] + t * e[1])\n"
            "scale = (c[0] ** 2 + c[1] ** 2) ** 0.5 / (a[0] ** 2 + a[1] ** 2) ** 0.5\n"
            "got = [float(x) for x in re.findall(r'translate\\(([^ ,)]+)[ ,]+([^ )]+)',\n"
            "                                    texts[0].get('transform'))[0]]\n"
            "off = ((got[0] - want[0]) ** 2 + (got[1] - want[1]) ** 2) ** 0.5\n"
            "assert off < v[8] * scale, (got, want, v[8] * scale)\n"),
        svg, sheet);
    EXPECT_EQ(checked.exitCode, 0) << checked.err.toStdString();
}

// The user's steps: a balloon "7" made by a script, let off its line, its text put at (-50, 40).
// The files wrote the text at the circle's centre, and the drawing opened again showed it there;
// SFC and Part 21 write it where the sheet draws it, and it opens there.
TEST(SaveScripting, ABalloonWithItsTextOffItsLineIsWrittenWithItsTextWhereItIsDrawn)
{
    ScriptedSection s;
    s.make(QStringLiteral("balloon"), {{"xCoordinate", QVariantList{-60.0, -40.0}},
                                       {"yCoordinate", QVariantList{80.0, 95.0}},
                                       {"scriptingContent", QStringLiteral("7")}});
    ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    const QString balloon = s.sectionPath() + QStringLiteral("/balloons[1]");
    s.set(balloon + QStringLiteral("/scriptingIsFollowingLine"), D::boolean(false));
    s.set(balloon + QStringLiteral("/xOrigin"), D::real(-50));
    s.set(balloon + QStringLiteral("/yOrigin"), D::real(40));
    ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    const auto shape = std::dynamic_pointer_cast<KRVBalloon>(s.section->shapes().front());
    ASSERT_TRUE(shape);
    expectNear(shape->numOrigin(), KRVMakePoint(-50, 40), 1e-9);

    expectWrittenWhereDrawn(s, *shape, QStringLiteral("balloon"), QStringLiteral("7"));

    // A balloon turns its free text by minus its angle: the files give the turn it is drawn at.
    SCOPED_TRACE("the text turned");
    shape->setStringAngle(30);
    shape->refreshScriptingCommand();
    expectWrittenWhereDrawn(s, *shape, QStringLiteral("balloon"), QStringLiteral("7"));
}

// Each kind that carries a text, let off its line: by a script, its text stays where it is
// drawn and every form writes it shown; held without a place, as an older drawing may hold it
// (let off its line before its text had one), the shape is written with its text unshown, as
// the sheet shows it. Both SXF forms and SVG, each with nothing left out.
TEST(SaveScripting, EveryKindWithItsTextOffItsLineIsWrittenInEveryForm)
{
    // The feature each kind is written as, named so in SFC.
    const QMap<QString, const char*> sfcFeatures = {
        {QStringLiteral("straight dim"), "linear_dim"},
        {QStringLiteral("angle dim"), "angular_dim"},
        {QStringLiteral("radius dim"), "radius_dim"},
        {QStringLiteral("diameter dim"), "diameter_dim"},
        {QStringLiteral("label"), "label"},
        {QStringLiteral("balloon"), "balloon"}};
    for (const bool byScript : {true, false}) {
        SCOPED_TRACE(byScript ? "let off by a script" : "held without a place");
        for (const TextCarryingKind& row : textCarryingKinds()) {
            SCOPED_TRACE(row.className.toStdString());
            ScriptedSection s;
            const auto shape = row.makeIn(s);
            ASSERT_TRUE(shape) << s.errorText.toStdString();
            if (byScript) {
                s.set(ScriptedSection::pathOf(*shape) + QStringLiteral("/scriptingIsFollowingLine"),
                      D::boolean(false));
            } else {
                const pf::UndoRegistrationPause pause(shape->undoManager());
                shape->setIsFollowingLine(false);
                shape->refreshScriptingCommand();
            }
            ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
            ASSERT_EQ(shape->hasStringPlace(), byScript);

            expectSavedWithItsText(s, row.className, sfcFeatures.value(row.className), byScript);

            // Save As… SVG: the shape is written, its text only where the sheet draws it.
            const QByteArray svg = savedSvg(s);
            EXPECT_FALSE(svg.contains("e+54")) << svg.toStdString();
            EXPECT_GE(svg.count("<path"), 1) << svg.toStdString();
            EXPECT_EQ(svg.count("<text"), byScript ? 1 : 0) << svg.toStdString();
        }
    }
}

// A script may make a leader note or a balloon of one point. A leader is a line of two points
// at least in either form: the one point goes twice, in SFC and in Part 21 alike (a Part 21
// save of such a drawing used to fail as a whole), and the drawing opens again with the shape
// of its one point. A leader of no point has no place in a file: the save leaves it out and
// says so.
TEST(SaveScripting, ALeaderOfOnePointIsWrittenInBothFormsAndOpensAsItWas)
{
    struct Row {
        const char* name;
        const char* className;
        const char* text;
        std::optional<KRVPoint> textOrigin; // set by the script, the text then free
    } rows[] = {
        {"a leader note of one point", "label", "NOTE", std::nullopt},
        {"a leader note of one point, its text placed", "label", "NOTE", KRVMakePoint(30, 50)},
        {"a balloon of its centre alone", "balloon", "7", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedSection s;
        const auto shape = std::dynamic_pointer_cast<KRVLeaderShape>(
            s.make(QLatin1String(row.className), {{"xCoordinate", QVariantList{25.0}},
                                                  {"yCoordinate", QVariantList{40.0}},
                                                  {"scriptingContent", QLatin1String(row.text)}}));
        ASSERT_TRUE(shape) << s.errorText.toStdString();
        ASSERT_EQ(shape->vertexCount(), 1u);
        if (row.textOrigin) {
            const QString path = ScriptedSection::pathOf(*shape);
            s.set(path + QStringLiteral("/scriptingIsFollowingLine"), D::boolean(false));
            s.set(path + QStringLiteral("/xOrigin"), D::real(row.textOrigin->x));
            s.set(path + QStringLiteral("/yOrigin"), D::real(row.textOrigin->y));
            ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
        }

        QTemporaryDir folder;
        for (const Form& form : sxfForms) {
            SCOPED_TRACE(form.name);
            const auto saved = saveTheLeader(s, folder.filePath(QLatin1String(form.file)), form,
                                             QLatin1String(row.className));
            ASSERT_TRUE(saved && saved->read);
            const WrittenLeader& written = saved->written;
            EXPECT_EQ(written.kind, QLatin1String(row.className));
            ASSERT_EQ(written.points.size(), 2u);
            expectNear(written.points[1], written.points[0], 0);
            if (row.textOrigin) {
                EXPECT_TRUE(written.shown);
                EXPECT_EQ(written.text, QLatin1String(row.text));
            }

            const KRVLeaderShape& leader = *saved->read;
            EXPECT_EQ(leader.vertexCount(), 1u) << "one point, as it was";
            if (row.textOrigin) {
                EXPECT_EQ(leader.currentString(), QLatin1String(row.text));
                expectNear(minus(leader.numOrigin(), leader.vertexAt(0)),
                           minus(*row.textOrigin, shape->vertexAt(0)), 1e-4);
            }
        }
    }

    // Scripts refuse to make a leader of no point; a drawing read may hold one.
    ScriptedSection s;
    for (const char* className : {"label", "balloon"}) {
        const auto leader = std::dynamic_pointer_cast<KRVLeaderShape>(
            s.make(QLatin1String(className),
                   {{"xCoordinate", QVariantList{0.0}}, {"yCoordinate", QVariantList{0.0}}}));
        ASSERT_TRUE(leader);
        const pf::UndoRegistrationPause pause(leader->undoManager());
        leader->vertexes()->removePointAtIndex(0);
        leader->refreshScriptingCommand();
    }
    ASSERT_EQ(s.section->shapes().size(), 2u);
    QTemporaryDir folder;
    expectBothFormsAnswer(s, folder, "2 leader notes or balloons without a point left out");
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
    expectBothFormsAnswer(s, folder,
                          "1 rectangle with rounded corners written square\n"
                          "1 rectangle written as a closed polyline");
    const D answer = save(s, folder.filePath(QStringLiteral("copy.vexo")), "VEXO");
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_TRUE(answer.isNull()) << answer.shortDescription().toStdString();
}
