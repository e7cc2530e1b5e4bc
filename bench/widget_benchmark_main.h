// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The main of a benchmark program that makes widgets: an application on the
// offscreen platform (no display needed), then the benchmarks.

#include <benchmark/benchmark.h>

#include <QApplication>

#define PALIX_WIDGET_BENCHMARK_MAIN()                                                                              \
    int main(int argc, char **argv)                                                                                \
    {                                                                                                              \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                                   \
        QApplication app(argc, argv);                                                                              \
        benchmark::Initialize(&argc, argv);                                                                        \
        benchmark::RunSpecifiedBenchmarks();                                                                       \
        benchmark::Shutdown();                                                                                     \
        return 0;                                                                                                  \
    }
