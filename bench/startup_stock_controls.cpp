// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A reference for the editor's start-up time: a window of the editor's size
// holding Qt's stock controls of the kinds, number and places of the
// editor's, with short texts and no data read. It quits after its first
// drawn frame, as startup_palix and startup_minimal do, and shows what the
// controls themselves cost over a bare window.
#include "quit_after_first_paint.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>

// Builds one fixed-size window by hand, placing nearly every control with absolute coordinates
// instead of layouts, so no layout pass adds to the measured time. The controls belong to the
// window or to a group box, directly or through a scroll area. Only after all of them exist is the
// paint watcher attached and the window shown; the event loop then runs until that watcher ends
// the process.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle("Configure Toolbars");
    w.setFixedSize(676, 511);
    // Set before any child exists; the controls created below inherit this bold 8.25-point font
    // from the window.
    QFont f = w.font();
    f.setBold(true);
    f.setPointSizeF(8.25);
    w.setFont(f);
    auto *tree = new QTreeView(&w);
    tree->setGeometry(8, 8, 210, 118);
    // The view does not take ownership of its model, so the tree is made its parent.
    auto *m = new QStandardItemModel(tree);
    QStandardItem *p = m->invisibleRootItem();
    // Each item goes under the one before it, giving a single chain nine levels deep, not nine
    // siblings.
    for (const char *n : { "/", "home", "user", ".local", "share", "Quenmark Software", "QNS", "toolbar", "zevuvu" }) {
        auto *it = new QStandardItem(n);
        p->appendRow(it);
        p = it;
    }
    tree->setModel(m);
    // Must follow setModel; without it only the root "/" would show and the other eight rows would
    // not be painted.
    tree->expandAll();
    auto *l1 = new QListWidget(&w);
    l1->setGeometry(226, 8, 230, 92);
    l1->addItem("Sample toolbar");
    new QLineEdit("sample.def", &w);
    for (int i = 0; i < 5; i++) {
        auto *b = new QPushButton(QString("Command %1").arg(i), &w);
        b->setGeometry(464, 8 + 24 * i, 118, 22);
    }
    auto *c1 = new QCheckBox("Show", &w);
    c1->setGeometry(590, 8, 80, 20);
    auto *c2 = new QCheckBox("Help", &w);
    c2->setGeometry(590, 30, 80, 20);
    auto *sa = new QScrollArea(&w);
    sa->setGeometry(8, 134, 590, 100);
    // Created without a parent because setWidget hands it to the scroll area.
    auto *panel = new QWidget;
    panel->resize(570, 100);
    sa->setWidget(panel);
    auto *g1 = new QGroupBox("Tool Attributes", &w);
    // Children of a group box are placed relative to it: the label at 12,24 lands at 20,268 in the
    // window.
    g1->setGeometry(8, 244, 660, 146);
    auto *img = new QLabel(g1);
    img->setGeometry(12, 24, 72, 66);
    img->setFrameShape(QFrame::Panel);
    auto *lg = new QLabel("Group:", g1);
    lg->setGeometry(12, 100, 44, 20);
    auto *e1 = new QLineEdit("1", g1);
    e1->setGeometry(56, 98, 32, 22);
    auto *la = new QLabel("Action:", g1);
    la->setGeometry(98, 18, 120, 16);
    auto *tl = new QListWidget(g1);
    tl->setGeometry(98, 34, 132, 104);
    for (const char *t : { "Program", "Keys", "Menu", "Macro", "Sound", "Separator" })
        tl->addItem(t);
    auto *th = new QLabel("notepad.exe", g1);
    th->setGeometry(238, 20, 196, 72);
    th->setFrameShape(QFrame::Panel);
    auto *rv = new QLineEdit("notepad.exe", g1);
    rv->setGeometry(238, 98, 410, 22);
    auto *lb = new QLabel("Bubble Help", g1);
    lb->setGeometry(442, 18, 206, 16);
    auto *bh = new QLineEdit("Notepad", g1);
    bh->setGeometry(442, 34, 206, 22);
    auto *lf = new QLabel("Full Help", g1);
    lf->setGeometry(442, 56, 206, 16);
    auto *fh = new QLineEdit("Opens Notepad", g1);
    fh->setGeometry(442, 72, 206, 22);
    auto *g2 = new QGroupBox("Tool Source", &w);
    g2->setGeometry(8, 394, 660, 112);
    auto *fl = new QListWidget(g2);
    fl->setGeometry(8, 20, 170, 84);
    for (const char *t : { "companion.bmp", "standard.bmp" })
        fl->addItem(t);
    auto *sa2 = new QScrollArea(g2);
    sa2->setGeometry(186, 20, 300, 84);
    auto *sf = new QLineEdit("", g2);
    sf->setGeometry(494, 20, 150, 22);
    for (int i = 0; i < 4; i++) {
        auto *t = new QToolButton(g2);
        // Steps of 36 leave 4 pixels between buttons: x is 494, 530, 566 and 602.
        t->setGeometry(494 + 36 * i, 50, 32, 32);
    }
    for (int i = 0; i < 2; i++) {
        auto *t = new QToolButton(&w);
        // Created after the group boxes and so stacked above them; the second, starting at y 236,
        // reaches into the box that begins at 244.
        t->setGeometry(606, 200 + 36 * i, 32, 32);
    }
    // Must be attached before show so that the first paint is not missed.
    QuitAfterFirstPaint quit(&w);
    w.show();
    // Returns normally if the ten-second timer quits the loop; after a paint the process exits
    // from inside it.
    return app.exec();
}
