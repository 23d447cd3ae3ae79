// Shared entry of every benchmark program: the classes are registered as the
// game's start-up registers them, then the benchmarks run.
#include <benchmark/benchmark.h>

#include "foundation/app/Engine_ClassRegistration.h"

int main(int argc, char** argv)
{
    Engine::RegisterAllClasses();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
