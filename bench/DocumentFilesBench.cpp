// A whole document saved and opened in both native forms: the new-document template with
// 100,000 shapes on its sheet (90,000 rectangles, 5,000 one-line texts and 5,000 text areas),
// written to file bytes (the preview image included) and read back from them. The counter
// "bytes" is the size of the file. Beside them, Python's plistlib.load of the same property-list
// file, timed inside python3 itself (process start-up and the file read are left out), as a peer.

#include "annotations/KRVLetter.h"
#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "annotations/KRVText.h"
#include "app/KRVDocument.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVRectangle.h"
#include "view/KRVDrawWindowController.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace bench_DocumentFiles {

// Builds a large document in memory and feeds it to benchmarks that differ in direction and in a
// keyed flag, which picks the keyed archive or the property list. The writers archive the document
// inside the timed loop. The readers archive it once beforehand and time the way back into a fresh
// document. The Python row puts the property-list bytes in a temporary file and reports the
// seconds its script prints. Each benchmark builds its own document, so no state passes between
// them.
constexpr int documentShapeCount = 100000;
constexpr int documentTextCount = 10000; // one-line texts, text areas and dimensions

// The window controllers have to be made first, since the template is loaded through the
// document's draw window controller, which is dereferenced here. A template that cannot be read
// ends the whole program through qFatal, so callers need no check of their own.
std::shared_ptr<KRVDocument> documentFromTemplate()
{
    auto document = std::make_shared<KRVDocument>();
    document->makeWindowControllers();
    QString error;
    if (!document->windowControllerDidLoadNib(*document->drawWindowController(), error))
        qFatal("the template cannot be read: %s", qPrintable(error));
    return document;
}

// Lays the shapes out on a grid of unit steps, 400 to a row, and files them in the section with
// one addShapes call. The section and the layer are looked up by name, so this depends on the
// template calling them "section1" and "0".
std::shared_ptr<KRVDocument> largeDocument()
{
    auto document = documentFromTemplate();
    const auto general = document->generalManager();
    const auto section = general->sectionManager()->sectionItemFromName(QStringLiteral("section1"));
    const auto layer = general->layerManager()->layerItemFromName(QStringLiteral("0"));
    std::vector<std::shared_ptr<KRVShape>> shapes;
    shapes.reserve(documentShapeCount);
    for (int i = 0; i < documentShapeCount; ++i) {
        const double x = i % 400;
        // Integer division gives the row: i = 12340 lands at x = 340, y = 30, and the last shape,
        // 99999, at x = 399, y = 249.
        const double y = i / 400;
        std::shared_ptr<KRVShape> shape;
        // The step is 100,000 / 10,000 = 10, so each tenth index leaves the rectangles. Its
        // quotient then cycles through the three other kinds: i = 12340 gives 1234 % 3 = 1, a text
        // area. The text count must not exceed the shape count, or the step becomes 0 and the
        // remainder is undefined.
        if (i % (documentShapeCount / documentTextCount) != 0) {
            auto rectangle = std::make_shared<KRVRectangle>();
            // Smaller than the unit step of the grid, so neighbouring rectangles stay 0.2 apart
            // across and 0.4 apart up.
            rectangle->setRectangle({{x, y, 0}, {0.8, 0.6}});
            shape = rectangle;
        } else if (const int kind = (i / (documentShapeCount / documentTextCount)) % 3; kind == 0) {
            auto letter = std::make_shared<KRVLetter>();
            letter->setLine(QStringLiteral("text %1").arg(i));
            letter->setOrigin({x, y, 0});
            shape = letter;
        } else if (kind == 1) {
            auto text = std::make_shared<KRVText>();
            text->setRectangle({{x, y, 0}, {10, 5}});
            text->setContents(QStringLiteral("area %1").arg(i));
            shape = text;
        } else {
            auto dimension = std::make_shared<KRVStraightDimension>();
            auto style = std::make_shared<KRVStraightDimensionStyle>();
            // Dimension and style are linked in both directions before the points are set.
            style->setDimension(dimension);
            dimension->setDimensionStyle(style);
            dimension->setPoint0({x, y, 0});
            dimension->setPoint1({x + 10, y, 0});
            dimension->setPoint2({x, y - 1, 0});
            // Matches the points above, which lie 10 apart along x.
            dimension->setDistance(10);
            shape = dimension;
        }
        shape->setLayerItem(layer);
        shapes.push_back(std::move(shape));
    }
    section->addShapes(shapes);
    return document;
}

// The document is built ahead of the loop, so only the archiving is timed. The size reported is
// that of the last pass.
void writeDocument(benchmark::State& state, bool keyed)
{
    const auto document = largeDocument();
    QString error;
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray data = keyed ? document->archiveToDataInCodingStoreType(error)
                                      : document->archiveToDataInPListBinaryType(error);
        size = data.size();
        benchmark::DoNotOptimize(data.data());
    }
    state.counters["bytes"] = double(size);
}

// The source document is a temporary that is gone once its bytes are made, so during the loop only
// the bytes remain from the setup. Making the empty document and its window controllers is part of
// the measured time, as is dropping them at the end of the pass.
void readDocument(benchmark::State& state, bool keyed)
{
    QString error;
    const QByteArray data = keyed ? largeDocument()->archiveToDataInCodingStoreType(error)
                                  : largeDocument()->archiveToDataInPListBinaryType(error);
    for (auto _ : state) {
        const auto document = std::make_shared<KRVDocument>();
        document->makeWindowControllers();
        if (!document->unArchiveFromData(data, error))
            state.SkipWithError(qPrintable(error));
        benchmark::DoNotOptimize(document.get());
    }
    state.counters["bytes"] = double(data.size());
}

// python3 reads the whole file first, then times plistlib.load on it in memory, and prints
// the seconds.
void BM_PythonPlistlibLoad(benchmark::State& state)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        state.SkipWithError("skipped: python3 is not installed");
        return;
    }
    // Removes the directory and the file in it when the function returns, so it has to outlive the
    // python3 runs in the loop.
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("large.vexo"));
    QString error;
    const QByteArray data = largeDocument()->archiveToDataInPListBinaryType(error);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
        state.SkipWithError("the document file cannot be written");
        return;
    }
    // Closing flushes what is still buffered; python3 opens the file by its path and would
    // otherwise find it incomplete.
    file.close();
    // With -c, sys.argv[0] is "-c" itself, so the path handed over after the script arrives as
    // sys.argv[1].
    const QString script = QStringLiteral("import io, plistlib, sys, time\n"
                                          "data = open(sys.argv[1], 'rb').read()\n"
                                          "start = time.perf_counter()\n"
                                          "plistlib.load(io.BytesIO(data))\n"
                                          "print(time.perf_counter() - start)\n");
    for (auto _ : state) {
        QProcess process;
        process.start(python, {QStringLiteral("-c"), script, path});
        // Stays false if the process does not start, exits with an error or prints something that
        // is no number, so one test below covers all three.
        bool parsed = false;
        double seconds = 0;
        if (process.waitForFinished(-1) && process.exitCode() == 0)
            seconds = process.readAllStandardOutput().trimmed().toDouble(&parsed);
        if (!parsed) {
            state.SkipWithError(
                qPrintable(QStringLiteral("python3 failed: %1")
                               .arg(QString::fromLocal8Bit(process.readAllStandardError()))));
            // SkipWithError marks the run as failed but does not leave a range-based loop; the
            // return does that.
            return;
        }
        // Counts only because the benchmark is registered with UseManualTime below.
        state.SetIterationTime(seconds);
    }
    state.counters["bytes"] = double(data.size());
}

void BM_WritePropertyListDocument(benchmark::State& state)
{
    writeDocument(state, false);
}
void BM_ReadPropertyListDocument(benchmark::State& state)
{
    readDocument(state, false);
}
void BM_WriteKeyedArchiveDocument(benchmark::State& state)
{
    writeDocument(state, true);
}
void BM_ReadKeyedArchiveDocument(benchmark::State& state)
{
    readDocument(state, true);
}

// With a fixed single iteration the library does not call the function again to find a suitable
// count, which would repeat the costly setup. Each figure is therefore one sample, not an average.
BENCHMARK(BM_WritePropertyListDocument)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ReadPropertyListDocument)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_PythonPlistlibLoad)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_WriteKeyedArchiveDocument)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ReadKeyedArchiveDocument)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace bench_DocumentFiles
