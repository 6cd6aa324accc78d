/*
 * Drops colours, gradients, image files and raw picture data onto a graphic view and checks what
 * the view makes of them. The helpers at the top build the mime data and the files, and turn a
 * point of the section into the display point a drop is given at. Most checks ask the view
 * directly, first with dragOperationForDraggingInfo for the cursor's answer and then with
 * concludeDragOperation for the effect; the last two tests send Qt drag events instead, so that
 * the way from pixel to section point is covered too. Results are read from the section's shapes,
 * the selection, the undo stack and the alert texts an AlertCatcher gathers while it lives.
 */
#include "SelectionViewSupport.h"

#include "platform/Alert.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGradient.h"
#include "shapes/KRVGroup.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDragEnterEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

namespace {

using selectiontest::ShownSelection;

// Keeps what the alerts of the test's lifetime said.
struct AlertCatcher {
    // The handler captures this, so a catcher has to stay where it was built. Answering with the
    // first button lets the code that raised the alert run on without a user.
    AlertCatcher()
        : scope([this](const pf::Alert& alert) {
              texts.append(alert.informativeText);
              return pf::Alert::FirstButtonReturn;
          })
    {
    }
    // Declared before scope on purpose: members are destroyed in reverse order, so the handler is
    // gone before the list it appends to.
    QStringList texts;
    pf::AlertPresenterScope scope;
};

QByteArray pngOf(QSize pixels)
{
    QImage image(pixels, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    // 72 pixels an inch: a pixel is a point.
    image.setDotsPerMeterX(2835);
    // 72 / 0.0254 is 2834.65, and the setter takes whole numbers. Sizes worked out from 2835 are a
    // trifle small, 12.698 mm for 36 pixels, which is why the tests compare picture sizes within
    // 0.01 mm.
    image.setDotsPerMeterY(2835);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The QFile closes when it goes out of scope, so the bytes are on disk before the caller uses the
// path. A failed open is reported but does not stop the test.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// Paths are turned into URLs without a look at the disk, so a drop can also name a file that does
// not exist.
std::shared_ptr<QMimeData> filesDrop(const QStringList& paths)
{
    auto data = std::make_shared<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

// Shared pointers are used because QMimeData is a QObject and cannot be copied, while the table of
// cases needs the same data in several rows.
std::shared_ptr<QMimeData> colourDrop()
{
    auto data = std::make_shared<QMimeData>();
    data->setColorData(QColor(Qt::green));
    return data;
}

// Tests state their points in the section's inner coordinates, whereas the view's drop methods
// take display coordinates.
NSPoint displayOf(ShownSelection& shown, KRVPoint inner)
{
    return shown.section->convertPointToDisplayFromInner(inner);
}

// Only the answer for the cursor is asked here; nothing is dropped, and the test never creates the
// file it names.
TEST(DropTarget, AColourOrGradientIsTakenOnlyOverAFillableShape)
{
    ShownSelection shown;
    shown.square({0, 0, 0}, 20);
    shown.image({50, 0, 0});
    const std::shared_ptr<QMimeData> colour = colourDrop();
    const auto gradient = std::make_shared<QMimeData>();
    gradient->setData(KRVGradient::dragType(), KRVGradient::make()->gradientData());
    // Files alone are taken over empty paper, as a later row shows. The same files with a colour
    // added are refused at the same point, so the colour has to be looked at before the files.
    const std::shared_ptr<QMimeData> colourWithFiles = colourDrop();
    colourWithFiles->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.png"))});
    const struct {
        const char* name;
        std::shared_ptr<QMimeData> data;
        KRVPoint at;
        Qt::DropAction expected;
    } rows[] = {
        {"colour over empty paper", colour, {200, 200, 0}, Qt::IgnoreAction},
        {"colour over an image", colour, {55, 5, 0}, Qt::IgnoreAction},
        {"colour over a polygon", colour, {0, 10, 0}, Qt::CopyAction},
        {"gradient over empty paper", gradient, {200, 200, 0}, Qt::IgnoreAction},
        {"gradient over a polygon", gradient, {0, 10, 0}, Qt::CopyAction},
        {"a colour with files is a colour", colourWithFiles, {200, 200, 0}, Qt::IgnoreAction},
        {"files anywhere",
         filesDrop({QStringLiteral("/tmp/a.png")}),
         {200, 200, 0},
         Qt::CopyAction},
        {"data of no picture type", std::make_shared<QMimeData>(), {0, 10, 0}, Qt::IgnoreAction},
    };
    // The trace puts the row's name into a failure, which would otherwise show just two drop
    // actions.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(shown.view().dragOperationForDraggingInfo(*row.data, displayOf(shown, row.at)),
                  row.expected);
    }
}

// Colour and gradient are dropped on the same square in turn, so the second drop also shows that a
// gradient replaces a plain colour.
TEST(DropTarget, ADroppedColourOrGradientFillsTheShapeUnderIt)
{
    ShownSelection shown;
    const auto square = shown.square({0, 0, 0}, 20);
    const auto image = shown.image({50, 0, 0});
    AlertCatcher alerts;

    shown.view().concludeDragOperation(*colourDrop(), displayOf(shown, {0, 10, 0}));
    EXPECT_EQ(square->fillColor(), KRVFill(pf::Color::fromQColor(Qt::green)));
    EXPECT_TRUE(shown.leftAnUndoStep());

    // A colour that lands on an image changes nothing.
    const KRVFill imageFill = image->fillColor();
    shown.view().concludeDragOperation(*colourDrop(), displayOf(shown, {55, 5, 0}));
    EXPECT_EQ(image->fillColor(), imageFill);

    auto gradient = KRVGradient::make();
    // A type is set so that the check at the end can tell that the gradient's settings came
    // through the mime data, not merely that some gradient arrived.
    gradient->setGradientType(KRVGradient::Radial);
    QMimeData good;
    good.setData(KRVGradient::dragType(), gradient->gradientData());
    shown.view().concludeDragOperation(good, displayOf(shown, {0, 10, 0}));
    // Held in a local because get_if below returns a pointer into this very variant.
    const KRVFill fill = square->fillColor();
    const auto* dropped = std::get_if<std::shared_ptr<KRVGradient>>(&fill);
    // Two things can be wrong here: the fill may hold a colour, which makes the outer pointer
    // null, or it may hold an empty gradient pointer. Both have to be ruled out before the
    // dereference.
    ASSERT_TRUE(dropped && *dropped);
    EXPECT_EQ((*dropped)->gradientType(), KRVGradient::Radial);
    EXPECT_TRUE(alerts.texts.isEmpty());
}

// Unreadable gradient data has to leave the fill and the undo stack alone and tell the user so.
TEST(DropTarget, GarbageGradientDataChangesNothing)
{
    ShownSelection shown;
    const auto square = shown.square({0, 0, 0}, 20);
    square->setFillColor(pf::Color::fromQColor(Qt::red));
    // Making the square and colouring it are undoable themselves. Their group is closed and the
    // stack emptied, so that a step found at the end could come only from a drop.
    shown.undo().endEventGroup();
    shown.undo().removeAllActions();
    AlertCatcher alerts;
    // The first sample begins with a zero byte, so its length of 10 is given explicitly; read as a
    // C string it would be empty. The last is a real gradient cut off after 20 bytes.
    for (const QByteArray& garbage : {QByteArray("\x00\xff\x13garbage", 10), QByteArray("bplist00"),
                                      QByteArray(), KRVGradient::make()->gradientData().left(20)}) {
        QMimeData data;
        data.setData(KRVGradient::dragType(), garbage);
        shown.view().concludeDragOperation(data, displayOf(shown, {0, 10, 0}));
        EXPECT_EQ(square->fillColor(), KRVFill(pf::Color::fromQColor(Qt::red)));
    }
    EXPECT_FALSE(shown.leftAnUndoStep());
    // Four drops, four alerts: none of the samples is passed over in silence.
    EXPECT_EQ(alerts.texts.size(), 4);
}

// Three pictures and a text file are dropped together. The second picture has an upper-case
// extension, which must not keep it out.
TEST(DropTarget, DroppedImageFilesStackUpwardsAndEndSelected)
{
    ShownSelection shown;
    QTemporaryDir dir;
    const QStringList paths{
        writeFile(dir, QStringLiteral("a.png"), pngOf({40, 30})),
        writeFile(dir, QStringLiteral("notes.txt"), "not a picture"),
        writeFile(dir, QStringLiteral("b.PNG"), pngOf({20, 10})),
        writeFile(dir, QStringLiteral("c.png"), pngOf({10, 50})),
    };
    AlertCatcher alerts;
    const KRVPoint drop{10, 20, 0};
    shown.view().concludeDragOperation(*filesDrop(paths), displayOf(shown, drop));
    EXPECT_TRUE(alerts.texts.isEmpty()); // a file of no picture type is passed over silently

    const auto& selected = shown.selection().selectedShapes();
    ASSERT_TRUE(selected);
    ASSERT_EQ(selected->size(), 3u);
    // Follows the lower edge expected of the next picture. With heights of 30, 10 and 50 pixels
    // the pictures start at y = 20, about 30.58 and about 34.11 mm. The loop relies on the
    // selection being in the order of the dropped files.
    double y = drop.y;
    for (const std::shared_ptr<KRVShape>& shape : *selected) {
        const auto image = std::dynamic_pointer_cast<KRVImage>(shape);
        ASSERT_TRUE(image);
        EXPECT_NEAR(image->rectangle().origin.x, drop.x, 1e-6);
        EXPECT_NEAR(image->rectangle().origin.y, y, 1e-6);
        y += image->rectangle().size.height;
    }
    // The whole stack is 90 pixels high, 31.75 mm; the tolerance takes in the rounded resolution
    // of the PNGs.
    EXPECT_NEAR(y - drop.y, (30 + 10 + 50) * 25.4 / 72, 0.01);
    // The section began empty, so a count of three shows that the text file left no shape behind.
    EXPECT_EQ(shown.section->shapes().size(), 3u);
}

// The extension alone decides here, and its case matters, unlike that of the picture files above.
TEST(DropTarget, OnlyALowerCaseSvgExtensionIsTakenForSVG)
{
    ShownSelection shown;
    QTemporaryDir dir;
    // A well-formed drawing without any elements: there is nothing in it to place, so the drop
    // ends in an alert instead of a shape.
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>";
    {
        AlertCatcher alerts;
        shown.view().concludeDragOperation(
            *filesDrop({writeFile(dir, QStringLiteral("drawing.svg"), svg)}),
            displayOf(shown, {0, 0, 0}));
        ASSERT_EQ(alerts.texts.size(), 1);
        EXPECT_TRUE(alerts.texts.front().contains(QStringLiteral("SVG")));
        EXPECT_TRUE(shown.section->shapes().empty());
    }
    {
        // A second catcher in its own block starts with an empty list, so the alert of the first
        // drop cannot be taken for one of this drop.
        AlertCatcher alerts;
        shown.view().concludeDragOperation(
            *filesDrop({writeFile(dir, QStringLiteral("drawing.SVG"), pngOf({8, 8}))}),
            displayOf(shown, {0, 0, 0}));
        // The file holds PNG bytes under an upper-case SVG name. Whether it is placed is left
        // open; what counts is that no alert speaks of SVG files, and the loop also passes when
        // there was no alert.
        for (const QString& text : alerts.texts)
            EXPECT_FALSE(text.contains(QStringLiteral("SVG files")));
    }
}

// The square is selected beforehand to show that a drop of files clears the old selection even
// when no picture comes of it, while the square itself stays in the section.
TEST(DropTarget, FilesThatAllFailLeaveAnEmptySelection)
{
    ShownSelection shown;
    const auto square = shown.square({0, 0, 0}, 20);
    shown.selection().replaceSelectedShapes({square});
    QTemporaryDir dir;
    AlertCatcher alerts;
    shown.view().concludeDragOperation(
        *filesDrop({writeFile(dir, QStringLiteral("broken.png"), pngOf({8, 8}).left(20)),
                    dir.filePath(QStringLiteral("missing.png"))}),
        displayOf(shown, {0, 0, 0}));
    EXPECT_FALSE(shown.selection().isSelectedShapes());
    EXPECT_EQ(shown.section->shapes().size(), 1u);
    // The user hears of the broken picture and of the missing file.
    ASSERT_EQ(alerts.texts.size(), 1);
    EXPECT_TRUE(alerts.texts.front().contains(QStringLiteral("broken.png")));
    EXPECT_TRUE(alerts.texts.front().contains(QStringLiteral("missing.png")));
}

// Here the picture travels as bytes under its mime type, with no file behind it. The selection
// held before must give way to the new image.
TEST(DropTarget, DroppedImageDataIsPlacedAtTheDropAndSelectedAlone)
{
    ShownSelection shown;
    const auto square = shown.square({0, 0, 0}, 20);
    shown.selection().replaceSelectedShapes({square});
    QMimeData data;
    data.setData(QStringLiteral("image/png"), pngOf({36, 18}));
    const KRVPoint drop{30, 40, 0};
    EXPECT_EQ(shown.view().dragOperationForDraggingInfo(data, displayOf(shown, drop)),
              Qt::CopyAction);
    shown.view().concludeDragOperation(data, displayOf(shown, drop));
    const auto& selected = shown.selection().selectedShapes();
    // The selection may be unset, so this is tested before its size is read.
    ASSERT_TRUE(selected && selected->size() == 1);
    const auto image = std::dynamic_pointer_cast<KRVImage>(selected->front());
    ASSERT_TRUE(image);
    EXPECT_NEAR(image->rectangle().origin.x, drop.x, 1e-3);
    EXPECT_NEAR(image->rectangle().origin.y, drop.y, 1e-3);
    EXPECT_NEAR(image->rectangle().size.width, 36 * 25.4 / 72, 0.01);
    EXPECT_EQ(image->layerItem(), shown.layers[0]);

    // The event group has to be closed first, so that the drop is a finished step the undo can
    // take back. What remains is the square.
    shown.undo().endEventGroup();
    shown.undo().undo();
    EXPECT_EQ(shown.section->shapes().size(), 1u);

    // Data that holds no picture is refused and changes nothing.
    QMimeData broken;
    broken.setData(QStringLiteral("image/png"), "no picture");
    AlertCatcher alerts;
    // Called directly because its return value is the thing under test; concludeDragOperation is
    // not asked for one here.
    EXPECT_FALSE(shown.view().makeNewImageFromPasteboard(broken, drop));
    EXPECT_EQ(shown.section->shapes().size(), 1u);
    EXPECT_EQ(alerts.texts.size(), 1);
}

// The three blocks work on one section, so the shape counts run on: one image after the files, two
// after the PDF data, and still two after the refused EPS data.
TEST(DropTarget, PdfPicturesArePlacedAndEpsIsRefusedWithAWord)
{
    ShownSelection shown;
    QTemporaryDir dir;
    const QByteArray pdf = tralm::test::inkedPdf();
    const QByteArray eps = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n";
    const KRVPoint drop{10, 20, 0};
    {
        AlertCatcher alerts;
        shown.view().concludeDragOperation(
            *filesDrop({writeFile(dir, QStringLiteral("plan.PDF"), pdf),
                        writeFile(dir, QStringLiteral("logo.eps"), eps)}),
            displayOf(shown, drop));
        const auto& selected = shown.selection().selectedShapes();
        ASSERT_TRUE(selected && selected->size() == 1);
        const auto image = std::dynamic_pointer_cast<KRVImage>(selected->front());
        ASSERT_TRUE(image);
        // The image keeps the PDF's bytes as they came instead of a rendering of them.
        EXPECT_EQ(image->imageValue(), pdf);
        EXPECT_NEAR(image->rectangle().size.width, 40 * 25.4 / 72, 1e-6) << "the page's size";
        EXPECT_NEAR(image->rectangle().size.height, 20 * 25.4 / 72, 1e-6);
        // One of the two files fails, yet the other is placed all the same; the alert has to name
        // both the file and the format.
        ASSERT_EQ(alerts.texts.size(), 1);
        EXPECT_TRUE(alerts.texts.front().contains(QStringLiteral("logo.eps")));
        EXPECT_TRUE(alerts.texts.front().contains(QStringLiteral("EPS")));
    }
    {
        QMimeData data;
        data.setData(QStringLiteral("application/pdf"), pdf);
        EXPECT_EQ(shown.view().dragOperationForDraggingInfo(data, displayOf(shown, drop)),
                  Qt::CopyAction);
        shown.view().concludeDragOperation(data, displayOf(shown, drop));
        const auto& selected = shown.selection().selectedShapes();
        ASSERT_TRUE(selected && selected->size() == 1);
        const auto image = std::dynamic_pointer_cast<KRVImage>(selected->front());
        ASSERT_TRUE(image);
        // The same bytes arrive under their mime type this time, with no extension to go by.
        EXPECT_EQ(image->representationName(), QStringLiteral("PDF"));
        EXPECT_EQ(shown.section->shapes().size(), 2u);
    }
    {
        QMimeData data;
        data.setData(QStringLiteral("application/postscript"), eps);
        AlertCatcher alerts;
        EXPECT_FALSE(shown.view().makeNewImageFromPasteboard(data, drop));
        EXPECT_EQ(shown.section->shapes().size(), 2u);
        ASSERT_EQ(alerts.texts.size(), 1);
        EXPECT_TRUE(alerts.texts.front().contains(QStringLiteral("EPS")));
    }
}

} // namespace

namespace {

// Goes through Qt's own enter, move and drop events, which carry widget pixels and need to be
// accepted, where the tests above hand over display points.
TEST(DropTarget, QtDragEventsReachTheDropAtThePointerInTheView)
{
    ShownSelection shown;
    const auto square = shown.square({0, 0, 0}, 20);
    // Kept in a variable because the events store just a raw pointer to the mime data and do not
    // own it.
    const auto colour = colourDrop();
    // Straight to the view: without a platform drag the application does not route them.
    QObject& target = shown.view();
    const auto deliver = [&](QEvent& event) { target.event(&event); };
    // From inner to display coordinates, then to the viewport, then rounded to whole pixels, so a
    // point can shift by up to half a pixel each way.
    const auto pixelOf = [&](KRVPoint inner) {
        return shown.clip().viewportPointFromView(displayOf(shown, inner)).toPoint();
    };
    QDragEnterEvent away(pixelOf({200, 200, 0}), Qt::CopyAction | Qt::MoveAction, colour.get(),
                         Qt::LeftButton, Qt::NoModifier);
    deliver(away);
    EXPECT_FALSE(away.isAccepted());

    // The source offers both copy and move; the view has to settle on copy, the action the direct
    // calls expect as well.
    QDragMoveEvent over(pixelOf({0, 10, 0}), Qt::CopyAction | Qt::MoveAction, colour.get(),
                        Qt::LeftButton, Qt::NoModifier);
    deliver(over);
    EXPECT_TRUE(over.isAccepted());
    EXPECT_EQ(over.dropAction(), Qt::CopyAction);

    QDropEvent drop(pixelOf({0, 10, 0}), Qt::CopyAction | Qt::MoveAction, colour.get(),
                    Qt::LeftButton, Qt::NoModifier);
    deliver(drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(square->fillColor(), KRVFill(pf::Color::fromQColor(Qt::green)));
}

// Importing an SVG touches two places, the section's shapes and the document's dash list, and a
// single undo has to clear both.
TEST(DropTarget, ADroppedSVGFileIsOneSelectedGroupAtTheDropUndoneWithItsDashes)
{
    ShownSelection shown;
    // The manager is attached before the drop so that the imported dash pattern has a list to go
    // into, which the test can then count.
    const auto dashes = KRVDashManager::make();
    dashes->setGeneral(shown.general);
    shown.general->setManager(dashes);
    QTemporaryDir dir;
    // Two elements of which one is dashed: hence two children in the group and one entry in the
    // dash list.
    const QString path =
        writeFile(dir, QStringLiteral("drawing.svg"),
                  "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                  "<rect x='10' y='10' width='20' height='30' stroke='red' stroke-dasharray='5,5'/>"
                  "<circle cx='60' cy='60' r='10'/></svg>");
    const auto data = filesDrop({path});
    const auto pixelOf = [&](KRVPoint inner) {
        return shown.clip().viewportPointFromView(displayOf(shown, inner)).toPoint();
    };
    const KRVPoint at{30, 40, 0};
    AlertCatcher alerts;
    QDropEvent drop(pixelOf(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject&>(shown.view()).event(&drop);
    EXPECT_TRUE(drop.isAccepted());
    // The alert texts are added to the failure message, as they say why an import was refused.
    EXPECT_TRUE(alerts.texts.isEmpty()) << alerts.texts.join(u' ').toStdString();

    const auto& selected = shown.selection().selectedShapes();
    ASSERT_TRUE(selected);
    ASSERT_EQ(selected->size(), 1u);
    const auto group = std::dynamic_pointer_cast<KRVGroup>(selected->front());
    ASSERT_TRUE(group);
    EXPECT_EQ(group->children().size(), 2u);
    // The pixel grid moves the drop point by less than a pixel.
    const double pixel = 25.4 / 72;
    // The rect begins 10 units inside the drawing, yet the group's own bounds start at the drop
    // point: the blank margin of the page is not kept.
    EXPECT_NEAR(group->realBounds().origin.x, at.x, pixel);
    EXPECT_NEAR(group->realBounds().origin.y, at.y, pixel);
    EXPECT_EQ(shown.section->shapes().size(), 1u);
    EXPECT_EQ(dashes->items().size(), 1u);

    ASSERT_TRUE(shown.leftAnUndoStep());
    shown.undo().undo();
    EXPECT_TRUE(shown.section->shapes().empty());
    EXPECT_TRUE(dashes->items().empty());
}

} // namespace
