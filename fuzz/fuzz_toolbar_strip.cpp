// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Strips and tool sets read from a file of any bytes: no crash, and every
// button image and tool cell cut from what was read has its fixed size.

#include "fuzz_support.h"

#include "toolbars/toolbar_strip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (fuzzsupport::hollowHugeBmp(data, size))
        return -1; // not kept in the corpus
    const QString path = fuzzsupport::scratchFolder() + QStringLiteral("/strip.bmp");
    fuzzsupport::writeFile(path, data, size);
    const QImage strip = ReadStrip(path);
    if (strip.isNull())
        return 0;
    // The first cells, the last one the width holds and one beyond it.
    const int buttons = strip.width() / ButtonImageWidth;
    for (int cell : {0, 1, buttons - 1, buttons}) {
        FUZZ_CHECK(ButtonImageOfStrip(strip, cell).size() == QSize(ButtonImageWidth, ButtonImageHeight));
        const QImage tool = ToolCellOfStrip(strip, cell);
        FUZZ_CHECK(tool.size() == QSize(ToolCellWidth, ToolCellHeight));
        FUZZ_CHECK(ButtonImageOfTool(tool).size() == QSize(ButtonImageWidth, ButtonImageHeight));
    }
    return 0;
}
