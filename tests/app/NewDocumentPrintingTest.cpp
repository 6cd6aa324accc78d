#include "WindowedDocument.h"

#include "platform/PageLayoutDialog.h"
#include "platform/PdfPicture.h"
#include "platform/PrintInfo.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVRectangle.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// What pdfinfo, a reader of its own, says of the PDF file: its output, empty when it cannot
// be run (the check then fails: the outside reader is part of what is checked).
QString pdfinfo(const QString& path)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    EXPECT_FALSE(program.isEmpty()) << "pdfinfo is not installed";
    QProcess process;
    process.start(program, {path});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::string infoLine(const QString& info, const QString& name)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^%1:\\s*(.*)$").arg(name),
                           QRegularExpression::MultilineOption)
            .match(info);
    return match.hasMatch() ? match.captured(1).trimmed().toStdString() : std::string();
}

} // namespace

// A new document printed the middle third of its landscape sheet on an upright page: its
// print settings were the default portrait page with margins, not its sheet.
TEST(NewDocumentPrinting, TheWholeLandscapeSheetPrintsOnOneA4PageAcross)
{
    WindowedDocument shown;
    const KRVDrawingView* view = shown.controller().currentView();
    ASSERT_TRUE(view);
    const std::shared_ptr<KRVSectionItem> sheet = view->sectionItem();
    ASSERT_TRUE(sheet);
    const NSRect paper = shown.document->generalManager()->formItem()->paperRectInDisplay();
    // A square of its own colour inside each corner of the sheet, 5 to 25 points in.
    const struct {
        const char* name;
        bool right, top;
        pf::Color colour;
    } corners[] = {
        {"top left", false, true, pf::Color(1, 0, 0)},
        {"top right", true, true, pf::Color(0, 1, 0)},
        {"bottom left", false, false, pf::Color(0, 0, 1)},
        {"bottom right", true, false, pf::Color(1, 0, 1)},
    };
    for (const auto& corner : corners) {
        const double x = corner.right ? paper.origin.x + paper.size.width - 25 : paper.origin.x + 5;
        const double y = corner.top ? paper.origin.y + paper.size.height - 25 : paper.origin.y + 5;
        auto square = std::make_shared<KRVRectangle>();
        square->setRectangle(sheet->convertRectToInnerFromDisplay({{x, y, 0}, {20, 20}}));
        square->setFillColor(corner.colour);
        square->setStrokeColor(corner.colour);
        square->setSectionItem(sheet);
        square->setLayerItem(sheet->generalManager()->layerManager()->currentLayerItem());
        square->makeRealBounds();
        sheet->addShapes({square});
    }

    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("printed.pdf"));
    pf::PrintInfo job = shown.document->printInfo();
    job.dictionary().insert(pf::PrintInfo::JobDispositionKey, pf::PrintInfo::SaveJobDisposition);
    job.dictionary().insert(pf::PrintInfo::JobSavingURLKey, path);
    shown.document->shouldChangePrintInfo(job);
    QString error;
    ASSERT_TRUE(shown.controller().printDocument(false, error)) << error.toStdString();

    const QString info = pdfinfo(path);
    EXPECT_EQ(infoLine(info, QStringLiteral("Pages")), "1") << info.toStdString();
    // A4 across, to within the whole points the PDF writer gives a named paper.
    const QRegularExpressionMatch paperSize =
        QRegularExpression(QStringLiteral("^([0-9.]+) x ([0-9.]+) pts \\(A4\\)$"))
            .match(QString::fromStdString(infoLine(info, QStringLiteral("Page size"))));
    ASSERT_TRUE(paperSize.hasMatch()) << info.toStdString();
    EXPECT_NEAR(paperSize.captured(1).toDouble(), 841.89, 1);
    EXPECT_NEAR(paperSize.captured(2).toDouble(), 595.28, 1);
    EXPECT_EQ(infoLine(info, QStringLiteral("Page rot")), "0") << info.toStdString();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto page = pf::PdfPicture::pictureWithData(file.readAll(), error);
    ASSERT_TRUE(page) << error.toStdString();
    const QSizeF size = page->size();
    for (const auto& corner : corners) {
        SCOPED_TRACE(corner.name);
        const double x = corner.right ? size.width() - 15 : 15;
        const double y = corner.top ? 15 : size.height() - 15;
        EXPECT_EQ(tralm::test::pdfPageColourAt(*page, x, y), corner.colour.toQColor());
    }
}

TEST(NewDocumentPrinting, PageSetupShowsTheSheetsA4Across)
{
    WindowedDocument shown;
    shown.controller().runPageLayout();
    pf::PageLayoutDialog* dialog = shown.controller().pageLayoutDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->paperSizeBox().currentText(), QStringLiteral("A4"));
    EXPECT_TRUE(dialog->landscapeButton().isChecked());
    EXPECT_FALSE(dialog->portraitButton().isChecked());
    EXPECT_DOUBLE_EQ(dialog->paperWidthField().value(), 297.0);
    EXPECT_DOUBLE_EQ(dialog->paperHeightField().value(), 210.0);
    EXPECT_DOUBLE_EQ(dialog->scaleField().value(), 100.0);
    for (const auto margin : {pf::PageLayoutDialog::Left, pf::PageLayoutDialog::Right,
                              pf::PageLayoutDialog::Top, pf::PageLayoutDialog::Bottom})
        EXPECT_DOUBLE_EQ(dialog->marginField(margin).value(), 0.0);
    dialog->reject();
}
