// The media preview: the sound button hands the suite's intro sound to the
// companion program (or the file opener); the window only forwards.

#include "editor/tool_bar_form.h"

#include "notify/media_preview.h"

qint16 ToolBarForm::PlayTheSoundFile(const QString &name)
{
    return ::PlayTheSoundFile(name);
}

qint16 ToolBarForm::RunWithFileManager(const QString &path)
{
    return ::RunWithFileManager(path);
}
