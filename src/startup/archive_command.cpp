// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/archive_command.h"

#include "platform/file_names.h"
#include "profiles/profile_file.h"
#include "startup/startup.h"
#include "toolbars/toolbar_archive.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// One line on standard error; a command line that is wrong (status 2)
// also says where to look.
int fail(int status, const QString &message)
{
    std::fprintf(stderr, "palix: %s\n", message.toLocal8Bit().constData());
    if (status == ArchiveCommandUsage)
        std::fprintf(stderr, "Try 'palix --help' for more information.\n");
    // Handed back unchanged so that a caller can report and leave in one statement, with the
    // status as its own result.
    return status;
}

int runExport(const QStringList &files)
{
    if (files.size() != 2)
        return fail(ArchiveCommandUsage, QStringLiteral("--export takes a definition file and an archive: "
                                                        "palix --export FILE.def OUT.kortb"));
    // The test below sees only what follows the last dot: "bar.KORTB" passes, "bar.kortb.def" is
    // refused before anything is written.
    const QString archive = QFileInfo(files[1]).absoluteFilePath();
    // The suffix keeps a slip of the fingers (the definition named twice)
    // from writing an archive over a toolbar's file.
    if (QFileInfo(archive).suffix().compare(QStringLiteral("kortb"), Qt::CaseInsensitive) != 0)
        return fail(ArchiveCommandUsage, QStringLiteral("the archive's name must end in .kortb: %1").arg(files[1]));
    QString error;
    if (!ExportToolbarFile(QFileInfo(files[0]).absoluteFilePath(), archive, &error))
        return fail(ArchiveCommandFailed, QStringLiteral("%1 was not exported: %2").arg(files[0], error));
    return ArchiveCommandDone;
}

int runImport(const QStringList &files)
{
    if (files.isEmpty() || files.size() > 2)
        return fail(ArchiveCommandUsage, QStringLiteral("--import takes an archive and, if wanted, a folder: "
                                                        "palix --import IN.kortb [FOLDER]"));
    QString folder;
    if (files.size() == 2) {
        folder = files[1];
    } else {
        StartupValues values;
        // The settings are needed on this branch only: an import that names its folder does not
        // depend on a data folder being found.
        if (!ReadStartupValues(values))
            return fail(ArchiveCommandFailed, QStringLiteral("no data folder can be found: neither XDG_DATA_HOME "
                                                             "nor HOME names an absolute folder."));
        folder = DefaultImportFolder(values);
    }
    const ToolbarImport imported = ImportToolbarArchive(QFileInfo(files[0]).absoluteFilePath(), folder);
    if (!imported.imported)
        return fail(ArchiveCommandFailed, QStringLiteral("%1 was not imported: %2").arg(files[0], imported.error));
    // The path goes out in the file system's own encoding and alone on standard output, so a
    // script can capture it and open the file; failures go to standard error.
    std::printf("%s\n", QFile::encodeName(imported.definitionPath).constData());
    return ArchiveCommandDone;
}

} // namespace

QString DefaultImportFolder(const StartupValues &values)
{
    int length = 0;
    // The default is empty, so a missing file, section or key gives length 0 and the toolbar
    // folder is used. A capacity of 255 allows a value of at most 254 characters.
    const QString active = ReadProfileString(values.SettingsFile, QStringLiteral("RIREV"),
                                             QStringLiteral("ToolBarName"), QString(), 255, &length);
    // Cuts the file name off and keeps the slash: "/data/bars/main.def" gives "/data/bars/". In a
    // value without a slash lastIndexOf is -1, left(0) is empty, and the toolbar folder is used
    // here too.
    const QString activeFolder = length > 0 ? resolveCasePath(active.left(active.lastIndexOf(u'/') + 1)) : QString();
    return !activeFolder.isEmpty() && QFileInfo(activeFolder).isDir() ? activeFolder
                                                                        : resolveCasePath(values.ToolbarFolder);
}

int RunArchiveCommand(QCommandLineParser &parser, const QStringList &arguments)
{
    // parse() only reports a wrong command line, where process() would print and end the program
    // itself; the status has to come from here.
    if (!parser.parse(arguments))
        return fail(ArchiveCommandUsage, parser.errorText());
    for (const char *option : {"check", "json", "format", "quiet", "repair", "repair-with", "explain"}) {
        if (parser.isSet(QLatin1String(option)))
            return fail(ArchiveCommandUsage, QStringLiteral("--%1 is not used with --export or --import.")
                                                 .arg(QLatin1String(option)));
    }
    const bool exporting = parser.isSet(QStringLiteral("export"));
    const bool importing = parser.isSet(QStringLiteral("import"));
    if (exporting && importing)
        return fail(ArchiveCommandUsage, QStringLiteral("--export and --import cannot be given together."));
    const QStringList files = parser.positionalArguments();
    // One of the two options has to be set by now: with neither, the arguments would be taken as
    // those of an import.
    return exporting ? runExport(files) : runImport(files);
}
