// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The smallest Qt window program: shows a window of the editor's size and
// quits as soon as its first paint has been drawn. The baseline for the
// editor's start-up time, which stops at the same point.
#include "quit_after_first_paint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Configure Toolbars"));
    window.setFixedSize(676, 511);
    QuitAfterFirstPaint quit(&window);
    window.show();
    return QApplication::exec();
}
