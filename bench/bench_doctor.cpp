// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The folder check of a large folder: 1,000 toolbars of 40 buttons each,
// their definitions, strips and the programs and sounds they name (looked
// up once per name and run).
//   ./scripts/deps.sh --benchmarks
//   ./scripts/build.sh --target bench_doctor -DPALIX_BUILD_BENCHMARKS=ON
//   build/bench/bench_doctor
// "bench_doctor --make-folder DIR" only writes the folder (for timing
// "palix --check DIR" by hand).

#include "big_toolbar_folder.h"
#include "doctor/folder_check.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

QString g_folder;

void BM_CheckFolder1000x40(benchmark::State &state)
{
    qsizetype problems = 0;
    for (auto _ : state) {
        DoctorRun run{StartupValues()}; // a new run: nothing looked up yet
        problems = CheckFolder(run, g_folder).size();
        benchmark::DoNotOptimize(problems);
    }
    state.counters["problems"] = double(problems);
}
BENCHMARK(BM_CheckFolder1000x40)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the program's folder is one place a program is looked for
    if (argc == 3 && std::strcmp(argv[1], "--make-folder") == 0)
        return MakeBigToolbarFolder(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    QTemporaryDir dir;
    g_folder = dir.filePath(QStringLiteral("big"));
    if (!MakeBigToolbarFolder(g_folder)) {
        std::fprintf(stderr, "The folder %s could not be written.\n", qPrintable(g_folder));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
