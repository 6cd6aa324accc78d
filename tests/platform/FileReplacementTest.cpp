#include "platform/FileReplacement.h"

#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>

#include <sys/file.h>
#include <sys/resource.h>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(FileReplacement, ReplacesTheFileWhole)
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("plan.vexo"));
    QString reason;
    ASSERT_TRUE(pf::replaceFileContents(path, QByteArray("old drawing"), reason))
        << reason.toStdString();
    const QByteArray drawing(100000, 'd');
    ASSERT_TRUE(pf::replaceFileContents(path, drawing, reason)) << reason.toStdString();
    EXPECT_EQ(contents(path), drawing);
    EXPECT_EQ(QDir(directory.path()).entryList(QDir::Files), QStringList{"plan.vexo"});
}

// A write that fails says why in the system's words, also when the disk took part of the
// bytes first (which the system reports as no error at all), and leaves the old file as it
// was and nothing beside it.
TEST(FileReplacement, AFailedWriteNamesTheCauseAndLeavesTheOldFile)
{
    const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
    const QString noFolder = QString::fromLocal8Bit(std::strerror(ENOENT));
    const struct {
        const char* name;
        rlim_t limit;
        const char* folder;
        QString reason;
    } rows[] = {
        {"the disk fills up part way", 4096, "", tooLarge},
        {"the disk is full before the first byte", 0, "", tooLarge},
        {"the folder is gone", RLIM_INFINITY, "gone/", noFolder},
    };
    const QByteArray old("old drawing");
    const QByteArray drawing(100000, 'd');
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("plan.vexo"));
        QString reason;
        ASSERT_TRUE(pf::replaceFileContents(path, old, reason)) << reason.toStdString();
        const QString target = directory.filePath(QLatin1String(row.folder) + "plan.vexo");
        {
            const tralm::test::FileSizeLimit limit(row.limit);
            EXPECT_FALSE(pf::replaceFileContents(target, drawing, reason));
        }
        EXPECT_TRUE(reason.contains(row.reason)) << reason.toStdString();
        EXPECT_EQ(contents(path), old);
        EXPECT_EQ(QDir(directory.path()).entryList(QDir::Files), QStringList{"plan.vexo"});
    }
}

namespace {

// The folder of a save killed part way, for the child process its death test runs.
const char killedSaveFolder[] = "TRALM_TEST_KILLED_SAVE_FOLDER";

// A save killed after it began its new file and before that took the old one's place: under a
// file-size limit whose signal is left to end the process, the write of the new file ends it.
[[noreturn]] void saveKilledPartWay(const QString& path)
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_DFL);
    QString reason;
    pf::replaceFileContents(path, QByteArray(100000, 'n'), reason);
    std::_Exit(0);
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// A save killed part way leaves the old file and its new file beside it; the next save, or the
// next start, removes the new file, and no file of the user's that only looks like one.
TEST(FileReplacementDeathTest, ASaveKilledPartWayLeavesANewFileThatTheNextSaveOrStartRemoves)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The death test's child runs this body again up to its own death test: it works in the
    // folder the test made, and does nothing else.
    const QByteArray given = qgetenv(killedSaveFolder);
    const bool child = !given.isEmpty();
    std::optional<QTemporaryDir> made;
    if (!child)
        made.emplace();
    const QString folder = child ? QString::fromLocal8Bit(given) : made->path();
    const QString journal = folder + QStringLiteral("/journal");
    const QString previousJournal = pf::replacementJournal();
    pf::setReplacementJournal(journal);
    const QString path = folder + QStringLiteral("/plan.vexo");
    // The user's own files, of names near the writer's.
    const QStringList users{QStringLiteral("plan.vexo.PJGXKp"), QStringLiteral("plan.vexo.backup"),
                            QStringLiteral(".plan.vexo.tralm-save-abcde"),
                            QStringLiteral(".plan.vexo.tralm-save-abcdefg"),
                            QStringLiteral(".other.vexo.tralm-save")};
    QString reason;
    if (!child) {
        ASSERT_TRUE(pf::replaceFileContents(path, QByteArray("old drawing"), reason))
            << reason.toStdString();
        for (const QString& name : users) {
            QFile file(folder + u'/' + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("the user's");
        }
    }
    QStringList expected = users;
    expected << QStringLiteral("plan.vexo");
    expected.sort();

    // Each row's save is killed with the file holding `before`, which stays.
    const struct {
        const char* name;
        std::function<void()> next;
        QByteArray before;
    } rows[] = {
        {"the next save",
         [&] { EXPECT_TRUE(pf::replaceFileContents(path, "new drawing", reason)); }, "old drawing"},
        {"the next start", [] { pf::removeLeftoverReplacements(); }, "new drawing"},
    };
    qputenv(killedSaveFolder, folder.toLocal8Bit());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EXIT(saveKilledPartWay(path), ::testing::KilledBySignal(SIGXFSZ), "");
        if (child)
            continue;
        const QStringList left = filesIn(folder);
        ASSERT_EQ(left.size(), expected.size() + 1) << left.join(u' ').toStdString();
        const QStringList leftovers = left.filter(
            QRegularExpression(QStringLiteral("^\\.plan\\.vexo\\.tralm-save-[A-Za-z0-9]{6}$")));
        EXPECT_EQ(leftovers.size(), 1) << left.join(u' ').toStdString();
        EXPECT_EQ(contents(path), row.before);
        row.next();
        EXPECT_EQ(filesIn(folder), expected);
        EXPECT_TRUE(filesIn(journal).isEmpty()) << filesIn(journal).join(u' ').toStdString();
        for (const QString& name : users)
            EXPECT_EQ(contents(folder + u'/' + name), "the user's") << name.toStdString();
    }
    qunsetenv(killedSaveFolder);
    if (!child)
        EXPECT_EQ(contents(path), "new drawing");
    pf::setReplacementJournal(previousJournal);
}

// A new file another program is still writing, locked, stays.
TEST(FileReplacement, ANewFileAWriteStillHoldsStays)
{
    QTemporaryDir folder;
    const QString journal = folder.filePath(QStringLiteral("journal"));
    const QString previousJournal = pf::replacementJournal();
    pf::setReplacementJournal(journal);
    const QString busy = folder.filePath(QStringLiteral(".plan.vexo.tralm-save-Ab3dE9"));
    QFile held(busy);
    ASSERT_TRUE(held.open(QIODevice::WriteOnly));
    ASSERT_EQ(::flock(held.handle(), LOCK_EX), 0);
    ASSERT_TRUE(QDir().mkpath(journal));
    QFile entry(journal + QStringLiteral("/1-Ab3dE9"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write(QFile::encodeName(busy));
    entry.close();

    pf::removeLeftoverReplacements();
    EXPECT_TRUE(QFileInfo::exists(busy));
    EXPECT_TRUE(entry.exists()) << "the entry stays until the write is over";
    held.close();
    pf::removeLeftoverReplacements();
    EXPECT_FALSE(QFileInfo::exists(busy));
    EXPECT_FALSE(entry.exists());
    pf::setReplacementJournal(previousJournal);
}
