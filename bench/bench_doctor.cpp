// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The folder check of a large folder: 1,000 toolbars of 40 buttons each,
// their definitions, strips and the programs and sounds they name (looked
// up once per name and run).
//   ./scripts/deps.sh --benchmarks
//   ./scripts/build.sh --target bench_doctor -DPALIX_BUILD_BENCHMARKS=ON
//   build/bench/bench_doctor
// "bench_doctor --make-folder DIR" only writes the folder (for timing
// "palix --check DIR" by hand). "bench_doctor --read-folder DIR" is the
// floor the check is held against: a process that reads every toolbar of
// the folder (its definition file parsed, its strip decoded) and does
// nothing else:
//   hyperfine -N 'build/bench/bench_doctor --read-folder /tmp/big' 'build/src/palix --check /tmp/big'

#include "big_toolbar_folder.h"
#include "doctor/folder_check.h"
#include "platform/file_names.h"
#include "platform/regular_file.h"
#include "profiles/profile_document.h"
#include "toolbars/toolbar_arrays.h"
#include "toolbars/toolbar_file.h"
#include "toolbars/toolbar_strip.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

QString g_folder;

// Every toolbar of the folder read and nothing more: its definition file's
// bytes parsed as the editor parses them, its strip (found regardless of
// letter case) decoded. The count of what was read, so that nothing is
// left out.
qint64 readFolder(const QString &folder)
{
    qint64 read = 0;
    for (const QString &name : listMatchingFiles(folder, QStringLiteral("*.def"))) {
        const QString path = JoinPath(folder, name);
        ToolbarArrays arrays;
        if (const auto bytes = ReadRegularFile(path, ProfileDocument::MaxFileSize))
            ReadToolbarDocument(ProfileDocument::fromBytes(*bytes), arrays);
        read += ReadStrip(StripPathOfDefinition(path)).width() + arrays.ButtonDefinitions.size();
    }
    return read;
}

void BM_ReadFolder1000x40(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readFolder(g_folder));
}
BENCHMARK(BM_ReadFolder1000x40)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(7)->ReportAggregatesOnly(true);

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
    if (argc == 3 && std::strcmp(argv[1], "--read-folder") == 0)
        return readFolder(QString::fromLocal8Bit(argv[2])) > 0 ? 0 : 1;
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
