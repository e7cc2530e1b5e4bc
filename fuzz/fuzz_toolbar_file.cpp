// Whole toolbar definition files of any bytes, read from a file: no crash,
// no more buttons than the limit, no text longer than a field holds, and
// what was read survives being written and read again.

#include "fuzz_support.h"

#include "toolbars/toolbar_file.h"

#include <QDir>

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

    // Saved into a fresh file and read back, the toolbar is unchanged.
    static const QString savedFolder = [] {
        const QString folder = fuzzsupport::scratchFolder() + QStringLiteral("/saved");
        QDir().mkpath(folder);
        return folder;
    }();
    const QString copy = savedFolder + QStringLiteral("/copy.def");
    ::unlink(QFile::encodeName(copy).constData());
    QString error;
    FUZZ_CHECK(WriteToolbarFile(copy, arrays, &error));
    ToolbarArrays again;
    ReadToolbarFile(copy, again);
    FUZZ_CHECK(again.ToolbarHeader == arrays.ToolbarHeader);
    FUZZ_CHECK(again.ButtonDefinitions == arrays.ButtonDefinitions);
    return 0;
}
