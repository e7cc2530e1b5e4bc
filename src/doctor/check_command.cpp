// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "doctor/check_command.h"

#include "doctor/check_report.h"
#include "doctor/doctor_texts.h"
#include "doctor/folder_check.h"
#include "doctor/problem_explanation.h"
#include "doctor/toolbar_repair.h"
#include "profiles/profile_file.h"
#include "startup/command_line.h"
#include "startup/startup.h"

#include <QCommandLineParser>

#include <cstdio>

// The --check and --explain commands: the arguments read, the check run and
// its report printed in the format asked for.

namespace {

// Turns a command line into one folder check, or into the explanation of one problem id, and gives
// back the exit status. Arguments, format and repair names are settled before the first repair, so
// a wrong command line changes nothing. Repairs then run on one DoctorRun and the check on a
// second, both made from the same start-up values; failed repairs join the check's problems and
// count towards the status. Records go to standard output, complaints and the summary to standard
// error, so a script can read the records alone.
enum class Format { Text, Json, Sarif };

// Leaves the line in stdout's buffer: callers flush before they write to standard error, or the
// two streams could appear out of order where they share a terminal.
void printLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
}

void printError(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

// A command line that is wrong: what is wrong, and where to look.
int usageError(const QString &text)
{
    std::fprintf(stderr, "palix: %s\nTry 'palix --help' for more information.\n", text.toUtf8().constData());
    return 2;
}

// Counts from 0 and casts, so the kinds must be numbered without gaps up to ProblemKindCount() -
// 1.
QString problemIds()
{
    QStringList ids;
    for (int i = 0; i < ProblemKindCount(); ++i)
        ids.append(QLatin1String(InfoOf(ProblemKind(i)).id));
    return ids.join(QStringLiteral(", "));
}

int explain(DoctorRun &run, const QString &id)
{
    // Spaces around the id are forgiven in the lookup, while the error below shows the id as it
    // was passed in.
    const auto kind = ProblemKindWithId(id.trimmed());
    if (!kind)
        return usageError(FillPlaceholders(run.text(doctortext::UnknownProblem), {id, problemIds()}));
    const ProblemKindInfo &info = InfoOf(*kind);
    // The message is the bare template: no problem is at hand to fill its placeholders. One arg()
    // call with three texts replaces in a single pass, so a %1 inside the message is left as it
    // stands.
    printLine(QStringLiteral("%1 (%2): %3").arg(QLatin1String(info.id), SeverityName(info.severity),
                                               run.text(info.messageId, info.english)));
    printLine(QString());
    printLine(ProblemExplanation(run, *kind));
    std::fflush(stdout);
    return 0;
}

} // namespace

int RunCheckCommand(QCommandLineParser &parser, const QStringList &arguments)
{
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    const CommandLineRequest request = ReadCommandLine(parser);
    if (!request.Error.isEmpty())
        return usageError(request.Error);

    StartupValues values;
    // A failure here is not yet fatal: --explain and a check of named paths go on without a data
    // folder.
    const bool settings = ReadStartupValues(values);
    if (settings) {
        int length = 0;
        const QString active = ReadProfileString(values.SettingsFile, QStringLiteral("RIREV"),
                                                 QStringLiteral("ToolBarName"), QString(), 255, &length);
        if (length > 0)
            values.ActiveToolbarPath = active;
    }
    DoctorRun run(values);
    // isSet() catches an --explain given with an empty id, which would otherwise go on to a folder
    // check.
    if (!request.Explain.isEmpty() || parser.isSet(QStringLiteral("explain"))) {
        if (!request.CheckPaths.isEmpty())
            return usageError(run.text(doctortext::ExplainTakesNoPaths));
        return explain(run, request.Explain);
    }

    Format format = request.Json ? Format::Json : Format::Text;
    if (!request.Format.isEmpty()) {
        if (request.Format == QStringLiteral("text"))
            format = Format::Text;
        else if (request.Format == QStringLiteral("json"))
            format = Format::Json;
        else if (request.Format == QStringLiteral("sarif"))
            format = Format::Sarif;
        else
            return usageError(FillPlaceholders(run.text(doctortext::UnknownFormat), {request.Format}));
        // --json with --format=json agrees and passes; --json with --format=sarif is refused.
        if (request.Json && format != Format::Json)
            return usageError(FillPlaceholders(run.text(doctortext::JsonAndFormat), {request.Format}));
    }

    QSet<RepairKind> repairs;
    if (request.Repair) {
        // The named repairs add to the safe ones and do not replace them.
        repairs = SafeRepairs();
        for (const QString &name : request.RepairWith) {
            const auto kind = RepairKindNamed(name.trimmed());
            if (!kind) {
                QStringList names;
                for (const RepairKindInfo &info : RepairKinds())
                    names.append(QLatin1String(info.name));
                return usageError(
                    FillPlaceholders(run.text(doctortext::UnknownRepair), {name, names.join(QStringLiteral(", "))}));
            }
            repairs.insert(*kind);
        }
    }
    // Tested after the usage errors, so a wrong command line gives 2 even where no data folder
    // exists.
    if (!settings && request.CheckPaths.isEmpty()) {
        printError(QStringLiteral("palix: ") + run.text(doctortext::NoDataFolder));
        return 1;
    }

    const QStringList paths = request.CheckPaths.isEmpty() ? QStringList{ShownFolder(values)} : request.CheckPaths;
    QList<Problem> problems;
    if (!repairs.isEmpty()) {
        RepairOutcome outcome;
        for (const QString &path : paths)
            outcome += RepairPath(run, path, repairs);
        // A SARIF log is one document, so repair lines before it would make the output unreadable
        // as JSON.
        if (!request.Quiet && format != Format::Sarif) {
            for (const RepairDone &done : std::as_const(outcome.done))
                printLine(format == Format::Json ? RepairJson(done) : RepairLine(done));
        }
        problems += outcome.failures;
        // A folder another program keeps locked (a save that stopped while
        // it held the lock) was waited for once, for a bounded time: the
        // command ends with the reason, not with a check of files that are
        // halfway through a save.
        if (!run.foldersInUse().isEmpty()) {
            std::fflush(stdout);
            for (const QString &folder : run.foldersInUse())
                printError(FillPlaceholders(run.text(doctortext::FolderInUse), {folder}));
            return 1; // the operation failed
        }
    }

    // The summary counts the toolbars of the check, not those the repairs
    // read before it.
    DoctorRun check(values);
    if (request.CheckPaths.isEmpty()) {
        problems += CheckShownFolder(check);
    } else {
        for (const QString &path : request.CheckPaths)
            problems += CheckPath(check, path);
    }
    // Cannot change the exit status, which looks at errors alone.
    if (request.Quiet)
        problems.removeIf([](const Problem &p) { return p.severity != Severity::Error; });
    if (format == Format::Sarif) {
        printLine(SarifLog(check, problems));
    } else {
        for (const Problem &p : std::as_const(problems))
            printLine(format == Format::Json ? ProblemJson(p) : ProblemLine(p));
    }
    std::fflush(stdout);
    if (!request.Quiet)
        printError(CheckSummary(check, problems));
    return CheckExitStatus(problems);
}
