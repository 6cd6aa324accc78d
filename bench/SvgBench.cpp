#include "exchange/svg/SVGPathData.h"

#include "platform/NumberText.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <random>

namespace {

// 1,000,000 path commands as drawing programs write them: every command letter in both
// cases, numbers with decimals, signs and the odd exponent, a close and a new subpath every
// 50 commands, from a fixed seed so that every run reads the same text.
const QString& mixedPathData()
{
    static const QString text = [] {
        std::mt19937 random(20261213);
        std::uniform_real_distribution<double> coord(-500, 500);
        std::uniform_int_distribution<int> pick(0, 15);
        QString out;
        out.reserve(40'000'000);
        const auto number = [&] {
            out += pf::formatGeneral(coord(random));
            out += u' ';
        };
        const auto pair = [&] {
            out += pf::formatGeneral(coord(random));
            out += u',';
            number();
        };
        out += QStringLiteral("M0,0 ");
        for (int i = 1; i < 1'000'000; ++i) {
            if (i % 50 == 0) {
                out += QLatin1StringView(i % 100 == 0 ? "Z m" : "z M");
                pair();
                continue;
            }
            switch (pick(random)) {
            case 0:
                out += u'L';
                pair();
                break;
            case 1:
                out += u'l';
                pair();
                break;
            case 2:
                out += u'H';
                number();
                break;
            case 3:
                out += u'v';
                number();
                break;
            case 4:
                out += u'C';
                pair();
                pair();
                pair();
                break;
            case 5:
                out += u'c';
                pair();
                pair();
                pair();
                break;
            case 6:
                out += u'S';
                pair();
                pair();
                break;
            case 7:
                out += u's';
                pair();
                pair();
                break;
            case 8:
                out += u'Q';
                pair();
                pair();
                break;
            case 9:
                out += u'q';
                pair();
                pair();
                break;
            case 10:
                out += u'T';
                pair();
                break;
            case 11:
                out += u't';
                pair();
                break;
            case 12:
                out += QStringLiteral("A25 40 30 0 1 ");
                pair();
                break;
            case 13:
                out += QStringLiteral("a40,25,-15,1,0,");
                pair();
                break;
            case 14:
                out += QStringLiteral("L1.5e2,-2.5E1 ");
                break;
            default:
                out += QStringLiteral("V-.5 ");
                break;
            }
        }
        return out;
    }();
    return text;
}

void readMixedPathData(benchmark::State& state)
{
    const QString& text = mixedPathData();
    for (auto _ : state) {
        const std::optional<SVGPathData> data = bezierPathsFromString(text);
        benchmark::DoNotOptimize(data);
    }
    // The size of the text as a file holds it: one byte a character (it is ASCII).
    state.SetBytesProcessed(state.iterations() * text.size());
    state.counters["commands"] = 1'000'000;
}
BENCHMARK(readMixedPathData)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
