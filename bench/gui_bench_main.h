#pragma once
// The main of a benchmark that needs a Qt application object (widgets, fonts, painting): the
// offscreen platform unless another is asked for, then Google Benchmark's own run.

#include <benchmark/benchmark.h>

#include <QtGlobal>

template <typename Application>
int runBenchmarksWith(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
