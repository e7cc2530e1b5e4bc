// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Timings of reading a full toolbar and listing a large toolbar folder, and
// of reading files whose counts are corrupt (NUM far past any real toolbar
// or catalogue), which the reader bounds so that they stay quick.
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPALIX_BUILD_BENCHMARKS=ON
//   cmake --build build-bench && build-bench/bench/bench_toolbar_files

#include "platform/file_names.h"
#include "profiles/profile_file.h"
#include "toolbars/tool_set_catalogue.h"
#include "toolbars/toolbar_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void writeToolbar(const QString &path, int buttons, const QByteArray &desc)
{
    QByteArray bytes = "[TOOLBAR]\r\nNUM=" + QByteArray::number(buttons) + "\r\nDESC=" + desc
                       + "\r\nVISIBLE=-1\r\nHELP=-1\r\n";
    for (int i = 0; i < buttons; ++i)
        bytes += QByteArray::number(i) + "=1,W=program" + QByteArray::number(i)
                 + ".exe,Bubble help " + QByteArray::number(i)
                 + ",Full help text that says what the button does\r\n";
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

struct Fixture
{
    QTemporaryDir dir;
    QString toolbar;
    QString folder;
    QString hugeNum;
    QString catalogueData;

    Fixture()
    {
        toolbar = dir.filePath(QStringLiteral("full.def"));
        writeToolbar(toolbar, 43, "Full toolbar");
        folder = dir.filePath(QStringLiteral("many"));
        QDir().mkpath(folder);
        for (int i = 0; i < 1000; ++i)
            writeToolbar(folder + QStringLiteral("/toolbar%1.def").arg(i), 12,
                         "Toolbar " + QByteArray::number(i));
        hugeNum = dir.filePath(QStringLiteral("huge-num.def"));
        QFile h(hugeNum);
        h.open(QIODevice::WriteOnly);
        h.write("[TOOLBAR]\r\nNUM=99999999\r\n0=1,H=a,,\r\n");
        h.close();
        catalogueData = dir.filePath(QStringLiteral("catalogue"));
        QDir().mkpath(catalogueData + QStringLiteral("/toolbar"));
        QFile c(catalogueData + QStringLiteral("/toolbar/toolset.def"));
        c.open(QIODevice::WriteOnly);
        c.write("[TOOLSETS]\r\nNUM=2000000000\r\n");
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_ReadToolbarFile43(benchmark::State &state)
{
    ToolbarArrays arrays;
    for (auto _ : state) {
        ReadToolbarFile(fixture().toolbar, arrays);
        benchmark::DoNotOptimize(arrays.ButtonDefinitions.size());
    }
}
BENCHMARK(BM_ReadToolbarFile43)->Unit(benchmark::kMicrosecond);

void BM_ListFolder1000(benchmark::State &state)
{
    for (auto _ : state) {
        const QStringList names = listMatchingFiles(fixture().folder, QStringLiteral("*.def"));
        benchmark::DoNotOptimize(names.size());
    }
}
BENCHMARK(BM_ListFolder1000)->Unit(benchmark::kMillisecond);

void BM_ListToolbarsWithLabels1000(benchmark::State &state)
{
    ToolbarArrays arrays;
    for (auto _ : state) {
        const QStringList labels = gettoolbardescs(fixture().folder, arrays);
        benchmark::DoNotOptimize(labels.size());
    }
}
BENCHMARK(BM_ListToolbarsWithLabels1000)->Unit(benchmark::kMillisecond);

void BM_ReadToolbarFileHugeNum(benchmark::State &state)
{
    ToolbarArrays arrays;
    for (auto _ : state) {
        ReadToolbarFile(fixture().hugeNum, arrays);
        benchmark::DoNotOptimize(arrays.ButtonDefinitions.size());
    }
}
BENCHMARK(BM_ReadToolbarFileHugeNum)->Unit(benchmark::kMillisecond);

void BM_ToolSetListHugeCount(benchmark::State &state)
{
    const QString dataPath = fixture().catalogueData;
    QString toolbarFolder;
    QStringList toolSets;
    for (auto _ : state) {
        const QStringList items = getfilelist(dataPath, toolSets, &toolbarFolder);
        benchmark::DoNotOptimize(items.size());
    }
}
BENCHMARK(BM_ToolSetListHugeCount)->Unit(benchmark::kMillisecond);

// Where the short extra lines of a large definition file are.
enum Layout {
    SectionBefore = 0, // a section of its own before [TOOLBAR]
    JunkBeforeKeys = 1, // in [TOOLBAR], before NUM and the buttons
    SectionAfter = 2,  // a section of its own after the buttons
};

// A definition of 1,000 buttons plus `extra` short lines laid out as told.
QByteArray bigToolbar(Layout layout, qsizetype extra)
{
    QByteArray junk;
    junk.reserve(extra * 12);
    for (qsizetype i = 0; i < extra; ++i)
        junk += "n" + QByteArray::number(i) + "=x\r\n";
    QByteArray buttons = "NUM=1000\r\nDESC=Big toolbar\r\nVISIBLE=-1\r\nHELP=-1\r\n";
    for (int i = 0; i < 1000; ++i)
        buttons += QByteArray::number(i) + "=1,W=program" + QByteArray::number(i) + ".exe,Bubble help "
                   + QByteArray::number(i) + ",Full help text that says what the button does\r\n";
    switch (layout) {
    case SectionBefore:
        return "[NOTES]\r\n" + junk + "[TOOLBAR]\r\n" + buttons;
    case JunkBeforeKeys:
        return "[TOOLBAR]\r\n" + junk + buttons;
    case SectionAfter:
        break;
    }
    return "[TOOLBAR]\r\n" + buttons + "[NOTES]\r\n" + junk;
}

struct BigFile
{
    QTemporaryDir dir;
    QString path;

    BigFile(Layout layout, qsizetype extra)
    {
        path = dir.filePath(QStringLiteral("big.def"));
        QFile f(path);
        const QByteArray bytes = bigToolbar(layout, extra);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            path.clear();
    }
};

// The reads the window makes of the toolbar it opens with: its DESC for the
// toolbar list, then the whole toolbar (NUM, the header and 1,000 buttons).
// Arguments: the layout, the number of extra lines.
void BM_LoadBigToolbar(benchmark::State &state)
{
    const BigFile file(Layout(state.range(0)), state.range(1));
    ToolbarArrays arrays;
    for (auto _ : state) {
        const QString desc =
            ReadProfileString(file.path, QStringLiteral("TOOLBAR"), QStringLiteral("DESC"), QString(), 255);
        ReadToolbarFile(file.path, arrays);
        if (desc != QLatin1String("Big toolbar") || arrays.ButtonDefinitions.size() != 1000
            || !arrays.ButtonDefinitions[999].startsWith(QLatin1String("1,W=program999.exe"))) {
            state.SkipWithError("the big toolbar did not read back");
            break;
        }
    }
}
BENCHMARK(BM_LoadBigToolbar)
    ->ArgsProduct({{SectionBefore, JunkBeforeKeys, SectionAfter}, {10'000, 100'000, 1'000'000}})
    ->ArgNames({"layout", "extra"})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
