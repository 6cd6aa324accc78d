// Draws the module overlay, a standing person at full size that graphic views paint over a
// sheet to show its scale. (The icons are drawings of their own, bundle/images/*.svg.)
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
    return write(moduleMan(), folder, QStringLiteral("moduleMan2.tif"), "tiff") ? 0 : 1;
}
