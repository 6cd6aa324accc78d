#include "platform/FileReplacement.h"

#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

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
