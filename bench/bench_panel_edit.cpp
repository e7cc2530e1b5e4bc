// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One panel edit on a toolbar of 200 buttons: the model operation through its
// undo command, plus the panel's update of the slots it changed, and with a
// repaint of the whole panel on top. One frame is 16 ms; an edit should take
// well under 2 ms.

#include "editor/model/toolbar_commands.h"
#include "editor/model/toolbar_model.h"
#include "editor/panel/tb_panel.h"

#include "widget_benchmark_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QUndoStack>

namespace {

struct Panel
{
    ToolbarModel model;
    ToolbarPanel panel;
    QUndoStack undo;

    Panel()
    {
        QObject::connect(&model, &ToolbarModel::buttonsChanged, &panel,
                         [this](int first, int last) { panel.showButtons(model.buttons(), first, last); });
        QList<ToolbarButton> buttons;
        for (int i = 0; i < 200; ++i) {
            QImage image(18, 17, QImage::Format_RGB32);
            image.fill(qRgb(i, 255 - i, (i * 7) % 256));
            buttons.append({QStringLiteral("%1,H=/K%1,Bubble %1,Help %1").arg(i), image});
        }
        model.reset({QStringLiteral("200"), QStringLiteral("Big"), QStringLiteral("-1"), QStringLiteral("-1")},
                    buttons);
    }
};

// The first button dropped on the last (the longest shift), then undone.
void BM_MoveAcross200(benchmark::State &state)
{
    Panel p;
    const bool repaint = state.range(0) != 0;
    QImage frame(p.panel.size(), QImage::Format_RGB32);
    bool forward = true;
    for (auto _ : state) {
        if (forward)
            p.undo.push(new MoveButtonCommand(&p.model, 198, 0, 198));
        else
            p.undo.undo();
        forward = !forward;
        if (repaint)
            p.panel.render(&frame);
    }
}
BENCHMARK(BM_MoveAcross200)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A tool dropped before the first button (every slot changes, one is added),
// then undone (one removed).
void BM_DropBeforeFirstOf200(benchmark::State &state)
{
    Panel p;
    const bool repaint = state.range(0) != 0;
    QImage frame(p.panel.size(), QImage::Format_RGB32);
    QImage toolImage(18, 17, QImage::Format_RGB32);
    toolImage.fill(Qt::red);
    bool forward = true;
    for (auto _ : state) {
        if (forward)
            p.undo.push(new AddButtonCommand(&p.model, 0, {QStringLiteral(",H=,,"), toolImage}));
        else
            p.undo.undo();
        forward = !forward;
        if (repaint)
            p.panel.render(&frame);
    }
}
BENCHMARK(BM_DropBeforeFirstOf200)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

PALIX_WIDGET_BENCHMARK_MAIN()
