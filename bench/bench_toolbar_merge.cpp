// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Timing of the three-way merge on big toolbars: a base of 1,000 buttons,
// and two sides with 100 changes each (bubble helps, pictures, additions,
// deletions and moves spread over the toolbar), matched by alignment alone
// (as on the command line) and with mine's ids (as in the window). The goal
// is a median under 50 ms.
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPALIX_BUILD_BENCHMARKS=ON
//   cmake --build build-bench && build-bench/bench/bench_toolbar_merge

#include "editor/model/toolbar_merge.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

namespace {

QImage picture(int seed)
{
    QImage image(18, 17, QImage::Format_RGB32);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 18; ++x)
            image.setPixel(x, y, qRgb((seed * 37 + x * 13) % 256, (seed * 11 + y * 7) % 256, (x * y + seed) % 256));
    return image;
}

ToolbarButton button(int n)
{
    return {QStringLiteral("1,W=program%1.exe,Bubble help %1,Full help text that says what the button does").arg(n),
            picture(n)};
}

// 100 changes of a side: 40 bubble helps, 20 pictures, 15 additions, 15
// deletions, 10 moves, at places the seed picks.
ToolbarVersion changed(const ToolbarVersion &base, quint32 seed, int tag)
{
    QRandomGenerator random(seed);
    ToolbarVersion side = base;
    auto at = [&] { return int(random.bounded(quint32(side.buttons.size()))); };
    for (int i = 0; i < 40; ++i) {
        ToolbarButton &b = side.buttons[at()];
        b.definition += QStringLiteral(" (edited %1)").arg(tag);
    }
    for (int i = 0; i < 20; ++i)
        side.buttons[at()].image = picture(5000 + tag * 100 + i);
    for (int i = 0; i < 15; ++i) {
        ToolbarButton added = button(10000 + tag * 100 + i);
        side.buttons.insert(at(), added);
    }
    for (int i = 0; i < 15; ++i)
        side.buttons.removeAt(at());
    for (int i = 0; i < 10; ++i) {
        const ToolbarButton moved = side.buttons.takeAt(at());
        side.buttons.insert(at(), moved);
    }
    return side;
}

struct Versions
{
    ToolbarVersion base;
    ToolbarVersion mine;
    ToolbarVersion theirs;

    explicit Versions(bool withIds)
    {
        for (int i = 0; i < 1000; ++i) {
            base.buttons.append(button(i));
            if (withIds)
                base.buttons.last().id = quint64(i + 1);
        }
        mine = changed(base, 1, 1);
        theirs = changed(base, 2, 2);
        for (ToolbarButton &b : theirs.buttons)
            b.id = 0;
    }
};

void mergeBigToolbars(benchmark::State &state)
{
    const Versions v(state.range(0) != 0);
    qsizetype conflicts = 0;
    for (auto _ : state) {
        const ToolbarMerge merge = MergeToolbars(v.base, v.mine, v.theirs);
        conflicts = merge.conflicts.size();
        benchmark::DoNotOptimize(merge);
    }
    state.counters["conflicts"] = double(conflicts);
}

} // namespace

BENCHMARK(mergeBigToolbars)->ArgName("ids")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(9)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
