/*
 * Exercises KRVAppDelegate's reading and writing of named files in the application's data
 * directory. The fixture points XDG_DATA_HOME at a fresh temporary directory before it asks for
 * the data directory, so each test starts from an empty place of its own and has to call
 * makeDirectory() before a write can succeed. The tests go from the absent directory, through
 * writing, replacing and reading back, to names that are refused.
 */
#include "app/KRVAppDelegate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The user's data location moved into a temporary directory; the application's data
// directory lies inside it and is not made until a test makes it.
class DataDirectory : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_kept = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path()));
        // Asked for only after the variable is set: the path has to lie below m_home, or the tests
        // would touch the user's real files.
        m_directory = KRVAppDelegate::applicationDataDirectory();
    }
    // A variable that was unset before comes back set but empty, which the XDG rules treat as
    // unset.
    void TearDown() override { qputenv("XDG_DATA_HOME", m_kept); }

    QString directory() const { return m_directory; }
    QString home() const { return m_home.path(); }
    bool makeDirectory(const QString& relative = {}) const
    {
        // mkpath also makes missing parents, so makeDirectory("sub") makes the data directory
        // itself too.
        return QDir().mkpath(relative.isEmpty() ? m_directory : m_directory + u'/' + relative);
    }

private:
    QTemporaryDir m_home;
    QByteArray m_kept;
    QString m_directory;
};

TEST_F(DataDirectory, LiesInTheUsersDataLocationAndIsNotMade)
{
    EXPECT_TRUE(directory().startsWith(home() + u'/')) << directory().toStdString();
    EXPECT_FALSE(KRVAppDelegate::writeToContainerData("x", QStringLiteral("plan.vexo")));
    // The failed write must not have made the directory as a side effect.
    EXPECT_FALSE(QFileInfo::exists(directory()));
    EXPECT_FALSE(KRVAppDelegate::readFromContainerWithFileName(QStringLiteral("plan.vexo")));
}

TEST_F(DataDirectory, FilesAreWrittenReplacedAndReadBack)
{
    ASSERT_TRUE(makeDirectory());
    ASSERT_TRUE(KRVAppDelegate::writeToContainerData("first", QStringLiteral("plan.vexo")));
    ASSERT_TRUE(KRVAppDelegate::writeToContainerData("second", QStringLiteral("plan.vexo")));
    EXPECT_EQ(KRVAppDelegate::readFromContainerWithFileName(QStringLiteral("plan.vexo")),
              QByteArray("second"));
    // An empty file is a success with an empty result; a missing one gives a result that tests
    // false.
    ASSERT_TRUE(KRVAppDelegate::writeToContainerData({}, QStringLiteral("empty")));
    EXPECT_EQ(KRVAppDelegate::readFromContainerWithFileName(QStringLiteral("empty")), QByteArray());
    EXPECT_FALSE(KRVAppDelegate::readFromContainerWithFileName(QStringLiteral("missing")));

    // A name with "/" names a file in a subdirectory, which must be there.
    EXPECT_FALSE(KRVAppDelegate::writeToContainerData("x", QStringLiteral("sub/a.txt")));
    ASSERT_TRUE(makeDirectory(QStringLiteral("sub")));
    ASSERT_TRUE(KRVAppDelegate::writeToContainerData("x", QStringLiteral("sub/a.txt")));
    EXPECT_EQ(KRVAppDelegate::readFromContainerWithFileName(QStringLiteral("sub/a.txt")),
              QByteArray("x"));
}

// Names that would reach outside the data directory are refused either way.
TEST_F(DataDirectory, NamesLeavingTheDirectoryAreRefused)
{
    // With "sub" there, the rows that pass through it cannot fail merely for want of a directory.
    ASSERT_TRUE(makeDirectory(QStringLiteral("sub")));
    QFile outside(home() + QStringLiteral("/outside"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("secret");
    outside.close();
    // Computed, as the number of ".." parts depends on the depth: from home/a/b it would be
    // "../../outside".
    const QString relativeToOutside = QDir(directory()).relativeFilePath(outside.fileName());

    const struct {
        const char* name;
        QString fileName;
    } rows[] = {
        {"empty", QString()},
        {"absolute", outside.fileName()},
        {"up and out", relativeToOutside},
        {"down and further up", QStringLiteral("sub/../") + relativeToOutside},
        {"the parent itself", QStringLiteral("..")},
        {"a dot part", QStringLiteral("./plan")},
        {"a trailing dot", QStringLiteral("sub/.")},
        {"an empty part", QStringLiteral("sub//plan")},
        {"a trailing slash", QStringLiteral("sub/")},
        {"a NUL ending the name early", QStringLiteral("..") + QChar(0) + QStringLiteral("x")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(KRVAppDelegate::readFromContainerWithFileName(row.fileName));
        EXPECT_FALSE(KRVAppDelegate::writeToContainerData("overwritten", row.fileName));
    }
    ASSERT_TRUE(outside.open(QIODevice::ReadOnly));
    EXPECT_EQ(outside.readAll(), QByteArray("secret"));
    // Had "./plan" been accepted, its file would show up here.
    EXPECT_EQ(QDir(directory()).entryList(QDir::Files), QStringList());
}

} // namespace
