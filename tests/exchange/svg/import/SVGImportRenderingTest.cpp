/*
 * Compares imported SVG drawings with pictures made by an outside renderer, so that the importer
 * is checked against an independent reading of the format. Each row's markup is wrapped in a root
 * element, and the same bytes go to SVGFileReader and to rsvg-convert. The imported section is
 * then drawn through a transform that lays its page over the outside picture, and the share of
 * differing pixels is held against the row's bound. A row beyond its bound leaves both pictures on
 * disk. Without rsvg-convert the comparison is skipped.
 */
#include "exchange/svg/SVGExportSupport.h"

#include "exchange/svg/import/SVGFileReader.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"

namespace {

using namespace svgexport;

// A small file, the root's page 200 × 200 user units with the row's own attributes added
// (a view box, say), and the share of its pixels that may differ from the outside picture.
struct RenderedFile {
    const char* name;
    // Markup placed inside the root element. It is converted with fromLatin1, so a character
    // outside Latin-1 has to be written as a character reference or it arrives garbled. Each row
    // becomes a document of its own, so ids need to be unique only within a row: several rows
    // reuse "c" or "m" for different things.
    const char* body;
    // Text added inside the root's start tag. With viewBox='0 0 100 100' on the 200 × 200 page,
    // one user unit covers two page units and so four pixels: the 100-unit rect under scale(0.8)
    // comes out 320 pixels wide. Width, height and the two namespaces are already there, and
    // repeating one would make the XML malformed.
    const char* rootAttributes = "";
    // The picture has 400 × 400 = 160,000 pixels, so the default lets 1,600 of them differ and the
    // 0.03 of the texts row lets 4,800. As this is the last field, a row that sets it must also
    // give rootAttributes, if only as an empty text.
    double bound = 0.01;
};

// 25.4 / 72. The page size comes in points but the section is drawn in millimetres, so the
// 200-point page is about 70.56 mm wide.
constexpr double mmPerPoint = 0.35277777777778;

// The imported section drawn as the view draws it, the page (w × h points, its middle on the
// section origin) fitted to the picture.
QImage drawnImport(const std::shared_ptr<KRVSectionItem>& section, QSizeF page, QSize pixels)
{
    const double widthMm = page.width() * mmPerPoint, heightMm = page.height() * mmPerPoint;
    // QTransform products apply the left factor first. The page's middle moves from the origin to
    // half the page size, then millimetres become pixels with y turned over, and the last step
    // shifts the picture back into view. For the 200-point page, the origin goes to (35.28, 35.28)
    // mm, then to (200, -200) pixels, and lands at (200, 200), the middle of the picture. The top
    // edge, at y = 35.28 mm, goes to 70.56, then -400, then 0. Without the last step everything
    // would lie above the picture.
    return drawnSection(
        section,
        QTransform::fromTranslate(widthMm / 2, heightMm / 2) *
            QTransform::fromScale(pixels.width() / widthMm, -pixels.height() / heightMm) *
            QTransform::fromTranslate(0, pixels.height()),
        pixels);
}

// Each file read as a new document and drawn as the view draws it, against rsvg-convert's
// picture of the same file at twice the size.
void expectDrawnAsTheOutsideRendererDraws(const RenderedFile& file)
{
    SCOPED_TRACE(file.name);
    // Both texts go in through a single arg call, which fills the two places at once. With two
    // chained calls, a percent sign followed by a digit in the attributes could be taken for a
    // place marker by the second call.
    const QByteArray svg =
        QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' "
                       "xmlns:xlink='http://www.w3.org/1999/xlink' "
                       "width='200' height='200' %1>%2</svg>")
            .arg(QString::fromLatin1(file.rootAttributes), QString::fromLatin1(file.body))
            .toUtf8();
    QString error;
    const std::shared_ptr<KRVGeneralManager> general =
        SVGFileReader::readNewDocumentFromData(svg, QStringLiteral("/x.svg"), nullptr, error);
    // A fatal assertion leaves only this helper, not the test that calls it, so the remaining rows
    // still run. It has to stand before the general manager is used below.
    ASSERT_TRUE(general) << error.toStdString();
    // Two pixels for each page unit, on the square page that the root's width and height set.
    // Changing the root's size means changing this and the page size passed to drawnImport as
    // well.
    const QSize pixels(400, 400);
    const QImage theirs = renderedByRsvg(svg, pixels);
    // The comparison needs two pictures of equal size. Stopping here also tells a failed outside
    // rendering apart from a difference in the drawing.
    ASSERT_EQ(theirs.size(), pixels);
    // The imported drawing is looked for in the second section item. The page size of {200, 200}
    // is in points and matches the root's width and height, so one user unit counts as one point
    // here.
    const QImage ours = drawnImport(general->sectionManager()->items()[1], {200, 200}, pixels);
    const double share = differingShareWithinOnePixel(ours, theirs, 48);
    // The pictures are saved ahead of the expectation that reports the failure, and only for a row
    // that is over its bound, so a passing run writes nothing.
    if (share > file.bound) {
        // The row's name becomes part of the file name. It must therefore hold no slash, and two
        // rows with the same name would overwrite each other's pictures.
        ours.save(QStringLiteral("%1/svg-import-ours-%2.png").arg(TRALM_BINARY_DIR, file.name));
        theirs.save(QStringLiteral("%1/svg-import-theirs-%2.png").arg(TRALM_BINARY_DIR, file.name));
    }
    EXPECT_LE(share, file.bound) << "pictures kept in the build folder";
}

// Besides shapes, the rows cover how properties are inherited. Gradient h takes its stops from g
// through href and changes only its direction, from downwards to sideways. A use's fill of red
// does not replace the teal that rect a sets itself, but the circle in group b has no fill of its
// own and takes the use's purple. Rect c is red where it stands, from its group, and navy where
// the use draws it, because a used element inherits from the use and not from its original parent.
TEST(SVGImportRendering, AnOutsideRendererDrawsTheFileAsWeDrawTheImport)
{
    // The skip returns from the test before the first row, so a run without the tool is reported
    // as skipped rather than as passed.
    if (!rsvgConvertIsInstalled())
        GTEST_SKIP() << "rsvg-convert is not installed (Debian package librsvg2-bin): there is "
                        "no outside picture to compare with";
    // Some expected geometry, for telling which side is wrong when a row fails. Symbol s, 10 × 10
    // units, goes into a 100 × 40 viewport at the smaller scale, 4, and is centred, so it spans x
    // from 120 to 160. Pattern p is sized as a share of the filled box: 0.1 × 0.25 of 180 × 80
    // gives tiles of 18 × 20. Pattern u fits a 12 × 8 view box into a 24 × 16 tile, which doubles
    // its content. In the width row, the second path sets no stroke-width and must be drawn 1
    // wide, not 10.
    const RenderedFile rows[] = {
        {"basic shapes", "<rect x='10' y='20' width='60' height='40' fill='#3060c0'/>"
                         "<rect x='90' y='20' width='60' height='40' fill='orange'/>"
                         "<circle cx='40' cy='110' r='25' fill='green'/>"
                         "<ellipse cx='120' cy='110' rx='30' ry='15' fill='purple'/>"
                         "<polygon points='20,150 60,190 10,190' fill='teal'/>"},
        {"paths", "<path d='M10 10 L90 10 L50 80 Z' fill='#3060c0'/>"
                  "<path d='M110 10 C150 10 190 50 190 90 L110 90 Z' fill='orange'/>"
                  "<path d='M10 110 h80 v80 h-80 Z M30 130 h40 v40 h-40 Z' fill='green' "
                  "fill-rule='evenodd'/>"
                  "<path d='M110 110 Q150 190 190 110 T190 190' fill='none' stroke='black' "
                  "stroke-width='3'/>"},
        {"uses", "<defs><rect id='r' width='40' height='40' fill='navy'/></defs>"
                 "<use href='#r' x='10' y='10'/><use href='#r' x='100' y='100' "
                 "transform='rotate(10)'/><use href='#r'/>"},
        {"linear gradients",
         "<defs><linearGradient id='g' x2='0' y2='1'><stop offset='0' stop-color='red'/>"
         "<stop offset='1' stop-color='blue'/></linearGradient>"
         "<linearGradient id='h' href='#g' x2='1' y2='0'/></defs>"
         "<rect x='10' y='10' width='180' height='80' fill='url(#g)'/>"
         "<rect x='10' y='110' width='180' height='80' fill='url(#h)'/>"},
        {"radial gradients squashed to their boxes and round",
         "<defs><radialGradient id='e'><stop offset='0' stop-color='white'/>"
         "<stop offset='0.5' stop-color='orange'/><stop offset='1' stop-color='navy'/>"
         "</radialGradient>"
         "<radialGradient id='u' href='#e' gradientUnits='userSpaceOnUse' cx='150' cy='150' "
         "r='30'/></defs>"
         "<rect x='10' y='10' width='180' height='80' fill='url(#e)'/>"
         "<circle cx='50' cy='150' r='40' fill='url(#e)'/>"
         "<rect x='110' y='110' width='80' height='80' fill='url(#u)'/>"},
        // This renderer takes the bounds of a shape in a turned group as the page shows them,
        // not in the shape's user space: no turned group here.
        {"radial gradients with a focus, reflected and turned",
         "<defs><radialGradient id='f' gradientUnits='userSpaceOnUse' cx='60' cy='60' r='40' "
         "fx='40' fy='45' spreadMethod='reflect'><stop offset='0' stop-color='yellow'/>"
         "<stop offset='1' stop-color='darkgreen'/></radialGradient>"
         "<radialGradient id='t' r='0.3' spreadMethod='repeat' "
         "gradientTransform='rotate(30 0.3 0.5)'><stop offset='0' stop-color='red'/>"
         "<stop offset='1' stop-color='blue'/></radialGradient></defs>"
         "<rect x='10' y='10' width='120' height='100' fill='url(#f)'/>"
         "<g transform='translate(-20 10) scale(1.2)'><ellipse cx='100' cy='120' rx='80' "
         "ry='35' fill='url(#t)'/></g>"},
        {"markers",
         "<marker id='m' viewBox='0 0 10 10' refX='5' refY='5' markerWidth='6' "
         "markerHeight='6' orient='auto'><path d='M0 0 L10 5 L0 10 Z' fill='black'/></marker>"
         "<polyline points='20,20 100,100 180,20' fill='none' stroke='black' stroke-width='4' "
         "marker-start='url(#m)' marker-mid='url(#m)' marker-end='url(#m)'/>"},
        {"image", "<image x='20' y='60' width='160' height='80' preserveAspectRatio='none' "
                  "style='image-rendering:pixelated' href='data:image/png;base64,"
                  "iVBORw0KGgoAAAANSUhEUgAAAAQAAAACCAYAAAB/qH1jAAAAGUlEQVR4nGP4z8DwH4ShFBA3ADlADGSC"
                  "MQAGNxDx8nQzMgAAAABJRU5ErkJggg=='/>"},
        {"attributes and opacity",
         "<rect x='10' y='10' width='100' height='100' fill='red'/>"
         "<rect x='50' y='50' width='100' height='100' fill='#0000ff' opacity='0.5'/>"
         "<rect x='20' y='130' width='60' height='60' fill='green' fill-opacity='50%'/>"
         "<rect x='120' y='150' width='30' height='30' fill='black' display='none'/>"},
        {"groups and transforms",
         "<g id='L1' transform='translate(40,0)'><rect x='10' y='10' width='50' height='50' "
         "fill='navy'/></g>"
         "<g transform='rotate(45 150 150)'><rect x='120' y='120' width='60' height='60' "
         "fill='maroon'/></g>"
         "<switch><rect systemLanguage='zz' x='0' y='100' width='90' height='90' fill='red'/>"
         "<rect x='10' y='110' width='40' height='40' fill='olive'/></switch>"},
        {"clip and mask",
         "<clipPath id='c'><circle cx='60' cy='60' r='40'/></clipPath>"
         "<mask id='m'><circle cx='150' cy='150' r='40' fill='white'/></mask>"
         "<rect x='0' y='0' width='120' height='120' fill='crimson' clip-path='url(#c)'/>"
         "<rect x='100' y='100' width='100' height='100' fill='darkgreen' mask='url(#m)'/>"},
        {"clips and masks in bounding box units",
         "<clipPath id='c' clipPathUnits='objectBoundingBox'><circle cx='0.5' cy='0.5' "
         "r='0.5'/></clipPath>"
         "<clipPath id='d' clipPathUnits='objectBoundingBox' transform='translate(0.25 0)'>"
         "<rect width='0.5' height='1'/></clipPath>"
         "<mask id='m' maskContentUnits='objectBoundingBox'><rect x='0.1' y='0.1' "
         "width='0.8' height='0.4' fill='white'/></mask>"
         "<mask id='r' maskUnits='userSpaceOnUse' x='120' y='120' width='40' height='70'>"
         "<rect width='200' height='200' fill='white'/></mask>"
         "<rect x='10' y='10' width='120' height='60' fill='crimson' clip-path='url(#c)'/>"
         "<g clip-path='url(#d)' stroke='black' stroke-width='3'><rect x='140' y='10' "
         "width='50' height='80' fill='gold'/></g>"
         "<ellipse cx='50' cy='150' rx='40' ry='40' fill='navy' mask='url(#m)'/>"
         "<rect x='110' y='110' width='80' height='80' fill='teal' mask='url(#r)'/>"},
        // This renderer keeps a nested svg's own size where a use gives another: no such
        // use here.
        {"nested svg viewports",
         "<svg x='10' y='10' width='80' height='60' viewBox='0 0 40 40'><circle cx='20' "
         "cy='20' r='20' fill='teal'/><rect x='-10' y='15' width='60' height='10' "
         "fill='red'/></svg>"
         "<svg x='110' y='10' width='80' height='80'><rect x='-10' y='-10' width='50' "
         "height='50' fill='navy'/><circle cx='60' cy='60' r='30' fill='gold'/></svg>"
         "<g transform='translate(0 10)'><svg id='n' x='10' y='100' width='90' height='40' "
         "viewBox='0 0 20 10' preserveAspectRatio='none' fill='purple'><ellipse cx='10' "
         "cy='5' rx='9' ry='4'/><svg x='50%' width='50%' height='100%' viewBox='0 0 1 1'>"
         "<circle cx='0.5' cy='0.5' r='0.4' fill='orange'/></svg></svg></g>"
         "<use href='#n' x='100' y='40'/>"},
        {"strokes: dashes, caps and joins",
         "<polyline points='20,30 100,30 60,80' fill='none' stroke='navy' stroke-width='10' "
         "stroke-linejoin='round' stroke-linecap='round'/>"
         "<polyline points='120,30 180,30 150,80' fill='none' stroke='maroon' "
         "stroke-width='10' stroke-linejoin='bevel' stroke-linecap='square'/>"
         "<line x1='20' y1='120' x2='180' y2='120' stroke='black' stroke-width='4' "
         "stroke-dasharray='12 6'/>"
         "<path d='M20 160 h160' stroke='green' stroke-width='6' stroke-dasharray='2,8' "
         "stroke-linecap='butt'/>"},
        {"style sheets, classes and the current colour",
         "<style>.a{fill:teal} #b{fill:orange;stroke:black;stroke-width:4} "
         "rect.c{fill:purple}</style>"
         "<rect class='a' x='10' y='10' width='80' height='80'/>"
         "<rect id='b' x='110' y='10' width='80' height='80' fill='red'/>"
         "<rect class='c' x='10' y='110' width='80' height='80' style='fill:gold'/>"
         "<g color='crimson'><circle cx='150' cy='150' r='35' fill='currentColor'/></g>"},
        {"rounded rectangles and arcs",
         "<rect x='10' y='10' width='80' height='60' rx='15' fill='navy'/>"
         "<rect x='110' y='10' width='80' height='60' rx='40' ry='10' fill='olive'/>"
         "<path d='M20 150 A40 30 0 0 1 100 150 Z' fill='orange'/>"
         "<path d='M120 120 a30 30 0 1 0 60 0 l-30 -30 z' fill='teal'/>"},
        // Glyphs are laid out and hinted a little differently: a wider bound.
        {"texts",
         "<g font-family='Noto Sans CJK JP'><text x='20' y='60' font-size='30' "
         "fill='navy'>Tralm</text><text x='180' y='140' font-size='24' text-anchor='end' "
         "fill='maroon'>plan <tspan fill='green'>view</tspan></text></g>",
         "", 0.03},
        {"a width leaves with its element",
         "<path d='M20 40 L180 40' stroke='black' stroke-width='10'/>"
         "<path d='M20 100 L180 100' stroke='navy'/>"
         "<rect x='20' y='140' width='160' height='40' fill='none' stroke='teal' "
         "stroke-width='6'/><circle cx='100' cy='160' r='10' fill='none' stroke='red'/>"},
        // Symbols keep inside their view boxes here: this renderer's symbols clip what
        // overflows only where "overflow" says it should show.
        {"patterns in bounding box units",
         "<defs><pattern id='p' width='0.1' height='0.25'><rect width='9' height='5' "
         "fill='crimson'/></pattern>"
         "<pattern id='q' x='0.05' y='0.1' width='0.25' height='0.5' "
         "patternContentUnits='objectBoundingBox'><circle cx='0.1' cy='0.2' r='0.08' "
         "fill='navy'/></pattern></defs>"
         "<rect x='10' y='10' width='180' height='80' fill='url(#p)' stroke='black' "
         "stroke-width='1'/>"
         "<ellipse cx='100' cy='150' rx='90' ry='40' fill='url(#q)'/>"},
        {"patterns in user space, fitted and turned",
         "<defs><pattern id='u' patternUnits='userSpaceOnUse' x='3' y='7' width='24' "
         "height='16' viewBox='0 0 12 8'><rect width='6' height='4' fill='green'/>"
         "<circle cx='9' cy='6' r='2' fill='orange'/></pattern>"
         "<pattern id='t' href='#u' patternTransform='translate(5 0) rotate(30) scale(1.5)'/>"
         "</defs>"
         "<rect x='10' y='10' width='180' height='80' fill='url(#u)'/>"
         "<circle cx='100' cy='150' r='45' fill='url(#t)'/>"},
        {"a pattern on a scaled page in a moved group",
         "<defs><pattern id='v' patternUnits='userSpaceOnUse' width='10' height='10'>"
         "<circle cx='5' cy='5' r='3' fill='purple'/></pattern></defs>"
         "<g transform='translate(5 5) scale(0.8)'><rect x='3' y='3' width='100' height='50' "
         "fill='url(#v)'/></g>",
         "viewBox='0 0 100 100'"},
        {"a use's properties under the element's own",
         "<defs><rect id='a' width='60' height='60' stroke='black' stroke-width='6' "
         "fill='teal'/><g id='b'><circle cx='30' cy='30' r='25'/><rect x='10' y='60' "
         "width='40' height='20' fill='gold'/></g></defs>"
         "<use href='#a' x='10' y='10' fill='red' stroke='blue' stroke-width='1'/>"
         "<use href='#b' x='100' y='10' fill='purple' stroke='orange' stroke-width='4'/>"
         "<g fill='red'><rect id='c' x='20' y='120' width='40' height='40'/></g>"
         "<use href='#c' x='100' fill='navy' opacity='0.5'/>"},
        {"symbols in the viewports of their uses",
         "<defs><symbol id='s' viewBox='0 0 10 10'><circle cx='5' cy='5' r='5' fill='teal'/>"
         "<rect x='0' y='4' width='10' height='2' fill='red'/></symbol></defs>"
         "<use href='#s' x='10' y='10' width='60' height='60'/>"
         "<use href='#s' x='90' y='10' width='100' height='40'/>"
         "<use href='#s' x='10' y='90' width='40' height='100'/>"},
        {"a symbol's aspect and place",
         "<symbol id='w' viewBox='0 0 20 10' preserveAspectRatio='xMinYMax meet'>"
         "<rect width='20' height='10' fill='navy'/><circle cx='10' cy='5' r='4' "
         "fill='gold'/></symbol>"
         "<symbol id='n' viewBox='0 0 20 10' preserveAspectRatio='none'>"
         "<circle cx='10' cy='5' r='5' fill='purple'/><rect x='15' y='6' width='5' "
         "height='4' fill='green'/></symbol>"
         "<symbol id='o'><rect width='50' height='50' fill='orange'/></symbol>"
         "<use href='#w' x='10' y='10' width='40' height='60'/>"
         "<use xlink:href='#n' x='90' y='10' width='80' height='60'/>"
         "<use href='#o' x='120' y='120'/>"},
    };
    // Each row is read into a new document, so nothing carries over from one to the next and their
    // order does not matter.
    for (const RenderedFile& row : rows)
        expectDrawnAsTheOutsideRendererDraws(row);
}

} // namespace
