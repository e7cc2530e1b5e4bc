// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Timings of the profile layer on large files: writing many keys at once
// (one save of a toolbar) and parsing a file once for many reads.
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPALIX_BUILD_BENCHMARKS=ON
//   cmake --build build-bench --target bench_profile_file && build-bench/bench/bench_profile_file

#include "profiles/profile_document.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kKeys = 1000;

// A definition file whose [TOOLBAR] section, holding half of the keys the
// benchmark writes, comes after `lines` short lines of another section, so
// that the writer has to look through all of them.
QByteArray definitionFile(qsizetype lines)
{
    QByteArray bytes = "[NOTES]\r\n";
    bytes.reserve(lines * 12 + kKeys * 12);
    for (qsizetype i = 0; i < lines; ++i)
        bytes += "n" + QByteArray::number(i) + "=x\r\n";
    bytes += "[TOOLBAR]\r\n";
    for (int k = 0; k < kKeys; k += 2)
        bytes += QByteArray::number(k) + "=old\r\n";
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// 1,000 keys into a file of state.range(0) lines: 500 replaced, 500 added.
void BM_WriteProfileStrings1000Keys(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.def"));
    const QByteArray original = definitionFile(state.range(0));
    QList<std::pair<QString, QString>> keyValues;
    for (int k = 0; k < kKeys; ++k)
        keyValues.append({QString::number(k), QStringLiteral("1,W=program%1.exe,Bubble help,Full help").arg(k)});
    for (auto _ : state) {
        state.PauseTiming();
        if (!writeFile(path, original))
            state.SkipWithError("cannot write the fixture");
        state.ResumeTiming();
        if (!WriteProfileStrings(path, QStringLiteral("TOOLBAR"), keyValues))
            state.SkipWithError("WriteProfileStrings failed");
    }
    state.SetBytesProcessed(state.iterations() * original.size());
}
BENCHMARK(BM_WriteProfileStrings1000Keys)
    ->Arg(10'000)->Arg(100'000)->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// One parse of a file of 10^6 key lines, as a reader of many keys does.
void BM_ParseProfileDocument(benchmark::State &state)
{
    QByteArray bytes = "[TOOLBAR]\r\n";
    for (int i = 0; i < state.range(0); ++i)
        bytes += QByteArray::number(i) + "=1,W=p.exe,help\r\n";
    for (auto _ : state) {
        const ProfileDocument doc = ProfileDocument::fromBytes(bytes);
        benchmark::DoNotOptimize(doc.value(QStringLiteral("TOOLBAR"), QStringLiteral("7")));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ParseProfileDocument)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
