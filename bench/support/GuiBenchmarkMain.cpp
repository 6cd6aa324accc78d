// The entry of the benchmarks that paint: painting needs a QApplication (the graphic view is
// a widget), which runs on Qt's offscreen platform unless the caller chose another. Texts are
// set in the fonts the program's drawings name, as in the program.
#include "platform/Bundle.h"
#include "platform/FontConfiguration.h"

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    pf::installFontConfiguration(pf::Bundle::directory());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
