// Measuring and drawing 10,000 one-line texts, with the text attributes each keeps (the font
// looked up once) and with them worked out again for every text, as after a change of the
// sheet's settings. Texts are Latin and Japanese, a tenth of them set vertically and a fifth
// turned, drawn into a 1920 × 1080 image at four pixels a millimetre.

#include "annotations/KRVLetter.h"
#include "platform/GraphicsContext.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVDrawingOptions.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <random>
#include <vector>

namespace {

constexpr int letterCount = 10000;
constexpr int letterImageWidth = 1920;
constexpr int letterImageHeight = 1080;
constexpr double letterPixelsPerMm = 4;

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
        const pf::UndoRegistrationPause pause(document.document->undoManager());
        for (int i = 0; i < letterCount; ++i) {
            auto letter = std::make_shared<KRVLetter>();
            letter->setSectionItem(document.section);
            letter->setLine(lines[i % 4]);
            letter->setOrigin(KRVMakePoint(x(random), y(random)));
            letter->setFontSize(6 + i % 5);
            if (i % 10 == 0)
                letter->setStringDirect(KRVShapeWithString::verticalDirect);
            if (i % 5 == 1)
                letter->setStringAngle(30);
            letter->makeRealBounds();
            letters.push_back(std::move(letter));
        }
    }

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
    static LetterSheet shared;
    return shared;
}

void BM_MeasureLetters(benchmark::State& state)
{
    const bool cached = state.range(0) != 0;
    LetterSheet& letters = sheet();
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
    QImage image(letterImageWidth, letterImageHeight, QImage::Format_ARGB32_Premultiplied);
    KRVDrawingOptions options;
    options.hasDocument = true;
    for (auto _ : state) {
        image.fill(Qt::white);
        pf::GraphicsContext::Scope scope(image);
        scope.context().concat(QTransform::fromScale(letterPixelsPerMm, letterPixelsPerMm));
        for (const std::shared_ptr<KRVLetter>& letter : letters.letters) {
            if (!cached)
                letter->clearCacheAttribute();
            letter->drawInView(options, 1.0f);
        }
    }
    state.SetItemsProcessed(state.iterations() * letterCount);
    state.SetLabel(cached ? "cached attributes" : "attributes worked out each time");
}
BENCHMARK(BM_DrawLetters)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
