/*
 * Checks the application delegate: how versions become numbers, what launching sets up, which
 * arrowheads and marker figures exist, and when the clipboard is cleared. Tests that change a
 * delegate build a PrivateDelegate, whose preferences lie in a temporary directory; the arrow and
 * marker tests read the shared delegate. The application version, the bundle directory and the
 * clipboard belong to the whole process, so the tests that change them restore or clear them at
 * their end.
 */
#include "AppTestSupport.h"

#include "../resources/SectionFixtures.h"
#include "annotations/KRVArrow.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "platform/Bundle.h"
#include "resources/KRVGeneralManager.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include "platform/Clipboard.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

using apptest::PrivateDelegate;

TEST(AppDelegateVersions, SystemVersionIsThePartsWrittenSideBySide)
{
    // The patch fills the last three digits and the minor the two before them: 10.9.5 gives
    // 10·100000 + 9·1000 + 5 = 1009005. With fixed widths 10.10 (1010000) sorts after 10.9.5,
    // which a plain joining of the digits would not ensure.
    const struct {
        const char* name;
        qint64 major, minor, patch;
        quint64 number;
    } rows[] = {
        {"10.9.5", 10, 9, 5, 1009005}, {"10.10", 10, 10, 0, 1010000}, {"10.7", 10, 7, 0, 1007000},
        {"10.11", 10, 11, 0, 1011000}, {"11.0.1", 11, 0, 1, 1100001},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KRVAppDelegate::systemVersion(row.major, row.minor, row.patch), row.number);
    }
}

TEST(AppDelegateVersions, ApplicationVersionAsOneNumber)
{
    // The version is a global of QCoreApplication, so the value found here goes back at the end
    // for the tests that follow.
    const QString kept = QCoreApplication::applicationVersion();
    // Here the minor and the patch take two digits each: 1.2.3 gives 10000 + 200 + 3. Parts left
    // out count as zero, and a fourth part is dropped. An empty part is skipped rather than read
    // as zero, so in "1..2" the 2 becomes the minor: 10000 + 200.
    const struct {
        const char* version;
        quint64 number;
    } rows[] = {
        {"1.2.3", 10203}, {"2.0", 20000},     {"3", 30000},
        {"1..2", 10200},  {"2.0.3.7", 20003}, {"", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.version);
        QCoreApplication::setApplicationVersion(QString::fromLatin1(row.version));
        EXPECT_EQ(KRVAppDelegate::appVersionInInterger(), row.number);
    }
    // Qt tells a null string from an empty one. The empty version above counts as 0; a version
    // never set must come back null.
    QCoreApplication::setApplicationVersion(QString());
    EXPECT_TRUE(KRVAppDelegate::applicationVersion().isNull());
    QCoreApplication::setApplicationVersion(kept);
}

TEST(AppDelegateLaunch, VersionAndApplicationDefaultsComeWithLaunching)
{
    PrivateDelegate app;
    EXPECT_EQ(app->OS_versionNumber(), 1u) << "before launching has finished";
    EXPECT_FALSE(app->defaultValueForKey(QStringLiteral("defaultGLOperation")).isValid());

    // The order matters: the first step loads the defaults, and the second chooses the tool by
    // name, so the command has to be registered between the two calls.
    app->applicationWillFinishLaunching();
    EXPECT_TRUE(app->defaultValueForKey(QStringLiteral("defaultGLOperation")).toBool());
    EXPECT_FALSE(app->defaultValueForKey(QStringLiteral("noSuchKey")).isValid());

    // The selection tool stands in as a plain tool: launching only chooses it by name.
    app->commandManager().setUpCommandFromArray(
        {QVariantMap{{"className", "KRVCommand"}, {"commandName", "select"}}});
    app->applicationDidFinishLaunching();
    // Read with the packing of systemVersion this is 10.8.1: 1000000 + 8000 + 1.
    EXPECT_EQ(app->OS_versionNumber(), 1008001u);
    const auto current = app->commandManager().currentCommand();
    // ASSERT leaves the test here if no tool was chosen, before the next line would dereference
    // null.
    ASSERT_TRUE(current);
    EXPECT_EQ(current->commandName(), QStringLiteral("select"));
}

TEST(AppDelegateLaunch, MissingOrBrokenApplicationDefaultsLeaveNone)
{
    PrivateDelegate app;
    // Starting from a filled table shows that initAppDefault empties it; with an empty one the
    // check below would pass even if the call did nothing.
    app->setApplicationDefault({{QStringLiteral("defaultGLOperation"), true}});
    QTemporaryDir bundle;
    pf::Bundle::setDirectory(bundle.path());
    app->initAppDefault();
    EXPECT_TRUE(app->applicationDefault().isEmpty()) << "missing";

    // The key has no value and the elements stay open, so the file exists but is not well-formed
    // XML.
    QFile broken(bundle.filePath(QStringLiteral("applicationDefault.plist")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<plist><dict><key>defaultGLOperation</key>");
    // Closing writes the buffered bytes out, so initAppDefault meets the broken text and not an
    // empty file.
    broken.close();
    app->setApplicationDefault({{QStringLiteral("defaultGLOperation"), true}});
    app->initAppDefault();
    EXPECT_TRUE(app->applicationDefault().isEmpty()) << "unreadable";
    // The bundle directory is shared by the process; later tests look for the application's own
    // resources there.
    pf::Bundle::setDirectory(QStringLiteral(TRALM_SOURCE_DIR "/bundle"));
}

TEST(AppDelegateArrows, DelegateKeepsOneArrowheadLibrary)
{
    KRVAppDelegate& app = KRVAppDelegate::sharedAppDelegate();
    // Comparing addresses shows that both calls return the same object, not two equal ones.
    EXPECT_EQ(&app.arrow(), &app.arrow());
    // The two calls differ only in the last argument: 6 yields a path, 12 yields none.
    EXPECT_TRUE(app.arrow().bezierPathFromOrigin({0, 0}, 0, 1, 6));
    EXPECT_FALSE(app.arrow().bezierPathFromOrigin({0, 0}, 0, 1, 12));
}

TEST(AppDelegateMarkers, CodesOutsideTheTableHaveNoFigure)
{
    const KRVAppDelegate& app = KRVAppDelegate::sharedAppDelegate();
    // Valid codes start at 1. As 8 must have no figure while the loop below demands one up to
    // lastMarkerCode, that constant cannot exceed 7. ULONG_MAX would expose an index computed
    // without a range check.
    EXPECT_FALSE(app.markerPathFromCode(0));
    EXPECT_FALSE(app.markerPathFromCode(8));
    EXPECT_FALSE(app.markerPathFromCode(ULONG_MAX));
    for (unsigned long code = 1; code <= KRVAppDelegate::lastMarkerCode; ++code)
        EXPECT_TRUE(app.markerPathFromCode(code)) << code;
}

TEST(AppDelegateMarkers, FiguresHoldSinglePrecisionCorners)
{
    const KRVAppDelegate& app = KRVAppDelegate::sharedAppDelegate();
    // Collects the first point of each element and leaves out ClosePath, which brings no new
    // corner. The optional is dereferenced unchecked, so the code must be one of the table.
    const auto points = [&](unsigned long code) {
        std::vector<QPointF> found;
        const pf::BezierPath path = *app.markerPathFromCode(code);
        std::array<QPointF, 3> p;
        for (long i = 0; i < path.elementCount(); ++i)
            if (path.elementAtIndex(i, p) != pf::BezierPath::ElementType::ClosePath)
                found.push_back(p[0]);
        return found;
    };
    // The f suffix rounds to single precision before widening to double, which puts halfBase about
    // 3e-8 away from 5 / (2√3). The triangle is 0.8333 + 1.6667 = 2.5 high and has its centroid at
    // the origin.
    const double halfBase = 1.4433757f, depth = 0.8333333f, apex = 1.6666667f;
    EXPECT_EQ(points(6),
              (std::vector<QPointF>{{-halfBase, -depth}, {halfBase, -depth}, {0, apex}}));
    EXPECT_EQ(halfBase, 1.44337570667266845703125) << "the float, not 5 / (2√3)";
    // This is 1.25 / √2, so the ends of both diagonals lie 1.25 from the centre.
    const double reach = 0.8838835f;
    EXPECT_EQ(points(7), (std::vector<QPointF>{
                             {-reach, -reach}, {reach, reach}, {reach, -reach}, {-reach, reach}}));

    // The asterisk: three spokes through the centre, 60 degrees apart.
    const std::vector<QPointF> asterisk = points(1);
    // Three spokes with two ends each make six points, so indices 2 and 4 start the second and
    // third spoke. The size is asserted first because those indices are read unchecked.
    ASSERT_EQ(asterisk.size(), 6u);
    EXPECT_NEAR(asterisk[2].x(), -1.25 * std::sin(M_PI / 3), 1e-12);
    EXPECT_NEAR(asterisk[2].y(), 1.25 * std::cos(M_PI / 3), 1e-12);
    EXPECT_NEAR(asterisk[4].x(), -1.25 * std::sin(2 * M_PI / 3), 1e-12);

    // Code 6 cannot be listed: its apex at 1.6667 lies outside the square of ±1.25. The slack of
    // 1e-9 absorbs rounding in the computed corners.
    for (unsigned long code : {1ul, 2ul, 4ul, 5ul, 7ul}) {
        const QRectF bounds = app.markerPathFromCode(code)->bounds();
        EXPECT_TRUE(
            QRectF(-1.25, -1.25, 2.5, 2.5).adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(bounds))
            << code;
    }
}

TEST(AppDelegateMarkers, EveryMarkerTransformsACopyOfItsOwn)
{
    const KRVAppDelegate& app = KRVAppDelegate::sharedAppDelegate();
    std::optional<pf::BezierPath> first = app.markerPathFromCode(5);
    std::optional<pf::BezierPath> second = app.markerPathFromCode(5);
    pf::AffineTransform move;
    move.translateXBy(10, 20);
    first->transformUsingAffineTransform(move);
    EXPECT_EQ(second->bounds(), QRectF(-1.25, -1.25, 2.5, 2.5));
    // A third request shows that the stored figure did not move either. Only the first copy did:
    // -1.25 + 10 = 8.75 and -1.25 + 20 = 18.75, with the size unchanged.
    EXPECT_EQ(app.markerPathFromCode(5)->bounds(), QRectF(-1.25, -1.25, 2.5, 2.5));
    EXPECT_EQ(first->bounds(), QRectF(8.75, 18.75, 2.5, 2.5));
}

// Letting go of the import general manager takes our shapes off the clipboard, because they
// name its resources; what others put there stays.
TEST(AppDelegateClipboard, LettingGoOfTheImportGeneralClearsOnlyOurShapes)
{
    PrivateDelegate app;
    QClipboard* clipboard = QGuiApplication::clipboard();
    const auto general = KRVGeneralManager::make();

    clipboard->setText(QStringLiteral("another program's text"));
    app->setImportGeneral(general);
    app->setImportGeneral(nullptr);
    EXPECT_EQ(app->importGeneral(), nullptr);
    EXPECT_EQ(clipboard->text(), QStringLiteral("another program's text"));

    auto* shapes = new QMimeData;
    shapes->setData(KRVShapesPboardType, QByteArray("shapes"));
    pf::setOwnClipboardData(shapes);
    // The shapes are on the clipboard before the manager is set, so this also shows that taking a
    // manager on clears nothing.
    app->setImportGeneral(general);
    EXPECT_EQ(app->importGeneral(), general);
    EXPECT_TRUE(clipboard->mimeData()->hasFormat(KRVShapesPboardType)) << "kept while held";
    app->setImportGeneral(nullptr);
    // A cleared clipboard may have no mime data at all, so the pointer is tested first; null
    // counts as cleared.
    EXPECT_FALSE(clipboard->mimeData() && clipboard->mimeData()->hasFormat(KRVShapesPboardType));
    clipboard->clear();
}

} // namespace
