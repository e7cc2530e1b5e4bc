// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Whole toolbar definition files of any bytes, read from a file: no crash,
// no more buttons than the limit, no text longer than a field holds, and
// what was read survives being written and read again (as far as the file
// can hold it).

#include "fuzz_support.h"

#include "platform/ansi_codec.h"
#include "toolbars/toolbar_file.h"

#include <QDir>

#include <algorithm>

namespace {

// A value comes back from a save as it was, unless the file cannot hold it:
// the reader trims spaces around a value and takes one pair of quotes
// around it away, so such a value comes back without them.
bool carried(const QString &before, const QString &after)
{
    const bool quoted = before.size() >= 2 && (before.front() == u'"' || before.front() == u'\'')
                        && before.back() == before.front();
    const bool holdable = before == before.trimmed() && !quoted;
    return !holdable || after == before;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzsupport::scratchFolder() + QStringLiteral("/toolbar0.def");
    fuzzsupport::writeFile(path, data, size);

    ToolbarArrays arrays;
    ReadToolbarFile(path, arrays);
    const ToolbarHeaderTexts &h = arrays.ToolbarHeader;
    FUZZ_CHECK(arrays.ButtonDefinitions.size() == ButtonCount(h.NUM));
    FUZZ_CHECK(arrays.ButtonDefinitions.size() <= MaxToolbarButtons);
    for (const QString &text : arrays.ButtonDefinitions)
        FUZZ_CHECK(text.size() < 255);
    for (const QString *text : {&h.NUM, &h.DESC, &h.VISIBLE, &h.HELP})
        FUZZ_CHECK(text->size() < 255);

    // The listing's label comes from the same file.
    gettoolbardescs(fuzzsupport::scratchFolder(), arrays);
    FUZZ_CHECK(arrays.ToolbarPaths.size() == 1);

    // Saved into a fresh file and read back, the toolbar is unchanged. Only
    // for smaller toolbars: a save of hundreds of buttons takes seconds
    // under the sanitizers, and adds nothing a few buttons do not show.
    if (arrays.ButtonDefinitions.size() > 64)
        return 0;
    static const QString savedFolder = [] {
        const QString folder = fuzzsupport::scratchFolder() + QStringLiteral("/saved");
        QDir().mkpath(folder);
        return folder;
    }();
    const QString copy = savedFolder + QStringLiteral("/copy.def");
    ::unlink(QFile::encodeName(copy).constData());
    // A new file is written in Windows-1252; a text read from a UTF-8 file
    // may hold characters it cannot, and the save must then fail with a
    // reason rather than write something else.
    bool representable = true;
    for (const QString *text : {&h.NUM, &h.DESC, &h.VISIBLE, &h.HELP})
        representable = representable && isAnsiRepresentable(*text);
    for (qsizetype i = 0; i < std::min<qsizetype>(ButtonCount(h.NUM), arrays.ButtonDefinitions.size()); ++i)
        representable = representable && isAnsiRepresentable(arrays.ButtonDefinitions[i]);
    QString error;
    const bool saved = WriteToolbarFile(copy, arrays, &error);
    FUZZ_CHECK(saved == representable);
    if (!saved) {
        FUZZ_CHECK(!error.isEmpty());
        FUZZ_CHECK(!QFile::exists(copy));
        return 0;
    }
    ToolbarArrays again;
    ReadToolbarFile(copy, again);
    const ToolbarHeaderTexts &h2 = again.ToolbarHeader;
    FUZZ_CHECK(carried(h.NUM, h2.NUM) && carried(h.DESC, h2.DESC));
    FUZZ_CHECK(carried(h.VISIBLE, h2.VISIBLE) && carried(h.HELP, h2.HELP));
    FUZZ_CHECK(again.ButtonDefinitions.size() == arrays.ButtonDefinitions.size());
    for (qsizetype i = 0; i < arrays.ButtonDefinitions.size(); ++i)
        FUZZ_CHECK(carried(arrays.ButtonDefinitions[i], again.ButtonDefinitions[i]));
    return 0;
}
