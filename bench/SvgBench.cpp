#include "support/SharedScene.h"
#include "support/ViewStoreScene.h"

#include "curves/KRVVertexes.h"
#include "exchange/svg/SVGPathData.h"
#include "exchange/svg/export/SVGArchiveManager.h"
#include "exchange/svg/import/SVGFileReader.h"
#include "platform/Bundle.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVLineWidthItem.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"

#include "platform/NumberText.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <random>

namespace bench_Svg {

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

// A drawing of 100,000 paths, about 13 MB: each a line, a cubic and its smooth follower, an
// arc, a quadratic and its smooth follower, closed; every third one unfilled with a stroke.
const QByteArray& manyPathsFile()
{
    static const QByteArray data = [] {
        std::mt19937 random(20261214);
        std::uniform_int_distribution<int> coord(0, 999);
        QByteArray out;
        out.reserve(13'000'000);
        out += "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000'>\n";
        const auto pair = [&] {
            out += QByteArray::number(coord(random));
            out += ',';
            out += QByteArray::number(coord(random));
            out += ' ';
        };
        for (int i = 0; i < 100'000; ++i) {
            out += "<path d='M";
            pair();
            out += 'L';
            pair();
            out += 'C';
            pair();
            pair();
            pair();
            out += 's';
            pair();
            pair();
            out += "A25 40 30 0 1 ";
            pair();
            out += 'Q';
            pair();
            pair();
            out += 't';
            pair();
            out += i % 3 == 0 ? "z' fill='none' stroke='#000'/>\n" : "z' fill='#8ac'/>\n";
        }
        out += "</svg>\n";
        return out;
    }();
    return data;
}

// The file above read into a new document, from its bytes to the shapes in the section.
void readManyPathsFile(benchmark::State& state)
{
    const QByteArray& data = manyPathsFile();
    for (auto _ : state) {
        QString error;
        const auto general = SVGFileReader::readNewDocumentFromData(
            data, QStringLiteral("/nonexistent/paths.svg"), nullptr, error);
        if (!general) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        benchmark::DoNotOptimize(general.get());
    }
    state.SetBytesProcessed(state.iterations() * data.size());
    state.counters["paths"] = 100'000;
}
BENCHMARK(readManyPathsFile)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The view benchmarks' document (an A1 sheet at 1:100, eight layers) with shapes of the kinds
// drawings hold most, in turn: rectangles (some turned, some filled), circles, closed
// polygons, open polylines and arcs, each with a 0.25 mm line.
struct ExportScene {
    std::shared_ptr<KRVLineWidthItem> width = std::make_shared<KRVLineWidthItem>();
    viewbench::ViewStoreScene scene;

    explicit ExportScene(int count)
        : scene(
              [this, made = 0](KRVRect bounds, const std::shared_ptr<KRVLayerItem>& layer) mutable {
                  return mixedShape(made++, bounds, layer);
              },
              count)
    {
        scene.general->formItem()->setSheetType(1);
    }

    std::shared_ptr<KRVShape> mixedShape(int index, KRVRect b,
                                         const std::shared_ptr<KRVLayerItem>& layer)
    {
        std::shared_ptr<KRVShape> shape;
        const double x = b.origin.x, y = b.origin.y, w = b.size.width, h = b.size.height;
        switch (index % 5) {
        case 0: {
            auto rectangle = std::make_shared<KRVRectangle>();
            rectangle->setRectangle(b);
            rectangle->setRotationAngle(index % 3 == 0 ? 15 : 0);
            if (index % 2 == 0)
                rectangle->setFillColor(pf::Color(0.8, 0.9, 1.0));
            shape = rectangle;
            break;
        }
        case 1: {
            auto circle = std::make_shared<KRVCircle>();
            circle->setRectangle({b.origin, {w, w}});
            shape = circle;
            break;
        }
        case 2:
        case 3: {
            auto polygon = std::make_shared<KRVPolygon>();
            auto line = std::make_shared<KRVVertexes>();
            line->vertexes() = {KRVMakePoint(x, y), KRVMakePoint(x + w, y),
                                KRVMakePoint(x + w, y + h), KRVMakePoint(x, y + h / 2)};
            line->setIsPathClosed(index % 5 == 2);
            polygon->setOutLine(line);
            shape = polygon;
            break;
        }
        default: {
            auto arc = std::make_shared<KRVArc>();
            arc->setCenterOPoint(b.origin);
            arc->setStartOPoint(KRVMakePoint(x + w + 1, y));
            arc->setEndOPoint(KRVMakePoint(x, y + w + 1));
            shape = arc;
            break;
        }
        }
        shape->setLayerItem(layer);
        shape->setLineWidthItem(width);
        shape->makeRealBounds();
        return shape;
    }
};

template <int Count> ExportScene& exportScene()
{
    struct Scene : ExportScene {
        Scene() : ExportScene(Count) {}
    };
    return benchsupport::sharedScene<Scene>();
}

// A whole document written as SVG text, at 10,000 and 100,000 shapes: the time should grow
// with the count of shapes, ten times the shapes in about ten times the time.
template <int Count> void exportDocument(benchmark::State& state)
{
    ExportScene& s = exportScene<Count>();
    QString error;
    const auto defaults =
        pf::Bundle::propertyList(QStringLiteral("applicationDefault"), error).toMap();
    qint64 bytes = 0;
    for (auto _ : state) {
        const std::optional<QByteArray> data =
            SVGArchiveManager::archiveToDataInSVGType(s.scene.general, defaults, error);
        if (!data) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        bytes = data->size();
        benchmark::DoNotOptimize(data->constData());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["shapes"] = Count;
}
BENCHMARK(exportDocument<10'000>)->Name("exportDocument/10000")->Unit(benchmark::kMillisecond);
BENCHMARK(exportDocument<100'000>)->Name("exportDocument/100000")->Unit(benchmark::kMillisecond);

} // namespace bench_Svg
