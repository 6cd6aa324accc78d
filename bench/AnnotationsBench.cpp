// Text areas: a 100,000-character area of Latin and Japanese text in three fonts, laid out
// and measured (natural size and whether it all fits), drawn, and turned into one-line texts,
// set horizontally and vertically.
//
// Drawing and bounding 10,000 dimensions, a quarter each straight, angle, radius and diameter,
// with their arrowheads and measured texts; and the same after "defaultFlatnessDidChange",
// which drops the angle dimensions' arcs so that they are built again.
//
// Measuring and drawing 10,000 one-line texts, with the text attributes each keeps (the font
// looked up once) and with them worked out again for every text, as after a change of the
// sheet's settings. Texts are Latin and Japanese, a tenth of them set vertically and a fifth
// turned, drawn into a 1920 × 1080 image at four pixels a millimetre.

#include "annotations/KRVAngleDimension.h"
#include "annotations/KRVDiameterDimension.h"
#include "annotations/KRVLetter.h"
#include "annotations/KRVRadiusDimension.h"
#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVText.h"
#include "geometry/KRVAngles.h"
#include "platform/GraphicsContext.h"
#include "platform/NotificationCenter.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVDrawingOptions.h"
#include "support/SharedScene.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <random>
#include <vector>

namespace bench_Annotations {

// Times annotations on three scenes: a sheet of one-line texts, a pair of long text areas and a
// sheet of dimensions. Each scene is filled by its constructor from a fixed seed and handed out by
// reference through benchsupport::sharedScene, so the rows of one scene work on the same objects
// and meet the caches that earlier rows left. What a row measures thus depends on the cache calls
// before and inside its loop, and the argument 0 or 1 picks the variant. The image size declared
// here serves the drawing of all three scenes.
constexpr int letterCount = 10000;
constexpr int letterImageWidth = 1920;
constexpr int letterImageHeight = 1080;
// Letters and dimensions are placed from 0 to 1920 / 4 = 480 in x and 0 to 1080 / 4 = 270 in y, so
// their starting points fall within the image once the context is scaled by 4. As a double it also
// keeps these divisions from being cut to whole numbers.
constexpr double letterPixelsPerMm = 4;

// The document is declared before the letters that use its section, so it is destroyed after the
// vector lets go of them.
struct LetterSheet {
    SectionDocument document;
    std::vector<std::shared_ptr<KRVLetter>> letters;

    LetterSheet()
    {
        const QString lines[] = {QStringLiteral("Ground floor"), QStringLiteral("W 1200"),
                                 QStringLiteral("\u5E73\u9762\u56F3 1:100"),
                                 QStringLiteral("\u5BDD\u5BA4")};
        std::mt19937 random(26);
        std::uniform_real_distribution<double> x(0, letterImageWidth / letterPixelsPerMm);
        std::uniform_real_distribution<double> y(0, letterImageHeight / letterPixelsPerMm);
        // Held until the constructor returns, so the setters below run with undo registration
        // paused and do not pile up undo steps for 10,000 letters.
        const pf::UndoRegistrationPause pause(document.document->undoManager());
        for (int i = 0; i < letterCount; ++i) {
            auto letter = std::make_shared<KRVLetter>();
            letter->setSectionItem(document.section);
            // The text follows i % 4 and the size i % 5, so the pairs repeat every 20 letters: i =
            // 13 gives "W 1200" at size 9.
            letter->setLine(lines[i % 4]);
            letter->setOrigin(KRVMakePoint(x(random), y(random)));
            letter->setFontSize(6 + i % 5);
            // No letter is both vertical and turned: a multiple of 10 has i % 5 == 0, while
            // turning needs i % 5 == 1. The vertical ones are all of size 6 and take lines[0] and
            // lines[2] in turn.
            if (i % 10 == 0)
                letter->setStringDirect(KRVShapeWithString::verticalDirect);
            if (i % 5 == 1)
                letter->setStringAngle(30);
            // Comes after the setters, because text, size, direction and angle all bear on the
            // bounds.
            letter->makeRealBounds();
            letters.push_back(std::move(letter));
        }
    }

    // One round of measuring. The cached size and rectangle of each string are dropped in both
    // variants, so that makeRealBounds has to measure again; the flag decides only whether the
    // attributes are dropped as well. The difference between the two rows is then the cost of
    // working out the attributes.
    void measure(bool cachedAttributes)
    {
        for (const std::shared_ptr<KRVLetter>& letter : letters) {
            if (!cachedAttributes)
                letter->clearCacheAttribute();
            letter->clearCacheStringSize();
            letter->clearCacheStringRect();
            letter->makeRealBounds();
        }
    }
};

LetterSheet& sheet()
{
    return benchsupport::sharedScene<LetterSheet>();
}

void BM_MeasureLetters(benchmark::State& state)
{
    const bool cached = state.range(0) != 0;
    LetterSheet& letters = sheet();
    // A round outside the timing, so that work needed only the first time is not charged to the
    // loop.
    letters.measure(true);
    for (auto _ : state)
        letters.measure(cached);
    state.SetItemsProcessed(state.iterations() * letterCount);
    state.SetLabel(cached ? "cached attributes" : "attributes worked out each time");
}
BENCHMARK(BM_MeasureLetters)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_DrawLetters(benchmark::State& state)
{
    const bool cached = state.range(0) != 0;
    LetterSheet& letters = sheet();
    letters.measure(true);
    // The premultiplied format is the one Qt's raster painting handles fastest, which keeps pixel
    // conversion out of the figures.
    QImage image(letterImageWidth, letterImageHeight, QImage::Format_ARGB32_Premultiplied);
    KRVDrawingOptions options;
    options.hasDocument = true;
    for (auto _ : state) {
        image.fill(Qt::white);
        // The scope is opened after the fill and ends with each round, so the image is never
        // filled while a context is still open on it.
        pf::GraphicsContext::Scope scope(image);
        scope.context().concat(QTransform::fromScale(letterPixelsPerMm, letterPixelsPerMm));
        for (const std::shared_ptr<KRVLetter>& letter : letters.letters) {
            // Clears the attributes alone, right before the letter is drawn. The string size and
            // rectangle are not cleared here as they are in measure, so this row is about
            // attributes and drawing.
            if (!cached)
                letter->clearCacheAttribute();
            letter->drawInView(options, 1.0f);
        }
    }
    state.SetItemsProcessed(state.iterations() * letterCount);
    state.SetLabel(cached ? "cached attributes" : "attributes worked out each time");
}
BENCHMARK(BM_DrawLetters)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

constexpr qsizetype areaCharacterCount = 100000;

// Holds the same text twice, once for each orientation, so that the two rows of a benchmark differ
// in the setting and not in the content.
struct AreaSheet {
    SectionDocument document;
    std::shared_ptr<KRVText> horizontal = std::make_shared<KRVText>();
    std::shared_ptr<KRVText> vertical = std::make_shared<KRVText>();

    AreaSheet()
    {
        const QString words[] = {QStringLiteral("Ground floor plan "), QStringLiteral("W 1200 "),
                                 QStringLiteral("\u5E73\u9762\u56F3\u3001\u5BDD\u5BA4\u3002"),
                                 QStringLiteral("\n")};
        const QString fonts[] = {QStringLiteral("Osaka"), QStringLiteral("MS-Mincho"),
                                 QStringLiteral("Helvetica")};
        pf::TextStorage text;
        std::mt19937 random(31);
        // Appends words until the length reaches the target; i counts words, not characters. Font,
        // size and colour change with periods 3, 4 and 7, so neighbouring words always differ in
        // font and size and the text falls into many short runs. The longest word has 18
        // characters, so the last one can pass the target by at most 17.
        for (int i = 0; text.length() < areaCharacterCount; ++i) {
            pf::TextAttributes attributes;
            attributes.fontName = fonts[i % 3];
            attributes.fontSize = 8 + i % 4;
            if (i % 7 == 0)
                attributes.foregroundColor = pf::Color::redColor();
            // The line break is the fourth word and can be drawn only when i % 12 == 11, and then
            // about one time in four. That makes roughly one break in 48 words, so paragraphs are
            // long and must be wrapped.
            const QString& word = words[random() % (i % 12 == 11 ? 4 : 3)];
            text.replaceCharactersInRange(text.length(), 0, pf::TextStorage(word, attributes));
        }
        text.replaceCharactersInRange(areaCharacterCount, text.length(), QString());
        const pf::UndoRegistrationPause pause(document.document->undoManager());
        for (const std::shared_ptr<KRVText>& area : {horizontal, vertical}) {
            area->setSectionItem(document.section);
            area->setContents(text);
            area->setInsetWidth(2);
            area->setInsetHeight(2);
        }
        // Horizontal lines are stacked downwards, so this area is narrow and tall; the vertical
        // one below is wide and low, since its columns are stacked sideways.
        horizontal->setRectangle({{5, 5, 0}, {400, 4000}});
        vertical->setRectangle({{5, 5, 0}, {8000, 250}});
        vertical->setOrientation(KRVText::verticalOrientation);
    }

    KRVText& area(bool isVertical) { return isVertical ? *vertical : *horizontal; }
};

AreaSheet& areaSheet()
{
    return benchsupport::sharedScene<AreaSheet>();
}

const char* areaLabel(bool isVertical)
{
    return isVertical ? "vertical" : "horizontal";
}

void BM_LayOutTextArea(benchmark::State& state)
{
    KRVText& area = areaSheet().area(state.range(0) != 0);
    bool fits = false;
    for (auto _ : state) {
        // Without this the second round would find the layout of the first and time next to
        // nothing.
        area.clearCacheLayout();
        benchmark::DoNotOptimize(area.naturalSize());
        // Reuses the layout that naturalSize needed in the same round. The answer of the last
        // round goes into the label, which shows whether the rectangle still holds the whole text.
        fits = area.isContainAllStrings();
    }
    state.SetItemsProcessed(state.iterations() * areaCharacterCount);
    state.SetLabel(std::string(areaLabel(state.range(0) != 0)) + (fits ? ", fits" : ", cut off"));
}
BENCHMARK(BM_LayOutTextArea)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DrawTextArea(benchmark::State& state)
{
    KRVText& area = areaSheet().area(state.range(0) != 0);
    // Called for its effect, not its result: the layout is asked for before the loop, so that the
    // rounds time drawing and not laying out.
    area.layoutManagerInDraw();
    QImage image(letterImageWidth, letterImageHeight, QImage::Format_ARGB32_Premultiplied);
    KRVDrawingOptions options;
    options.hasDocument = true;
    // The whole area on the image: every line is set and drawn.
    const double scale = std::min(letterImageWidth / (area.rectWidth() + 10),
                                  letterImageHeight / (area.rectHeight() + 10));
    for (auto _ : state) {
        image.fill(Qt::white);
        pf::GraphicsContext::Scope scope(image);
        // The 10 added to each side matches the origin's 5 with a margin of 5 at the far edge. The
        // horizontal area is limited by its height, 1080 / 4010 or about 0.27, and the vertical
        // one by its width, 1920 / 8010 or about 0.24.
        scope.context().concat(QTransform::fromScale(scale, scale));
        area.drawInView(options, 1.0f);
    }
    state.SetItemsProcessed(state.iterations() * areaCharacterCount);
    state.SetLabel(areaLabel(state.range(0) != 0));
}
BENCHMARK(BM_DrawTextArea)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LettersOfTextArea(benchmark::State& state)
{
    KRVText& area = areaSheet().area(state.range(0) != 0);
    // As in BM_DrawTextArea, the layout is asked for ahead of the timing; the loop then covers
    // only turning it into letters.
    area.layoutManagerInDraw();
    std::size_t count = 0;
    for (auto _ : state)
        count = area.letters().size();
    state.SetItemsProcessed(state.iterations() * areaCharacterCount);
    state.SetLabel(std::string(areaLabel(state.range(0) != 0)) + ", " + std::to_string(count) +
                   " lines");
}
BENCHMARK(BM_LettersOfTextArea)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

constexpr int dimensionCount = 10000;

// A new style of the straight, angle, radius or diameter kind.
std::shared_ptr<KRVDimensionStyle> styleOfKind(int kind)
{
    // The numbers must match the cases of the switch in DimensionSheet, which passes the same i %
    // 4. Any value but 0, 1 and 2 gives a diameter style.
    switch (kind) {
    case 0:
        return KRVStraightDimension::StyleClass::make();
    case 1:
        return KRVAngleDimension::StyleClass::make();
    case 2:
        return KRVRadiusDimension::StyleClass::make();
    default:
        return KRVDiameterDimension::StyleClass::make();
    }
}

struct DimensionSheet {
    SectionDocument document;
    std::vector<std::shared_ptr<KRVDimension>> dimensions;

    DimensionSheet()
    {
        std::mt19937 random(29);
        std::uniform_real_distribution<double> x(0, letterImageWidth / letterPixelsPerMm);
        std::uniform_real_distribution<double> y(0, letterImageHeight / letterPixelsPerMm);
        std::uniform_real_distribution<double> turn(0, 360);
        std::uniform_real_distribution<double> size(5, 60);
        const pf::UndoRegistrationPause pause(document.document->undoManager());
        for (int i = 0; i < dimensionCount; ++i) {
            const KRVPoint at = KRVMakePoint(x(random), y(random));
            std::shared_ptr<KRVDimension> dimension;
            switch (i % 4) {
            case 0: {
                auto straight = std::make_shared<KRVStraightDimension>();
                // Angle and length are kept in variables because the points and the stored
                // distance and angle must agree. With a = 90 and d = 40 the second point lies 40
                // from the first at 90 degrees, and the third lies 8 from the first at 0 degrees,
                // square to the measured line.
                const double a = turn(random);
                const double d = size(random);
                straight->setPoint0(at);
                straight->setPoint1(KRVPointAtDistanceAndAngle(d, a, at));
                straight->setPoint2(KRVPointAtDistanceAndAngle(8, a - 90, at));
                straight->setDistance(d);
                straight->setAngle(a);
                dimension = straight;
                break;
            }
            case 1: {
                auto angle = std::make_shared<KRVAngleDimension>();
                angle->setCenterOPoint(at);
                angle->setRadius(size(random));
                angle->setStartAngle(turn(random));
                // Gives an opening of 20 to 140 degrees, so no arc is almost closed up or close to
                // a full circle: a draw of 180 becomes 80.
                angle->setAngle(20 + turn(random) / 3);
                dimension = angle;
                break;
            }
            case 2: {
                auto radius = std::make_shared<KRVRadiusDimension>();
                radius->setCenterOPoint(at);
                radius->setRadius(size(random));
                radius->setAngle(turn(random));
                dimension = radius;
                break;
            }
            default: {
                auto diameter = std::make_shared<KRVDiameterDimension>();
                diameter->setCenterOPoint(at);
                // The same 5 to 60 is used here as a diameter, so these circles are half the size
                // of those in the radius case.
                diameter->setDiameter(size(random));
                diameter->setAngle(turn(random));
                dimension = diameter;
                break;
            }
            }
            dimension->setSectionItem(document.section);
            std::shared_ptr<KRVDimensionStyle> style = styleOfKind(i % 4);
            // The style is told its dimension and given its measures before it is handed over,
            // since the move below leaves this pointer empty.
            style->setDimension(dimension);
            style->setCorner1(2);
            style->setCorner2(2);
            style->setExtra1(2);
            style->setExtra2(2);
            style->setSpace1(1);
            style->setSpace2(1);
            dimension->setDimensionStyle(std::move(style));
            dimension->setFontSize(3.5);
            // Done last, as the bounds take in the arrowheads and the text, which depend on the
            // style and the font size.
            dimension->makeRealBounds();
            dimensions.push_back(std::move(dimension));
        }
    }
};

DimensionSheet& dimensionSheet()
{
    return benchsupport::sharedScene<DimensionSheet>();
}

void BM_DrawAndBoundDimensions(benchmark::State& state)
{
    const bool flatnessChanged = state.range(0) != 0;
    DimensionSheet& sheet = dimensionSheet();
    QImage image(letterImageWidth, letterImageHeight, QImage::Format_ARGB32_Premultiplied);
    KRVDrawingOptions options;
    options.hasDocument = true;
    for (auto _ : state) {
        // Posted in every round and inside the timing, because the drawing that follows builds the
        // arcs anew and would leave later rounds with cached ones.
        if (flatnessChanged)
            pf::NotificationCenter::defaultCenter().post(KRVDefaultFlatnessDidChangeNotification);
        image.fill(Qt::white);
        {
            // The inner block closes the context before the bounds are worked out.
            pf::GraphicsContext::Scope scope(image);
            scope.context().concat(QTransform::fromScale(letterPixelsPerMm, letterPixelsPerMm));
            for (const std::shared_ptr<KRVDimension>& dimension : sheet.dimensions)
                dimension->drawInView(options, 1.0f);
        }
        for (const std::shared_ptr<KRVDimension>& dimension : sheet.dimensions)
            dimension->makeRealBounds();
    }
    // One item is a dimension both drawn and bounded.
    state.SetItemsProcessed(state.iterations() * dimensionCount);
    state.SetLabel(flatnessChanged ? "after defaultFlatnessDidChange" : "cached paths");
}
BENCHMARK(BM_DrawAndBoundDimensions)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace bench_Annotations
