// The entry of the benchmarks that paint: painting needs a QApplication (the graphic view is
// a widget), which runs on Qt's offscreen platform unless the caller chose another. Texts are
// set in the fonts the program's drawings name, as in the program.
#include "SharedScene.h"

#include "app/KRVApplicationEnvironment.h"
#include "platform/Bundle.h"
#include "platform/FontConfiguration.h"
#include "platform/HeapReuse.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <vector>

namespace benchsupport {

namespace {
std::vector<std::function<void()>>& releases()
{
    static std::vector<std::function<void()>> list;
    return list;
}
} // namespace

void releaseBeforeExit(std::function<void()> release)
{
    releases().push_back(std::move(release));
}

void releaseSharedScenes()
{
    while (!releases().empty()) {
        auto release = std::move(releases().back());
        releases().pop_back();
        release();
    }
}

} // namespace benchsupport

int main(int argc, char** argv)
{
    // As the program does: large saves and openings reuse the memory of the last one.
    pf::keepFreedMemoryForReuse();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    pf::installFontConfiguration(pf::Bundle::directory());
    QApplication app(argc, argv);
    KRVApplicationEnvironment::install();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchsupport::releaseSharedScenes();
    benchmark::Shutdown();
    return 0;
}
