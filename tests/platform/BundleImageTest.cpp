/*
 * Checks how pf::Bundle::image turns a name into a picture, against a throwaway bundle on disk.
 * The fixture points the process-wide bundle directory at a temporary folder and puts the previous
 * one back afterwards; each case writes files below images/ and then asks for them by name. The
 * cases cover the size and pixels of a rendered SVG, which file wins when a name has no extension,
 * and names that must give a null image.
 */
#include "platform/Bundle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A bundle of its own: the drawings and pictures each case names.
class BundleImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("images")));
        // Read before the change, since the setting outlives this fixture and TearDown has to
        // restore it once the temporary folder goes.
        m_previous = pf::Bundle::directory();
        pf::Bundle::setDirectory(m_dir.path());
    }
    void TearDown() override { pf::Bundle::setDirectory(m_previous); }

    void write(const QString& name, const QByteArray& contents)
    {
        // Closed when it goes out of scope, which flushes the bytes before the test asks for the
        // image.
        QFile file(m_dir.filePath(QStringLiteral("images/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    void writePicture(const QString& name, QSize size)
    {
        QImage picture(size, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        // QImage::save picks the format from the extension, so the caller's ".png" decides it.
        ASSERT_TRUE(picture.save(m_dir.filePath(QStringLiteral("images/") + name)));
    }

    QTemporaryDir m_dir;
    QString m_previous;
};

// A 24-point square with a black bar across the middle.
const QByteArray bar =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\">"
    "<rect x=\"0\" y=\"10\" width=\"24\" height=\"4\" fill=\"#000\"/></svg>";

TEST_F(BundleImage, DrawingsAreRenderedAtTheSizeTheyDeclare)
{
    write(QStringLiteral("bar.svg"), bar);
    for (const char* name : {"bar", "bar.svg"}) {
        SCOPED_TRACE(name);
        const QImage image = pf::Bundle::image(QString::fromLatin1(name));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.deviceIndependentSize(), QSizeF(24, 24));
        // The image may have more pixels than points. At 48 pixels wide the scale is 2, and (12,
        // 12) becomes (24, 24), inside the bar's rows 20 to 27.
        const int scale = image.width() / 24;
        EXPECT_EQ(qAlpha(image.pixel(12 * scale, 12 * scale)), 255) << "the bar is drawn";
        EXPECT_EQ(qAlpha(image.pixel(12 * scale, 4 * scale)), 0) << "around it is clear";
    }
}

TEST_F(BundleImage, ADrawingStandsBeforeAPictureOfTheSameName)
{
    write(QStringLiteral("both.svg"), bar);
    writePicture(QStringLiteral("both.png"), QSize(32, 32));
    writePicture(QStringLiteral("picture.png"), QSize(32, 32));
    // The sizes differ on purpose: 24 means the SVG was read, 32 the PNG.
    EXPECT_EQ(pf::Bundle::image(QStringLiteral("both")).deviceIndependentSize(), QSizeF(24, 24));
    EXPECT_EQ(pf::Bundle::image(QStringLiteral("both.png")).size(), QSize(32, 32));
    EXPECT_EQ(pf::Bundle::image(QStringLiteral("picture")).size(), QSize(32, 32));
}

TEST_F(BundleImage, BrokenOrMissingDrawingsAreNoImage)
{
    write(QStringLiteral("broken.svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect");
    write(QStringLiteral("text.svg"), "not a drawing at all");
    write(QStringLiteral("empty.svg"), "");
    // A folder of that name is no drawing either.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("images/folder.svg")));
    // A valid drawing, so the "../images/bar" names fail for their path and not for want of a
    // file.
    write(QStringLiteral("bar.svg"), bar);
    for (const char* name : {"broken", "text", "empty", "folder", "missing", "../images/bar",
                             "../images/bar.svg", ".svg"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(pf::Bundle::image(QString::fromLatin1(name)).isNull());
    }
}

} // namespace
