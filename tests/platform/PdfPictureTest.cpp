#include "platform/PdfPicture.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using pf::PdfPicture;

std::unique_ptr<PdfPicture> inkedPicture()
{
    QString error;
    auto picture = PdfPicture::pictureWithData(tralm::test::inkedPdf(), error);
    EXPECT_TRUE(picture) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    return picture;
}

// The pixel of a rendering `scale` pixels a point under the page point (x, y), y up.
QColor pixelAt(const QImage& image, int scale, double x, double y)
{
    return image.pixelColor(int(x * scale), int((20 - y) * scale));
}

TEST(PdfPicture, ThePageRendersSharpAtEveryScale)
{
    const auto picture = inkedPicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), QSizeF(40, 20));
    for (int scale : {1, 8}) {
        SCOPED_TRACE(scale);
        const QSize whole(40 * scale, 20 * scale);
        const QImage page = picture->render(whole, QRect(QPoint(0, 0), whole));
        ASSERT_EQ(page.size(), whole);
        EXPECT_EQ(pixelAt(page, scale, 5, 10), QColor(Qt::black));
        EXPECT_EQ(pixelAt(page, scale, 35, 15), QColor(Qt::red));
        // No paper: where the page draws nothing it is transparent.
        EXPECT_EQ(pixelAt(page, scale, 35, 5).alpha(), 0);
        EXPECT_EQ(pixelAt(page, scale, 25, 10).alpha(), 0);
        // The edge of the ink stays one pixel wide, as a fresh rendering gives it.
        EXPECT_EQ(page.pixelColor(20 * scale - 1, 10 * scale), QColor(Qt::black));
        EXPECT_EQ(page.pixelColor(20 * scale, 10 * scale).alpha(), 0);
    }
}

TEST(PdfPicture, APartIsThatPartOfTheWhole)
{
    const auto picture = inkedPicture();
    ASSERT_TRUE(picture);
    const QSize whole(400, 200);
    const QImage page = picture->render(whole, QRect(QPoint(0, 0), whole));
    const QRect part(190, 40, 130, 30);
    const QImage piece = picture->render(whole, part);
    ASSERT_EQ(piece.size(), part.size());
    int differing = 0;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x)
            differing += piece.pixel(x, y) != page.pixel(part.x() + x, part.y() + y);
    EXPECT_EQ(differing, 0);
    // Asked again, the same rendering comes back.
    EXPECT_EQ(picture->render(whole, part).cacheKey(), piece.cacheKey());
}

TEST(PdfPicture, RenderingsOutOfRangeAreRefused)
{
    const auto picture = inkedPicture();
    ASSERT_TRUE(picture);
    const int side = PdfPicture::maxWholeSide;
    const struct {
        const char* name;
        QSize whole;
        QRect part;
    } rows[] = {
        {"empty whole", QSize(0, 20), QRect(0, 0, 1, 1)},
        {"empty part", QSize(40, 20), QRect(0, 0, 0, 5)},
        {"part outside the whole", QSize(40, 20), QRect(30, 10, 20, 5)},
        {"whole too large", QSize(side + 1, 20), QRect(0, 0, 10, 10)},
        {"part of too many pixels", QSize(side, side), QRect(0, 0, 9000, 9000)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(picture->render(row.whole, row.part).isNull());
    }
    // A tiny part of a huge rendering is fine: the top-left corner, inked.
    const QImage corner = picture->render(QSize(side, side / 2), QRect(0, 0, 8, 8));
    ASSERT_EQ(corner.size(), QSize(8, 8));
    EXPECT_EQ(corner.pixelColor(4, 4), QColor(Qt::black));
}

// A PDF of the given objects with a correct cross-reference table.
QByteArray handMadePdf(const QList<QByteArray>& objects)
{
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

TEST(PdfPicture, WhatIsNoDrawablePdfIsRefusedWithAMessage)
{
    const QByteArray inked = tralm::test::inkedPdf();
    const struct {
        const char* name;
        QByteArray data;
        const char* says;
    } rows[] = {
        {"empty", QByteArray(), "empty"},
        {"no PDF", QByteArray("just some text"), "not a PDF"},
        {"a header alone", QByteArray("%PDF-1.4\n%...."), "damaged"},
        {"cut short", inked.left(inked.size() / 2), "damaged"},
        {"garbage after the header", QByteArray("%PDF-1.7\n") + QByteArray(300, '\x93'), "damaged"},
        {"no page",
         handMadePdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>"}),
         "page"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        EXPECT_FALSE(PdfPicture::pictureWithData(row.data, error));
        EXPECT_TRUE(error.contains(QLatin1String(row.says))) << error.toStdString();
    }
}

TEST(PdfPicture, AnyPageOfTheDocumentCanBeThePicturesAndNoOtherOne)
{
    const QByteArray twoPages = handMadePdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 40 20] >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 30 50] >>",
    });
    const struct {
        int page;
        QSizeF size;
    } pages[] = {{0, {40, 20}}, {1, {30, 50}}};
    for (const auto& row : pages) {
        SCOPED_TRACE(row.page);
        QString error;
        const auto picture = PdfPicture::pictureWithData(twoPages, error, row.page);
        ASSERT_TRUE(picture) << error.toStdString();
        EXPECT_EQ(picture->pageCount(), 2);
        EXPECT_EQ(picture->size(), row.size);
    }
    for (int page : {-1, 2}) {
        SCOPED_TRACE(page);
        QString error;
        EXPECT_FALSE(PdfPicture::pictureWithData(twoPages, error, page));
        EXPECT_TRUE(error.contains(QLatin1String("has 2"))) << error.toStdString();
    }
}

} // namespace
