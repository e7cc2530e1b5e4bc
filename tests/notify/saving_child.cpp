// Saves one toolbar over and over, alternating between two versions, until
// it is killed. Version v has DESC "v<v>" and strip cells of one colour per
// version, so a definition and a strip from different saves show.

#include "notify/commit_and_save.h"
#include "toolbars/bmp_file.h"
#include "toolbars/toolbar_strip.h"

#include <QImage>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    const QString definition = QString::fromLocal8Bit(argv[1]);
    StartupValues values;
    values.LoadedToolbarPath = definition; // later loads read the list entry
    for (unsigned long long round = 0;; ++round) {
        const int v = int(round % 2);
        ToolbarArrays arrays;
        arrays.ToolbarPaths = {definition};
        arrays.EditHeader = {QStringLiteral("3"), QStringLiteral("v%1").arg(v), QStringLiteral("-1"), QStringLiteral("-1")};
        for (int i = 0; i < 3; ++i)
            arrays.EditButtons << QStringLiteral("%1,H=/v%2,,").arg(i).arg(v);
        const SaveResult r = CommitAndSave(values, arrays, definition, 0, [v](QByteArray *bytes, QString *) {
            QImage cell(18, 17, QImage::Format_RGB32);
            cell.fill(v ? qRgb(0, 0, 255) : qRgb(255, 0, 0));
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
