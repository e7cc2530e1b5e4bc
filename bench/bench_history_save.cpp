// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What keeping the replaced version in the history costs a save: the
// replacement of a toolbar's pair (40 buttons, as a save makes it) timed
// without and with the history's hook, the content changing at every save
// (so that each one keeps a new version, and the history stays at its bound
// of 50 and is cut at every save). The goal is a median cost under 10% of
// the save's time.
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPALIX_BUILD_BENCHMARKS=ON
//   cmake --build build-bench && build-bench/bench/bench_history_save

#include "platform/file_group.h"
#include "toolbars/bmp_file.h"
#include "toolbars/toolbar_history.h"
#include "toolbars/toolbar_strip.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QByteArray definition(int version)
{
    QByteArray bytes = "[TOOLBAR]\r\nNUM=40\r\nDESC=Tools " + QByteArray::number(version) + "\r\nVISIBLE=-1\r\nHELP=-1\r\n";
    for (int i = 0; i < 40; ++i)
        bytes += QByteArray::number(i) + "=1,W=program" + QByteArray::number(i) + ".exe,Bubble help "
                 + QByteArray::number(i) + ",Full help text that says what the button does\r\n";
    return bytes;
}

QByteArray strip(int version)
{
    QList<QImage> images;
    for (int i = 0; i < 40; ++i) {
        QImage image(18, 17, QImage::Format_RGB32);
        image.fill(qRgb((i * 37 + version) % 256, (i * 11) % 256, version % 256));
        images.append(image);
    }
    return EncodeBmp24(ComposeStrip(images));
}

void saveToolbar(benchmark::State &state)
{
    const bool withHistory = state.range(0) != 0;
    // On the same disk as a user's toolbars and state: beside the build.
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench-history-XXXXXX"));
    qputenv("XDG_STATE_HOME", dir.filePath(QStringLiteral("state")).toUtf8());
    const QString def = dir.filePath(QStringLiteral("tools.def"));
    const QString bmp = dir.filePath(QStringLiteral("tools.bmp"));
    QList<QByteArray> definitions;
    QList<QByteArray> strips;
    for (int v = 0; v < 64; ++v) {
        definitions.append(definition(v));
        strips.append(strip(v));
    }
    ReplaceFilesTogether({{bmp, strips[0]}, {def, definitions[0]}});
    int version = 0;
    HistoryKeep kept;
    for (auto _ : state) {
        ++version;
        ReplaceOptions options;
        if (withHistory)
            options.beforeReplace = HistoryHook(QStringLiteral("save"), &kept);
        const FileGroupWrite written =
            ReplaceFilesTogether({{bmp, strips[version % 64]}, {def, definitions[version % 64]}}, options);
        if (!written.written || (withHistory && !kept.kept))
            state.SkipWithError("the save or the keep failed");
    }
}

} // namespace

BENCHMARK(saveToolbar)->ArgName("history")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(200)
    ->Repetitions(7)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
