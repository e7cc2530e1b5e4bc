// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Saves one toolbar over and over, alternating between two versions, until
// it is killed: versions 0 and 1, or the two from the second argument on.
// Version v has DESC "v<v>" and strip cells of the colour VersionColour(v),
// so a definition and a strip from different saves show. Prints "starting"
// just before its first save and "saved" once that save is on disk.

#include "notify/commit_and_save.h"
#include "toolbars/bmp_file.h"
#include "toolbars/toolbar_strip.h"

#include "saving_child.h"

#include <QImage>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    const QString definition = QString::fromLocal8Bit(argv[1]);
    const int first = argc > 2 ? std::atoi(argv[2]) : 0;
    StartupValues values;
    values.LoadedToolbarPath = definition; // later loads read the list entry
    for (unsigned long long round = 0;; ++round) {
        const int v = first + int(round % 2);
        ToolbarArrays arrays;
        arrays.ToolbarPaths = {definition};
        arrays.EditHeader = {QStringLiteral("3"), QStringLiteral("v%1").arg(v), QStringLiteral("-1"), QStringLiteral("-1")};
        for (int i = 0; i < 3; ++i)
            arrays.EditButtons << QStringLiteral("%1,H=/v%2,,").arg(i).arg(v);
        if (round == 0) {
            std::fputs("starting\n", stdout);
            std::fflush(stdout);
        }
        const SaveResult r = CommitAndSave(values, arrays, definition, 0, [v](QByteArray *bytes, QString *) {
            QImage cell(18, 17, QImage::Format_RGB32);
            cell.fill(VersionColour(v));
            *bytes = EncodeBmp24(ComposeStrip({cell, cell, cell}));
            return true;
        });
        if (!r.saved)
            return 1;
        if (round == 0) {
            // Tells the killer that a whole save is on disk.
            std::fputs("saved\n", stdout);
            std::fflush(stdout);
        }
    }
}
