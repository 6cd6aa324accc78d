#pragma once

#include "support/SheetViewStandIn.h"
#include "support/TestSupport.h"

#include "exchange/svg/export/SVGArchiveManager.h"
#include "platform/Bundle.h"
#include "platform/GraphicsContext.h"
#include "platform/UndoManager.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVSectionItem.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"

#include <QImage>
#include <QPainter>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <memory>

namespace svgexport {

// The application's own header defaults, as the bundle list gives them.
inline QVariantMap bundleDefaults()
{
    QString error;
    const QVariant values = pf::Bundle::propertyList(QStringLiteral("applicationDefault"), error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return values.toMap();
}

// Runs an outside tool with the input on its standard input, the fonts of the bundle in force.
inline tralm::test::ProcessResult runTool(const QString& program, const QStringList& args,
                                          const QByteArray& input)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"),
                       tralm::test::sourcePath(QStringLiteral("bundle/fonts/fonts.conf")));
    process.setProcessEnvironment(environment);
    process.start(program, args);
    tralm::test::ProcessResult result;
    if (!process.waitForStarted(30000)) {
        result.err = QStringLiteral("%1 cannot be started").arg(program).toUtf8();
        return result;
    }
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// xmllint parses the file without complaint.
inline ::testing::AssertionResult xmllintAccepts(const QByteArray& svg)
{
    const tralm::test::ProcessResult run =
        runTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("-")}, svg);
    if (run.exitCode == 0 && run.err.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "xmllint: " << run.err.toStdString();
}

// A document on an A4 sheet upright with layers, a 0.25 mm line width and a solid dash.
struct ExportDocument : SectionDocument {
    std::vector<std::shared_ptr<KRVLayerItem>> layers;
    std::shared_ptr<KRVLineWidthItem> width = std::make_shared<KRVLineWidthItem>();
    std::shared_ptr<KRVDashItem> solid = std::make_shared<KRVDashItem>();

    explicit ExportDocument(const QStringList& layerNames = {QStringLiteral("front"),
                                                             QStringLiteral("back")})
    {
        general->formItem()->setSheetType(4);
        general->formItem()->setOrient(0);
        layers = addLayers(layerNames);
        width->setLineWidth(0.25);
        solid->setDashCode(1);
        solid->setSegment(0);
    }

    // The shape with the document's line attributes, black stroke and no fill, added to the
    // section's store on the layer (registration off, so that the test's steps are its own).
    template <class Shape>
    std::shared_ptr<Shape> add(std::shared_ptr<Shape> shape, std::size_t layer = 0)
    {
        adopt(*shape, layer);
        section->shapeManager()->addShape(shape);
        return shape;
    }
    // The attributes and section of add, without storing the shape (a group member).
    void adopt(KRVShape& shape, std::size_t layer = 0)
    {
        const pf::UndoRegistrationPause pause(&undo());
        shape.setSectionItem(section);
        shape.setLayerItem(layers[layer]);
        shape.setLineWidthItem(width);
        shape.setDashItem(solid);
        shape.setStrokeColor(pf::Color::blackColor());
        shape.setFillColor({});
        shape.makeRealBounds();
    }

    QByteArray exportData()
    {
        QString error;
        const std::optional<QByteArray> data =
            SVGArchiveManager::archiveToDataInSVGType(general, bundleDefaults(), error);
        EXPECT_TRUE(data) << error.toStdString();
        return data.value_or(QByteArray());
    }
    QString exportText() { return QString::fromUtf8(exportData()); }
};

// The section as the view draws it, on white, through the transform from section millimetres
// to the picture's pixels.
inline QImage drawnSection(const std::shared_ptr<KRVSectionItem>& section,
                           const QTransform& sectionToPicture, QSize pixels)
{
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    bool invertible = false;
    const QTransform displayToSection =
        section->toDisplayTransform().toQTransform().inverted(&invertible);
    EXPECT_TRUE(invertible);
    QPainter painter(&picture);
    painter.setTransform(displayToSection * sectionToPicture);
    {
        pf::GraphicsContext::Scope scope(painter, false);
        scope.context().setShouldAntialias(true);
        const SheetView view(section);
        section->drawShapesInRect(
            section->convertRectToDisplayFromInner({{-1000, -1000, 0}, {2000, 2000}}), &view);
    }
    return picture;
}

// The paper of the document's section as the view draws it, fitted to a picture of that size.
inline QImage drawnPaper(const ExportDocument& doc, int width, int height)
{
    const NSRect paper = doc.general->formItem()->paperRectInDisplay();
    const QTransform page =
        SVGArchiveManager()
            .pageTransform(paper.size.width, paper.size.height, doc.section->scaleFactor())
            .toQTransform();
    return drawnSection(
        doc.section,
        page * QTransform::fromScale(width / paper.size.width, height / paper.size.height),
        QSize(width, height));
}

// rsvg-convert's picture of the file at that size, on white; a null picture (with the failure
// recorded) when it cannot make one.
inline QImage renderedByRsvg(const QByteArray& svg, QSize size)
{
    const tralm::test::ProcessResult run =
        runTool(QStringLiteral("rsvg-convert"),
                {QStringLiteral("-w"), QString::number(size.width()), QStringLiteral("-h"),
                 QString::number(size.height()), QStringLiteral("-b"), QStringLiteral("white"),
                 QStringLiteral("-f"), QStringLiteral("png")},
                svg);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    return QImage::fromData(run.out, "PNG");
}

// Whether rsvg-convert can be run (Debian package librsvg2-bin).
inline bool rsvgConvertIsInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("rsvg-convert")).isEmpty();
}

// The share of pixels of either picture with no pixel of the other, at the same place or one
// pixel away, whose channels all lie within the tolerance: an edge that antialiasing or
// rounding moves by a pixel does not count.
inline double differingShareWithinOnePixel(const QImage& a, const QImage& b, int tolerance)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    if (x.size() != y.size() || x.isNull())
        return 1;
    const auto near = [tolerance](QRgb p, QRgb q) {
        return std::abs(qRed(p) - qRed(q)) <= tolerance &&
               std::abs(qGreen(p) - qGreen(q)) <= tolerance &&
               std::abs(qBlue(p) - qBlue(q)) <= tolerance;
    };
    const auto matched = [&](const QImage& from, const QImage& in, int column, int row) {
        const QRgb p = from.pixel(column, row);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int c = column + dx, r = row + dy;
                if (c >= 0 && r >= 0 && c < in.width() && r < in.height() &&
                    near(p, in.pixel(c, r)))
                    return true;
            }
        }
        return false;
    };
    long differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column) {
            if (!matched(x, y, column, row) || !matched(y, x, column, row))
                ++differing;
        }
    }
    return double(differing) / (double(x.width()) * x.height());
}

// The share of pixels of which a channel differs by more than the tolerance.
inline double differingShare(const QImage& a, const QImage& b, int tolerance)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    long differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            if (std::abs(qRed(p) - qRed(q)) > tolerance ||
                std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                std::abs(qBlue(p) - qBlue(q)) > tolerance)
                ++differing;
        }
    }
    return double(differing) / (double(x.width()) * x.height());
}

} // namespace svgexport
