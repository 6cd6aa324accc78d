// The documents the whole-program window test starts from and reads back:
//
//   tralm_window_session_fixture write FILE   a new document whose first sheet holds one
//                                             red rectangle, written in the property-list form
//                                             (in the keyed-archive form for a FILE ending in
//                                             ".vebu")
//   tralm_window_session_fixture read FILE    prints the shapes of that sheet, one per line,
//                                             as "class x y width height" in millimetres
//   tralm_window_session_fixture render FILE OUT
//                                             that sheet's paper as the rendering view draws
//                                             it, written to OUT as a binary PPM picture
//
// Both go through the same document reader and writer as the program.
#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVRectangle.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVRenderingView.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

const QString sheetName = QStringLiteral("section1");

int fail(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return 1;
}

int writeDocument(const QString& path)
{
    auto document = std::make_shared<KRVDocument>();
    document->makeWindowControllers();
    QString error;
    if (!document->windowControllerDidLoadNib(*document->drawWindowController(), error))
        return fail(error);
    const auto general = document->generalManager();
    const auto section = general->sectionManager()->sectionItemFromName(sheetName);
    if (!section)
        return fail(QStringLiteral("the template has no sheet \"%1\"").arg(sheetName));
    auto rectangle = std::make_shared<KRVRectangle>();
    // About the sheet's origin, well inside its paper.
    rectangle->setRectangle({{-60, -40, 0}, {120, 80}});
    // In its sheet as the drawing tools place a shape: the keyed form stores the link.
    rectangle->setSectionItem(section);
    rectangle->setLayerItem(general->layerManager()->currentLayerItem());
    rectangle->setStrokeColor(pf::Color(1, 0, 0));
    rectangle->setFillColor(pf::Color(1, 0, 0));
    section->addShapes({rectangle});
    // The window opens on that sheet.
    KRVDrawWindowController& window = *document->drawWindowController();
    window.setCurrentTabViewItem(section->tabViewItem());
    const QString form = path.endsWith(QLatin1String(".vebu")) ? KRVDocument::codingTypeName()
                                                               : KRVDocument::plistBinaryTypeName();
    const QByteArray data = document->dataOfType(form, error);
    if (data.isEmpty())
        return fail(error);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return fail(QStringLiteral("cannot write %1").arg(path));
    return 0;
}

std::shared_ptr<KRVDocument> openDocument(const QString& path)
{
    auto document = std::make_shared<KRVDocument>();
    QString error;
    if (!document->readFromURL(path, KRVDocument::plistBinaryTypeName(), error))
        return fail(error), nullptr;
    // The drawing is built when the document gets its window controller, as on opening.
    document->makeWindowControllers();
    if (!document->windowControllerDidLoadNib(*document->drawWindowController(), error))
        return fail(error), nullptr;
    return document;
}

int readDocument(const QString& path)
{
    const auto document = openDocument(path);
    if (!document)
        return 1;
    const auto section =
        document->generalManager()->sectionManager()->sectionItemFromName(sheetName);
    if (!section)
        return fail(QStringLiteral("no sheet \"%1\"").arg(sheetName));
    QTextStream out(stdout);
    for (const auto& shape : section->shapes()) {
        const KRVRect r = shape->realBounds();
        out << shape->classNameForCoder() << ' ' << r.origin.x << ' ' << r.origin.y << ' '
            << r.size.width << ' ' << r.size.height << '\n';
    }
    return 0;
}

int renderDocument(const QString& path, const QString& out)
{
    const auto document = openDocument(path);
    if (!document)
        return 1;
    const auto general = document->generalManager();
    const auto section = general->sectionManager()->sectionItemFromName(sheetName);
    const auto form = general->formItem();
    if (!section || !form)
        return fail(QStringLiteral("no sheet \"%1\" or no paper").arg(sheetName));
    KRVRenderingView view({{0, 0}, {100, 100}}, document);
    QString error;
    const QByteArray tiff =
        view.bitmapImageRepWithSectionItem(section, form->paperRectInDisplay(), error);
    const QImage picture = QImage::fromData(tiff);
    if (picture.isNull())
        return fail(error.isEmpty() ? QStringLiteral("the sheet was not drawn") : error);
    if (!picture.convertToFormat(QImage::Format_RGB888).save(out, "PPM"))
        return fail(QStringLiteral("cannot write %1").arg(out));
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tralm"));
    QApplication::setOrganizationName(QStringLiteral("Tralm"));
    if (argc != 3 && argc != 4)
        return fail(QStringLiteral("usage: %1 write|read FILE | render FILE OUT")
                        .arg(QString::fromLocal8Bit(argv[0])));
    KRVAppDelegate::sharedAppDelegate().applicationWillFinishLaunching();
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString path = QString::fromLocal8Bit(argv[2]);
    if (mode == QLatin1String("write"))
        return writeDocument(path);
    if (mode == QLatin1String("read"))
        return readDocument(path);
    if (mode == QLatin1String("render") && argc == 4)
        return renderDocument(path, QString::fromLocal8Bit(argv[3]));
    return fail(QStringLiteral("unknown mode %1").arg(mode));
}
