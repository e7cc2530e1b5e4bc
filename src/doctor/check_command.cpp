// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "doctor/check_command.h"

#include "doctor/check_report.h"
#include "doctor/doctor_texts.h"
#include "doctor/folder_check.h"
#include "doctor/toolbar_repair.h"
#include "profiles/profile_file.h"
#include "startup/command_line.h"
#include "startup/startup.h"

#include <QCommandLineParser>

#include <cstdio>

namespace {

void printLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

void printError(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

} // namespace

int RunCheckCommand(QCommandLineParser &parser, const QStringList &arguments)
{
    if (!parser.parse(arguments)) {
        printError(parser.errorText());
        return 2;
    }
    const CommandLineRequest request = ReadCommandLine(parser);
    if (!request.Error.isEmpty()) {
        printError(request.Error);
        return 2;
    }

    StartupValues values;
    const bool settings = ReadStartupValues(values);
    if (settings) {
        int length = 0;
        const QString active = ReadProfileString(values.SettingsFile, QStringLiteral("RIREV"),
                                                 QStringLiteral("ToolBarName"), QString(), 255, &length);
        if (length > 0)
            values.ActiveToolbarPath = active;
    }
    DoctorRun run(values);
    if (!settings && request.CheckPaths.isEmpty()) {
        printError(run.text(doctortext::NoDataFolder));
        return 2;
    }

    QSet<RepairKind> repairs;
    if (request.Repair) {
        repairs = SafeRepairs();
        for (const QString &name : request.RepairWith) {
            const auto kind = RepairKindNamed(name.trimmed());
            if (!kind) {
                QStringList names;
                for (const RepairKindInfo &info : RepairKinds())
                    names.append(QLatin1String(info.name));
                printError(FillPlaceholders(run.text(doctortext::UnknownRepair), {name, names.join(QStringLiteral(", "))}));
                return 2;
            }
            repairs.insert(*kind);
        }
    }

    const QStringList paths = request.CheckPaths.isEmpty() ? QStringList{ShownFolder(values)} : request.CheckPaths;
    QList<Problem> problems;
    if (!repairs.isEmpty()) {
        RepairOutcome outcome;
        for (const QString &path : paths)
            outcome += RepairPath(run, path, repairs);
        for (const RepairDone &done : std::as_const(outcome.done))
            printLine(request.Json ? RepairJson(done) : RepairLine(done));
        problems += outcome.failures;
        // A folder another program keeps locked (a save that stopped while
        // it held the lock) was waited for once, for a bounded time: the
        // command ends with the reason, not with a check of files that are
        // halfway through a save.
        if (!run.foldersInUse().isEmpty()) {
            std::fflush(stdout);
            for (const QString &folder : run.foldersInUse())
                printError(FillPlaceholders(run.text(doctortext::FolderInUse), {folder}));
            return 2;
        }
    }

    if (request.CheckPaths.isEmpty()) {
        problems += CheckShownFolder(run);
    } else {
        for (const QString &path : request.CheckPaths)
            problems += CheckPath(run, path);
    }
    for (const Problem &p : std::as_const(problems))
        printLine(request.Json ? ProblemJson(p) : ProblemLine(p));
    std::fflush(stdout);
    return CheckExitStatus(problems);
}
