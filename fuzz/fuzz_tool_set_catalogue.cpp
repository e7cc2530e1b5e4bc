// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The tool-set catalogue "toolset.def" of any bytes: no crash, no more
// entries than the limit, every list item leads back to its own entry, and
// every entry gives a tool count within the limit.

#include "fuzz_support.h"

#include "toolbars/tool_set_catalogue.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool noArtwork = [] {
        // No default bitmaps are copied into the folder on every run.
        const QString empty = fuzzsupport::scratchFolder() + QStringLiteral("/no-artwork");
        QDir().mkpath(empty);
        qputenv("PALIX_DATA_DIR", QFile::encodeName(empty));
        return QDir().mkpath(fuzzsupport::scratchFolder() + QStringLiteral("/toolbar"));
    }();
    FUZZ_CHECK(noArtwork);

    const QString dataPath = fuzzsupport::scratchFolder();
    QString toolbarFolder;
    fuzzsupport::writeFile(ToolSetCataloguePath(dataPath + QStringLiteral("/toolbar")), data, size);

    QStringList toolSets;
    const QStringList items = getfilelist(dataPath, toolSets, &toolbarFolder);
    FUZZ_CHECK(items.size() <= MaxToolSetEntries);
    FUZZ_CHECK(toolSets.size() == items.size() + 1);
    FUZZ_CHECK(toolSets.last().isEmpty());
    for (const QString &item : items) {
        const int k = EntryNumberOfItem(item);
        FUZZ_CHECK(k >= 0 && k < items.size());
        FUZZ_CHECK(item.startsWith(toolSets[k].section(u',', 0, 0)));
    }
    for (int k = -1; k <= toolSets.size(); ++k) {
        const ToolSetChoice choice = ToolSetOfEntry(toolSets, k, toolbarFolder);
        FUZZ_CHECK(choice.toolCount >= 0 && choice.toolCount <= MaxToolsPerSet);
    }
    // Any text as a list item names an entry number without failing.
    EntryNumberOfItem(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
