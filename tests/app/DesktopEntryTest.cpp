/*
 * Holds the desktop launcher in the source tree to the images and the window icon the program
 * really uses. desktopEntry() reads the launcher's main group, and both tests start from the icon
 * name found there: one looks for the SVG file in the bundle and checks the categories, the other
 * compares the drawing with the application's icon pixel by pixel. The window icon is shared by
 * the whole process, so the second test puts it back.
 */
#include "AppTestSupport.h"

#include "app/KRVAppDelegate.h"
#include "platform/Bundle.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

const QString desktopFile = QStringLiteral(TRALM_SOURCE_DIR "/bundle/tralm.desktop");

// The keys of the launcher's "[Desktop Entry]" group.
QHash<QString, QString> desktopEntry()
{
    QHash<QString, QString> keys;
    QFile file(desktopFile);
    // An ASSERT cannot be used in a function that returns a value. If the file does not open, the
    // hash stays empty and the callers stop at their own assertions.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    bool inEntry = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // Each header switches reading on or off, so a key of the same name in a later group
        // cannot replace this group's. Values are cut at the first "=" only: "A=b=c" gives "b=c".
        if (line.startsWith(u'['))
            inEntry = line == QStringLiteral("[Desktop Entry]");
        else if (inEntry && line.contains(u'=') && !line.startsWith(u'#'))
            keys.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    }
    return keys;
}

TEST(DesktopEntry, TheLauncherNamesTheApplicationsIconAndItsCategories)
{
    const QHash<QString, QString> keys = desktopEntry();
    const QString icon = keys.value(QStringLiteral("Icon"));
    ASSERT_FALSE(icon.isEmpty());
    // A theme icon name, installed as <name>.svg beside the launcher.
    EXPECT_FALSE(icon.contains(u'/')) << icon.toStdString();
    EXPECT_TRUE(QFileInfo(pf::Bundle::path(QStringLiteral("images/%1.svg").arg(icon))).isFile());
    // Whole parts are compared, so "2DGraphics" cannot pass for "Graphics".
    const QStringList categories = keys.value(QStringLiteral("Categories")).split(u';');
    for (const char* category : {"Graphics", "2DGraphics", "VectorGraphics"})
        EXPECT_TRUE(categories.contains(QLatin1String(category))) << category;

    // The desktop's own checker, where it is installed, finds nothing to say: no error and no
    // hint.
    const QString validate =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // Skipping comes after the checks that need no tool, so those run on every machine.
    if (validate.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed (Debian desktop-file-utils)";
    QProcess checker;
    checker.setProcessChannelMode(QProcess::MergedChannels);
    checker.start(validate, {desktopFile});
    ASSERT_TRUE(checker.waitForFinished(60000));
    const QString said = QString::fromUtf8(checker.readAll());
    EXPECT_EQ(checker.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.trimmed().isEmpty()) << said.toStdString();
}

TEST(DesktopEntry, LaunchingGivesTheWindowsTheLaunchersIcon)
{
    const QString name = desktopEntry().value(QStringLiteral("Icon"));
    const QImage drawing = pf::Bundle::image(name);
    ASSERT_FALSE(drawing.isNull());
    const QIcon icon = KRVAppDelegate::applicationIcon();
    ASSERT_FALSE(icon.isNull());
    const QSize size = drawing.deviceIndependentSize().toSize();
    // QImage's comparison takes the pixel format into account, so both sides are brought to the
    // same one.
    EXPECT_EQ(icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32),
              drawing.convertToFormat(QImage::Format_ARGB32));

    const QIcon kept = QGuiApplication::windowIcon();
    // Cleared first, so that an icon set earlier cannot pass for the one set at launch.
    QGuiApplication::setWindowIcon(QIcon());
    apptest::PrivateDelegate app;
    app->applicationWillFinishLaunching();
    EXPECT_EQ(
        QGuiApplication::windowIcon().pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32),
        drawing.convertToFormat(QImage::Format_ARGB32));
    QGuiApplication::setWindowIcon(kept);
}

} // namespace
