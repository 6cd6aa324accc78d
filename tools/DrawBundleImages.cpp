// Draws the bundle's pictures that are ours to draw: the module overlay, a standing person at
// full size that graphic views paint over a sheet to show its scale, and the tool panel's icons
// of the eyedropper, the current-layer pick and the measurement tool.
//
//   tralm_draw_bundle_images <bundle/images folder>
//
// Run it after a change of a picture here and commit the files it writes.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cstdio>
#include <functional>

namespace {

// A view paints the overlay at its pixel size × 10 over the section's scale, in points, and a
// section takes a point as ratio × 25.4 / 72 millimetres: a pixel is 3.5278 mm of the drawing
// whatever its scale.
constexpr double overlayMillimetresPerPixel = 10 * 25.4 / 72;

QPolygonF mirrored(const QPolygonF& half)
{
    QPolygonF whole = half;
    for (qsizetype i = half.size() - 1; i >= 0; --i)
        whole.append(QPointF(-half[i].x(), half[i].y()));
    return whole;
}

// A person 1.76 m tall seen from the front, in millimetres with y up and the feet on y = 0.
QPainterPath personOutline()
{
    QPainterPath body;
    body.addEllipse(QPointF(0, 1645), 78, 105);
    // Neck, shoulders, chest and waist down to the hips, the right half mirrored. The parts are
    // united one by one: a mirrored part runs the other way round, and filled together by
    // winding the overlaps would cancel.
    const auto add = [&body](const QPolygonF& part) {
        QPainterPath path;
        path.addPolygon(part);
        path.closeSubpath();
        body = body.united(path);
    };
    add(mirrored({{0, 1545},
                  {45, 1545},
                  {50, 1480},
                  {190, 1445},
                  {215, 1400},
                  {185, 1180},
                  {150, 1040},
                  {168, 880},
                  {0, 835}}));
    // Each arm hangs beside the body from its shoulder to the hand, each leg from the hip.
    for (const int side : {-1, 1}) {
        QPolygonF arm{{205, 1440}, {250, 1360}, {265, 1100}, {255, 860}, {235, 760},
                      {195, 770},  {200, 860},  {195, 1100}, {180, 1330}};
        QPolygonF leg{{165, 905}, {160, 450}, {135, 70}, {175, 15}, {170, 0},
                      {60, 0},    {65, 70},   {55, 450}, {25, 820}, {0, 830}};
        for (QPolygonF* part : {&arm, &leg}) {
            for (QPointF& point : *part)
                point.setX(side * point.x());
            add(*part);
        }
    }
    return body;
}

QImage moduleMan()
{
    const QPainterPath person = personOutline();
    const double scale = 1 / overlayMillimetresPerPixel;
    const QRectF bounds = person.boundingRect();
    const int margin = 4;
    QImage image(int(bounds.width() * scale) + 2 * margin,
                 int(bounds.height() * scale) + 2 * margin, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Feet on the bottom edge, y down.
    painter.translate(image.width() / 2.0, image.height() - margin);
    painter.scale(scale, -scale);
    painter.setBrush(QColor(96, 128, 168, 70));
    painter.setPen(
        QPen(QColor(48, 72, 108, 220), 3 / scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(person);
    return image;
}

QImage icon(const std::function<void(QPainter&)>& draw)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return image;
}

const QColor ink(40, 40, 40);
const QColor accent(40, 110, 200);

// A dropper held tip down-left, a drop of colour under its tip.
void drawEyedropper(QPainter& painter)
{
    painter.translate(16, 16);
    painter.rotate(45);
    painter.setPen(QPen(ink, 1.5));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(-2.5, -2, 5, 14), 1.5, 1.5); // glass tube, tip down
    painter.setBrush(ink);
    painter.drawRect(QRectF(-5, -5, 10, 3));    // collar
    painter.drawEllipse(QRectF(-4, -13, 8, 9)); // rubber bulb
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawRect(QRectF(-1.5, 5, 3, 6.5)); // colour drawn up
    painter.resetTransform();
    QPainterPath drop;
    drop.moveTo(5, 25);
    drop.cubicTo(5, 25, 2, 28.5, 5, 30);
    drop.cubicTo(8, 28.5, 5, 25, 5, 25);
    painter.drawPath(drop);
}

// Three sheets stacked; an arrow points at the middle one, which is filled.
void drawChangeCurrentLayer(QPainter& painter)
{
    const auto sheet = [](double y) {
        return QPolygonF{{2, y + 3.5}, {8, y - 3.5}, {24, y - 3.5}, {18, y + 3.5}};
    };
    painter.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::white);
    painter.drawPolygon(sheet(24));
    painter.setBrush(accent);
    painter.drawPolygon(sheet(16));
    painter.setBrush(Qt::white);
    painter.drawPolygon(sheet(8));
    painter.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(30.5, 16), QPointF(25, 16));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawPolygon(QPolygonF{{21.5, 16}, {26.5, 12.5}, {26.5, 19.5}});
}

// A ruler under a dimension line with arrows at both ends.
void drawMeasurement(QPainter& painter)
{
    painter.setPen(QPen(ink, 1.2));
    painter.setBrush(QColor(250, 220, 120));
    painter.drawRect(QRectF(2.5, 20.5, 27, 8));
    for (int tick = 0; tick <= 8; ++tick) {
        const double x = 5.5 + tick * 3;
        painter.drawLine(QPointF(x, 20.5), QPointF(x, tick % 2 ? 23 : 25));
    }
    painter.setPen(QPen(accent, 1.5));
    painter.drawLine(QPointF(4, 11), QPointF(28, 11));
    painter.drawLine(QPointF(3, 6), QPointF(3, 16));
    painter.drawLine(QPointF(29, 6), QPointF(29, 16));
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawPolygon(QPolygonF{{4, 11}, {9, 8.5}, {9, 13.5}});
    painter.drawPolygon(QPolygonF{{28, 11}, {23, 8.5}, {23, 13.5}});
}

bool write(const QImage& image, const QDir& folder, const QString& name, const char* format)
{
    QImageWriter writer(folder.filePath(name), format);
    if (QByteArray(format) == "tiff")
        writer.setCompression(1); // LZW
    if (writer.write(image))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(writer.errorString()));
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <bundle/images folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const bool written =
        write(moduleMan(), folder, QStringLiteral("moduleMan2.tif"), "tiff") &&
        write(icon(drawEyedropper), folder, QStringLiteral("eyedropperTool.png"), "png") &&
        write(icon(drawChangeCurrentLayer), folder, QStringLiteral("changeCurrentLayer.png"),
              "png") &&
        write(icon(drawMeasurement), folder, QStringLiteral("measurement.png"), "png");
    return written ? 0 : 1;
}
