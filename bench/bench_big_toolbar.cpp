// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A toolbar of 1,000 buttons and a folder of 1,000 toolbars in the editor:
//
//   BM_ThousandButtonsOnThePanel  the toolbar loaded into the document, its
//                                 buttons on the panel and the first shown
//                                 (the attribute fields filled), laid out
//   BM_PanelAction/N              one panel action on 1,000 buttons, through
//                                 its undo command, with the repaint of the
//                                 panel's visible part: 0 move the first
//                                 button to the end, 1 delete the first,
//                                 2 add one at the front (each then undone),
//                                 3 show another button
//   BM_SwitchToolbars             the real window on a folder of 1,000
//                                 toolbars of 40 buttons: another toolbar
//                                 chosen in the list, shown and painted
//   BM_FollowChangedFolder        the toolbar list of that folder, every
//                                 description read, following the folder
//                                 after a change by others (one toolbar
//                                 added and one removed, in turns)
//
// Run with the benchmarks built (configure with -DPALIX_BUILD_BENCHMARKS=ON).

#include "big_toolbar_folder.h"

#include "editor/attributes/attribute_editor.h"
#include "editor/chooser/toolbar_list.h"
#include "editor/model/toolbar_commands.h"
#include "editor/model/toolbar_document.h"
#include "editor/panel/button_panel.h"
#include "editor/panel/tb_panel.h"
#include "editor/tool_bar_form.h"
#include "startup/startup.h"

#include "widget_benchmark_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QUndoStack>

namespace {

QList<ToolbarButton> thousandButtons()
{
    QList<ToolbarButton> buttons;
    for (int i = 0; i < 1000; ++i) {
        QImage image(18, 17, QImage::Format_RGB32);
        image.fill(qRgb(i % 256, 255 - i % 256, (i * 7) % 256));
        buttons.append({QStringLiteral("%1,H=/K%1,Bubble %1,Help %1").arg(i), image});
    }
    return buttons;
}

const ToolbarHeaderTexts header{QStringLiteral("1000"), QStringLiteral("Big"), QStringLiteral("-1"),
                                QStringLiteral("-1")};

// The parts a toolbar's buttons go through, in a window of their own.
struct Parts
{
    StartupValues values;
    ToolbarDocument document;
    QWidget window;
    ButtonPanel *panel = new ButtonPanel(&document, values, &window);
    AttributeEditor *attributes = new AttributeEditor(&document, values, &window);

    Parts()
    {
        window.resize(676, 511);
        attributes->move(0, 250);
        window.show();
    }
    // What the screen shows of the panel, drawn.
    void repaint(QImage &frame) const
    {
        QWidget *viewport = panel->findChild<QScrollArea *>(QStringLiteral("TBPanelScroll"))->viewport();
        viewport->render(&frame);
    }
};

void BM_ThousandButtonsOnThePanel(benchmark::State &state)
{
    Parts p;
    const QList<ToolbarButton> buttons = thousandButtons();
    for (auto _ : state) {
        p.document.load(header, buttons);
        p.document.show(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        state.PauseTiming();
        p.document.load(header, {});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ThousandButtonsOnThePanel)->Unit(benchmark::kMillisecond);

void BM_PanelAction(benchmark::State &state)
{
    Parts p;
    p.document.load(header, thousandButtons());
    p.document.show(0);
    QImage frame(600, 120, QImage::Format_RGB32);
    QImage red(18, 17, QImage::Format_RGB32);
    red.fill(Qt::red);
    ToolbarModel *model = p.document.model();
    bool forward = true;
    int shown = 0;
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0:
            if (forward)
                p.document.edit(new MoveButtonCommand(model, 999, 0, 999));
            else
                p.document.undoStack()->undo();
            break;
        case 1:
            if (forward)
                p.document.edit(new DeleteButtonCommand(model, 0));
            else
                p.document.undoStack()->undo();
            break;
        case 2:
            if (forward)
                p.document.edit(new AddButtonCommand(model, 0, {QStringLiteral(",H=,,"), red}));
            else
                p.document.undoStack()->undo();
            break;
        default:
            shown = (shown + 37) % 1000;
            p.document.show(shown);
            break;
        }
        forward = !forward;
        p.repaint(frame);
    }
}
BENCHMARK(BM_PanelAction)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_SwitchToolbars(benchmark::State &state)
{
    QTemporaryDir home;
    if (!MakeBigToolbarFolder(home.filePath(QStringLiteral("Quenmark Software/QNS/Toolbar/big")))) {
        state.SkipWithError("the big folder could not be written");
        return;
    }
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    QFile settings(home.filePath(QStringLiteral("Quenmark Software/zorel.ini")));
    settings.open(QIODevice::WriteOnly);
    settings.write("[RIREV]\r\nToolBarName=" + home.filePath(QStringLiteral("Quenmark Software/QNS/Toolbar/big/toolbar0000.def")).toUtf8()
                   + "\r\n");
    settings.close();
    StartupValues values;
    ToolbarArrays arrays;
    ReadStartupValues(values);
    LoadActiveToolbar(values, arrays, -1);
    ToolBarForm form(values, arrays);
    form.show();
    auto *list = form.findChild<QListWidget *>(QStringLiteral("ToolBarList"));
    QImage frame(form.size(), QImage::Format_RGB32);
    int row = 0;
    for (auto _ : state) {
        row = row == 500 ? 501 : 500;
        list->setCurrentRow(row);
        form.render(&frame);
    }
    if (list->currentRow() != row || form.model()->count() != 40)
        state.SkipWithError("the toolbar chosen was not shown");
}
BENCHMARK(BM_SwitchToolbars)->Unit(benchmark::kMillisecond);

void BM_FollowChangedFolder(benchmark::State &state)
{
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("big"));
    if (!MakeBigToolbarFolder(folder)) {
        state.SkipWithError("the big folder could not be written");
        return;
    }
    StartupValues values;
    ToolbarDocument document;
    QStringList paths;
    ToolbarList list(&document, values, paths, nullptr);
    list.listFolder(folder);
    list.entryTexts();
    const QString moved = folder + QStringLiteral("/toolbar0500.def");
    const QString away = folder + QStringLiteral("/toolbar0500.away");
    bool there = true;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::rename(there ? moved : away, there ? away : moved);
        there = !there;
        state.ResumeTiming();
        list.mergeFolder(folder);
    }
    if (list.count() != (there ? 1000 : 999) || paths.size() != list.count())
        state.SkipWithError("the list did not follow the folder");
}
BENCHMARK(BM_FollowChangedFolder)->Unit(benchmark::kMillisecond);

} // namespace

PALIX_WIDGET_BENCHMARK_MAIN()
